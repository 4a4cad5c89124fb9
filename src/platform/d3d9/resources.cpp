/*
 * Implements the device's resource objects over in-memory copies of their data. Textures keep one
 * pixel vector per level. Stand-alone surfaces lock through a temporary copy that is read from the
 * backend and written back on unlock. Buffers keep raw bytes and a version that every writing lock
 * bumps. A texture-level Surface forwards its reference count and its locks to its Texture, and
 * the texture owns those surfaces through unique_ptr. Each object holds the shared Core, so
 * GetDevice works through it, destructors reach the backend, and GetDevice fails cleanly once the
 * device pointer is null.
 */
#include "platform/d3d9/resources.h"

#include "platform/d3d9/backend.h"
#include "platform/d3d9/device.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace qm::d3d {

// Defined here, where backend.h makes Backend complete, so the unique_ptr<Backend> member can
// delete it.
Core::~Core() = default;

// Surface::LockRect turns a 0 into D3DERR_INVALIDCALL, so any other format cannot be locked on a
// stand-alone surface.
UINT BytesPerPixel(D3DFORMAT format) {
    switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
        return 4;
    case D3DFMT_A8:
    case D3DFMT_L8:
        return 1;
    default:
        return 0;
    }
}

// Stand-alone surfaces in these formats are refused by Surface::LockRect whatever their lockable
// flag says.
bool IsDepthFormat(D3DFORMAT format) {
    switch (format) {
    case D3DFMT_D16:
    case D3DFMT_D16_LOCKABLE:
    case D3DFMT_D24S8:
    case D3DFMT_D24X8:
    case D3DFMT_D32:
    case D3DFMT_D15S1:
    case D3DFMT_D24X4S4:
        return true;
    default:
        return false;
    }
}

namespace {

// Sets *out to null first, so a failed call leaves no stale pointer. It fails once core->device is
// null (the device is gone); otherwise GiveOut hands the caller its own reference.
HRESULT DeviceOf(const CorePtr &core, IDirect3DDevice9 **out) {
    if (!out) return D3DERR_INVALIDCALL;
    *out = nullptr;
    if (!core || !core->device) return D3DERR_INVALIDCALL;
    return GiveOut<IDirect3DDevice9>(core->device, out);
}

// A lock rectangle must lie inside the level and not be empty.
bool ValidRect(const RECT *r, UINT w, UINT h) {
    // A null rectangle means the whole level. right and bottom are exclusive: on a 64-wide level,
    // left 0 and right 64 pass, while right 65 fails. The casts are reached only after left and
    // top are known to be non-negative and smaller than right and bottom.
    if (!r) return true;
    return r->left >= 0 && r->top >= 0 && r->left < r->right && r->top < r->bottom &&
           UINT(r->right) <= w && UINT(r->bottom) <= h;
}

// Function-local counter whose first id is 1, so no shader gets id 0.
uint32_t NextShaderId() {
    static uint32_t next = 0;
    return ++next;
}

} // namespace

// --- Surface -----------------------------------------------------------------------------

Surface::Surface(CorePtr c, Kind k, UINT w, UINT h, D3DFORMAT f, DWORD u, D3DPOOL p, bool lk)
    : kind(k), width(w), height(h), format(f), usage(u), pool(p), lockable(lk), core(std::move(c)) {
}

// Size comes from the texture's level, so level 3 of a 256x64 texture is 32x8. Render-target
// levels are not lockable. Setting container routes reference counting and locks to the texture.
Surface::Surface(Texture *tex, UINT lvl)
    : kind(Kind::TextureLevel), container(tex), level(lvl), width(tex->LevelWidth(lvl)),
      height(tex->LevelHeight(lvl)), format(tex->format), usage(tex->usage), pool(tex->pool),
      lockable(!tex->IsRenderTarget()), core(tex->core) {}

// Level surfaces belong to their texture and hold no backend object of their own, so only
// stand-alone surfaces report their destruction.
Surface::~Surface() {
    if (kind != Kind::TextureLevel && core && core->backend) core->backend->SurfaceDestroyed(*this);
}

// A level surface answers with the texture's count, so holding a level keeps the whole texture
// alive.
ULONG Surface::AddRef() {
    return container ? container->AddRef() : ++refs_;
}

// Only stand-alone surfaces delete themselves at zero; a level surface is freed by its texture's
// unique_ptr.
ULONG Surface::Release() {
    if (container) return container->Release();
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
}

HRESULT Surface::GetDevice(IDirect3DDevice9 **out) {
    return DeviceOf(core, out);
}

// Always reports no multisampling and quality 0.
HRESULT Surface::GetDesc(D3DSURFACE_DESC *d) {
    if (!d) return D3DERR_INVALIDCALL;
    *d = D3DSURFACE_DESC{format, D3DRTYPE_SURFACE, usage, pool, D3DMULTISAMPLE_NONE, 0, width,
                         height};
    return D3D_OK;
}

HRESULT Surface::LockRect(D3DLOCKED_RECT *out, const RECT *r, DWORD flags) {
    // A texture level locks through Texture::LockRect, which keeps the pixels and per-level lock
    // state.
    if (container) return container->LockRect(level, out, r, flags);
    if (!out || locked_ || !lockable || IsDepthFormat(format) || !ValidRect(r, width, height))
        return D3DERR_INVALIDCALL;
    UINT bpp = BytesPerPixel(format);
    if (bpp == 0) return D3DERR_INVALIDCALL;
    // Targets live on the backend; a lock works on a copy that Unlock writes back.
    lockCopy_.assign(size_t(width) * height * bpp, 0);
    // If the readback fails, the copy is refilled with zeros at the same size, so the lock still
    // succeeds.
    if (!core->backend->ReadSurface(*this, lockCopy_)) lockCopy_.assign(lockCopy_.size(), 0);
    UINT left = r ? UINT(r->left) : 0, top = r ? UINT(r->top) : 0;
    out->Pitch = INT(width * bpp);
    out->pBits = lockCopy_.data() + size_t(top) * width * bpp + size_t(left) * bpp;
    locked_ = true;
    // Kept so UnlockRect knows whether to write the copy back.
    lockFlags_ = flags;
    return D3D_OK;
}

HRESULT Surface::UnlockRect() {
    if (container) return container->UnlockRect(level);
    if (!locked_) return D3DERR_INVALIDCALL;
    locked_ = false;
    // Only a lock without D3DLOCK_READONLY writes the copy back, and it writes the whole surface.
    // The memory is then released in either case.
    if (!(lockFlags_ & D3DLOCK_READONLY)) core->backend->WriteSurface(*this, lockCopy_);
    lockCopy_.clear();
    lockCopy_.shrink_to_fit();
    return D3D_OK;
}

// --- Texture -----------------------------------------------------------------------------

Texture::Texture(CorePtr c, UINT w, UINT h, UINT lv, DWORD u, D3DFORMAT f, D3DPOOL p)
    : core(std::move(c)), width(w), height(h), levels(lv), usage(u), format(f), pool(p) {
    // Levels 0 requests a full chain: one level, plus one for each halving of the larger side
    // until it reaches 1. For 256x64, s runs 256 down to 2, which is 8 halvings, so there are 9
    // levels.
    if (levels == 0) {
        levels = 1;
        for (UINT s = std::max(w, h); s > 1; s >>= 1)
            ++levels;
    }
    // Lock state and write counters, one entry per level.
    locked_.assign(levels, false);
    writes.assign(levels, 0);
    for (UINT l = 0; l < levels; ++l) {
        surfaces.push_back(std::make_unique<Surface>(this, l));
        // Render-target textures keep no pixels here; their levels are never locked.
        if (!IsRenderTarget())
            pixels.emplace_back(size_t(LevelWidth(l)) * LevelHeight(l) * BytesPerPixel(f), 0);
    }
    // Every level of a non-target texture starts dirty, so the first use uploads all of them. 9
    // levels gives 0x1FF. The levels >= 32 guard avoids 1u << 32, which C++ does not define.
    dirtyLevels = IsRenderTarget() ? 0 : (levels >= 32 ? ~0u : (1u << levels) - 1);
}

Texture::~Texture() {
    if (core && core->backend) core->backend->TextureDestroyed(*this);
}

HRESULT Texture::GetDevice(IDirect3DDevice9 **out) {
    return DeviceOf(core, out);
}

// Levels past the chain are refused before the surfaces vector is indexed.
HRESULT Texture::GetLevelDesc(UINT level, D3DSURFACE_DESC *d) {
    if (level >= levels) return D3DERR_INVALIDCALL;
    return surfaces[level]->GetDesc(d);
}

HRESULT Texture::GetSurfaceLevel(UINT level, IDirect3DSurface9 **out) {
    if (!out) return D3DERR_INVALIDCALL;
    *out = nullptr;
    if (level >= levels) return D3DERR_INVALIDCALL;
    // The returned surface shares the texture's count, so this AddRef raises the texture's count.
    return GiveOut<IDirect3DSurface9>(surfaces[level].get(), out);
}

HRESULT Texture::LockRect(UINT level, D3DLOCKED_RECT *out, const RECT *r, DWORD flags) {
    // Refuses render-target textures and a second lock of the same level. Other levels may be
    // locked at the same time.
    if (!out || level >= levels || IsRenderTarget() || locked_[level] ||
        !ValidRect(r, LevelWidth(level), LevelHeight(level)))
        return D3DERR_INVALIDCALL;
    UINT bpp = BytesPerPixel(format);
    UINT pitch = LevelWidth(level) * bpp;
    // An empty vector means the level lives only on the backend after its upload, so it is read
    // back before pBits is handed out.
    if (pixels[level].empty()) core->backend->ReadTexture(*this, level, pixels[level]);
    UINT left = r ? UINT(r->left) : 0, top = r ? UINT(r->top) : 0;
    out->Pitch = INT(pitch);
    // Example: level 1 of a 64x64 A8R8G8B8 texture is 32 wide, so pitch is 128. A rect at left 4,
    // top 2 starts at 2*128 + 4*4 = 272 bytes.
    out->pBits = pixels[level].data() + size_t(top) * pitch + size_t(left) * bpp;
    locked_[level] = true;
    // Only writing locks tell the backend before the pixels change, mark the level dirty and count
    // the write. The bit index is capped at 31, so levels past 31 share the top bit.
    if (!(flags & D3DLOCK_READONLY)) {
        core->backend->TextureWillChange(*this);
        dirtyLevels |= 1u << std::min(level, 31u);
        ++writes[level];
    }
    return D3D_OK;
}

HRESULT Texture::UnlockRect(UINT level) {
    if (level >= levels || !locked_[level]) return D3DERR_INVALIDCALL;
    locked_[level] = false;
    // Tells the backend when any level is dirty, not only this one.
    if (dirtyLevels) core->backend->TextureChanged(*this);
    return D3D_OK;
}

// --- Buffers -----------------------------------------------------------------------------

namespace {
// Size 0 means from offset to the end, so only the offset is checked then. An offset equal to the
// size is allowed and gives an empty tail. Example with 100 bytes: offset 100 size 0 passes,
// offset 96 size 8 fails. The size_t sum keeps offset + size from wrapping in UINT.
HRESULT LockBytes(std::vector<uint8_t> &bytes, UINT offset, UINT size, void **out) {
    if (!out) return D3DERR_INVALIDCALL;
    *out = nullptr;
    if (offset > bytes.size() || (size && size_t(offset) + size > bytes.size()))
        return D3DERR_INVALIDCALL;
    *out = bytes.data() + offset;
    return D3D_OK;
}
} // namespace

// Atomic, so buffers made on different threads still get distinct serials; the first serial is 1.
uint64_t NextBufferSerial() {
    static std::atomic<uint64_t> serials{0};
    return ++serials;
}

VertexBuffer::VertexBuffer(CorePtr c, UINT length, DWORD u, DWORD f, D3DPOOL p)
    : core(std::move(c)), bytes(length, 0), usage(u), fvf(f), pool(p), serial(NextBufferSerial()) {}

HRESULT VertexBuffer::GetDevice(IDirect3DDevice9 **out) {
    return DeviceOf(core, out);
}

VertexBuffer::~VertexBuffer() {
    if (core && core->backend) core->backend->VertexBufferDestroyed(*this);
}

// A lock never waits for the GPU and never changes a draw already made: the backend finishes
// draws that use the old contents before the new ones are converted.
HRESULT VertexBuffer::Lock(UINT offset, UINT size, void **out, DWORD flags) {
    HRESULT hr = LockBytes(bytes, offset, size, out);
    if (FAILED(hr)) return hr;
    locked = true;
    // A read-only lock leaves both the backend and version alone, so converted copies stay valid.
    if (!(flags & D3DLOCK_READONLY)) {
        core->backend->VertexBufferWillChange(*this);
        ++version;
    }
    return hr;
}

// Clears the flag only; whatever a writing lock implies was already recorded at Lock.
HRESULT VertexBuffer::Unlock() {
    locked = false;
    return D3D_OK;
}

HRESULT VertexBuffer::GetDesc(D3DVERTEXBUFFER_DESC *d) {
    if (!d) return D3DERR_INVALIDCALL;
    *d = D3DVERTEXBUFFER_DESC{
        D3DFMT_VERTEXDATA, D3DRTYPE_VERTEXBUFFER, usage, pool, UINT(bytes.size()), fvf};
    return D3D_OK;
}

IndexBuffer::IndexBuffer(CorePtr c, UINT length, DWORD u, D3DFORMAT f, D3DPOOL p)
    : core(std::move(c)), bytes(length, 0), usage(u), format(f), pool(p),
      serial(NextBufferSerial()) {}

HRESULT IndexBuffer::GetDevice(IDirect3DDevice9 **out) {
    return DeviceOf(core, out);
}

// Same bounds as a vertex buffer lock, but the backend gets no notice before the change; only
// version moves.
HRESULT IndexBuffer::Lock(UINT offset, UINT size, void **out, DWORD flags) {
    HRESULT hr = LockBytes(bytes, offset, size, out);
    if (FAILED(hr)) return hr;
    locked = true;
    if (!(flags & D3DLOCK_READONLY)) ++version; // index runs built from it are stale
    return hr;
}

HRESULT IndexBuffer::Unlock() {
    locked = false;
    return D3D_OK;
}

HRESULT IndexBuffer::GetDesc(D3DINDEXBUFFER_DESC *d) {
    if (!d) return D3DERR_INVALIDCALL;
    *d = D3DINDEXBUFFER_DESC{format, D3DRTYPE_INDEXBUFFER, usage, pool, UINT(bytes.size())};
    return D3D_OK;
}

// --- Declarations and shaders ------------------------------------------------------------

VertexDeclaration::VertexDeclaration(CorePtr c, std::vector<D3DVERTEXELEMENT9> els)
    : core(std::move(c)), elements(std::move(els)),
      layout(LayoutFromDeclaration(elements.data(), UINT(elements.size()))) {}

HRESULT VertexDeclaration::GetDevice(IDirect3DDevice9 **out) {
    return DeviceOf(core, out);
}

// With out null this reports only the count, which includes the end marker, so a caller can size
// its array first. With out given, all elements are copied.
HRESULT VertexDeclaration::GetDeclaration(D3DVERTEXELEMENT9 *out, UINT *count) {
    if (!count) return D3DERR_INVALIDCALL;
    if (out) std::copy(elements.begin(), elements.end(), out);
    *count = UINT(elements.size());
    return D3D_OK;
}

VertexShader::VertexShader(CorePtr c, std::string src)
    : core(std::move(c)), source(std::move(src)), id(NextShaderId()) {}

VertexShader::~VertexShader() = default;

HRESULT VertexShader::GetDevice(IDirect3DDevice9 **out) {
    return DeviceOf(core, out);
}

// The size counts the terminating null, so "abc" reports 4. A null data pointer only queries the
// size. A buffer that is too small returns D3DERR_MOREDATA and leaves *size as the caller passed
// it.
HRESULT VertexShader::GetFunction(void *data, UINT *size) {
    if (!size) return D3DERR_INVALIDCALL;
    UINT n = UINT(source.size() + 1);
    if (data) {
        if (*size < n) return D3DERR_MOREDATA;
        std::memcpy(data, source.c_str(), n);
    }
    *size = n;
    return D3D_OK;
}

} // namespace qm::d3d
