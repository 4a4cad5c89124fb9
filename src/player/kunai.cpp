/*
 * Keeps a pool of five kunai slots: InitKunai fans the free slots out from the hero, MoveKunai
 * flies and drops the busy ones each frame and counts the free ones into kUsed, HitKunai spends
 * those touching a target, and DrawKunai draws the busy ones with the mesh LoadKunai loads. A slot
 * is in flight while its sUsed is nonzero.
 */
#include "player/kunai.h"

#include "core/globals.h"
#include "core/device.h"
#include "gfx/exfile.h"
#include "math/collision.h"
#include "math/gmath.h"
#include "math/matrix.h"
#include "math/steering.h"

NEEDLE Kunai[5];
// Starts at 5 so DrawKunai skips all device work until a flight update has seen a knife.
int16_t kUsed = 5;

namespace {
EXFILE xKunai;
}

void LoadKunai() {
    LoadMeshE(&xKunai, "Data\\X_File\\武器\\クナイ\\クナイ.x");
}

void ReleaseKunai() {
    ReleaseMeshE(&xKunai);
}

void ClearKunai() {
    for (NEEDLE &k : Kunai)
        k.sUsed = 0;
    kUsed = 5;
}

int16_t InitKunai(D3DXVECTOR3 vPos, float fRot) {
    int16_t launched = -1;
    // With fRot 90 the five slots aim at 40, 65, 90, 115 and 140 degrees.
    for (int k = 0; k < 5; ++k) {
        // Each slot keeps its own angle in the fan, so a busy slot leaves a gap.
        float a = fRot - 50.0f + 25.0f * float(k);
        NEEDLE &n = Kunai[k];
        if (n.sUsed) continue;
        D3DXMATRIX m;
        MatRotY(m, a * gm::DegToRad);
        D3DXVECTOR3 d(0.0f, 0.0f, 1.0f);
        D3DXVec3TransformCoord(&d, &d, &m);
        n.vPos = vPos + d;
        n.vDir = d;
        n.fRot = a;
        n.sUsed = 1;
        launched = 1;
    }
    return launched;
}

void MoveKunai() {
    // Free slots are counted before any knife can drop out, so a knife ended on this frame is
    // counted as free only on the next update.
    kUsed = 0;
    for (NEEDLE &n : Kunai) {
        if (!n.sUsed) {
            ++kUsed;
            continue;
        }
        n.vPos += n.vDir;
        short cx = MapCheckX(&n.vPos.x, 1.0f);
        short cz = MapCheckZ(&n.vPos.z, 1.0f);
        if (cx || cz) {
            n.sUsed = 0;
            continue;
        }
        // A knife sinks 0.098 per frame once it has passed the wall checks, and one that goes
        // below 0 ends.
        n.vPos.y -= 0.098f;
        if (n.vPos.y < 0.0f) n.sUsed = 0;
    }
}

int16_t HitKunai(D3DXVECTOR3 vPos, float fSize) {
    int16_t hits = 0;
    for (NEEDLE &n : Kunai) {
        if (!n.sUsed || GetLen(n.vPos, vPos) >= fSize) continue;
        n.sUsed = 0;
        ++hits;
    }
    return hits;
}

void DrawKunai() {
    if (kUsed == 5) return;
    IDirect3DDevice9 *dev = GetDevice();
    dev->SetTexture(0, nullptr);
    for (const NEEDLE &n : Kunai) {
        if (!n.sUsed) continue;
        D3DXMATRIX r, t;
        MatRotY(r, n.fRot * gm::DegToRad);
        MatTrans(t, n.vPos.x, n.vPos.y, n.vPos.z);
        D3DXMATRIX w = r * t;
        dev->SetTransform(D3DTS_WORLD, &w);
        if (GameMode == 1)
            DrawMeshE(&xKunai, 6);
        else
            DrawMeshEx(&xKunai);
    }
}
