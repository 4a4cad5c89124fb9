// Loaded pictures live on GL alone: a later lock reads them back, and a texture written again
// still draws what was written last.
#include "platform/d3d9/gl/gl_fixture.h"

// For a four-byte colour format and a one-byte alpha format in turn, a managed 4x4 texture with
// two mip levels is filled level by level with a known byte pattern, drawn over the whole screen,
// then locked read-only, and every row must come back unchanged. For the colour format only, level
// 0 is then rewritten twice with a solid colour and drawn again, and the centre pixel must show
// the latest one. Stage 0 selects its first argument for colour and alpha throughout, so the quad
// shows the texels rather than its white vertex colour.
TEST_F(GLDevice, LoadedTexturesReadBackAndTakeNewPixels) {
    struct Case {
        D3DFORMAT format;
        UINT bytes;
    };
    const Case cases[] = {{D3DFMT_A8R8G8B8, 4}, {D3DFMT_A8, 1}};
    dev_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    dev_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    for (const Case &c : cases) {
        // Two mip levels, each written once as a picture loads.
        IDirect3DTexture9 *t = nullptr;
        ASSERT_EQ(dev_->CreateTexture(4, 4, 2, 0, c.format, D3DPOOL_MANAGED, &t, nullptr), D3D_OK);
        std::vector<uint8_t> want[2];
        for (UINT l = 0; l < 2; ++l) {
            D3DLOCKED_RECT lr;
            ASSERT_EQ(t->LockRect(l, &lr, nullptr, 0), D3D_OK);
            // Each level halves the side: 4 texels at level 0, 2 at level 1.
            const UINT side = 4 >> l;
            // Bytes wrap in uint8_t; level 1 starts 43, 60, 77, so the two levels never share a
            // pattern.
            for (UINT i = 0; i < side * side * c.bytes; ++i)
                want[l].push_back(uint8_t(17 * i + 40 * l + 3));
            // Rows are copied one at a time because lr.Pitch may be wider than side times bytes
            // per texel.
            for (UINT y = 0; y < side; ++y)
                std::memcpy(static_cast<uint8_t *>(lr.pBits) + y * lr.Pitch,
                            want[l].data() + y * side * c.bytes, side * c.bytes);
            t->UnlockRect(l);
        }
        dev_->SetTexture(0, t);
        ClearTo(0xFF000000);
        ScreenQuad(-0.5f, -0.5f, 639.5f, 479.5f, 0xFFFFFFFF); // draws, so it is on GL now
        for (UINT l = 0; l < 2; ++l) {
            D3DLOCKED_RECT lr;
            // The read-only lock comes after the draw, so it must still return the bytes written
            // before it.
            ASSERT_EQ(t->LockRect(l, &lr, nullptr, D3DLOCK_READONLY), D3D_OK);
            const UINT side = 4 >> l;
            for (UINT y = 0; y < side; ++y)
                EXPECT_EQ(std::memcmp(static_cast<uint8_t *>(lr.pBits) + y * lr.Pitch,
                                      want[l].data() + y * side * c.bytes, side * c.bytes),
                          0)
                    << "format " << c.format << " level " << l << " row " << y;
            t->UnlockRect(l);
        }
        if (c.format == D3DFMT_A8R8G8B8) {
            // Written again, twice: the texture keeps showing the last pixels written.
            for (D3DCOLOR colour : {0xFF00FF00u, 0xFF0000FFu}) {
                D3DLOCKED_RECT lr;
                ASSERT_EQ(t->LockRect(0, &lr, nullptr, 0), D3D_OK);
                // Each texel takes the four bytes of colour as they lie in memory, at 4 * x within
                // its pitched row.
                for (UINT y = 0; y < 4; ++y)
                    for (UINT x = 0; x < 4; ++x)
                        std::memcpy(static_cast<uint8_t *>(lr.pBits) + y * lr.Pitch + 4 * x,
                                    &colour, 4);
                t->UnlockRect(0);
                ClearTo(0xFF000000);
                ScreenQuad(-0.5f, -0.5f, 639.5f, 479.5f, 0xFFFFFFFF);
                // 0xFF00FF00 must read back as (0, 255, 0) and 0xFF0000FF as (0, 0, 255); a stale
                // upload would show the earlier colour or the first pattern.
                EXPECT_RGB_NEAR(Pixel(320, 240), 0, colour == 0xFF00FF00u ? 255 : 0,
                                colour == 0xFF0000FFu ? 255 : 0, 0);
            }
        }
        dev_->SetTexture(0, nullptr);
        t->Release();
    }
}
