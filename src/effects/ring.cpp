#include "effects/ring.h"

void LoadRing() {}
void ReleaseRing() {}
// The rings arrive with their own module.
void Ring(D3DXVECTOR3, int16_t *) {}
void RenderRing() {}
