#include "stage/skyview.h"

void SkyView_Init() {}
void SkyView_Release() {}
// The radar map arrives with the overhead-view module.
void SkyView_Render(D3DXMATRIX) {}
