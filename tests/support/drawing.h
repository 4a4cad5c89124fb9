// What every drawing test shares: the game's own device (headless with its draw log, or on GL
// with pixels read back) with the shared handles of start-up pointed at it, small picture
// fixtures, and the pixel probes that read a frame or a saved screenshot.
#pragma once
#include "core/device.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/platform_hooks.h"
#include "platform/d3dx/d3dx9core.h"
#include "platform/win/files.h"
#include "platform/win/window.h"
#include "platform/win/winapi.h"
#include "platform/win/wintypes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace drawtest {

// A data folder of its own per test program, holding the pictures a test writes.
std::string DataRoot();

// Writes 0xAARRGGBB pixels as a picture under the data folder; `winPath` uses backslashes
// and the extension picks the format (.bmp keeps 24 bits unless alpha is asked for).
void WritePicture(const std::string &winPath, int w, int h, const std::vector<uint32_t> &argb,
                  bool withAlpha = false);

// Writes an RGBA screenshot (as ReadBackBufferRGBA gives it) next to the test's output.
std::string SavePng(const std::string &name, const std::vector<uint8_t> &rgba);

// One pixel of an RGBA screenshot as 0xAARRGGBB (alpha forced to 0xFF: the back buffer has
// none worth comparing).
uint32_t Pixel(const std::vector<uint8_t> &rgba, int x, int y);

// The device the game starts with (CreateGameDevice, CreateSharedObjects), for one test
// program; the shared handles of core/device.h point at it while it lives.
class Drawing {
  public:
    explicit Drawing(bool headless);
    ~Drawing();
    Drawing(const Drawing &) = delete;
    Drawing &operator=(const Drawing &) = delete;
    bool ok() const { return lpD3DDevice != nullptr; }
    IDirect3DDevice9 *dev() const { return lpD3DDevice; }

    // Starts a frame cleared to `color`.
    void BeginFrame(D3DCOLOR color);
    // Ends the frame and reads the back buffer (GL only).
    std::vector<uint8_t> EndFrame();

  private:
    HWND hwnd_ = nullptr;
};

// A 32-bit texture filled from 0xAARRGGBB pixels, made on the device directly.
IDirect3DTexture9 *MakeTexture(IDirect3DDevice9 *dev, UINT w, UINT h,
                               const std::vector<uint32_t> &argb);
// Reads level `level` of a texture back as 0xAARRGGBB pixels.
std::vector<uint32_t> ReadTexture(IDirect3DTexture9 *tex, UINT level = 0);

struct Rgb {
    int r, g, b;
};
std::ostream &operator<<(std::ostream &o, const Rgb &c);

// Colour channels may differ by rounding of the software rasterizer.
::testing::AssertionResult RgbNear(Rgb a, int r, int g, int b, int tol);

// A 640 x 480 picture of the game: a screenshot the program saved with --shot, or the back
// buffer read back. Empty when it could not be read.
struct Shot {
    std::vector<uint8_t> rgba;
    bool ok() const { return rgba.size() == size_t(640) * 480 * 4; }
    Rgb At(int x, int y) const {
        const uint8_t *p = rgba.data() + (size_t(y) * 640 + size_t(x)) * 4;
        return {p[0], p[1], p[2]};
    }
    // Pixels of the rectangle [x0, x1) x [y0, y1) whose colour passes `pass(Rgb)`.
    template <class F> int Count(int x0, int y0, int x1, int y1, F pass) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += pass(At(x, y)) ? 1 : 0;
        return n;
    }
};
Shot LoadShot(const std::filesystem::path &png);

// A saved picture of any size (the finer render scales save larger shots); 0 x 0 when it
// could not be read.
struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    const uint8_t *At(int x, int y) const { return &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4]; }
};
Picture LoadPicture(const std::filesystem::path &png);
// The back buffer of the GL device as it stands.
Shot ReadBackBuffer();

} // namespace drawtest

#define EXPECT_RGB_NEAR(actual, r, g, b, tol)                                                      \
    EXPECT_TRUE(drawtest::RgbNear((actual), (r), (g), (b), (tol)))
