/*
 * Runs one store of 40 particles as either a spark cloud or a fire burst, chosen by Spa.Flg.
 * SparkInit or FireInit claim the store only while it is idle. Sparking or Fire advance it once a
 * frame, and SparkRender or FireRender draw it; each of these four does nothing unless its own
 * mode is set. Sparks keep a 30-step trail per particle, newest at index 0, and draw it as fading
 * ribbons, while fire uses only each particle's newest entry. SparkEnd frees the store at once,
 * and fire frees it itself once every flame has risen past 10; PuchiFire draws one flat flame
 * without touching the store.
 */
#include "effects/spark.h"

#include "stage/camera.h"
#include "core/device.h"
#include "effects/attack_effect.h"
#include "gfx/texture.h"

#include <cstdlib>

// As a global it starts zero-initialised, so Flg is 0 (idle).
SPARK Spa;

namespace {

// +1 or -1; `plusOn` is the value of rand() % 2 that gives +1.
float RandSign(int plusOn) {
    return (std::rand() % 2) == plusOn ? 1.0f : -1.0f;
}

// Restarts particle i near the centre. Its whole trail collapses onto one point 0.005 to 0.025 out
// in x and 0 to 0.01 in y, and its velocity is 0 to 0.38 in x and 0 to 0.28 in y, pointing into
// the same quadrant as that point.
void SeedSpark(int i) {
    float sx = RandSign(0);
    float sy = RandSign(0);
    float qx = float(std::rand() % 5 + 1) * 0.005f * sx;
    float qy = float(std::rand() % 3) * 0.005f * sy;
    Spa.vVel[i].x = float(std::rand() % 20) * 0.02f * sx;
    Spa.vVel[i].y = float(std::rand() % 15) * 0.02f * sy;
    for (D3DXMATRIX &m : Spa.mTrail[i])
        D3DXMatrixTranslation(&m, qx, qy, 0.0f);
}

// One quad as a two-triangle fan, using whatever texture and vertex format the device currently
// has.
void DrawFan(const _TLVERTEX *v) {
    GetDevice()->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, v, sizeof(_TLVERTEX));
}

// The flame is the top-right cell of the explosion sheet.
void FlameQuad(_TLVERTEX *v, const D3DXVECTOR3 (&corner)[4], D3DCOLOR color) {
    const float uv[4][2] = {{0.75f, 0.0f}, {1.0f, 0.0f}, {1.0f, 0.25f}, {0.75f, 0.25f}};
    for (int k = 0; k < 4; ++k)
        v[k] = {corner[k], color, D3DXVECTOR2(uv[k][0], uv[k][1])};
}

} // namespace

void SparkInit() {
    // A no-op while either effect runs, so calling it every frame neither restarts the sparks nor
    // cuts a fire short.
    if (Spa.Flg != 0) return;
    for (int i = 0; i < 40; ++i)
        SeedSpark(i);
    Spa.NextNo = 0;
    Spa.Flg = 1;
}

void SparkEnd() {
    Spa.Flg = 0;
}

void Sparking() {
    if (Spa.Flg != 1) return;
    // Each frame one particle, in turn 0..39, gets a fresh velocity of 0.2 to 1.6 per axis with
    // random signs, so each particle is re-rolled every 40 frames.
    float a = RandSign(1);
    float b = RandSign(1);
    float vx = float(std::rand() % 15 + 2) * 0.1f * a;
    float vy = float(std::rand() % 15 + 2) * 0.1f * b;
    Spa.vVel[Spa.NextNo] = D3DXVECTOR2(vx, vy);
    if (++Spa.NextNo > 39) Spa.NextNo = 0;

    for (int i = 0; i < 40; ++i) {
        D3DXMATRIX(&trail)[30] = Spa.mTrail[i];
        float px = trail[0]._41 + Spa.vVel[i].x;
        float py = trail[0]._42 + Spa.vVel[i].y;
        float c = RandSign(0);
        // Vertical jitter: the terms give -1 or 0 and -2..1 steps of 0.2, both scaled by the same
        // random sign c, so py shifts by up to 0.6 either way.
        py += float((std::rand() % 2) - 1) * 0.2f * c;
        py += float((std::rand() % 4) - 2) * 0.2f * c;
        // px and py are reread after the reset because SeedSpark rewrote trail[0].
        if (px > 10.0f || px < -10.0f || py > 10.0f || py < -10.0f) {
            // A stray restarts near the centre with its trail collapsed there.
            SeedSpark(i);
            px = trail[0]._41;
            py = trail[0]._42;
        }
        // Shifts the history back one slot, dropping the oldest, then writes the new head; a reset
        // particle's trail stays collapsed because every entry already matches.
        for (int k = 29; k > 0; --k)
            trail[k] = trail[k - 1];
        D3DXMatrixTranslation(&trail[0], px, py, 0.0f);
    }
}

void SparkRender(D3DXVECTOR3 vPos) {
    if (Spa.Flg != 1) return;
    IDirect3DDevice9 *dev = GetDevice();
    D3DXMATRIX mWorld, mTrans;
    GetBillBoardRot(&mWorld, vPos);
    D3DXMatrixTranslation(&mTrans, vPos.x, vPos.y, vPos.z);
    mWorld *= mTrans;
    dev->SetTransform(D3DTS_WORLD, &mWorld);
    SetEfTex(5);

    for (int i = 0; i < 40; ++i) {
        // Half-width 0.11 or 0.12, re-rolled every frame for each particle.
        float w = 0.1f + float(std::rand() % 2 + 1) * 0.01f;
        for (int k = 0; k < 29; ++k) {
            const D3DXMATRIX &m0 = Spa.mTrail[i][k];
            const D3DXMATRIX &m1 = Spa.mTrail[i][k + 1];
            // Alpha falls from the head to the tail: k = 0 gives 255, k = 28 gives 255 - 7140/29 =
            // 9, and the far end at k + 1 = 29 gives 0.
            DWORD a0 = DWORD(255 - k * 255 / 29);
            DWORD a1 = DWORD(255 - (k + 1) * 255 / 29);
            float v0 = float(k) / 29.0f, v1 = float(k + 1) / 29.0f;
            // The outer yellow ribbon, then a whiter core half as wide.
            for (int pass = 0; pass < 2; ++pass) {
                float h = pass == 0 ? w : w * 0.5f;
                DWORD rgb = pass == 0 ? 0xFFFF05u : 0xD7D7D7u;
                // The offsets lie on the x = y diagonal, so each segment is a strip spanning plus
                // or minus h along that diagonal between trail points k and k + 1.
                D3DXVECTOR3 c[4] = {D3DXVECTOR3(h, h, 0.0f), D3DXVECTOR3(-h, -h, 0.0f),
                                    D3DXVECTOR3(-h, -h, 0.0f), D3DXVECTOR3(h, h, 0.0f)};
                D3DXVec3TransformCoord(&c[0], &c[0], &m0);
                D3DXVec3TransformCoord(&c[1], &c[1], &m0);
                D3DXVec3TransformCoord(&c[2], &c[2], &m1);
                D3DXVec3TransformCoord(&c[3], &c[3], &m1);
                _TLVERTEX v[4] = {
                    {c[0], (a0 << 24) | rgb, D3DXVECTOR2(1.0f, v0)},
                    {c[1], (a0 << 24) | rgb, D3DXVECTOR2(0.0f, v0)},
                    {c[2], (a1 << 24) | rgb, D3DXVECTOR2(0.0f, v1)},
                    {c[3], (a1 << 24) | rgb, D3DXVECTOR2(1.0f, v1)},
                };
                DrawFan(v);
            }
        }
    }
}

void FireInit() {
    // Like SparkInit, ignored unless the store is idle.
    if (Spa.Flg != 0) return;
    for (int i = 0; i < 40; ++i) {
        // Velocities start at zero and heads at y 0, so Fire launches one flame per frame over the
        // first 40 frames; fire reads only entry 0 of each trail.
        Spa.vVel[i] = D3DXVECTOR2(0.0f, 0.0f);
        D3DXMatrixTranslation(&Spa.mTrail[i][0], float(std::rand() % 5 + 1) * 0.05f, 0.0f, 0.0f);
        for (int k = 1; k < 30; ++k)
            D3DXMatrixIdentity(&Spa.mTrail[i][k]);
    }
    Spa.NextNo = 0;
    Spa.Flg = 2;
}

void Fire() {
    if (Spa.Flg != 2) return;
    D3DXVECTOR2 &v = Spa.vVel[Spa.NextNo];
    // x is -0.3..0.27. y is 0..0.09, and a zero is replaced by 0.01..0.1, so a picked flame always
    // rises. A flame picked again has its built-up climb replaced by this small value.
    v.x = float((std::rand() % 20) - 10) * 0.03f;
    v.y = float(std::rand() % 10) * 0.01f;
    if (v.y == 0.0f) v.y = float(std::rand() % 10 + 1) * 0.01f;
    if (++Spa.NextNo > 39) Spa.NextNo = 0;

    bool burntOut = true;
    for (int i = 0; i < 40; ++i) {
        D3DXMATRIX &m = Spa.mTrail[i][0];
        m._41 += Spa.vVel[i].x;
        m._42 += Spa.vVel[i].y;
        // A flame that has started rising keeps speeding up.
        if (Spa.vVel[i].y != 0.0f) Spa.vVel[i].y += 0.05f;
        // The burst ends only when every head, including any still unlaunched at y 0, is above 10.
        if (!(m._42 > 10.0f)) burntOut = false;
    }
    if (burntOut) Spa.Flg = 0;
}

void FireRender(D3DXVECTOR3 vPos) {
    if (Spa.Flg != 2) return;
    IDirect3DDevice9 *dev = GetDevice();
    SetEfTex(3);
    dev->SetFVF(TLVERTEX_FVF);

    // The flames turn with the camera about the vertical only, so they stand upright.
    D3DXMATRIX B;
    GetBillBoardRot(&B, vPos);
    // Forcing the second row to (0,1,0,0) and clearing the other rows' vertical parts and the
    // translation leaves only the yaw.
    B._21 = 0.0f;
    B._22 = 1.0f;
    B._23 = 0.0f;
    B._24 = 0.0f;
    B._12 = B._32 = 0.0f;
    B._14 = B._34 = 0.0f;
    B._41 = B._42 = B._43 = 0.0f;
    B._44 = 1.0f;

    const D3DXVECTOR3 corner[4] = {
        D3DXVECTOR3(-20.0f, 20.0f, 0.0f), D3DXVECTOR3(20.0f, 20.0f, 0.0f),
        D3DXVECTOR3(20.0f, -20.0f, 0.0f), D3DXVECTOR3(-20.0f, -20.0f, 0.0f)};
    for (int i = 0; i < 40; ++i) {
        const D3DXMATRIX &m = Spa.mTrail[i][0];
        float x = m._41, y = m._42;
        // y 0 marks a flame not yet launched.
        if (y == 0.0f) continue;
        // Size shrinks with height: y 1 gives 0.39, a half-width of about 7.8; at y 40 it reaches
        // 0 and the flame is skipped.
        float s = (40.0f - y) * 0.01f;
        if (s <= 0.0f) continue;
        // A depth step of 0.0005 per index keeps the flames out of one shared plane; the offset is
        // turned with B like the quad.
        D3DXVECTOR3 o(x, y, -0.0005f * float(i));
        D3DXVec3TransformCoord(&o, &o, &B);
        D3DXMATRIX mScale, mTrans, mWorld;
        D3DXMatrixScaling(&mScale, s, s, s);
        D3DXMatrixTranslation(&mTrans, vPos.x + o.x, vPos.y + 2.5f + o.y, vPos.z + o.z);
        mWorld = B * mScale * mTrans;
        dev->SetTransform(D3DTS_WORLD, &mWorld);
        // Clamped to 0..255; a launched flame has y above 0, so for example y 2 gives 305 and the
        // result is 255.
        int a = int(255.0f + 25.0f * y);
        if (a > 255) a = 255;
        if (a < 0) a = 0;
        _TLVERTEX v[4];
        FlameQuad(v, corner, D3DCOLOR_ARGB(a, 255, 55, 55));
        DrawFan(v);
    }
}

void PuchiFire(D3DXVECTOR3 vPos, short sAlpha) {
    IDirect3DDevice9 *dev = GetDevice();
    SetEfTex(3);
    dev->SetFVF(TLVERTEX_FVF);
    // These corners lie in the x-z plane, so this flame lies flat, at half-width 20, 0.5 above
    // vPos.
    const D3DXVECTOR3 corner[4] = {
        D3DXVECTOR3(-20.0f, 0.0f, 20.0f), D3DXVECTOR3(20.0f, 0.0f, 20.0f),
        D3DXVECTOR3(20.0f, 0.0f, -20.0f), D3DXVECTOR3(-20.0f, 0.0f, -20.0f)};
    D3DXMATRIX mWorld;
    D3DXMatrixTranslation(&mWorld, vPos.x, vPos.y + 0.5f, vPos.z);
    dev->SetTransform(D3DTS_WORLD, &mWorld);
    _TLVERTEX v[4];
    // Only the low byte of sAlpha is used: 300 gives 44.
    FlameQuad(v, corner, D3DCOLOR_ARGB(sAlpha & 255, 255, 55, 55));
    DrawFan(v);
}
