// Vertices held on the GL side: buffers converted once and drawn from the store, the world
// palette blended in the vertex program, and streamed vertices through the ring.
#include "platform/d3d9/gl/gl_fixture.h"

namespace {

// Clip space is world space: x and y in -1..1 cover the back buffer.
void ScreenIsWorld(IDirect3DDevice9 *dev) {
    D3DMATRIX id = Identity();
    dev->SetTransform(D3DTS_VIEW, &id);
    dev->SetTransform(D3DTS_PROJECTION, &id);
    dev->SetTransform(D3DTS_WORLD, &id);
}

D3DMATRIX Moved(float x, float y) {
    D3DMATRIX m = Identity();
    m._41 = x, m._42 = y;
    return m;
}

// The back buffer pixel at clip position (x, y).
int PixelX(float x) {
    return int((x + 1.0f) * 320.0f);
}
int PixelY(float y) {
    return int((1.0f - y) * 240.0f);
}

} // namespace

// A quarter of the first matrix and the rest of the second: the quad lands between them,
// whether the matrices are the first two of the palette or named by the vertices.
TEST_F(GLDevice, BlendedVerticesFollowTheirWeightedMatrices) {
    struct Weighted { // XYZB2 | LASTBETA_UBYTE4: one weight, then four indices
        float x, y, z, w0;
        uint8_t idx[4];
    };
    struct Case {
        const char *name;
        bool indexed;
        UINT first, second; // palette slots of the two matrices
    };
    const Case cases[] = {{"first two matrices", false, 0, 1}, {"named by index", true, 5, 2}};
    ScreenIsWorld(dev_);
    for (const Case &c : cases) {
        ClearTo(0xFF000000);
        dev_->BeginScene();
        D3DMATRIX left = Moved(-0.8f, 0.0f), right = Moved(0.4f, 0.0f);
        dev_->SetTransform(D3DTS_WORLDMATRIX(c.first), &left);
        dev_->SetTransform(D3DTS_WORLDMATRIX(c.second), &right);
        dev_->SetRenderState(D3DRS_VERTEXBLEND, D3DVBF_1WEIGHTS);
        dev_->SetRenderState(D3DRS_INDEXEDVERTEXBLENDENABLE, c.indexed);
        dev_->SetFVF(c.indexed ? D3DFVF_XYZB2 | D3DFVF_LASTBETA_UBYTE4 : D3DFVF_XYZB2);
        const uint8_t a = uint8_t(c.first), b = uint8_t(c.second);
        const Weighted q[4] = {{-0.05f, 0.05f, 0.5f, 0.25f, {a, b, 0, 0}},
                               {0.05f, 0.05f, 0.5f, 0.25f, {a, b, 0, 0}},
                               {-0.05f, -0.05f, 0.5f, 0.25f, {a, b, 0, 0}},
                               {0.05f, -0.05f, 0.5f, 0.25f, {a, b, 0, 0}}};
        // Without indices the four bytes read as a second weight, which one blended weight
        // leaves unused.
        ASSERT_EQ(dev_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, q, sizeof(Weighted)), D3D_OK);
        dev_->SetRenderState(D3DRS_VERTEXBLEND, D3DVBF_DISABLE);
        dev_->SetRenderState(D3DRS_INDEXEDVERTEXBLENDENABLE, FALSE);
        dev_->EndScene();
        dev_->Present(nullptr, nullptr, nullptr, nullptr);
        // 0.25 x -0.8 + 0.75 x 0.4 = 0.1.
        EXPECT_RGB_NEAR(Pixel(PixelX(0.1f), PixelY(0.0f)), 255, 255, 255, 0) << c.name;
        EXPECT_RGB_NEAR(Pixel(PixelX(-0.8f), PixelY(0.0f)), 0, 0, 0, 0) << c.name;
        EXPECT_RGB_NEAR(Pixel(PixelX(0.4f), PixelY(0.0f)), 0, 0, 0, 0) << c.name;
    }
}

// A buffer drawn, written and drawn again in one frame shows both contents, held in the store
// or streamed; one released while its draw still waits in the batch keeps its picture when a
// new buffer takes its place in the store.
TEST_F(GLDevice, BuffersChangedOrReleasedKeepTheDrawsMadeBefore) {
    const DWORD usages[] = {D3DUSAGE_WRITEONLY, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY};
    ScreenIsWorld(dev_);
    dev_->SetFVF(kLFVF);
    auto makeQuad = [&](DWORD usage, D3DCOLOR c) {
        IDirect3DVertexBuffer9 *vb = nullptr;
        EXPECT_EQ(dev_->CreateVertexBuffer(4 * sizeof(LVertex), usage, kLFVF, D3DPOOL_DEFAULT, &vb,
                                           nullptr),
                  D3D_OK);
        void *p = nullptr;
        vb->Lock(0, 0, &p, 0);
        const LVertex q[4] = {{-0.1f, 0.1f, 0.5f, c, 0, 0},
                              {0.1f, 0.1f, 0.5f, c, 1, 0},
                              {-0.1f, -0.1f, 0.5f, c, 0, 1},
                              {0.1f, -0.1f, 0.5f, c, 1, 1}};
        std::memcpy(p, q, sizeof q);
        vb->Unlock();
        return vb;
    };
    auto drawAt = [&](IDirect3DVertexBuffer9 *vb, float x, float y) {
        D3DMATRIX w = Moved(x, y);
        dev_->SetTransform(D3DTS_WORLD, &w);
        dev_->SetStreamSource(0, vb, 0, sizeof(LVertex));
        ASSERT_EQ(dev_->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
    };
    for (DWORD usage : usages) {
        ClearTo(0xFF000000);
        dev_->BeginScene();
        IDirect3DVertexBuffer9 *vb = makeQuad(usage, 0xFFFF0000);
        drawAt(vb, -0.5f, 0.5f);
        LVertex *v = nullptr;
        vb->Lock(0, 0, reinterpret_cast<void **>(&v), 0);
        for (int i = 0; i < 4; ++i)
            v[i].color = 0xFF00FF00;
        vb->Unlock();
        drawAt(vb, 0.5f, 0.5f);
        // The stream holds the last reference: the buffer goes when the next one is bound.
        EXPECT_EQ(vb->Release(), 1u);
        IDirect3DVertexBuffer9 *next = makeQuad(usage, 0xFF0000FF);
        drawAt(next, 0.0f, -0.5f);
        next->Release();
        dev_->EndScene();
        dev_->Present(nullptr, nullptr, nullptr, nullptr);
        EXPECT_RGB_NEAR(Pixel(PixelX(-0.5f), PixelY(0.5f)), 255, 0, 0, 0) << usage;
        EXPECT_RGB_NEAR(Pixel(PixelX(0.5f), PixelY(0.5f)), 0, 255, 0, 0) << usage;
        EXPECT_RGB_NEAR(Pixel(PixelX(0.0f), PixelY(-0.5f)), 0, 0, 255, 0) << usage;
        qm::DrawStats s = qm::LastFrameDrawStats();
        EXPECT_EQ(s.drawCalls, 3u);
    }
}

// More streamed vertices in a frame than the ring holds: batches wrap around it frame after
// frame and every quad is still drawn, in a handful of GL draws.
TEST_F(GLDevice, LongStreamsWrapTheRingAndKeepEveryQuad) {
    const int cols = 100, rows = 60; // 6,000 quads, 24,000 vertices a frame
    dev_->SetFVF(kTLFVF);
    for (int frame = 0; frame < 3; ++frame) {
        ClearTo(0xFF000000);
        dev_->BeginScene();
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                const float x = float(c * 6), y = float(r * 8);
                const D3DCOLOR col = 0xFF000000u | uint32_t(c * 2) << 16 | uint32_t(r * 4) << 8 |
                                     uint32_t(frame * 100);
                const TLVertex q[4] = {{x, y, 0.5f, 1, col, 0, 0},
                                       {x + 4, y, 0.5f, 1, col, 1, 0},
                                       {x, y + 4, 0.5f, 1, col, 0, 1},
                                       {x + 4, y + 4, 0.5f, 1, col, 1, 1}};
                ASSERT_EQ(dev_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, q, sizeof(TLVertex)),
                          D3D_OK);
            }
        dev_->EndScene();
        dev_->Present(nullptr, nullptr, nullptr, nullptr);
        const int probes[][2] = {{0, 0}, {50, 30}, {99, 59}, {37, 11}};
        for (auto [c, r] : probes)
            EXPECT_RGB_NEAR(Pixel(c * 6 + 2, r * 8 + 2), c * 2, r * 4, frame * 100, 0)
                << "quad " << c << "," << r << " of frame " << frame;
        EXPECT_RGB_NEAR(Pixel(5, 5), 0, 0, 0, 0) << "the gap between quads";
        qm::DrawStats s = qm::LastFrameDrawStats();
        EXPECT_EQ(s.drawCalls, unsigned(cols * rows));
        EXPECT_LE(s.glDraws, 8u);
    }
}

namespace {

// A row of quads from x0 to x1 (clip space) in one buffer pair, two triangles each.
struct QuadRow {
    IDirect3DVertexBuffer9 *vb = nullptr;
    IDirect3DIndexBuffer9 *ib = nullptr;
    UINT quads = 0;
    void Make(IDirect3DDevice9 *dev, float x0, float x1, UINT n, D3DCOLOR c) {
        quads = n;
        dev->CreateVertexBuffer(4 * n * sizeof(LVertex), D3DUSAGE_WRITEONLY, kLFVF, D3DPOOL_MANAGED,
                                &vb, nullptr);
        dev->CreateIndexBuffer(6 * n * 2, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED, &ib,
                               nullptr);
        LVertex *v = nullptr;
        uint16_t *idx = nullptr;
        vb->Lock(0, 0, reinterpret_cast<void **>(&v), 0);
        ib->Lock(0, 0, reinterpret_cast<void **>(&idx), 0);
        const float w = (x1 - x0) / float(n);
        for (UINT q = 0; q < n; ++q) {
            const float a = x0 + w * float(q), b = a + w;
            v[4 * q + 0] = {a, 0.2f, 0.5f, c, 0, 0};
            v[4 * q + 1] = {b, 0.2f, 0.5f, c, 1, 0};
            v[4 * q + 2] = {a, -0.2f, 0.5f, c, 0, 1};
            v[4 * q + 3] = {b, -0.2f, 0.5f, c, 1, 1};
            const uint16_t s = uint16_t(4 * q);
            const uint16_t tri[6] = {s,
                                     uint16_t(s + 1),
                                     uint16_t(s + 2),
                                     uint16_t(s + 2),
                                     uint16_t(s + 1),
                                     uint16_t(s + 3)};
            std::memcpy(idx + 6 * q, tri, sizeof tri);
        }
        vb->Unlock();
        ib->Unlock();
    }
    void Draw(IDirect3DDevice9 *dev) {
        dev->SetFVF(kLFVF);
        dev->SetStreamSource(0, vb, 0, sizeof(LVertex));
        dev->SetIndices(ib);
        ASSERT_EQ(dev->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4 * quads, 0, 2 * quads),
                  D3D_OK);
    }
    ~QuadRow() {
        if (vb) vb->Release();
        if (ib) ib->Release();
    }
};

} // namespace

// Groups of triangles wholly outside the view are left out of a draw, one that reaches in by
// a pixel is kept, and a draw with nothing left in view makes no GL draw at all.
TEST_F(GLDevice, TrianglesOutsideTheViewAreLeftOutOfTheDraw) {
    ScreenIsWorld(dev_);
    QuadRow across, beyond;
    // 200 quads from just left of the right edge to far beyond it: the first group holds
    // the quad that reaches one pixel into the view.
    across.Make(dev_, 0.996f, 40.0f, 200, 0xFF00FF00);
    beyond.Make(dev_, 1.5f, 9.0f, 200, 0xFFFF0000);
    ClearTo(0xFF000000);
    dev_->BeginScene();
    across.Draw(dev_);
    dev_->SetRenderState(D3DRS_ZENABLE, FALSE); // another state: a batch of its own
    beyond.Draw(dev_);
    dev_->SetRenderState(D3DRS_ZENABLE, TRUE);
    dev_->EndScene();
    dev_->Present(nullptr, nullptr, nullptr, nullptr);
    EXPECT_RGB_NEAR(Pixel(639, 240), 0, 255, 0, 0);
    EXPECT_RGB_NEAR(Pixel(636, 240), 0, 0, 0, 0);
    qm::DrawStats s = qm::LastFrameDrawStats();
    EXPECT_EQ(s.drawCalls, 2u);
    EXPECT_EQ(s.glDraws, 1u) << "the row wholly outside the view costs no GL draw";
}

// An index buffer written again draws its new triangles: what was worked out from the old
// indices is not used again.
TEST_F(GLDevice, RewrittenIndicesDrawTheirNewTriangles) {
    ScreenIsWorld(dev_);
    QuadRow row;
    row.Make(dev_, -0.8f, 0.8f, 2, 0xFF0000FF); // quads -0.8..0 and 0..0.8
    for (int frame = 0; frame < 2; ++frame) {
        ClearTo(0xFF000000);
        dev_->BeginScene();
        row.Draw(dev_);
        dev_->EndScene();
        dev_->Present(nullptr, nullptr, nullptr, nullptr);
        // The first frame draws both quads; then the first quad's indices point at the second.
        EXPECT_RGB_NEAR(Pixel(PixelX(-0.4f), 240), 0, 0, frame == 0 ? 255 : 0, 0) << frame;
        EXPECT_RGB_NEAR(Pixel(PixelX(0.4f), 240), 0, 0, 255, 0) << frame;
        uint16_t *idx = nullptr;
        row.ib->Lock(0, 0, reinterpret_cast<void **>(&idx), 0);
        for (int i = 0; i < 6; ++i)
            idx[i] = idx[6 + i];
        row.ib->Unlock();
    }
}
