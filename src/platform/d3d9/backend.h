// What the device asks of a backend. The headless backend answers every call with nothing;
// the GL backend draws.
#pragma once
#include "platform/d3d9/index_runs.h"
#include "platform/d3d9/platform_hooks.h"
#include "platform/d3d9/resources.h"
#include "platform/d3d9/state.h"
#include "platform/d3d9/vertex_format.h"

#include <vector>

namespace qm::d3d {

// One draw, in list form over the vertices it reads.
struct DrawSubmission {
    const DeviceState *state = nullptr;
    uint64_t stateVersion = 0; // changes whenever anything in *state changes
    const VertexLayout *layout = nullptr;
    PrimClass prim = PrimClass::Triangles;
    // The vertex buffer the vertices are read from, null for vertices in the caller's memory
    // (the user-pointer draws); `vertices` points at the first vertex read, `firstByte` is
    // its offset in the buffer.
    VertexBuffer *buffer = nullptr;
    UINT firstByte = 0;
    const uint8_t *vertices = nullptr;
    UINT stride = 0;
    UINT vertexCount = 0;
    const uint32_t *indices = nullptr; // relative to the first vertex
    UINT indexCount = 0;
    // Groups of the draw's triangles with their bounds (object space), for leaving out those
    // outside the view; none when unknown.
    const DrawChunk *chunks = nullptr;
    UINT chunkCount = 0;
    // How fixed-function positions and normals reach world space: no world at all (screen
    // vertices, vertex shaders), the world matrix, or a blend of `blendMatrices` world
    // matrices picked by the vertices' indices when `indexedBlend`.
    bool world = false;
    UINT blendMatrices = 0; // 0: the world matrix alone
    bool indexedBlend = false;
};

class Backend {
  public:
    virtual ~Backend() = default;
    virtual bool IsHeadless() const = 0;
    // Whether draws should be put in list form for this backend at all.
    virtual bool WantsVertices() const = 0;

    // Window and presentation.
    virtual void ApplyPresentParameters(const D3DPRESENT_PARAMETERS &) {}
    virtual bool Present() { return true; }

    // Surfaces and textures: make (or drop) what backs them.
    virtual bool CreateSurfaceStorage(Surface &) { return true; }
    virtual bool CreateTextureStorage(Texture &) { return true; }
    // Called before a lock may change a texture's pixels (draws already made must still see
    // the old ones), and after the unlock.
    virtual void TextureWillChange(Texture &) {}
    virtual void TextureChanged(Texture &) {}
    // Fills a level the backend holds alone (sized `out` as the level's bytes).
    virtual void ReadTexture(Texture &, UINT, std::vector<uint8_t> &) {}
    virtual void TextureDestroyed(Texture &) {}
    virtual void SurfaceDestroyed(Surface &) {}
    // Vertex buffers are held converted on the backend; a write may follow a lock, and a
    // destroyed buffer gives its place back.
    virtual void VertexBufferWillChange(VertexBuffer &) {}
    virtual void VertexBufferDestroyed(VertexBuffer &) {}
    // Called before vertex shader constants change (draws already made keep the old ones).
    virtual void ShaderConstantsWillChange() {}
    // Compiles a vertex shader early so a broken one fails at creation; false on error.
    virtual bool PrepareVertexShader(VertexShader &) { return true; }
    // Pixels of a colour surface that only lives on the backend (render targets), rows top
    // first in the surface's own byte layout; false when there is nothing to read.
    virtual bool ReadSurface(Surface &, std::vector<uint8_t> &) { return false; }
    virtual void WriteSurface(Surface &, const std::vector<uint8_t> &) {}

    // Drawing.
    virtual void Clear(const DeviceState &, DWORD, const D3DRECT *, DWORD, D3DCOLOR, float, DWORD) {
    }
    virtual void Draw(const DrawSubmission &) {}
    virtual void ColorFill(Surface &, const RECT *, D3DCOLOR) {}
    virtual void StretchRect(Surface &, const RECT *, Surface &, const RECT *, bool) {}
    virtual void Flush() {}

    // The back buffer as RGBA rows, top first, at its pixel size (w x h).
    virtual bool ReadBackBuffer(std::vector<uint8_t> &, int &, int &) { return false; }

    // Render scale (see SetRenderScale): the setting, and device pixels per game pixel.
    virtual void SetRenderScale(int) {}
    virtual float PixelScale() const { return 1.0f; }

    DrawStats *stats = nullptr; // the device's counters of the frame being drawn
};

} // namespace qm::d3d
