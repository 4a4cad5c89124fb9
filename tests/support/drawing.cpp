/*
 * Sets up the game's own device and the picture helpers that the drawing tests share. DataRoot
 * makes one temporary data folder per process and points the asset root at it. WritePicture fills
 * that folder, and the stb-based loaders read screenshots back. The Drawing constructor turns off
 * vsync, registers a window class, opens a 640 x 480 window and starts the device through the
 * game's start-up calls. BeginFrame and EndFrame bracket a frame, and EndFrame returns the back
 * buffer read before Present. MakeTexture and ReadTexture copy pixels row by row through the
 * locked pitch.
 */
#include "support/drawing.h"

#include "platform/d3d9/platform_hooks.h"
#include "platform/win/files.h"
#include "platform/win/window.h"
#include "platform/win/winapi.h"

// The test programs decode and write their own pictures; these copies of stb stay private.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image.h>
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace drawtest {

namespace {
LRESULT TestWndProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    return DefWindowProcA(h, m, w, l);
}
} // namespace

std::string DataRoot() {
    // The lambda runs on the first call only. The process id in the name keeps test programs that
    // run at the same time apart, and the first call also moves the asset root there.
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

void WritePicture(const std::string &winPath, int w, int h, const std::vector<uint32_t> &argb,
                  bool withAlpha) {
    // Game paths use backslashes; they become slashes so the file lands under the data folder.
    std::string rel = winPath;
    for (char &c : rel)
        if (c == '\\') c = '/';
    std::string path = DataRoot() + "/" + rel;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    const int comp = withAlpha ? 4 : 3;
    std::vector<uint8_t> bytes;
    for (uint32_t p : argb) {
        // 0xAARRGGBB becomes bytes R, G, B and then A if asked: 0x80FF2010 gives FF 20 10 80.
        bytes.push_back(uint8_t(p >> 16));
        bytes.push_back(uint8_t(p >> 8));
        bytes.push_back(uint8_t(p));
        if (withAlpha) bytes.push_back(uint8_t(p >> 24));
    }
    // The last three characters choose the format; any extension other than bmp or png is written
    // as JPEG at quality 100.
    std::string ext = rel.substr(rel.size() - 3);
    if (ext == "bmp")
        stbi_write_bmp(path.c_str(), w, h, comp, bytes.data());
    else if (ext == "png")
        stbi_write_png(path.c_str(), w, h, comp, bytes.data(), w * comp);
    else
        stbi_write_jpg(path.c_str(), w, h, comp, bytes.data(), 100);
}

std::string SavePng(const std::string &name, const std::vector<uint8_t> &rgba) {
    std::string dir = std::string(QM_BUILD_DIR) + "/drawing_shots";
    std::filesystem::create_directories(dir);
    std::string path = dir + "/" + name + ".png";
    stbi_write_png(path.c_str(), 640, 480, 4, rgba.data(), 640 * 4);
    return path;
}

uint32_t Pixel(const std::vector<uint8_t> &rgba, int x, int y) {
    // Rows are 640 pixels of 4 bytes, so pixel (1, 1) starts at byte (640 + 1) * 4 = 2564.
    const uint8_t *p = rgba.data() + (size_t(y) * 640 + size_t(x)) * 4;
    return 0xFF000000u | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | uint32_t(p[2]);
}

Drawing::Drawing(bool headless) {
    qm::SetHeadless(headless);
    // Frames follow one another at once; a test never waits for the display.
    qm::SetVsyncAllowed(false);
    qm::SetAssetRoot(DataRoot());
    // The class is registered once per process, and later Drawing objects reuse it.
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
    // When the device fails to start, the shared objects are skipped and ok() stays false, which
    // the fixtures assert in SetUp.
    if (CreateGameDevice(hwnd_, false) != DeviceStart::Ok) return;
    CreateSharedObjects();
}

Drawing::~Drawing() {
    ReleaseGameDevice();
    if (hwnd_) DestroyWindow(hwnd_);
}

void Drawing::BeginFrame(D3DCOLOR color) {
    dev()->BeginScene();
    dev()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, color, 1.0f, 0);
}

std::vector<uint8_t> Drawing::EndFrame() {
    dev()->EndScene();
    std::vector<uint8_t> rgba;
    // The back buffer is read before Present, while it still holds the frame just drawn.
    qm::ReadBackBufferRGBA(rgba);
    dev()->Present(nullptr, nullptr, nullptr, nullptr);
    return rgba;
}

IDirect3DTexture9 *MakeTexture(IDirect3DDevice9 *dev, UINT w, UINT h,
                               const std::vector<uint32_t> &argb) {
    IDirect3DTexture9 *tex = nullptr;
    if (FAILED(dev->CreateTexture(w, h, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &tex, nullptr)))
        return nullptr;
    D3DLOCKED_RECT lr{};
    if (SUCCEEDED(tex->LockRect(0, &lr, nullptr, 0))) {
        // Rows are copied one at a time because the locked pitch may be wider than w * 4 bytes.
        for (UINT y = 0; y < h; ++y)
            std::memcpy(static_cast<uint8_t *>(lr.pBits) + size_t(y) * size_t(lr.Pitch),
                        argb.data() + size_t(y) * w, w * 4);
        tex->UnlockRect(0);
    }
    return tex;
}

std::vector<uint32_t> ReadTexture(IDirect3DTexture9 *tex, UINT level) {
    D3DSURFACE_DESC desc{};
    tex->GetLevelDesc(level, &desc);
    std::vector<uint32_t> out(size_t(desc.Width) * desc.Height);
    D3DLOCKED_RECT lr{};
    // When the lock fails, the result keeps the level's size but is filled with zeros.
    if (SUCCEEDED(tex->LockRect(level, &lr, nullptr, D3DLOCK_READONLY))) {
        for (UINT y = 0; y < desc.Height; ++y)
            std::memcpy(out.data() + size_t(y) * desc.Width,
                        static_cast<uint8_t *>(lr.pBits) + size_t(y) * size_t(lr.Pitch),
                        desc.Width * 4);
        tex->UnlockRect(level);
    }
    return out;
}

std::ostream &operator<<(std::ostream &o, const Rgb &c) {
    return o << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

::testing::AssertionResult RgbNear(Rgb a, int r, int g, int b, int tol) {
    if (std::abs(a.r - r) <= tol && std::abs(a.g - g) <= tol && std::abs(a.b - b) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got " << a << ", want (" << r << ", " << g << ", " << b << ") within " << tol;
}

Picture LoadPicture(const std::filesystem::path &png) {
    Picture pic;
    int n = 0;
    // The last argument forces four channels whatever the file holds; n only receives the file's
    // own count.
    unsigned char *p = stbi_load(png.string().c_str(), &pic.w, &pic.h, &n, 4);
    if (p)
        pic.rgba.assign(p, p + size_t(pic.w) * size_t(pic.h) * 4);
    else
        pic.w = pic.h = 0;
    stbi_image_free(p);
    return pic;
}

Shot LoadShot(const std::filesystem::path &png) {
    Shot s;
    Picture pic = LoadPicture(png);
    // Any picture that is not 640 x 480 is dropped, leaving the shot empty so that ok() reports
    // false.
    if (pic.w == 640 && pic.h == 480) s.rgba = std::move(pic.rgba);
    return s;
}

Shot ReadBackBuffer() {
    Shot s;
    // A failed read leaves the shot empty rather than partly filled.
    if (!qm::ReadBackBufferRGBA(s.rgba)) s.rgba.clear();
    return s;
}

} // namespace drawtest
