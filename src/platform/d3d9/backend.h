// What the device asks of a backend. The headless backend answers every call with nothing;
// the GL backend draws.
#pragma once
#include "platform/d3d9/platform_hooks.h"
#include "platform/d3d9/resources.h"
#include "platform/d3d9/state.h"
#include "platform/d3d9/vertex_format.h"

#include <vector>

namespace qm::d3d {

// One draw, already in list form over streamed vertices.
struct DrawSubmission {
    const DeviceState *state = nullptr;
    uint64_t stateVersion = 0; // changes whenever anything in *state changes
    const VertexLayout *layout = nullptr;
    PrimClass prim = PrimClass::Triangles;
    const StreamVertex *vertices = nullptr;
    UINT vertexCount = 0;
    const uint32_t *indices = nullptr; // relative to the first vertex
    UINT indexCount = 0;
};

class Backend {
  public:
    virtual ~Backend() = default;
    virtual bool IsHeadless() const = 0;
    // Whether draws should be converted into stream vertices for this backend at all.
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
    virtual void TextureDestroyed(Texture &) {}
    virtual void SurfaceDestroyed(Surface &) {}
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
