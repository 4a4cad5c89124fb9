// The 3D fixed-function path: lighting, fog, generated texture coordinates and culling.
#include "gl_fixture.h"

namespace {

// A camera at the origin looking down +z, 90 degrees high, 4:3.
void SetCamera(IDirect3DDevice9 *dev, const D3DMATRIX &view = Identity()) {
    D3DMATRIX proj = PerspectiveLH(1.5707964f, 640.0f / 480.0f, 1.0f, 1000.0f);
    dev->SetTransform(D3DTS_VIEW, &view);
    dev->SetTransform(D3DTS_PROJECTION, &proj);
}

// A square facing the camera at depth z, centred at (cx, 0), drawn from buffers.
void DrawFacingQuad(IDirect3DDevice9 *dev, float cx, float z, float half, D3DVECTOR n) {
    IDirect3DVertexBuffer9 *vb = nullptr;
    IDirect3DIndexBuffer9 *ib = nullptr;
    ASSERT_EQ(dev->CreateVertexBuffer(4 * sizeof(NVertex), D3DUSAGE_WRITEONLY, kNFVF,
                                      D3DPOOL_MANAGED, &vb, nullptr),
              D3D_OK);
    ASSERT_EQ(dev->CreateIndexBuffer(6 * 2, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED,
                                     &ib, nullptr),
              D3D_OK);
    void *p;
    vb->Lock(0, 0, &p, 0);
    NVertex v[4] = {{cx - half, half, z, n.x, n.y, n.z, 0, 0},
                    {cx + half, half, z, n.x, n.y, n.z, 1, 0},
                    {cx - half, -half, z, n.x, n.y, n.z, 0, 1},
                    {cx + half, -half, z, n.x, n.y, n.z, 1, 1}};
    std::memcpy(p, v, sizeof v);
    vb->Unlock();
    ib->Lock(0, 0, &p, 0);
    const uint16_t idx[6] = {0, 1, 2, 2, 1, 3};
    std::memcpy(p, idx, sizeof idx);
    ib->Unlock();
    dev->SetFVF(kNFVF);
    dev->SetStreamSource(0, vb, 0, sizeof(NVertex));
    dev->SetIndices(ib);
    EXPECT_EQ(dev->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), D3D_OK);
    dev->SetStreamSource(0, nullptr, 0, 0);
    dev->SetIndices(nullptr);
    vb->Release();
    ib->Release();
}

struct LightCase {
    const char *name;
    D3DVECTOR direction;
    D3DCOLOR globalAmbient;
    Rgb want;
};

// Light diffuse 0.8 and ambient 0.4; material diffuse (1, 0.5, 0.25), ambient 0.5, emissive
// blue 0.1. Colour = emissive + ambient x (global + 0.4) + diffuse x 0.8 x max(N.L, 0).
const LightCase kLightCases[] = {
    {"head_on", {0, 0, 1}, 0, {255, 153, 128}},
    {"direction_is_normalised", {0, 0, 7}, 0, {255, 153, 128}},
    {"sixty_degrees", {0.8660254f, 0, 0.5f}, 0, {153, 102, 102}},
    {"from_behind_leaves_ambient", {0, 0, -1}, 0, {51, 51, 77}},
    {"global_ambient_adds", {0, 0, 1}, D3DCOLOR_XRGB(64, 64, 64), {255, 185, 160}},
};

class Lighting : public GLDevice, public ::testing::WithParamInterface<LightCase> {};

} // namespace

TEST_P(Lighting, OneDirectionalLightAndMaterial) {
    const LightCase &c = GetParam();
    ClearTo(0xFF000000);
    SetCamera(dev_);
    D3DLIGHT9 light{};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = {0.8f, 0.8f, 0.8f, 1.0f};
    light.Ambient = {0.4f, 0.4f, 0.4f, 1.0f};
    light.Direction = c.direction;
    ASSERT_EQ(dev_->SetLight(0, &light), D3D_OK);
    ASSERT_EQ(dev_->LightEnable(0, TRUE), D3D_OK);
    D3DMATERIAL9 m{};
    m.Diffuse = {1.0f, 0.5f, 0.25f, 1.0f};
    m.Ambient = {0.5f, 0.5f, 0.5f, 1.0f};
    m.Emissive = {0.0f, 0.0f, 0.1f, 0.0f};
    dev_->SetMaterial(&m);
    dev_->SetRenderState(D3DRS_LIGHTING, TRUE);
    dev_->SetRenderState(D3DRS_AMBIENT, c.globalAmbient);
    dev_->SetTexture(0, nullptr);
    // The vertices have no colour, so the diffuse source falls back to the material.
    DrawFacingQuad(dev_, 0, 10, 4, {0, 0, -1});
    EXPECT_RGB_NEAR(Pixel(320, 240), c.want.r, c.want.g, c.want.b, 2);
}

INSTANTIATE_TEST_SUITE_P(Table, Lighting, ::testing::ValuesIn(kLightCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(GLDevice, LightingFollowsAScaledWorldOnlyWhenNormalising) {
    SetCamera(dev_);
    D3DLIGHT9 light{};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = {1, 1, 1, 1};
    light.Direction = {0, 0, 1};
    dev_->SetLight(0, &light);
    dev_->LightEnable(0, TRUE);
    D3DMATERIAL9 m{};
    m.Diffuse = {0.5f, 0.5f, 0.5f, 1};
    dev_->SetMaterial(&m);
    dev_->SetRenderState(D3DRS_LIGHTING, TRUE);
    // Normals follow the inverse transpose of the world: scaling it by 0.5 doubles their
    // length, and without normalisation the light doubles too, as Direct3D draws it.
    D3DMATRIX world = Identity();
    world._11 = world._22 = world._33 = 0.5f;
    dev_->SetTransform(D3DTS_WORLD, &world);
    ClearTo(0xFF000000);
    dev_->SetRenderState(D3DRS_NORMALIZENORMALS, FALSE);
    DrawFacingQuad(dev_, -8, 20, 4, {0, 0, -1});
    dev_->SetRenderState(D3DRS_NORMALIZENORMALS, TRUE);
    DrawFacingQuad(dev_, 8, 20, 4, {0, 0, -1});
    // World x -8 and 8 scaled by 0.5 at depth 10: screen x 320 -+ 0.4 x 320.
    EXPECT_RGB_NEAR(Pixel(192, 240), 255, 255, 255, 1);
    EXPECT_RGB_NEAR(Pixel(448, 240), 128, 128, 128, 2);
}

namespace {

struct FogCase {
    const char *name;
    BOOL enable;
    DWORD vertexMode, tableMode;
    float density, depth;
    Rgb want;
};

// A white quad over a red fog: colour = f x white + (1 - f) x red, f = exp(-density x depth).
const FogCase kFogCases[] = {
    {"off", FALSE, D3DFOG_EXP, D3DFOG_NONE, 0.02f, 50, {255, 255, 255}},
    {"vertex_exp", TRUE, D3DFOG_EXP, D3DFOG_NONE, 0.02f, 50, {255, 94, 94}},
    {"vertex_exp_far", TRUE, D3DFOG_EXP, D3DFOG_NONE, 0.02f, 150, {255, 13, 13}},
    {"table_exp", TRUE, D3DFOG_NONE, D3DFOG_EXP, 0.02f, 50, {255, 94, 94}},
};

class Fog : public GLDevice, public ::testing::WithParamInterface<FogCase> {};

} // namespace

TEST_P(Fog, ExponentialFogOverDistance) {
    const FogCase &c = GetParam();
    ClearTo(0xFF000000);
    SetCamera(dev_);
    dev_->SetTexture(0, nullptr);
    dev_->SetRenderState(D3DRS_FOGENABLE, c.enable);
    dev_->SetRenderState(D3DRS_FOGCOLOR, D3DCOLOR_XRGB(255, 0, 0));
    dev_->SetRenderState(D3DRS_FOGVERTEXMODE, c.vertexMode);
    dev_->SetRenderState(D3DRS_FOGTABLEMODE, c.tableMode);
    float d = c.density;
    DWORD bits;
    std::memcpy(&bits, &d, 4);
    dev_->SetRenderState(D3DRS_FOGDENSITY, bits);
    float h = c.depth * 0.2f;
    LVertex v[4] = {{-h, h, c.depth, 0xFFFFFFFF, 0, 0},
                    {h, h, c.depth, 0xFFFFFFFF, 1, 0},
                    {-h, -h, c.depth, 0xFFFFFFFF, 0, 1},
                    {h, -h, c.depth, 0xFFFFFFFF, 1, 1}};
    dev_->SetFVF(kLFVF);
    ASSERT_EQ(dev_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(LVertex)), D3D_OK);
    EXPECT_RGB_NEAR(Pixel(320, 240), c.want.r, c.want.g, c.want.b, 2);
}

INSTANTIATE_TEST_SUITE_P(Table, Fog, ::testing::ValuesIn(kFogCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Camera-space normals through the texture matrix pick texels by which way a face points
// as seen from the camera.
TEST_F(GLDevice, CameraSpaceNormalsPickTexels) {
    IDirect3DTexture9 *t =
        MakeTexture(2, 1, [](UINT x, UINT) { return x == 0 ? 0xFFFF0000u : 0xFF00FF00u; });
    dev_->SetTexture(0, t);
    dev_->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    dev_->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    dev_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    dev_->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_CAMERASPACENORMAL);
    dev_->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
    D3DMATRIX tm{};
    tm._11 = 0.5f, tm._22 = -0.5f, tm._41 = 0.5f, tm._42 = 0.5f;
    dev_->SetTransform(D3DTS_TEXTURE0, &tm);

    ClearTo(0xFF000000);
    // The camera turned half way round, looking down -z: the quad at world x -5 is seen on
    // the right, and its normal, pointing to world -x, points to camera +x (green). World-
    // space normals would show the colours the other way round.
    D3DMATRIX view = Identity();
    view._11 = -1, view._33 = -1;
    SetCamera(dev_, view);
    DrawFacingQuad(dev_, -5, -10, 2, {-0.8f, 0, 0.6f});
    DrawFacingQuad(dev_, 5, -10, 2, {0.8f, 0, 0.6f});
    EXPECT_RGB_NEAR(Pixel(160, 240), 255, 0, 0, 0);
    EXPECT_RGB_NEAR(Pixel(480, 240), 0, 255, 0, 0);
    dev_->SetTexture(0, nullptr);
    t->Release();
}

namespace {

struct CullCase {
    const char *name;
    DWORD mode;
    bool transformed;
    bool clockwise; // as seen on screen
    bool drawn;
};

const CullCase kCullCases[] = {
    {"none_keeps_cw", D3DCULL_NONE, false, true, true},
    {"none_keeps_ccw", D3DCULL_NONE, false, false, true},
    {"ccw_drops_ccw", D3DCULL_CCW, false, false, false},
    {"ccw_keeps_cw", D3DCULL_CCW, false, true, true},
    {"cw_drops_cw", D3DCULL_CW, false, true, false},
    {"cw_keeps_ccw", D3DCULL_CW, false, false, true},
    {"world_ccw_drops_ccw", D3DCULL_CCW, true, false, false},
    {"world_ccw_keeps_cw", D3DCULL_CCW, true, true, true},
    {"world_cw_drops_cw", D3DCULL_CW, true, true, false},
};

class Culling : public GLDevice, public ::testing::WithParamInterface<CullCase> {};

} // namespace

TEST_P(Culling, DropsTheNamedWinding) {
    const CullCase &c = GetParam();
    ClearTo(0xFF000000);
    dev_->SetTexture(0, nullptr);
    dev_->SetRenderState(D3DRS_CULLMODE, c.mode);
    if (c.transformed) {
        // Top-left, top-right, bottom-left in a left-handed world (y up) is clockwise on
        // screen.
        SetCamera(dev_);
        LVertex v[3] = {{-5, 5, 10, 0xFF00FF00, 0, 0},
                        {5, 5, 10, 0xFF00FF00, 0, 0},
                        {-5, -5, 10, 0xFF00FF00, 0, 0}};
        if (!c.clockwise) std::swap(v[1], v[2]);
        dev_->SetFVF(kLFVF);
        dev_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, v, sizeof(LVertex));
        EXPECT_RGB_NEAR(Pixel(260, 180), 0, c.drawn ? 255 : 0, 0, 0);
    } else {
        TLVertex v[3] = {{100, 100, 0.5f, 1, 0xFF00FF00, 0, 0},
                         {300, 100, 0.5f, 1, 0xFF00FF00, 0, 0},
                         {100, 300, 0.5f, 1, 0xFF00FF00, 0, 0}};
        if (!c.clockwise) std::swap(v[1], v[2]);
        dev_->SetFVF(kTLFVF);
        dev_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, v, sizeof(TLVertex));
        EXPECT_RGB_NEAR(Pixel(150, 150), 0, c.drawn ? 255 : 0, 0, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, Culling, ::testing::ValuesIn(kCullCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(GLDevice, StripsKeepOneWindingForCulling) {
    ClearTo(0xFF000000);
    dev_->SetTexture(0, nullptr);
    dev_->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    // The game's quads: top-left, top-right, bottom-left, bottom-right.
    ScreenQuad(100, 100, 300, 300, 0xFF00FF00);
    EXPECT_RGB_NEAR(Pixel(120, 120), 0, 255, 0, 0);
    EXPECT_RGB_NEAR(Pixel(280, 280), 0, 255, 0, 0);
}

TEST_F(GLDevice, DepthTestKeepsTheNearer) {
    ClearTo(0xFF000000);
    dev_->SetTexture(0, nullptr);
    dev_->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    ScreenQuad(100, 100, 300, 300, 0xFF00FF00, 0.3f);
    ScreenQuad(200, 200, 400, 400, 0xFFFF0000, 0.6f); // behind, drawn later
    EXPECT_RGB_NEAR(Pixel(250, 250), 0, 255, 0, 0);
    EXPECT_RGB_NEAR(Pixel(350, 350), 255, 0, 0, 0);
    dev_->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    ScreenQuad(0, 0, 50, 50, 0xFF0000FF, 0.1f);
    ScreenQuad(0, 0, 50, 50, 0xFFFFFFFF, 0.2f); // nothing was written in front of it
    EXPECT_RGB_NEAR(Pixel(25, 25), 255, 255, 255, 0);
}

// With the diffuse source on the vertex colour a lit vertex takes its own colour; on the
// material it takes the material's.
TEST_F(GLDevice, DiffuseMaterialSourcePicksVertexOrMaterial) {
    struct CV {
        float x, y, z, nx, ny, nz;
        D3DCOLOR c;
    };
    SetCamera(dev_);
    D3DLIGHT9 light{};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = {1, 1, 1, 1};
    light.Direction = {0, 0, 1};
    dev_->SetLight(0, &light);
    dev_->LightEnable(0, TRUE);
    D3DMATERIAL9 m{};
    m.Diffuse = {0, 0, 1, 1};
    dev_->SetMaterial(&m);
    dev_->SetRenderState(D3DRS_LIGHTING, TRUE);
    dev_->SetTexture(0, nullptr);
    dev_->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE);
    for (DWORD src : {DWORD(D3DMCS_COLOR1), DWORD(D3DMCS_MATERIAL)}) {
        ClearTo(0xFF000000);
        dev_->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, src);
        CV v[4] = {{-4, 4, 10, 0, 0, -1, 0xFFFF8000},
                   {4, 4, 10, 0, 0, -1, 0xFFFF8000},
                   {-4, -4, 10, 0, 0, -1, 0xFFFF8000},
                   {4, -4, 10, 0, 0, -1, 0xFFFF8000}};
        dev_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(CV));
        if (src == D3DMCS_COLOR1)
            EXPECT_RGB_NEAR(Pixel(320, 240), 255, 128, 0, 1);
        else
            EXPECT_RGB_NEAR(Pixel(320, 240), 0, 0, 255, 1);
    }
}
