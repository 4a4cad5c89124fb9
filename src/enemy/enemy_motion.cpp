/*
 * Leap and hop arcs and ground gravity for the mice. Each arc feeds a phase angle through a sine,
 * so height rises then falls, and ends once the phase passes 180 degrees; the caller keeps the
 * phase in HW_Rot between frames.
 */
#include "enemy/enemy.h"

#include "math/gmath.h"

short Enemy_Action(D3DXVECTOR3 *vFow, float *HW_Rot, short Hou, float plus, float pAng) {
    float v = gm::sinf(*HW_Rot * gm::DegToRad) * plus;
    vFow->y += v;
    // Hou scales and signs the forward step.
    vFow->z += 2.0f * v * float(Hou);
    *HW_Rot += pAng;
    return *HW_Rot > 180.0f ? 1 : 0;
}

void Jumping(float *fy, float *HW_Rot, float yp, float rp) {
    *fy = gm::sinf(*HW_Rot * gm::DegToRad) * yp;
    *HW_Rot += rp;
}

void Enemy_Jump(float *fy, float *HW_Rot, short *eType, short *eAction) {
    switch (*eAction) {
    case 0:
        Jumping(fy, HW_Rot, 0.7f, 5.0f);
        if (*HW_Rot > 180.0f) {
            *eType = 1;
            *eAction = 0;
            *HW_Rot = 0.0f;
        }
        break;
    case 1:
        Jumping(fy, HW_Rot, 0.6f, 5.0f);
        // The second, lower hop starts from the top of its arc.
        if (*HW_Rot > 180.0f) {
            *eAction = 2;
            *HW_Rot = 100.0f;
        }
        break;
    case 2:
        // From 100 at 10 degrees a step, the phase passes 180 after nine frames.
        Jumping(fy, HW_Rot, 0.45f, 10.0f);
        if (*HW_Rot > 180.0f) {
            *eType = 1;
            *eAction = 0;
            *HW_Rot = 0.0f;
        }
        break;
    default:
        break;
    }
}

void Enemy_Fall(D3DXVECTOR3 *vPos, float *fFall, float G_Height) {
    // Landing zeroes the speed before the 0.045 increment, so a standing mouse sinks 0.145 a frame
    // and is set back on G_Height.
    vPos->y -= 0.1f + *fFall;
    if (vPos->y < G_Height) {
        vPos->y = G_Height;
        *fFall = 0.0f;
    }
    *fFall += 0.045f;
}
