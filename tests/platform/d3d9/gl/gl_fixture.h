// A bare GL device for the platform layer's own tests, in the states the device starts in
// (no game states), with the shared pixel probes and a screenshot of every scene.
#pragma once
#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/platform_hooks.h"
#include "platform/win/window.h"
#include "support/drawing.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

using drawtest::Rgb;
using drawtest::RgbNear;

// Pre-transformed vertex: screen position with rhw, a diffuse colour and one texture coordinate
// pair, in the field order that kTLFVF declares, because draws pass sizeof as the stride.
struct TLVertex { // XYZRHW | DIFFUSE | TEX1
    float x, y, z, rhw;
    D3DCOLOR color;
    float u, v;
};
constexpr DWORD kTLFVF = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

struct LVertex { // XYZ | DIFFUSE | TEX1
    float x, y, z;
    D3DCOLOR color;
    float u, v;
};
constexpr DWORD kLFVF = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

struct NVertex { // XYZ | NORMAL | TEX1
    float x, y, z, nx, ny, nz, u, v;
};
constexpr DWORD kNFVF = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;

inline D3DMATRIX Identity() {
    D3DMATRIX m{};
    m._11 = m._22 = m._33 = m._44 = 1.0f;
    return m;
}

// Left-handed perspective projection with Direct3D's 0..1 depth.
inline D3DMATRIX PerspectiveLH(float fovY, float aspect, float zn, float zf) {
    D3DMATRIX m{};
    // For fovY 1 and aspect 4/3, tan(0.5) ≈ 0.546 gives ys ≈ 1.83 and xs ≈ 1.37. With zn 1 and zf
    // 100, _33 ≈ 1.0101 and _43 ≈ -1.0101, so z 1 maps to depth 0 and z 100 to (101.01 - 1.01) /
    // 100 = 1 once divided by w = z.
    float ys = 1.0f / std::tan(fovY / 2), xs = ys / aspect;
    m._11 = xs, m._22 = ys, m._33 = zf / (zf - zn), m._34 = 1.0f, m._43 = -zn * zf / (zf - zn);
    return m;
}

class GLDevice : public ::testing::Test {
  protected:
    void SetUp() override {
        qm::SetHeadless(false);
        d3d_ = Direct3DCreate9(D3D_SDK_VERSION);
        ASSERT_NE(d3d_, nullptr);
        D3DPRESENT_PARAMETERS pp{};
        pp.BackBufferWidth = 640;
        pp.BackBufferHeight = 480;
        pp.BackBufferFormat = D3DFMT_X8R8G8B8;
        pp.SwapEffect = D3DSWAPEFFECT_FLIP;
        pp.Windowed = TRUE;
        pp.EnableAutoDepthStencil = TRUE;
        pp.AutoDepthStencilFormat = D3DFMT_D16;
        pp.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
        // The game's three requests, in its order.
        const std::pair<D3DDEVTYPE, DWORD> tries[] = {
            {D3DDEVTYPE_HAL, D3DCREATE_HARDWARE_VERTEXPROCESSING},
            {D3DDEVTYPE_HAL, D3DCREATE_SOFTWARE_VERTEXPROCESSING},
            {D3DDEVTYPE_REF, D3DCREATE_SOFTWARE_VERTEXPROCESSING}};
        // Each request is tried in order and the loop stops at the first success; if all fail,
        // dev_ stays null and the assert below ends SetUp.
        for (auto [type, flags] : tries)
            if (SUCCEEDED(d3d_->CreateDevice(0, type, nullptr, flags, &pp, &dev_))) break;
        ASSERT_NE(dev_, nullptr) << "no OpenGL 3.3 device (run under Xvfb)";
        // Lighting off lets vertex colours show unchanged, and no culling draws a strip whatever
        // its winding.
        dev_->SetRenderState(D3DRS_LIGHTING, FALSE);
        dev_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    }

    void TearDown() override {
        if (dev_) {
            std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
            // Parameterised test names contain '/', which would otherwise become a subdirectory in
            // the shot's path.
            for (char &c : name)
                if (c == '/') c = '_';
            std::filesystem::path dir = std::filesystem::path(QM_BUILD_DIR) / "d3d9_gl_shots";
            std::filesystem::create_directories(dir);
            // The shot is taken while the device still exists; its result is ignored, so a failed
            // save does not fail the test.
            qm::SaveBackBufferPNG((dir / (name + ".png")).string().c_str());
            // A count above zero means an object still holds the device, so the test fails.
            EXPECT_EQ(dev_->Release(), 0u);
        }
        if (d3d_) d3d_->Release();
    }

    Rgb Pixel(int x, int y) {
        drawtest::Shot shot = drawtest::ReadBackBuffer();
        EXPECT_TRUE(shot.ok());
        // Each call reads the whole back buffer again; on failure the -1 channels make every
        // colour check fail instead of matching black.
        return shot.ok() ? shot.At(x, y) : Rgb{-1, -1, -1};
    }

    void ClearTo(D3DCOLOR c) {
        // Depth is also reset to 1, so depth-tested draws afterwards start from the far plane.
        dev_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, c, 1, 0);
    }

    // A screen rectangle of pre-transformed vertices as a strip.
    void ScreenQuad(float x0, float y0, float x1, float y1, D3DCOLOR c, float z = 0.5f) {
        // Strip order top-left, top-right, bottom-left, bottom-right, with texture coordinates
        // running 0..1 across the rectangle.
        TLVertex v[4] = {{x0, y0, z, 1, c, 0, 0},
                         {x1, y0, z, 1, c, 1, 0},
                         {x0, y1, z, 1, c, 0, 1},
                         {x1, y1, z, 1, c, 1, 1}};
        dev_->SetFVF(kTLFVF);
        // A failing ASSERT here returns only from this helper, not from the calling test.
        ASSERT_EQ(dev_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(TLVertex)), D3D_OK);
    }

    // A texture filled by a function of (x, y) giving 0xAARRGGBB.
    template <class F>
    IDirect3DTexture9 *MakeTexture(UINT w, UINT h, F f, D3DFORMAT fmt = D3DFMT_A8R8G8B8) {
        IDirect3DTexture9 *t = nullptr;
        // The managed pool allows the lock below; one level means no mipmaps.
        EXPECT_EQ(dev_->CreateTexture(w, h, 1, 0, fmt, D3DPOOL_MANAGED, &t, nullptr), D3D_OK);
        D3DLOCKED_RECT lr;
        EXPECT_EQ(t->LockRect(0, &lr, nullptr, 0), D3D_OK);
        for (UINT y = 0; y < h; ++y)
            for (UINT x = 0; x < w; ++x) {
                uint32_t c = f(x, y);
                // Rows advance by Pitch, which may exceed 4 * w; the uint32 is copied in host byte
                // order, giving B, G, R, A bytes on little-endian machines.
                std::memcpy(static_cast<uint8_t *>(lr.pBits) + y * lr.Pitch + 4 * x, &c, 4);
            }
        t->UnlockRect(0);
        return t;
    }

    IDirect3D9 *d3d_ = nullptr;
    IDirect3DDevice9 *dev_ = nullptr;
};
