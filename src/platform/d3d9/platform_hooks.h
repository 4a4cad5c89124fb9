// What the program's automation and the tests need from the device beyond the Direct3D
// interfaces: screenshots, draw statistics and the headless device's draw log.
#pragma once
#include "platform/d3d9/d3d9.h"

#include <cstdint>
#include <vector>

namespace qm {

constexpr int kBackBufferWidth = 640;
constexpr int kBackBufferHeight = 480;

// The render scale: the game always works in its 640 x 480 space, and the GL device draws
// that space into a picture of `scale` pixels per game pixel (1, 2, 3), or as large as the
// window shows it with its shape kept (kRenderScaleWindow, followed when the window's size
// changes). The back buffer, the depth surfaces and the render-target textures are held at
// that size; viewports, pre-transformed vertices, sprites and text are mapped onto it, so
// the picture is the same one, only finer. The headless device has no pixels and ignores it.
constexpr int kRenderScaleWindow = 0;
constexpr int kMaxRenderScale = 3;
// Applies to the live device at once and to devices created later.
void SetRenderScale(int scale);
int RenderScaleSetting();
// Device pixels per game pixel on the live device (1 without one, or headless).
float RenderScaleFactor();
// The back buffer's size in device pixels: 640 x 480 times the factor, rounded.
void BackBufferPixelSize(int &width, int &height);

// Writes the back buffer, as it is after the last drawn frame, as a PNG at its pixel size.
// False on the headless device, without a device, or when the file cannot be written.
bool SaveBackBufferPNG(const char *path);

// Reads the back buffer as RGBA bytes at its pixel size (BackBufferPixelSize), top row
// first. False on the headless device.
bool ReadBackBufferRGBA(std::vector<uint8_t> &rgba);

// Counters of one frame (from one Present to the next).
struct DrawStats {
    uint32_t drawCalls = 0;       // Draw* calls the game made
    uint32_t glDraws = 0;         // GL draw calls they became after merging (0 headless)
    uint32_t programSwitches = 0; // GL program changes (0 headless)
    uint32_t clears = 0;
    uint32_t stateChanges = 0; // Set*State / SetTransform / SetTexture ... calls
};

// The counters of the last finished frame, and of the frame being drawn now.
DrawStats LastFrameDrawStats();
DrawStats CurrentFrameDrawStats();
// Frames presented since the device was created.
uint64_t PresentedFrameCount();

// One draw call as the device saw it, with the state that shapes its picture.
enum class DrawKind : uint8_t { Primitive, IndexedPrimitive, PrimitiveUP, IndexedPrimitiveUP };

struct DrawRecord {
    DrawKind kind = DrawKind::Primitive;
    D3DPRIMITIVETYPE primitive = D3DPT_TRIANGLELIST;
    UINT primitiveCount = 0;
    UINT vertexCount = 0; // vertices the call reads
    DWORD fvf = 0;        // 0 when a vertex declaration is in use
    UINT stride = 0;
    IDirect3DBaseTexture9 *texture0 = nullptr; // not referenced: compare, do not use
    IDirect3DSurface9 *renderTarget = nullptr; // not referenced
    IDirect3DVertexShader9 *vertexShader = nullptr;
    D3DMATRIX world{};
    D3DMATRIX view{};
    D3DMATRIX projection{};
    D3DMATERIAL9 material{};
    DWORD lighting = 0, alphaBlend = 0, srcBlend = 0, destBlend = 0;
    DWORD zEnable = 0, zWrite = 0, cullMode = 0, fogEnable = 0;
    DWORD colorOp0 = 0, alphaOp0 = 0;
    std::vector<uint8_t> vertices; // the bytes of the vertices read (first one at 0)
};

// The headless device appends one record per draw while logging is on (off by default).
void SetDrawLogEnabled(bool enabled);
const std::vector<DrawRecord> &DrawLog();
void ClearDrawLog();

// Size in bytes of one vertex of a flexible vertex format (0 for an invalid position type).
UINT FvfVertexSize(DWORD fvf);

// Makes the next `count` CreateDevice calls fail with D3DERR_NOTAVAILABLE, so the start-up
// failure path can be exercised on any machine.
void FailNextDeviceCreations(int count);

// Lets presentation wait for vertical sync (the default, as the present parameters ask) or
// never wait, for runs whose frames go back to back (--unpaced). Applies at once and to
// devices created later.
void SetVsyncAllowed(bool allowed);
bool VsyncAllowed();

// The device most recently created (null when none lives); not referenced.
IDirect3DDevice9 *CurrentDevice();

} // namespace qm
