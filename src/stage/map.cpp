#include "stage/map.h"
#include "core/globals.h"
#include "core/device.h"
#include "gfx/texture.h"
#include "math/collision.h"
#include "math/matrix.h"
#include "math/steering.h"

#include <algorithm>

EXFILE xMapObj[5];
EXFILE xMapHan[3];
MAPOBJ MapObj[5];
int16_t MapObjs = 0;
IDirect3DTexture9 *lpMap = nullptr;
D3DXMATRIX mBossObj;

namespace {

constexpr float kHeroRest = 1.55f;  // the hero's position rests this far above the surface
constexpr float kMouseRest = 0.15f; // and a mouse's this far
constexpr float kFenceSeam = 340.0f;

// The stage whose props are loaded: the probes also run while the loading screen is up
// (ground chips and batteries are placed then), so the scale cannot follow NowPlaying.
int16_t MapStage = 0;

struct Probe {
    int hit = 0;
    float h = 0.0f;   // world height of the hit point
    float dis = 0.0f; // ray distance
    D3DXVECTOR3 n{0.0f, 0.0f, 0.0f}, n2{0.0f, 0.0f, 0.0f};
};

Probe Cast(const EXFILE &x, const D3DXMATRIX &m, D3DXVECTOR3 v, float fRot, bool down) {
    Probe p;
    if (!x.lpMesh) return p; // a missing mesh is open floor
    p.hit = down ? RayIntersect(x.lpMesh, v, fRot, m, &p.dis, &p.n, &p.n2)
                 : RayIntersect2(x.lpMesh, v, fRot, m, &p.dis, &p.n, &p.n2);
    p.h = p.n2.y;
    return p;
}

Probe CastProp(const EXFILE &x, int16_t prop, D3DXVECTOR3 v, float fRot, bool down) {
    D3DXMATRIX m;
    GetMapOBJMatrix(&m, prop);
    return Cast(x, m, v, fRot, down);
}

bool InRange(D3DXVECTOR3 v, int16_t prop) {
    return GetLen(v, MapObj[prop].vPos) < MapObj[prop].fRange;
}

bool InRangeXZ(D3DXVECTOR3 v, int16_t prop) {
    return GetLenXZ(v.x, v.z, MapObj[prop].vPos.x, MapObj[prop].vPos.z) < MapObj[prop].fRange;
}

// The hero on a prop's surface: blocked while below it, standing on it otherwise.
int16_t HeroRule(const Probe &p, float y, int16_t code, float *G_Height) {
    if (!p.hit) {
        *G_Height = kHeroRest;
        return -1;
    }
    float G = kHeroRest + p.h;
    if (y < G) {
        *G_Height = kHeroRest;
        return code;
    }
    *G_Height = std::max(G, kHeroRest);
    return -1;
}

// A prop the hero climbs instead of bumping into.
int16_t HeroClimb(const Probe &p, float *G_Height) {
    *G_Height = p.hit ? std::max(kHeroRest + p.h, kHeroRest) : kHeroRest;
    return -1;
}

float MouseSurface(const Probe &p) {
    return p.hit ? std::max(kMouseRest + p.h, kMouseRest) : kMouseRest;
}

// The fence is probed as two halves, each with its own probe mesh. The half is picked by
// the side of the seam at x = 340 and by horizontal distance, and the other half is tried
// when the first misses: picked by three-dimensional distance alone, a point on the fence
// top right at the seam is in range of neither half and a hero standing there sinks through.
Probe FenceProbe(D3DXVECTOR3 v, float fRot, bool *inRange) {
    float r = MapObj[1].fRange;
    float cx = MapObj[1].vPos.x, cz = MapObj[1].vPos.z;
    int first = v.x < kFenceSeam ? 0 : 1;
    Probe p;
    *inRange = false;
    for (int k = 0; k < 2; ++k) {
        int half = k == 0 ? first : 1 - first;
        float hx = half == 0 ? cx - r : cx + r;
        if (GetLenXZ(v.x, v.z, hx, cz) > r) continue;
        *inRange = true;
        p = CastProp(xMapHan[half], 1, v, fRot, true);
        if (p.hit) break;
    }
    return p;
}

} // namespace

void Map_Load(int16_t Stage) {
    // A stage left through game over or stage clear may still hold its props.
    Map_Release();
    MapStage = Stage;
    for (MAPOBJ &o : MapObj)
        o = MAPOBJ{D3DXVECTOR3(0.0f, 0.0f, 0.0f), 0.0f};
    switch (Stage) {
    case 1:
        LoadMeshE(&xMapObj[0], "Data\\X_File\\マップ\\ステージ１\\壁と地面.x");
        LoadMeshE(&xMapObj[1], "Data\\X_File\\マップ\\ステージ１\\柵.x");
        LoadMeshE(&xMapObj[2], "Data\\X_File\\マップ\\ステージ１\\看板.x");
        LoadMeshE(&xMapObj[3], "Data\\X_File\\マップ\\ステージ１\\土管と砂.x");
        LoadMeshE(&xMapHan[0], "Data\\X_File\\マップ\\ステージ１\\柵(左)判定用.x");
        LoadMeshE(&xMapHan[1], "Data\\X_File\\マップ\\ステージ１\\柵(右)判定用.x");
        LoadMeshE(&xMapHan[2], "Data\\X_File\\マップ\\ステージ１\\看板(判定用).x");
        MapObj[0] = {D3DXVECTOR3(340.0f, 0.0f, 405.0f), 0.0f};
        MapObj[1] = {D3DXVECTOR3(340.0f, 0.0f, 155.0f), 170.0f};
        MapObj[2] = {D3DXVECTOR3(470.0f, 0.0f, 290.0f), 100.0f};
        MapObj[3] = {D3DXVECTOR3(190.0f, 0.0f, 490.0f), 190.0f};
        LoadText(&lpMap, "Data\\X_File\\マップ\\ステージ１\\マップ.bmp", 256, 256, 0);
        MapObjs = 4;
        break;
    case 2:
        LoadMeshE(&xMapObj[0], "Data\\X_File\\マップ\\ステージ２\\床とか.x");
        LoadMeshE(&xMapObj[1], "Data\\X_File\\マップ\\ステージ２\\冷蔵庫.x");
        LoadMeshE(&xMapObj[2], "Data\\X_File\\マップ\\ステージ２\\キッチン２.x");
        LoadMeshE(&xMapObj[3], "Data\\X_File\\マップ\\ステージ２\\テーブル.x");
        LoadMeshE(&xMapObj[4], "Data\\X_File\\マップ\\ステージ２\\椅子２.x");
        LoadMeshE(&xMapHan[0], "Data\\X_File\\マップ\\ステージ２\\冷蔵庫(判定用).x");
        LoadMeshE(&xMapHan[1], "Data\\X_File\\マップ\\ステージ２\\テーブル(判定用).x");
        LoadMeshE(&xMapHan[2], "Data\\X_File\\マップ\\ステージ２\\椅子２(判定用).x");
        MapObj[0] = {D3DXVECTOR3(330.0f, 0.0f, 531.0f), 0.0f};
        MapObj[1] = {D3DXVECTOR3(622.0f, 0.0f, 40.0f), 75.0f};
        MapObj[2] = {D3DXVECTOR3(200.0f, 0.0f, 150.0f), 225.0f};
        MapObj[3] = {D3DXVECTOR3(180.0f, 0.0f, 530.0f), 150.0f};
        MapObj[4] = {D3DXVECTOR3(470.0f, 0.0f, 495.0f), 80.0f};
        LoadText(&lpMap, "Data\\X_File\\マップ\\ステージ２\\マップ２.bmp", 512, 512, 0);
        MapObjs = 5;
        break;
    case 3: {
        LoadMeshE(&xMapObj[0], "Data\\X_File\\マップ\\ステージ３\\地面.x");
        LoadMeshE(&xMapObj[1], "Data\\X_File\\マウス\\ボス３\\ボス３(判定用).x");
        MapObj[0] = {D3DXVECTOR3(340.0f, 0.0f, 405.0f), 0.0f};
        MapObj[1].fRange = 300.0f;
        LoadText(&lpMap, "Data\\X_File\\マップ\\ステージ３\\マップ３.jpg", 512, 512, 0);
        MapObjs = 1;
        // The warship's probe waits outside the room from the start: the hero's first
        // probe of the stage comes before the frame driver first parks it.
        D3DXMATRIX mOut;
        MatTrans(&mOut, 1000.0f, 0.0f, 1000.0f);
        SetBossOBJMatrix(mOut);
        break;
    }
    default:
        MapObjs = 0;
        break;
    }
}

void Map_Release() {
    for (EXFILE &x : xMapObj)
        ReleaseMeshE(&x);
    for (EXFILE &x : xMapHan)
        ReleaseMeshE(&x);
    if (lpMap) {
        lpMap->Release();
        lpMap = nullptr;
    }
    MapObjs = 0;
}

void Map_Render() {
    IDirect3DDevice9 *dev = GetDevice();
    dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    // The props are scaled, so their normals need renormalising for the light.
    dev->SetRenderState(D3DRS_NORMALIZENORMALS, TRUE);
    dev->SetTexture(0, lpMap);
    for (int16_t i = 0; i < MapObjs; ++i) {
        D3DXMATRIX m;
        GetMapOBJMatrix(&m, i);
        dev->SetTransform(D3DTS_WORLD, &m);
        DrawMeshEx(&xMapObj[i]);
    }
    dev->SetRenderState(D3DRS_NORMALIZENORMALS, FALSE);
    dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    dev->SetRenderState(D3DRS_LIGHTING, TRUE);
}

D3DXMATRIX *GetMapOBJMatrix(D3DXMATRIX *out, int16_t Obj) {
    D3DXMATRIX S, T;
    if (MapStage == 2)
        MatScale(&S, 140.0f, 100.0f, 140.0f);
    else
        MatScale(&S, 160.0f, 80.0f, 120.0f);
    MatTrans(&T, MapObj[Obj].vPos.x, MapObj[Obj].vPos.y, MapObj[Obj].vPos.z);
    D3DXMatrixMultiply(out, &S, &T);
    return out;
}

void SetBossOBJMatrix(D3DXMATRIX mPos) {
    mBossObj = mPos;
    MapObj[1].vPos = D3DXVECTOR3(mPos._41, mPos._42, mPos._43);
}

int16_t St1_Ray_Jiki(D3DXVECTOR3 vPos, float fRot, float *G_Height) {
    if (InRange(vPos, 3)) return HeroClimb(CastProp(xMapObj[3], 3, vPos, fRot, true), G_Height);
    if (InRange(vPos, 2)) {
        // From above the board's top the hero may land on it; below, only walls stop him.
        Probe p = CastProp(xMapHan[2], 2, vPos, fRot, vPos.y >= 65.0f);
        return HeroRule(p, vPos.y, 2, G_Height);
    }
    bool near = false;
    Probe p = FenceProbe(vPos, fRot, &near);
    if (near) return HeroRule(p, vPos.y, 1, G_Height);
    *G_Height = kHeroRest;
    return -1;
}

int16_t St2_Ray_Jiki(D3DXVECTOR3 vPos, float fRot, float *G_Height) {
    if (InRangeXZ(vPos, 1)) {
        Probe p = CastProp(xMapHan[0], 1, vPos, fRot, vPos.y >= 170.0f);
        return HeroRule(p, vPos.y, 1, G_Height);
    }
    if (InRange(vPos, 4)) return HeroClimb(CastProp(xMapObj[4], 4, vPos, fRot, true), G_Height);
    if (InRange(vPos, 2)) {
        Probe p = CastProp(xMapObj[2], 2, vPos, fRot, true);
        if (!p.hit) {
            *G_Height = kHeroRest;
            return -1;
        }
        // A step of up to 1.5 is taken in stride; a higher one stops the hero.
        if (kHeroRest + p.h > vPos.y + 1.5f) return 2;
        *G_Height = std::max(kHeroRest + p.h, kHeroRest);
        return -1;
    }
    if (InRangeXZ(vPos, 3)) {
        Probe p = CastProp(xMapHan[1], 3, vPos, fRot, vPos.y >= 30.0f);
        if (!p.hit) {
            *G_Height = kHeroRest;
            return -1;
        }
        // The probe slab lies 1.75 above the table top, so on the top the hero rests at the
        // same 1.55 above the visible surface as on the floor.
        float G = vPos.y > 50.0f ? p.h - 0.2f : kHeroRest + p.h;
        if (vPos.y < G) {
            *G_Height = kHeroRest;
            return 3;
        }
        *G_Height = std::max(G, kHeroRest);
        return -1;
    }
    *G_Height = kHeroRest;
    return -1;
}

int16_t St3_Ray_Jiki(D3DXVECTOR3 vPos, float fRot, float *G_Height) {
    if (GetLen(vPos, MapObj[1].vPos) < MapObj[1].fRange) {
        Probe p = Cast(xMapObj[1], mBossObj, vPos, fRot, vPos.y >= 60.0f);
        if (p.hit && vPos.y < 60.0f && p.dis < 5.0f) return 1;
        return HeroRule(p, vPos.y, 1, G_Height);
    }
    *G_Height = kHeroRest;
    return -1;
}

int16_t St1_Ray_Enemy(D3DXVECTOR3 vPos, float fRot, float *G_Height, D3DXVECTOR3 *n,
                      D3DXVECTOR3 *n2) {
    auto out = [&](const Probe &p) {
        if (p.hit) {
            *n = p.n;
            *n2 = p.n2;
        }
    };
    if (InRange(vPos, 3)) {
        Probe p = CastProp(xMapObj[3], 3, vPos, fRot, true);
        out(p);
        *G_Height = MouseSurface(p);
        return -1;
    }
    if (InRange(vPos, 2)) {
        Probe p = CastProp(xMapObj[2], 2, vPos, fRot, true);
        out(p);
        *G_Height = MouseSurface(p);
        return p.hit ? 2 : -1;
    }
    bool near = false;
    Probe p = FenceProbe(vPos, fRot, &near);
    if (near) {
        out(p);
        if (p.hit) {
            *G_Height = kMouseRest + p.h;
            return 1;
        }
        *G_Height = kMouseRest;
        return -1;
    }
    *G_Height = kMouseRest;
    return -2;
}

int16_t St2_Ray_Enemy(D3DXVECTOR3 vPos, float fRot, float *G_Height, D3DXVECTOR3 *n,
                      D3DXVECTOR3 *n2) {
    struct Step {
        int16_t prop;
        bool horizontal;
        int16_t missCode;
    };
    // Tried in this order; the first prop in range decides.
    static const Step kSteps[4] = {{1, true, -1}, {4, false, -1}, {2, false, -1}, {3, true, -2}};
    for (const Step &s : kSteps) {
        if (s.horizontal ? !InRangeXZ(vPos, s.prop) : !InRange(vPos, s.prop)) continue;
        Probe p = CastProp(xMapObj[s.prop], s.prop, vPos, fRot, true);
        if (p.hit) {
            *n = p.n;
            *n2 = p.n2;
        }
        *G_Height = MouseSurface(p);
        return p.hit ? s.prop : s.missCode;
    }
    *G_Height = kMouseRest;
    return -2;
}

namespace {

// How far the segment from a to b passes from c.
float SegmentDistance(D3DXVECTOR3 c, D3DXVECTOR3 a, D3DXVECTOR3 b) {
    D3DXVECTOR3 ab = b - a, ac = c - a;
    float l2 = D3DXVec3Dot(&ab, &ab);
    float t = l2 > 0.0f ? std::clamp(D3DXVec3Dot(&ac, &ab) / l2, 0.0f, 1.0f) : 0.0f;
    D3DXVECTOR3 p = a + ab * t - c;
    return D3DXVec3Length(&p);
}

} // namespace

float Map_Ray_Camera(D3DXVECTOR3 vFrom, D3DXVECTOR3 vTo) {
    D3DXVECTOR3 d = vTo - vFrom;
    float first = D3DXVec3Length(&d);
    auto probe = [&](const EXFILE &x, const D3DXMATRIX &m) {
        float dis = 0.0f;
        if (RaySegment(x.lpMesh, vFrom, vTo, m, &dis) && dis < first) first = dis;
    };
    // The room itself (mesh 0) everywhere; a prop only when the segment passes within twice
    // its range of it (the yard's fence reaches that far from its centre).
    for (int16_t i = 0; i < MapObjs; ++i) {
        if (i > 0 && SegmentDistance(MapObj[i].vPos, vFrom, vTo) > 2.0f * MapObj[i].fRange)
            continue;
        D3DXMATRIX m;
        GetMapOBJMatrix(&m, i);
        probe(xMapObj[i], m);
    }
    if (MapStage == 3 && SegmentDistance(MapObj[1].vPos, vFrom, vTo) < MapObj[1].fRange)
        probe(xMapObj[1], mBossObj);
    return first;
}

float Map_Ground(D3DXVECTOR3 vPos) {
    if (vPos.y <= 0.0f) return 0.0f;
    return vPos.y - Map_Ray_Camera(vPos, D3DXVECTOR3(vPos.x, 0.0f, vPos.z));
}

int16_t Map_Covered(D3DXVECTOR3 vPos) {
    struct Blocker {
        int16_t stage;
        const EXFILE *mesh;
        int16_t prop;
    };
    const Blocker kBlockers[6] = {{1, &xMapHan[0], 1}, {1, &xMapHan[1], 1}, {1, &xMapHan[2], 2},
                                  {2, &xMapHan[0], 1}, {2, &xMapObj[2], 2}, {2, &xMapHan[1], 3}};
    D3DXVECTOR3 above(vPos.x, 1000.0f, vPos.z);
    for (const Blocker &b : kBlockers) {
        if (b.stage != MapStage) continue;
        Probe p = CastProp(*b.mesh, b.prop, above, 0.0f, true);
        if (p.hit && p.h > vPos.y) return 1;
    }
    return 0;
}

void Map_Ray_Jiki(D3DXVECTOR3 *vPos, float fRot, float *G_Height, D3DXVECTOR3 *vFow) {
    bool blocked = false;
    switch (NowPlaying) {
    case 1: {
        int16_t r = St1_Ray_Jiki(*vPos, fRot, G_Height);
        blocked = r == 1 || r == 2;
        break;
    }
    case 2: {
        int16_t r = St2_Ray_Jiki(*vPos, fRot, G_Height);
        blocked = r >= 1 && r <= 3;
        break;
    }
    case 3:
        blocked = St3_Ray_Jiki(*vPos, fRot, G_Height) == 1;
        break;
    default:
        break;
    }
    if (blocked) {
        vPos->x -= vFow->x;
        vPos->z -= vFow->z;
        vFow->x = 0.0f;
        vFow->z = 0.0f;
    }
}

int16_t Map_Ray_Enemy(D3DXVECTOR3 *vPos, float fRot, float *G_Height, D3DXVECTOR3 vFow,
                      D3DXVECTOR3 *n) {
    D3DXVECTOR3 n2;
    int16_t r;
    float back;
    switch (NowPlaying) {
    case 1:
        r = St1_Ray_Enemy(*vPos, fRot, G_Height, n, &n2);
        back = (r == 1 || r == 2) ? 0.95f : 0.0f;
        break;
    case 2:
        r = St2_Ray_Enemy(*vPos, fRot, G_Height, n, &n2);
        // The low counter and table let a mouse creep on; the fridge and chair hold it.
        back = (r == 2 || r == 3) ? 0.55f : (r == 1 || r == 4) ? 0.95f : 0.0f;
        break;
    default:
        return 0;
    }
    if (r == -2) return 0;
    if (vPos->y < *G_Height) vPos->y = *G_Height;
    if (back == 0.0f) return 0;
    vPos->x -= vFow.x * back;
    vPos->z -= vFow.z * back;
    return 1;
}
