#include "stage/skyview.h"

void SkyView_Init() {}
void SkyView_Release() {}
