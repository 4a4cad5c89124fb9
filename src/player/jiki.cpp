#include "player/jiki.h"
#include "player/objs.h"

_JIKI Jiki;

// The hero's meshes and movement arrive with the hero himself; until then he stands at the
// start position with full bars, so the frame and the HUD have a real record to show.
void Jiki_Load(_JIKI *jiki) {
    Jiki_Init(jiki);
}
void Jiki_Release() {}
void Jiki_Init(_JIKI *jiki) {
    *jiki = _JIKI{};
    jiki->vPos = D3DXVECTOR3(0.0f, 100.0f, 0.0f);
    D3DXMatrixIdentity(&jiki->mPos);
    jiki->G_Height = 1.55f;
    jiki->sHp = 500;
    jiki->sEnergy = 500;
}
// Movement, damage and drawing arrive with the hero module.
void Jiki_Main(_JIKI *, D3DXVECTOR3) {}
void Jiki_Damage(_JIKI *, D3DXVECTOR3 *, int16_t *, int16_t *, _DAMAGE *pDam) {
    pDam->sDam = 0;
}
void Jiki_Render(D3DXMATRIX, D3DXMATRIX, int16_t) {}
void Jiki_Effect() {}

void Move_Part(_OBJS *mPart, short R, float Move, float Lock, short *Next) {
    float &a = mPart->Rot[R];
    if (a == Lock) return;
    a += Move;
    if ((Move > 0.0f && a > Lock) || (Move < 0.0f && a < Lock)) {
        a = Lock;
        return;
    }
    *Next = 0;
}
