// A device for the drawing tests, headless (draw log) or on GL (pixels read back), with the
// game's shared globals pointed at it the way start-up does, plus small picture fixtures.
#pragma once
#include "core/device.h"
#include "platform/d3d9/platform_hooks.h"
#include "platform/d3dx/d3dx9core.h"
#include "platform/win/files.h"
#include "platform/win/window.h"
#include "platform/win/winapi.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace drawtest {

inline LRESULT TestWndProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    return DefWindowProcA(h, m, w, l);
}

// A data folder of its own per test program, holding the pictures a test writes.
inline std::string DataRoot() {
    static std::string root = [] {
        std::string dir = std::filesystem::temp_directory_path().string() + "/qm_drawing_" +
                          std::to_string(::getpid());
        std::filesystem::create_directories(dir + "/Data/Graphic/Sprite");
        std::filesystem::create_directories(dir + "/Data/Graphic/Others");
        std::filesystem::create_directories(dir + "/Data/Graphic/Loading");
        qm::SetAssetRoot(dir);
        return dir;
    }();
    return root;
}

// Writes 0xAARRGGBB pixels as a picture under the data folder; `winPath` uses backslashes
// and the extension picks the format (.bmp keeps 24 bits unless alpha is asked for).
inline void WritePicture(const std::string &winPath, int w, int h,
                         const std::vector<uint32_t> &argb, bool withAlpha = false) {
    std::string rel = winPath;
    for (char &c : rel)
        if (c == '\\') c = '/';
    std::string path = DataRoot() + "/" + rel;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    const int comp = withAlpha ? 4 : 3;
    std::vector<uint8_t> bytes;
    for (uint32_t p : argb) {
        bytes.push_back(uint8_t(p >> 16));
        bytes.push_back(uint8_t(p >> 8));
        bytes.push_back(uint8_t(p));
        if (withAlpha) bytes.push_back(uint8_t(p >> 24));
    }
    std::string ext = rel.substr(rel.size() - 3);
    if (ext == "bmp")
        stbi_write_bmp(path.c_str(), w, h, comp, bytes.data());
    else if (ext == "png")
        stbi_write_png(path.c_str(), w, h, comp, bytes.data(), w * comp);
    else
        stbi_write_jpg(path.c_str(), w, h, comp, bytes.data(), 100);
}

// Writes an RGBA screenshot (as ReadBackBufferRGBA gives it) next to the test's output.
inline std::string SavePng(const std::string &name, const std::vector<uint8_t> &rgba) {
    std::string dir = std::string(QM_BUILD_DIR) + "/drawing_shots";
    std::filesystem::create_directories(dir);
    std::string path = dir + "/" + name + ".png";
    stbi_write_png(path.c_str(), 640, 480, 4, rgba.data(), 640 * 4);
    return path;
}

// One pixel of an RGBA screenshot as 0xAARRGGBB (alpha forced to 0xFF: the back buffer has
// none worth comparing).
inline uint32_t Pixel(const std::vector<uint8_t> &rgba, int x, int y) {
    const uint8_t *p = rgba.data() + (size_t(y) * 640 + size_t(x)) * 4;
    return 0xFF000000u | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | uint32_t(p[2]);
}

// The device and the shared objects of start-up, for one test program.
class Drawing {
  public:
    explicit Drawing(bool headless) {
        qm::SetHeadless(headless);
        qm::SetAssetRoot(DataRoot());
        static bool registered = false;
        if (!registered) {
            WNDCLASSA wc{};
            wc.lpfnWndProc = TestWndProc;
            wc.lpszClassName = "QmDrawingTest";
            RegisterClassA(&wc);
            registered = true;
        }
        hwnd_ = CreateWindowExA(0, "QmDrawingTest", "drawing", 0, 0, 0, 640, 480, nullptr, nullptr,
                                nullptr, nullptr);
        lpD3D = Direct3DCreate9(D3D_SDK_VERSION);
        if (!lpD3D) return;
        D3DPRESENT_PARAMETERS pp{};
        pp.BackBufferWidth = 640;
        pp.BackBufferHeight = 480;
        pp.BackBufferFormat = D3DFMT_X8R8G8B8;
        pp.SwapEffect = D3DSWAPEFFECT_FLIP;
        pp.Windowed = TRUE;
        pp.EnableAutoDepthStencil = TRUE;
        pp.AutoDepthStencilFormat = D3DFMT_D16;
        pp.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
        const DWORD tries[][2] = {{D3DDEVTYPE_HAL, D3DCREATE_HARDWARE_VERTEXPROCESSING},
                                  {D3DDEVTYPE_REF, D3DCREATE_SOFTWARE_VERTEXPROCESSING}};
        for (auto &t : tries) {
            if (SUCCEEDED(lpD3D->CreateDevice(0, D3DDEVTYPE(t[0]), hwnd_, t[1], &pp, &lpD3DDevice)))
                break;
            lpD3DDevice = nullptr;
        }
        if (!lpD3DDevice) return;
        IDirect3DDevice9 *d = lpD3DDevice;
        // The start-up defaults every drawer of the game starts from.
        d->SetRenderState(D3DRS_ZENABLE, TRUE);
        d->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
        d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        d->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
        d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        d->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
        d->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
        d->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
        d->SetRenderState(D3DRS_LIGHTING, TRUE);
        d->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &lpBackbuffer);
        d->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1);
        // One depth surface large enough for the back buffer and the 1024 x 512 background
        // target, as start-up makes it: a smaller one would cut the target's drawing short.
        d->CreateDepthStencilSurface(1024, 512, D3DFMT_D16, D3DMULTISAMPLE_NONE, 0, FALSE,
                                     &lpZBuffer, nullptr);
        d->SetDepthStencilSurface(lpZBuffer);
        D3DXCreateFontA(d, 16, 0, 1000, 1, FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                        DEFAULT_QUALITY, DEFAULT_PITCH, nullptr, &lpFont);
        D3DXCreateSprite(d, &lpSprite);
    }
    ~Drawing() {
        if (lpFont) lpFont->Release();
        if (lpSprite) lpSprite->Release();
        if (lpBackbuffer) lpBackbuffer->Release();
        if (lpZBuffer) lpZBuffer->Release();
        lpZBuffer = nullptr;
        if (lpD3DDevice) lpD3DDevice->Release();
        if (lpD3D) lpD3D->Release();
        lpFont = nullptr;
        lpSprite = nullptr;
        lpBackbuffer = nullptr;
        lpD3DDevice = nullptr;
        lpD3D = nullptr;
        if (hwnd_) DestroyWindow(hwnd_);
    }
    bool ok() const { return lpD3DDevice != nullptr; }
    IDirect3DDevice9 *dev() const { return lpD3DDevice; }

    // Starts a frame cleared to `color`.
    void BeginFrame(D3DCOLOR color) {
        dev()->BeginScene();
        dev()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, color, 1.0f, 0);
    }
    // Ends the frame and reads the back buffer (GL only).
    std::vector<uint8_t> EndFrame() {
        dev()->EndScene();
        std::vector<uint8_t> rgba;
        qm::ReadBackBufferRGBA(rgba);
        dev()->Present(nullptr, nullptr, nullptr, nullptr);
        return rgba;
    }

  private:
    HWND hwnd_ = nullptr;
};

// A 32-bit texture filled from 0xAARRGGBB pixels, made on the device directly.
inline IDirect3DTexture9 *MakeTexture(IDirect3DDevice9 *dev, UINT w, UINT h,
                                      const std::vector<uint32_t> &argb) {
    IDirect3DTexture9 *tex = nullptr;
    if (FAILED(dev->CreateTexture(w, h, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &tex, nullptr)))
        return nullptr;
    D3DLOCKED_RECT lr{};
    if (SUCCEEDED(tex->LockRect(0, &lr, nullptr, 0))) {
        for (UINT y = 0; y < h; ++y)
            std::memcpy(static_cast<uint8_t *>(lr.pBits) + size_t(y) * size_t(lr.Pitch),
                        argb.data() + size_t(y) * w, w * 4);
        tex->UnlockRect(0);
    }
    return tex;
}

// Reads level `level` of a texture back as 0xAARRGGBB pixels.
inline std::vector<uint32_t> ReadTexture(IDirect3DTexture9 *tex, UINT level = 0) {
    D3DSURFACE_DESC desc{};
    tex->GetLevelDesc(level, &desc);
    std::vector<uint32_t> out(size_t(desc.Width) * desc.Height);
    D3DLOCKED_RECT lr{};
    if (SUCCEEDED(tex->LockRect(level, &lr, nullptr, D3DLOCK_READONLY))) {
        for (UINT y = 0; y < desc.Height; ++y)
            std::memcpy(out.data() + size_t(y) * desc.Width,
                        static_cast<uint8_t *>(lr.pBits) + size_t(y) * size_t(lr.Pitch),
                        desc.Width * 4);
        tex->UnlockRect(level);
    }
    return out;
}

} // namespace drawtest
