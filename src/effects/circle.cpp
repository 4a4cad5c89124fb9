#include "effects/circle.h"

void InitTE() {}
void ReleaseTE() {}
