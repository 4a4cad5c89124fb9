#include "player/kunai.h"

// The knives arrive with the kunai module.
int16_t HitKunai(D3DXVECTOR3, float) {
    return 0;
}
