/*
 * Drives three smoke effects over two pools. Small bursts of four or five puffs live in Smoke and
 * spread out over the ground; CSmoke holds single puffs that only grow. A big smoke takes over the
 * Smoke pool: while BSFlg is non-zero, small bursts are neither started, moved nor drawn.
 * Meanwhile BigSmoke_Init fills the same slots and BigSmoke_Move drains them. A slot frees once
 * its size passes 1.5, and sUsed and csUsed, counted during the moves, let the render calls skip
 * an empty pool.
 */
#include "effects/smoke.h"

#include "stage/camera.h"
#include "core/device.h"
#include "effects/attack_effect.h"
#include "gfx/texture.h"
#include "math/gmath.h"
#include "math/matrix.h"

#include <algorithm>
#include <cstdlib>

SMOKE Smoke[10];
CSMOKE CSmoke[5];
// These start at the pool sizes, so nothing is drawn before the first move.
int16_t sUsed = 10, csUsed = 5;
// 0 is idle, 1 just started, and 2 to 10 mean that many minus one big bursts made; at 10 all nine
// are out.
int16_t BSFlg = 0;
int16_t BSCount = 0;

namespace {

// Top-left texture coordinate of each quarter of the smoke texture.
constexpr float kQuarter[4][2] = {{0, 0}, {0.5f, 0}, {0, 0.5f}, {0.5f, 0.5f}};

// v turned about the vertical axis by deg degrees.
D3DXVECTOR3 Turned(D3DXVECTOR3 v, float deg) {
    D3DXMATRIX r;
    MatRotY(r, deg * gm::DegToRad);
    D3DXVec3TransformCoord(&v, &v, &r);
    return v;
}

// Fills the first free burst; the puffs spread evenly round a random start direction.
void MakeBurst(D3DXVECTOR3 vPos, float height) {
    for (SMOKE &s : Smoke) {
        if (s.Num != 0) continue;
        // With 4 puffs they lie 90 degrees apart, with 5 puffs 72 degrees.
        s.Num = std::rand() % 2 == 0 ? 4 : 5;
        s.fSize = 0.0f;
        int a = std::rand() % 360;
        for (int k = 0; k < s.Num; ++k) {
            float v = float(1 + std::rand() % 30) * 0.003f;
            D3DXVECTOR3 step = Turned(D3DXVECTOR3(0.0f, 0.0f, v), float(a));
            s.vMove[k] = D3DXVECTOR2(step.x, step.z);
            // x starts one step out; z instead gets a jitter of -0.5 to 0.4 around the centre.
            s.vPos[k] =
                D3DXVECTOR3(vPos.x + step.x, height, vPos.z + float(std::rand() % 10 - 5) * 0.1f);
            s.sTex[k] = int16_t(std::rand() % 4);
            a += 360 / s.Num;
        }
        return;
    }
}

// Moves every burst's puffs and grows it; counts the slots free after the step into sUsed.
void MoveBursts(float growth) {
    sUsed = 0;
    for (SMOKE &s : Smoke) {
        if (s.Num != 0) {
            for (int k = 0; k < s.Num; ++k) {
                s.vPos[k].x += s.vMove[k].x;
                s.vPos[k].z += s.vMove[k].y;
            }
            s.fSize += growth;
            // At 0.05 a move a small burst lasts about 31 moves; at 0.01 about 151.
            if (s.fSize > 1.5f) s.Num = 0;
        }
        if (s.Num == 0) ++sUsed;
    }
}

DWORD Alpha(float fSize) {
    // Size 0 gives 255, size 1 gives 85, and size 1.5, where slots free, gives 0.
    return DWORD(std::max(255 - int(170.0f * fSize), 0));
}

// One puff: the quad's corners, the texture rectangle from (u, v) of size du x du, and its
// world; drawn twice, through the lit outline of its cell (quarter 0..3, or -1 for the whole
// texture).
void DrawPuff(IDirect3DDevice9 *dev, float x0, float y0, float x1, float y1, int quarter,
              D3DCOLOR c, const D3DXMATRIX &world) {
    // kQuarter follows the grid's row-by-row cell numbers, so quarter also serves as the cell
    // passed to EfOutline.
    const float u = quarter < 0 ? 0.0f : kQuarter[quarter][0];
    const float v = quarter < 0 ? 0.0f : kQuarter[quarter][1];
    const float du = quarter < 0 ? 1.0f : 0.5f;
    _TLVERTEX q[4] = {{{x0, y0, 0}, c, {u, v}},
                      {{x1, y0, 0}, c, {u + du, v}},
                      {{x1, y1, 0}, c, {u + du, v + du}},
                      {{x0, y1, 0}, c, {u, v + du}}};
    dev->SetTransform(D3DTS_WORLD, &world);
    DrawGlowQuad(dev, q, quarter < 0 ? EfOutline(2, 1, 0) : EfOutline(2, 2, quarter), 2);
}

// Scale by the growth (flattened to 0.8 in height), then the given turn, at the raised point.
D3DXMATRIX PuffWorld(float fSize, const D3DXMATRIX &turn, D3DXVECTOR3 p) {
    D3DXMATRIX s, t;
    MatScale(s, fSize, 0.8f * fSize, fSize);
    MatTrans(t, p.x, p.y, p.z);
    return s * turn * t;
}

// The lift equals one unit of the scaled height, so an untilted quad edge at y -1 lands at the
// point's own height while the puff grows.
D3DXVECTOR3 Raised(D3DXVECTOR3 p, float fSize) {
    return D3DXVECTOR3(p.x, p.y + 0.8f * fSize, p.z);
}

} // namespace

void Smoke_Load() {
    for (SMOKE &s : Smoke)
        s.Num = 0;
}

void Smoke_Clear() {
    Smoke_Load();
    for (CSMOKE &c : CSmoke)
        c.Flg = 0;
    sUsed = 10;
    csUsed = 5;
    BSFlg = 0;
    BSCount = 0;
}

// Ignored while a big smoke runs; also dropped without effect when all ten slots are busy.
void Smoke_Init(D3DXVECTOR3 vPos) {
    if (BSFlg != 0) return;
    MakeBurst(vPos, vPos.y);
}

void CSmoke_Init(D3DXVECTOR3 vPos, float fRot) {
    for (CSMOKE &c : CSmoke) {
        if (c.Flg != 0) continue;
        c.Flg = 1;
        c.fSize = 0.0f;
        c.vPos = vPos + Turned(D3DXVECTOR3(0.0f, 0.2f, 0.2f), fRot);
        return;
    }
}

void Smoke_Move() {
    if (BSFlg != 0) return;
    MoveBursts(0.05f);
}

void CSmoke_Move() {
    csUsed = 0;
    for (CSMOKE &c : CSmoke) {
        if (c.Flg != 0) {
            // Growing 0.1 a move, a column puff frees after about 16 moves.
            c.fSize += 0.1f;
            if (c.fSize > 1.5f) c.Flg = 0;
        }
        if (c.Flg == 0) ++csUsed;
    }
}

void Smoking() {
    Smoke_Move();
    CSmoke_Move();
}

// Returns 1 only once all nine bursts exist. Each call after the first advances BSCount, and every
// eleventh call makes a burst at ground height G_Height.
int16_t BigSmoke_Init(D3DXVECTOR3 vPos, float G_Height) {
    if (BSFlg == 0) {
        // Dust still in the air makes way, so all nine big bursts find a slot.
        BSFlg = 1;
        for (SMOKE &s : Smoke)
            s.Num = 0;
    } else if (BSFlg < 10) {
        BSCount += 1;
        if (BSCount > 10) {
            BSCount = 0;
            MakeBurst(vPos, G_Height);
            BSFlg += 1;
        }
    }
    return BSFlg == 10 ? 1 : 0;
}

int16_t BigSmoke_Move() {
    if (BSFlg < 2) return 0;
    MoveBursts(0.01f);
    // sUsed reaches 10 only when every burst, the ninth included, has grown past 1.5. The pool
    // then goes back to small bursts.
    if (sUsed == 10 && BSFlg >= 10) {
        BSFlg = 0;
        return 1;
    }
    return 0;
}

void Smoke_Render() {
    // While BSFlg is set the pool belongs to the big smoke, so its puffs are left to
    // BigSmoke_Render.
    if (BSFlg != 0 || sUsed == 10) return;
    IDirect3DDevice9 *dev = GetDevice();
    if (!dev) return;
    SetEfTex(2);
    dev->SetFVF(TLVERTEX_FVF);
    dev->SetRenderState(D3DRS_ZENABLE, FALSE);
    for (const SMOKE &s : Smoke) {
        if (s.Num == 0) continue;
        const D3DCOLOR c = (Alpha(s.fSize) << 24) | 0x00C89664;
        for (int k = 0; k < s.Num; ++k) {
            D3DXVECTOR3 p = Raised(s.vPos[k], s.fSize);
            D3DXMATRIX bill;
            GetBillBoardRot(&bill, p);
            DrawPuff(dev, -1, 1, 1, -1, s.sTex[k], c, PuffWorld(s.fSize, bill, p));
        }
    }
    dev->SetRenderState(D3DRS_ZENABLE, TRUE);
}

void CSmoke_Render() {
    if (csUsed == 5) return;
    IDirect3DDevice9 *dev = GetDevice();
    if (!dev) return;
    SetEfTex(2);
    dev->SetFVF(TLVERTEX_FVF);
    // Under the darkening blend, puffs dim what lies behind them; the end of this function sets
    // the destination blend back to ONE.
    dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCCOLOR);
    for (const CSMOKE &cs : CSmoke) {
        if (cs.Flg == 0) continue;
        const D3DCOLOR c = (Alpha(cs.fSize) << 24) | 0x00646464;
        D3DXVECTOR3 p = Raised(cs.vPos, cs.fSize);
        D3DXMATRIX bill;
        GetBillBoardRot(&bill, p);
        DrawPuff(dev, -1, 1, 1, -1, -1, c, PuffWorld(cs.fSize, bill, p));
    }
    dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
}

void BigSmoke_Render(float fCArg) {
    if (BSFlg < 2) return;
    IDirect3DDevice9 *dev = GetDevice();
    if (!dev) return;
    SetEfTex(2);
    dev->SetFVF(TLVERTEX_FVF);
    dev->SetRenderState(D3DRS_ZENABLE, FALSE);
    dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCCOLOR);
    D3DXMATRIX turn;
    // All big puffs share one turn, fCArg degrees about the vertical plus a fixed 10-degree pitch,
    // in place of per-puff billboards.
    MatRotYawPitchRoll(turn, fCArg * gm::DegToRad, 10.0f * gm::DegToRad, 0.0f);
    for (const SMOKE &s : Smoke) {
        if (s.Num == 0) continue;
        const DWORD a = Alpha(s.fSize);
        // The colour channels are capped at 50 whatever the alpha.
        const DWORD g = std::min<DWORD>(a, 50);
        const D3DCOLOR c = D3DCOLOR_ARGB(a, g, g, g);
        for (int k = 0; k < s.Num; ++k) {
            D3DXVECTOR3 p = Raised(s.vPos[k], s.fSize);
            // A tall quad, 20 wide and reaching from -1 up to 20, scaled by the burst's size.
            DrawPuff(dev, -10, 20, 10, -1, s.sTex[k], c, PuffWorld(s.fSize, turn, p));
        }
    }
    dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    dev->SetRenderState(D3DRS_ZENABLE, TRUE);
}
