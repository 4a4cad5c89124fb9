// The device's objects: textures and their surfaces, stand-alone surfaces (back buffer,
// depth, render targets), vertex and index buffers, declarations and vertex shaders.
// Every object keeps its pixels or bytes in memory the way Direct3D lays them out; the GL
// backend mirrors them into GL objects whose names live here too.
#pragma once
#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/ref.h"
#include "platform/d3d9/vertex_format.h"

#include <memory>
#include <string>
#include <vector>

namespace qm::d3d {

class Backend;
class Device;

// Shared by the device and everything it created: objects may outlive the device object
// (the game releases some after it), and their GL names must still be freed on the backend.
struct Core {
    std::unique_ptr<Backend> backend;
    Device *device = nullptr; // null once the device is gone
    ~Core();
};
using CorePtr = std::shared_ptr<Core>;

UINT BytesPerPixel(D3DFORMAT format); // 0 for formats the device cannot hold
bool IsDepthFormat(D3DFORMAT format);

class Texture;

class Surface final : public RefCounted<IDirect3DSurface9> {
  public:
    enum class Kind { TextureLevel, BackBuffer, DepthStencil, RenderTarget };
    Surface(CorePtr core, Kind kind, UINT width, UINT height, D3DFORMAT format, DWORD usage,
            D3DPOOL pool, bool lockable);
    Surface(Texture *container, UINT level);
    ~Surface() override;

    // A texture level shares its texture's reference count.
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetDevice(IDirect3DDevice9 **ppDevice) override;
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_SURFACE; }
    HRESULT GetDesc(D3DSURFACE_DESC *pDesc) override;
    HRESULT LockRect(D3DLOCKED_RECT *pLockedRect, const RECT *pRect, DWORD Flags) override;
    HRESULT UnlockRect() override;

    Kind kind;
    Texture *container = nullptr;
    UINT level = 0;
    UINT width, height;
    D3DFORMAT format;
    DWORD usage;
    D3DPOOL pool;
    bool lockable;
    CorePtr core;
    uint32_t glName = 0; // GL texture (colour) or renderbuffer (depth); texture levels: 0
    bool IsRenderable() const { return (usage & D3DUSAGE_RENDERTARGET) != 0; }

  private:
    std::vector<uint8_t> lockCopy_; // pixels of a render target while it is locked
    bool locked_ = false;
    DWORD lockFlags_ = 0;
};

class Texture final : public RefCounted<IDirect3DTexture9> {
  public:
    Texture(CorePtr core, UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
            D3DPOOL pool);
    ~Texture() override;

    HRESULT GetDevice(IDirect3DDevice9 **ppDevice) override;
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_TEXTURE; }
    DWORD GetLevelCount() override { return levels; }
    HRESULT GetLevelDesc(UINT Level, D3DSURFACE_DESC *pDesc) override;
    HRESULT GetSurfaceLevel(UINT Level, IDirect3DSurface9 **ppSurfaceLevel) override;
    HRESULT LockRect(UINT Level, D3DLOCKED_RECT *pLockedRect, const RECT *pRect,
                     DWORD Flags) override;
    HRESULT UnlockRect(UINT Level) override;

    UINT LevelWidth(UINT level) const { return std::max(1u, width >> level); }
    UINT LevelHeight(UINT level) const { return std::max(1u, height >> level); }
    bool IsRenderTarget() const { return (usage & D3DUSAGE_RENDERTARGET) != 0; }

    CorePtr core;
    UINT width, height, levels;
    DWORD usage;
    D3DFORMAT format;
    D3DPOOL pool;
    // Per level, rows top first (none for targets). A level written once (a picture loaded)
    // may live on the backend alone after its upload: it is empty here then, and a lock reads
    // it back.
    std::vector<std::vector<uint8_t>> pixels;
    std::vector<uint32_t> writes; // locks per level that may have written it
    std::vector<std::unique_ptr<Surface>> surfaces;
    uint32_t glName = 0;
    uint32_t dirtyLevels = 0;  // levels changed since the backend last uploaded them
    uint32_t opaqueLevels = 0; // levels the backend found, at their last upload, fully opaque
    bool Locked(UINT level) const { return locked_[level]; }

  private:
    std::vector<bool> locked_;
};

class VertexBuffer final : public RefCounted<IDirect3DVertexBuffer9> {
  public:
    VertexBuffer(CorePtr core, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool);
    ~VertexBuffer() override;
    HRESULT GetDevice(IDirect3DDevice9 **ppDevice) override;
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_VERTEXBUFFER; }
    HRESULT Lock(UINT OffsetToLock, UINT SizeToLock, void **ppbData, DWORD Flags) override;
    HRESULT Unlock() override;
    HRESULT GetDesc(D3DVERTEXBUFFER_DESC *pDesc) override;

    CorePtr core;
    std::vector<uint8_t> bytes;
    DWORD usage, fvf;
    D3DPOOL pool;
    bool locked = false;
    // Different for every buffer made; `version` changes with every lock that may write, so
    // converted copies know they are stale.
    uint64_t serial, version = 1;
    // Written every frame (D3DUSAGE_DYNAMIC): streamed as drawn rather than held converted.
    bool Streamed() const { return (usage & D3DUSAGE_DYNAMIC) != 0; }
};

class IndexBuffer final : public RefCounted<IDirect3DIndexBuffer9> {
  public:
    IndexBuffer(CorePtr core, UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool);
    HRESULT GetDevice(IDirect3DDevice9 **ppDevice) override;
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_INDEXBUFFER; }
    HRESULT Lock(UINT OffsetToLock, UINT SizeToLock, void **ppbData, DWORD Flags) override;
    HRESULT Unlock() override;
    HRESULT GetDesc(D3DINDEXBUFFER_DESC *pDesc) override;

    CorePtr core;
    std::vector<uint8_t> bytes;
    DWORD usage;
    D3DFORMAT format;
    D3DPOOL pool;
    bool locked = false;
    uint64_t serial, version = 1; // as a vertex buffer's
    bool Streamed() const { return (usage & D3DUSAGE_DYNAMIC) != 0; }
};

// A new number for every vertex or index buffer made.
uint64_t NextBufferSerial();

class VertexDeclaration final : public RefCounted<IDirect3DVertexDeclaration9> {
  public:
    VertexDeclaration(CorePtr core, std::vector<D3DVERTEXELEMENT9> elements);
    HRESULT GetDevice(IDirect3DDevice9 **ppDevice) override;
    HRESULT GetDeclaration(D3DVERTEXELEMENT9 *pElement, UINT *pNumElements) override;

    CorePtr core;
    std::vector<D3DVERTEXELEMENT9> elements; // end marker included
    VertexLayout layout;
};

class VertexShader final : public RefCounted<IDirect3DVertexShader9> {
  public:
    VertexShader(CorePtr core, std::string source);
    ~VertexShader() override;
    HRESULT GetDevice(IDirect3DDevice9 **ppDevice) override;
    HRESULT GetFunction(void *pData, UINT *pSizeOfData) override;

    CorePtr core;
    std::string source;
    uint32_t id; // distinguishes shaders in program caches without using addresses
};

} // namespace qm::d3d
