// The automation hooks: screenshots, draw statistics and the draw log.
#include "platform/d3d9/platform_hooks.h"

#include "platform/d3d9/device.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// Static, so the writer never clashes with another library's copy of stb.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace qm {
namespace d3d {
void SimulateDeviceFailures(int count);

namespace {
// Off by default; the headless device appends to gLog only while this is set.
bool gLogOn = false;
bool gVsync = true;
// Kept here rather than on the device so a setting outlives the device and is handed to devices
// created later.
int gRenderScale = 1;
// Grows by one record per logged draw until ClearDrawLog; turning logging off keeps what is there.
std::vector<DrawRecord> gLog;
} // namespace

bool DrawLogEnabled() {
    return gLogOn;
}
void AppendDrawLog(DrawRecord &&r) {
    gLog.push_back(std::move(r));
}
} // namespace d3d

void SetRenderScale(int scale) {
    // kRenderScaleWindow passes unchanged; any other value is clamped, so 5 becomes 3 and -2
    // becomes 1. Without a live device the value is only stored.
    d3d::gRenderScale = scale == kRenderScaleWindow ? scale : std::clamp(scale, 1, kMaxRenderScale);
    if (d3d::Device *dev = d3d::LiveDevice()) dev->GetBackend().SetRenderScale(d3d::gRenderScale);
}

int RenderScaleSetting() {
    return d3d::gRenderScale;
}

float RenderScaleFactor() {
    d3d::Device *dev = d3d::LiveDevice();
    return dev ? dev->GetBackend().PixelScale() : 1.0f;
}

void BackBufferPixelSize(int &width, int &height) {
    const float s = RenderScaleFactor();
    width = int(std::lround(kBackBufferWidth * s));
    // With a factor of 1.5 this gives 960 x 720; lround sends halves away from zero.
    height = int(std::lround(kBackBufferHeight * s));
}

bool ReadBackBufferRGBA(std::vector<uint8_t> &rgba) {
    d3d::Device *dev = d3d::LiveDevice();
    if (!dev) return false;
    int w, h;
    // The width and height are dropped: callers get the size from BackBufferPixelSize.
    return dev->GetBackend().ReadBackBuffer(rgba, w, h);
}

bool SaveBackBufferPNG(const char *path) {
    if (!path) return false;
    d3d::Device *dev = d3d::LiveDevice();
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!dev || !dev->GetBackend().ReadBackBuffer(rgba, w, h)) return false;
    // Four bytes per pixel, so a row is w * 4 bytes; rows come top first, as PNG expects.
    if (!stbi_write_png(path, w, h, 4, rgba.data(), w * 4)) {
        std::fprintf(stderr, "d3d9: cannot write the screenshot %s\n", path);
        return false;
    }
    return true;
}

DrawStats LastFrameDrawStats() {
    d3d::Device *dev = d3d::LiveDevice();
    // Without a device the counters are all zero.
    return dev ? dev->LastStats() : DrawStats{};
}

DrawStats CurrentFrameDrawStats() {
    d3d::Device *dev = d3d::LiveDevice();
    return dev ? dev->CurrentStats() : DrawStats{};
}

uint64_t PresentedFrameCount() {
    d3d::Device *dev = d3d::LiveDevice();
    return dev ? dev->Frames() : 0;
}

void SetDrawLogEnabled(bool enabled) {
    d3d::gLogOn = enabled;
}
const std::vector<DrawRecord> &DrawLog() {
    return d3d::gLog;
}
void ClearDrawLog() {
    d3d::gLog.clear();
}

UINT FvfVertexSize(DWORD fvf) {
    d3d::VertexLayout l = d3d::LayoutFromFVF(fvf);
    // An invalid format gives 0 rather than a partial size.
    return l.valid ? l.size : 0;
}

void SetVsyncAllowed(bool allowed) {
    d3d::gVsync = allowed;
    // The live device gets its present parameters again so the change takes effect at once.
    if (d3d::Device *dev = d3d::LiveDevice())
        dev->GetBackend().ApplyPresentParameters(dev->PresentParameters());
}

bool VsyncAllowed() {
    return d3d::gVsync;
}

void FailNextDeviceCreations(int count) {
    d3d::SimulateDeviceFailures(count);
}

IDirect3DDevice9 *CurrentDevice() {
    return d3d::LiveDevice();
}

} // namespace qm
