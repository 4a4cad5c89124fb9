// The mouse models: a body, an eye mesh for the expression, an attachment for the kind,
// whiskers and a tail, assembled at draw time; their loading and the swarm's drawing.
#include "core/globals.h"
#include "core/device.h"
#include "enemy/canon.h"
#include "enemy/enemy.h"
#include "gfx/exfile.h"
#include "math/matrix.h"

namespace {

constexpr float kDeg = 0.017453292f;

EXFILE MouseBody;
EXFILE MouseParts[6]; // cannon base, turret, antenna, long barrel, bulb, guitar
EXFILE MousePartsMs;  // the missile mouse's fittings
EXFILE Hige;          // whiskers
EXFILE Sippo;         // tail
EXFILE Eye[6];        // normal, half-closed, spiral, shut, crossed out, grin

const char *const kBody[3] = {"Data\\X_File\\マウス\\マウスボディ.x",
                              "Data\\X_File\\マウス\\マウスボディ２.x",
                              "Data\\X_File\\マウス\\マウスボディ３.x"};
const char *const kBase[3] = {"Data\\X_File\\マウス\\キャノンタイプ\\砲台.x",
                              "Data\\X_File\\マウス\\キャノンタイプ\\砲台Ｌ２.x",
                              "Data\\X_File\\マウス\\キャノンタイプ\\砲台Ｌ３.x"};
const char *const kEye[6] = {
    "Data\\X_File\\マウス\\ノーマル目.x", "Data\\X_File\\マウス\\寝目.x",
    "Data\\X_File\\マウス\\ぐるぐる目.x", "Data\\X_File\\マウス\\瞑り目.x",
    "Data\\X_File\\マウス\\ばってん目.x", "Data\\X_File\\マウス\\にやり.x"};

// A rotation about the model-space pivot p, followed by the mouse's world matrix.
D3DXMATRIX AboutPivot(const D3DXMATRIX &r, D3DXVECTOR3 p, const D3DXMATRIX &EmPos) {
    D3DXMATRIX a, b;
    MatTrans(&a, -p.x, -p.y, -p.z);
    MatTrans(&b, p.x, p.y, p.z);
    return a * r * b * EmPos;
}

void DrawEye(int16_t Status) {
    int e = Status - 1;
    if (e < 0) e = 0;
    if (e > 5) e = 5;
    DrawMeshE(&Eye[e], 10);
}

// Whiskers spin about the nose's axis while the mouse flies.
void DrawWhiskers(IDirect3DDevice9 *dev, const D3DXMATRIX &EmPos, float EwRot, int16_t Fly,
                  int16_t t) {
    if (Fly) {
        D3DXMATRIX r, w;
        MatRotZ(&r, EwRot * kDeg);
        w = AboutPivot(r, D3DXVECTOR3(0.0f, 0.2f, 0.0f), EmPos);
        dev->SetTransform(D3DTS_WORLD, &w);
    }
    DrawMeshE(&Hige, t);
    dev->SetTransform(D3DTS_WORLD, &EmPos);
}

} // namespace

void Enemy_Load() {
    // Every slot starts unused, with no ribbon.
    for (_Enemy &e : En) {
        e = _Enemy{};
        e.Status = -2;
        e.EffectNo = -1;
    }
    LoadMeshE(&MouseParts[1], "Data\\X_File\\マウス\\キャノンタイプ\\砲塔.x");
    LoadMeshE(&MouseParts[2], "Data\\X_File\\マウス\\パルスタイプ\\アンテナ.x");
    LoadMeshE(&MouseParts[3], "Data\\X_File\\マウス\\キャノンタイプ\\ロングバレル.x");
    LoadMeshE(&MouseParts[4], "Data\\X_File\\マウス\\豆球タイプ\\豆球.x");
    LoadMeshE(&MouseParts[5], "Data\\X_File\\マウス\\パルスタイプ\\ギター.x");
    LoadMeshE(&MousePartsMs, "Data\\X_File\\マウス\\ミサイルタイプ\\ミサイルパーツ.x");
    LoadMeshE(&Hige, "Data\\X_File\\マウス\\髭改.x");
    LoadMeshE(&Sippo, "Data\\X_File\\マウス\\尻尾.x");
    for (int i = 0; i < 6; ++i)
        LoadMeshE(&Eye[i], kEye[i]);
    CreateETex();
    Canon_Load();
}

void Enemy_Release() {
    for (int i = 1; i < 6; ++i)
        ReleaseMeshE(&MouseParts[i]);
    ReleaseMeshE(&MousePartsMs);
    ReleaseMeshE(&Hige);
    ReleaseMeshE(&Sippo);
    for (EXFILE &e : Eye)
        ReleaseMeshE(&e);
    ReleaseETex();
    Canon_Release();
}

void Enemy_Load2(int16_t Stage) {
    if (Stage < 1 || Stage > 3) return;
    // A body left from an earlier stage is freed first, so it is never loaded over.
    Enemy_Release2();
    LoadMeshE(&MouseBody, kBody[Stage - 1]);
    LoadMeshE(&MouseParts[0], kBase[Stage - 1]);
    MeshType = Stage == 1 ? 5 : 6;
}

void Enemy_Release2() {
    ReleaseMeshE(&MouseBody);
    ReleaseMeshE(&MouseParts[0]);
}

void Enemy_Render() {
    IDirect3DDevice9 *dev = GetDevice();
    dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    for (const _Enemy &e : En) {
        if (e.Status <= 0) continue;
        if ((e.Type >= etype::kMissileLaunch && e.Type <= etype::kMissileCruise) ||
            e.Type == etype::kBullet) {
            D3DXMATRIX s, m;
            MatScale(&s, 0.5f, 0.5f, 0.5f);
            m = s * e.mPos;
            Enemy_DrawMs(m, e.wRot, e.Fly, e.Type, e.Status, e.Mesh);
        } else if (e.Type != etype::kBubble) {
            Enemy_Draw(e.mPos, e.wRot, e.Fly, e.Type, e.Status, e.Mesh);
        }
    }
    Canon_Render();
    dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
}

void Enemy_Draw(D3DXMATRIX EmPos, float EwRot, int16_t Fly, int16_t Type, int16_t Status,
                int16_t Mesh) {
    IDirect3DDevice9 *dev = GetDevice();
    dev->SetTransform(D3DTS_WORLD, &EmPos);
    // Tiers 1..3 draw with the bronze, silver or gold metal pass.
    int16_t t = 0;
    if (Mesh >= 10) {
        t = int16_t(Mesh / 10 + 4);
        Mesh = int16_t(Mesh % 10);
    }
    DrawMeshE(&MouseBody, t);
    DrawEye(Status);

    D3DXMATRIX r, w;
    switch (Mesh) {
    case 1:
        DrawMeshE(&MouseParts[0], t);
        // The turret follows the barrel's elevation while firing.
        MatRotX(&r, (Type == etype::kFire ? 300.0f - EwRot : 350.0f) * kDeg);
        w = AboutPivot(r, D3DXVECTOR3(0.0f, 0.6538f, -0.46f), EmPos);
        dev->SetTransform(D3DTS_WORLD, &w);
        DrawMeshE(&MouseParts[1], t);
        break;
    case 2:
        DrawMeshE(&MouseParts[0], t);
        DrawMeshE(&MouseParts[2], t);
        break;
    case 3:
    case 4:
    case 5:
        if (Mesh == 5 && Type < etype::kWag) {
            // The guitar swings with the walking sway.
            MatRotX(&r, (EwRot > 180.0f ? EwRot - 180.0f : EwRot) * kDeg);
            w = AboutPivot(r, D3DXVECTOR3(0.0f, 0.6538f, 0.46f), EmPos);
            dev->SetTransform(D3DTS_WORLD, &w);
        }
        DrawMeshE(&MouseParts[Mesh], t);
        break;
    default:
        break;
    }
    dev->SetTransform(D3DTS_WORLD, &EmPos);

    if (NowPlaying != 3) DrawWhiskers(dev, EmPos, EwRot, Fly, t);

    D3DXMATRIX base = EmPos;
    if (NowPlaying == 2 || NowPlaying == 3) {
        // The later stages' bodies are shorter: the tail sits further forward.
        D3DXMATRIX fwd;
        MatTrans(&fwd, 0.0f, 0.0f, NowPlaying == 2 ? 0.4f : 0.55f);
        base = fwd * EmPos;
    }
    D3DXMATRIX tail = base;
    if (Type == etype::kWag) {
        D3DXMATRIX rx, rz, ry;
        MatRotX(&rx, 60.0f * kDeg);
        MatRotZ(&rz, EwRot * kDeg);
        MatRotY(&ry, EwRot / 2.0f * kDeg);
        tail = AboutPivot(rx * rz * ry, D3DXVECTOR3(0.0f, 0.15f, -1.1f), base);
    } else if (Fly) {
        MatRotZ(&r, EwRot * kDeg);
        tail = AboutPivot(r, D3DXVECTOR3(0.0f, 0.15f, -1.1f), base);
    }
    dev->SetTransform(D3DTS_WORLD, &tail);
    DrawMeshE(&Sippo, t);
}

void Enemy_DrawMs(D3DXMATRIX EmPos, float EwRot, int16_t Fly, int16_t, int16_t Status, int16_t) {
    IDirect3DDevice9 *dev = GetDevice();
    // The model is drawn at half size: its normals need rescaling for the light.
    dev->SetRenderState(D3DRS_NORMALIZENORMALS, TRUE);
    dev->SetTransform(D3DTS_WORLD, &EmPos);
    DrawMeshE(&MouseBody, 9);
    DrawEye(Status);
    DrawMeshE(&MousePartsMs, 9);
    DrawWhiskers(dev, EmPos, EwRot, Fly, 0);
    dev->SetRenderState(D3DRS_NORMALIZENORMALS, FALSE);
}
