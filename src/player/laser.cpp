#include "player/laser.h"

// The beam arrives with the laser module.
void UpDateLaser() {}
void RenderLaser() {}
int16_t HitLaser(D3DXVECTOR3, float) {
    return 0;
}
