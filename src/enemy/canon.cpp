// A lobbed shell's Flg: 0 free; 1 flying; 2 to 4 bursting, one a frame, each wrap of 4 one more
// explosion frame, free after frame 14.
// A flat shell's Flg: 0 free; 1 flying without a ribbon; 2 + h flying with ribbon h (0..4);
// 11 bursting without a ribbon; 22 + h bursting while ribbon h fades; 40 and more bursting after
// the ribbon has faded.
#include "enemy/canon.h"

#include "core/device.h"
#include "audio/sound.h"
#include "effects/attack_effect.h"
#include "enemy/enemy_weapon.h"
#include "enemy/moves.h"
#include "math/collision.h"
#include "math/gmath.h"
#include "math/matrix.h"
#include "math/steering.h"
#include "player/attack.h"

CANON Canon[5];
CANON LCanon[5];
EXFILE xCanon;

namespace {

constexpr float kDeg = gm::DegToRad;
constexpr int16_t kHeroDamage = 11;
constexpr int16_t kLastFrame = 14;

// The hero's swing, kunai or laser reaches a shell at vPos.
bool Struck(D3DXVECTOR3 vPos, D3DXVECTOR3 TargetPos, int16_t Attacked) {
    return attack::Struck(TargetPos, Attacked, vPos, {1.0f, 2.0f, attack::Thrown::IfSwingMisses})
        .hit;
}

void Clear(CANON &c) {
    c.vPos = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    MatIdent(&c.mPos);
    c.fRotX = c.fRotY = c.fSpeed = c.G_Height = 0.0f;
    c.Flg = 0;
    c.BomNo = 0;
}

void FlyLobbed(CANON &c, D3DXVECTOR3 TargetPos, int16_t Attacked, int16_t *Dam) {
    D3DXMATRIX r, t;
    MatRotYawPitchRoll(&r, c.fRotY * kDeg, c.fRotX * kDeg, 0.0f);
    D3DXVECTOR3 step(0.0f, -0.025f, c.fSpeed), w;
    D3DXVec3TransformNormal(&w, &step, &r);
    c.vPos += w;
    // The nose turns over, so the shell climbs, tops out and falls.
    c.fRotX += 5.0f;
    if (c.fRotX > 400.0f) c.fRotX = 400.0f;
    MatTrans(&t, c.vPos.x, c.vPos.y, c.vPos.z);
    D3DXMatrixMultiply(&c.mPos, &r, &t);
    if (c.vPos.y < c.G_Height - 0.5f) {
        c.Flg = 2;
        c.vPos.y += 0.5f;
    }
    if (Struck(c.vPos, TargetPos, Attacked)) c.Flg = 2;
    if (GetLen(TargetPos, c.vPos) < 1.0f) {
        c.Flg = 2;
        *Dam += kHeroDamage;
    }
}

void BurstLobbed(CANON &c) {
    if (c.Flg == 2 && c.BomNo == 0) MShout(3);
    if (++c.Flg > 4) {
        if (++c.BomNo > kLastFrame)
            c.Flg = 0;
        else
            c.Flg = 2;
    }
}

void FlyFlat(CANON &c, D3DXVECTOR3 TargetPos, int16_t Attacked, int16_t *Dam) {
    D3DXMATRIX ry, rz, t, m;
    MatRotY(&ry, c.fRotY * kDeg);
    D3DXVECTOR3 step(0.0f, 0.0f, 5.0f * c.fSpeed), w;
    D3DXVec3TransformNormal(&w, &step, &ry);
    c.vPos += w;
    float len = GetLen(TargetPos, c.vPos);
    if (len < 20.0f) MShout(5);
    c.fRotX += 35.0f;
    if (c.fRotX >= 360.0f) c.fRotX -= 360.0f;
    MatRotZ(&rz, c.fRotX * kDeg);
    MatTrans(&t, c.vPos.x, c.vPos.y, c.vPos.z);
    D3DXMatrixMultiply(&m, &rz, &ry);
    D3DXMatrixMultiply(&c.mPos, &m, &t);

    bool burst = Struck(c.vPos, TargetPos, Attacked);
    if (!burst && len < 1.0f) {
        burst = true;
        *Dam += kHeroDamage;
    }
    if (!burst) burst = c.vPos.y < c.G_Height - 0.5f;
    if (!burst) burst = MapCheckX(&c.vPos.x, 0.5f) != 0 || MapCheckZ(&c.vPos.z, 0.5f) != 0;
    if (burst) {
        c.Flg = int16_t(c.Flg + (c.Flg == 1 ? 10 : 20));
        c.fSpeed = 0.0f;
        return;
    }
    short h = short(c.Flg - 2);
    if (c.Flg == 1)
        At_Set(c.mPos, &h, 1.6f);
    else
        At_Update(c.mPos, h);
    c.Flg = int16_t(h + 2);
}

// One frame of a flat shell's explosion; false once its last frame has shown.
void AdvanceFlatBlast(CANON &c, float len) {
    if (c.BomNo == 0 && c.fSpeed == 0.0f && len < 100.0f) MShout(3);
    // Three frames to each picture of the explosion.
    if (++c.fSpeed > 2.0f) {
        // Once over, the explosion stays over while the ribbon still fades; counting on from
        // -1 would play it a second time.
        if (c.BomNo >= 0 && ++c.BomNo > kLastFrame) c.BomNo = -1;
        c.fSpeed = 0.0f;
    }
}

void BurstFlat(CANON &c, D3DXVECTOR3 TargetPos) {
    float len = GetLen(TargetPos, c.vPos);
    if (c.Flg < 20) {
        AdvanceFlatBlast(c, len);
        if (c.BomNo == -1) c.Flg = 0;
        return;
    }
    if (c.Flg < 40) {
        short h = short(c.Flg - 22);
        At_Continue(c.mPos, &h);
        c.Flg = h == -1 ? int16_t(c.Flg + 20) : int16_t(h + 22);
    }
    AdvanceFlatBlast(c, len);
    if (c.Flg >= 40 && c.BomNo == -1) c.Flg = 0;
}

// The ribbon handle a flat shell holds, or -1.
short RibbonOf(const CANON &c) {
    if (c.Flg >= 2 && c.Flg <= 6) return short(c.Flg - 2);
    if (c.Flg >= 22 && c.Flg <= 26) return short(c.Flg - 22);
    return -1;
}

} // namespace

void Canon_Load() {
    LoadMeshE(&xCanon, "Data\\X_File\\マウス\\キャノンタイプ\\砲弾.x");
    for (CANON &c : Canon)
        Clear(c);
    for (CANON &c : LCanon)
        Clear(c);
}

void Canon_Release() {
    ReleaseMeshE(&xCanon);
}

void Canon_Clear() {
    for (CANON &c : Canon)
        Clear(c);
    for (CANON &c : LCanon) {
        short h = RibbonOf(c);
        if (h >= 0) At_End(&h);
        Clear(c);
    }
}

bool Canon_Init(D3DXVECTOR3 vPos, float fRotY, float fRotX, float G_Height, int16_t Type) {
    CANON *list = Type == 0 ? Canon : LCanon;
    for (int i = 0; i < 5; ++i) {
        CANON &c = list[i];
        if (c.Flg != 0) continue;
        c.Flg = 1;
        c.vPos = vPos + (Type == 0 ? D3DXVECTOR3(0.0f, 1.2f, 0.0f) : D3DXVECTOR3(0.0f, 0.8f, 0.7f));
        c.fRotY = fRotY;
        // Elevation 270 fires low and slow (pitch 340, speed 0.2); 340 straight up at 0.41.
        c.fRotX = (340.0f - fRotX) + 270.0f;
        c.fSpeed = (fRotX - 270.0f) * 0.003f + 0.2f;
        c.G_Height = G_Height;
        c.BomNo = 0;
        D3DXMATRIX r, t;
        if (Type == 0)
            MatRotYawPitchRoll(&r, c.fRotY * kDeg, c.fRotX * kDeg, 0.0f);
        else
            MatRotY(&r, c.fRotY * kDeg);
        MatTrans(&t, c.vPos.x, c.vPos.y, c.vPos.z);
        D3DXMatrixMultiply(&c.mPos, &r, &t);
        ++Specials.Shell[Type == 0 ? 0 : 1];
        return true;
    }
    return false;
}

void Canon_Move(D3DXVECTOR3 TargetPos, int16_t Attacked, int16_t *Dam) {
    for (CANON &c : Canon) {
        if (c.Flg == 0) continue;
        if (c.Flg == 1)
            FlyLobbed(c, TargetPos, Attacked, Dam);
        else
            BurstLobbed(c);
    }
}

void LCanon_Move(D3DXVECTOR3 TargetPos, int16_t Attacked, int16_t *Dam) {
    for (CANON &c : LCanon) {
        if (c.Flg == 0) continue;
        if (c.Flg < 10)
            FlyFlat(c, TargetPos, Attacked, Dam);
        else
            BurstFlat(c, TargetPos);
    }
}

void Canon_Render() {
    IDirect3DDevice9 *dev = GetDevice();
    for (const CANON &c : Canon) {
        if (c.Flg != 1) continue;
        dev->SetTransform(D3DTS_WORLD, &c.mPos);
        DrawMeshE(&xCanon, 0);
    }
    for (const CANON &c : LCanon) {
        if (c.Flg < 1 || c.Flg > 9) continue;
        dev->SetTransform(D3DTS_WORLD, &c.mPos);
        DrawMeshE(&xCanon, 0);
    }
}

void Canon_Bom() {
    for (const CANON &c : Canon)
        if (c.Flg > 1) Bom(c.vPos, 3.0f, c.BomNo, 3);
    for (const CANON &c : LCanon)
        if (c.Flg > 10 && c.BomNo != -1) Bom(c.vPos, 3.0f, c.BomNo, 3);
}
