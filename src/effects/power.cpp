/*
 * Runs one emitter of up to 32 particles in a vertical plane that faces the emitter's heading.
 * Pow_Init places and starts it. Each frame, Pow_Main moves the live particles toward the plane's
 * centre and gives each free slot a 1-in-100 chance to spawn. Pow_Draw turns the plane by the
 * heading, moves it to the centre and draws each live particle. Pow_End only clears the flag:
 * nothing moves or draws after that, and the particles keep their Used marks until the next
 * Pow_Init clears them.
 */
#include "effects/power.h"

#include "core/device.h"
#include "gfx/texture.h"
#include "math/gmath.h"
#include "math/matrix.h"
#include "math/steering.h"

#include <cstdlib>
#include <initializer_list>

POWER Pow;
IDirect3DTexture9 *lpPow = nullptr;
IDirect3DTexture9 *lpPLight = nullptr;

void Pow_Load() {
    LoadText(&lpPow, "Data\\Graphic\\snow.bmp", 16, 16, 0);
    LoadText(&lpPLight, "Data\\Graphic\\flow.png", 128, 128, 0);
    Pow.Flg = 0;
    for (POW &p : Pow.p)
        p.Used = false;
}

void Pow_Release() {
    for (IDirect3DTexture9 **tex : {&lpPow, &lpPLight}) {
        if (*tex) (*tex)->Release();
        *tex = nullptr;
    }
}

void Pow_Init(D3DXVECTOR3 vPos, float fRot) {
    if (Pow.Flg != 0) return;
    Pow.Flg = 1;
    D3DXMATRIX r;
    MatRotY(r, fRot * gm::DegToRad);
    D3DXVECTOR3 ahead(0.0f, 0.0f, 2.0f);
    D3DXVec3TransformCoord(&ahead, &ahead, &r);
    Pow.vPos = vPos + ahead;
    Pow.fRot = fRot;
    for (POW &p : Pow.p)
        p.Used = false;
}

void Pow_End() {
    Pow.Flg = 0;
}

void Init(POW *pow) {
    // Each axis starts at an integer from -4 to 4. Speeds run from 0.05 to 0.145 per frame, and
    // growth factors from 1.001 to 1.004, so the speed compounds every frame.
    pow->vPos.x = float(std::rand() % 5);
    if (std::rand() % 2 == 0) pow->vPos.x = -pow->vPos.x;
    pow->vPos.y = float(std::rand() % 5);
    if (std::rand() % 2 == 0) pow->vPos.y = -pow->vPos.y;
    pow->vSpeed.x = float(10 + std::rand() % 20) * 0.005f;
    pow->vSpeed.y = float(10 + std::rand() % 20) * 0.005f;
    pow->vAccel.x = 1.0f + float(1 + std::rand() % 4) * 0.001f;
    pow->vAccel.y = 1.0f + float(1 + std::rand() % 4) * 0.001f;
    pow->Alpha = 255;
    pow->Count = 0;
    // Half-size of 100 to 254 thousandths, that is 0.1 to 0.254 units in pDraw.
    pow->Size = int16_t(100 + std::rand() % 155);
}

void Accel(POW *pow) {
    pow->vSpeed.x *= pow->vAccel.x;
    pow->vSpeed.y *= pow->vAccel.y;
}

bool PowMove(POW *pow) {
    D3DXVECTOR2 toCentre(-pow->vPos.x, -pow->vPos.y);
    D3DXVec2Normalize(&toCentre, &toCentre);
    pow->vPos.x += toCentre.x * pow->vSpeed.x;
    pow->vPos.y += toCentre.y * pow->vSpeed.y;
    bool alive = true;
    // GetLenXZ is given the plane's x and y as its x and z. Within half a unit of the centre the
    // particle is done, though this frame's fade step still runs.
    if (GetLenXZ(pow->vPos.x, pow->vPos.y, 0.0f, 0.0f) < 0.5f) alive = false;
    // The fade takes two frames per step of 7.
    pow->Count += 1;
    // Alpha starts at 255 and falls 7 per step: after 36 steps it is 3, and the 37th would make it
    // -4. It then clamps to 0 and the particle dies, by its 74th frame at most.
    if (pow->Count > 1) {
        pow->Count = 0;
        pow->Alpha -= 7;
        if (pow->Alpha < 0) {
            pow->Alpha = 0;
            alive = false;
        }
    }
    return alive;
}

bool Update(POW *pow) {
    Accel(pow);
    return PowMove(pow);
}

void Pow_Main() {
    if (Pow.Flg == 0) return;
    for (POW &p : Pow.p) {
        if (p.Used) {
            if (!Update(&p)) p.Used = false;
        } else if (std::rand() % 100 == 0) {
            Init(&p);
            p.Used = true;
        }
    }
}

void pDraw(D3DXVECTOR2 p, int16_t size, int16_t blend, D3DXMATRIX mWorld) {
    if (blend == 0) return;
    IDirect3DDevice9 *dev = GetDevice();
    if (!dev) return;
    // The blend value becomes the alpha over a fixed green. A value of 0 returns before any device
    // work.
    const D3DCOLOR c = D3DCOLOR_ARGB(uint32_t(blend), 25, 255, 25);
    float h = float(size) * 0.001f;
    _TLVERTEX v[4] = {{{-h, h, 0}, c, {0, 0}},
                      {{h, h, 0}, c, {1, 0}},
                      {{h, -h, 0}, c, {1, 1}},
                      {{-h, -h, 0}, c, {0, 1}}};
    D3DXMATRIX t, world;
    MatTrans(t, p.x, p.y, 0.0f);
    // The particle's offset is applied in the plane, before the emitter's turn and position.
    world = t * mWorld;
    dev->SetTexture(0, lpPow);
    dev->SetFVF(TLVERTEX_FVF);
    dev->SetTransform(D3DTS_WORLD, &world);
    dev->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, v, sizeof(_TLVERTEX));
    dev->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, v, sizeof(_TLVERTEX));
    // The glow: the same square a tenth of a unit larger with the soft texture.
    h += 0.1f;
    v[0].Pos = {-h, h, 0};
    v[1].Pos = {h, h, 0};
    v[2].Pos = {h, -h, 0};
    v[3].Pos = {-h, -h, 0};
    dev->SetTexture(0, lpPLight);
    dev->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, v, sizeof(_TLVERTEX));
}

void Pow_Draw() {
    if (Pow.Flg == 0) return;
    D3DXMATRIX r, t, world;
    MatRotY(r, Pow.fRot * gm::DegToRad);
    MatTrans(t, Pow.vPos.x, Pow.vPos.y, Pow.vPos.z);
    // Rotating before translating turns the plane about its own centre.
    world = r * t;
    for (const POW &p : Pow.p)
        if (p.Used) pDraw(p.vPos, p.Size, p.Alpha, world);
}
