// Resource creation and render targets.
#include "platform/d3d9/device.h"

namespace qm::d3d {
namespace {
// Largest width or height accepted for textures, depth surfaces and render targets; a size of 0 or
// anything above this returns D3DERR_INVALIDCALL.
constexpr UINT kMaxTextureSize = 4096;

// Every IDirect3DSurface9 the methods below receive is treated as a Surface through this cast,
// which gives them its kind, format and size.
Surface *AsSurface(IDirect3DSurface9 *s) {
    return static_cast<Surface *>(s);
}
} // namespace

HRESULT Device::CreateTexture(UINT w, UINT h, UINT levels, DWORD usage, D3DFORMAT format,
                              D3DPOOL pool, IDirect3DTexture9 **out, HANDLE *) {
    // Each creator clears *out right after the null check, so a failure on any later check still
    // leaves the caller holding null.
    if (!out) return D3DERR_INVALIDCALL;
    *out = nullptr;
    if (w == 0 || h == 0 || w > kMaxTextureSize || h > kMaxTextureSize) return D3DERR_INVALIDCALL;
    // A format with no known pixel size is one the device cannot store, so it is refused before
    // anything is allocated.
    if (BytesPerPixel(format) == 0) return D3DERR_INVALIDCALL;
    // A texture that is drawn into must sit in the default pool and use one of the two 32-bit
    // colour formats; any other combination is refused.
    if ((usage & D3DUSAGE_RENDERTARGET) &&
        (pool != D3DPOOL_DEFAULT || (format != D3DFMT_A8R8G8B8 && format != D3DFMT_X8R8G8B8)))
        return D3DERR_INVALIDCALL;
    if (usage & D3DUSAGE_RENDERTARGET) levels = 1; // targets have no mip chain to draw into
    auto *t = new Texture(core_, w, h, levels, usage, format, pool);
    // When the backend cannot make storage, the half-made texture is released and *out stays null.
    if (!core_->backend->CreateTextureStorage(*t)) {
        t->Release();
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    *out = t;
    return D3D_OK;
}

HRESULT Device::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                   IDirect3DVertexBuffer9 **out, HANDLE *) {
    if (!out) return D3DERR_INVALIDCALL;
    *out = nullptr;
    // With an FVF the buffer must hold at least one whole vertex; for example, an FVF whose vertex
    // size is 24 rejects a length of 20. A zero FVF accepts any non-zero length.
    if (length == 0 || (fvf && length < FvfVertexSize(fvf))) return D3DERR_INVALIDCALL;
    *out = new VertexBuffer(core_, length, usage, fvf, pool);
    return D3D_OK;
}

HRESULT Device::CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                  IDirect3DIndexBuffer9 **out, HANDLE *) {
    if (!out) return D3DERR_INVALIDCALL;
    *out = nullptr;
    // Only 16-bit and 32-bit index formats exist; a zero length is refused as well.
    if (length == 0 || (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32))
        return D3DERR_INVALIDCALL;
    *out = new IndexBuffer(core_, length, usage, format, pool);
    return D3D_OK;
}

HRESULT Device::CreateDepthStencilSurface(UINT w, UINT h, D3DFORMAT format, D3DMULTISAMPLE_TYPE,
                                          DWORD, BOOL, IDirect3DSurface9 **out, HANDLE *) {
    if (!out) return D3DERR_INVALIDCALL;
    *out = nullptr;
    // The multisample, quality and discard arguments are ignored; the size limits match textures,
    // and the format must be a depth format.
    if (w == 0 || h == 0 || w > kMaxTextureSize || h > kMaxTextureSize || !IsDepthFormat(format))
        return D3DERR_INVALIDCALL;
    // Depth surfaces are always in the default pool and never lockable.
    auto *s = new Surface(core_, Surface::Kind::DepthStencil, w, h, format, D3DUSAGE_DEPTHSTENCIL,
                          D3DPOOL_DEFAULT, false);
    if (!core_->backend->CreateSurfaceStorage(*s)) {
        s->Release();
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    *out = s;
    return D3D_OK;
}

HRESULT Device::CreateRenderTarget(UINT w, UINT h, D3DFORMAT format, D3DMULTISAMPLE_TYPE, DWORD,
                                   BOOL lockable, IDirect3DSurface9 **out, HANDLE *) {
    if (!out) return D3DERR_INVALIDCALL;
    *out = nullptr;
    // Render targets take only the two 32-bit colour formats; the multisample arguments are
    // ignored.
    if (w == 0 || h == 0 || w > kMaxTextureSize || h > kMaxTextureSize ||
        (format != D3DFMT_A8R8G8B8 && format != D3DFMT_X8R8G8B8))
        return D3DERR_INVALIDCALL;
    auto *s = new Surface(core_, Surface::Kind::RenderTarget, w, h, format, D3DUSAGE_RENDERTARGET,
                          D3DPOOL_DEFAULT, lockable);
    if (!core_->backend->CreateSurfaceStorage(*s)) {
        s->Release();
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    *out = s;
    return D3D_OK;
}

HRESULT Device::SetRenderTarget(DWORD index, IDirect3DSurface9 *target) {
    // Slots other than 0 do not exist: unbinding one with null succeeds as a no-op, while binding
    // a surface there fails.
    if (index != 0) return target ? D3DERR_INVALIDCALL : D3D_OK; // one target at a time
    // Null cannot unbind slot 0, and the surface must be one that can be drawn into.
    if (!target || !AsSurface(target)->IsRenderable()) return D3DERR_INVALIDCALL;
    st_.renderTarget.Reset(target);
    ResetViewportTo(target);
    return D3D_OK;
}

HRESULT Device::GetRenderTarget(DWORD index, IDirect3DSurface9 **out) {
    if (!out) return D3DERR_INVALIDCALL;
    *out = nullptr;
    if (index != 0) return D3DERR_NOTFOUND;
    return GiveOut(st_.renderTarget.Get(), out);
}

HRESULT Device::SetDepthStencilSurface(IDirect3DSurface9 *ds) {
    // Null is allowed and unbinds the depth surface; a non-null surface must have a depth format.
    if (ds && !IsDepthFormat(AsSurface(ds)->format)) return D3DERR_INVALIDCALL;
    st_.depthStencil.Reset(ds);
    Changed();
    return D3D_OK;
}

HRESULT Device::GetDepthStencilSurface(IDirect3DSurface9 **out) {
    if (!out) return D3DERR_INVALIDCALL;
    *out = nullptr;
    // With no depth surface bound, the call reports D3DERR_NOTFOUND and *out stays null.
    if (!st_.depthStencil) return D3DERR_NOTFOUND;
    return GiveOut(st_.depthStencil.Get(), out);
}

HRESULT Device::ColorFill(IDirect3DSurface9 *surface, const RECT *r, D3DCOLOR color) {
    if (!surface) return D3DERR_INVALIDCALL;
    Surface *s = AsSurface(surface);
    // Besides surfaces that can be drawn into, levels of ordinary textures can be filled; other
    // surfaces are refused.
    if (!s->IsRenderable() && s->kind != Surface::Kind::TextureLevel) return D3DERR_INVALIDCALL;
    // The rectangle must be non-empty and must lie inside the surface. On a 256 x 256 surface,
    // (0,0)-(256,256) passes, but (10,0)-(10,5) and (0,0)-(257,1) fail.
    if (r && (r->left < 0 || r->top < 0 || r->left >= r->right || r->top >= r->bottom ||
              UINT(r->right) > s->width || UINT(r->bottom) > s->height))
        return D3DERR_INVALIDCALL;
    if (!s->IsRenderable()) {
        // A plain texture level: fill its pixels directly.
        D3DLOCKED_RECT lr;
        // The lock covers just the rectangle, so row 0 of pBits is the rectangle's top row and
        // each step moves Pitch bytes.
        if (FAILED(s->LockRect(&lr, r, 0))) return D3DERR_INVALIDCALL;
        UINT w = r ? UINT(r->right - r->left) : s->width,
             h = r ? UINT(r->bottom - r->top) : s->height;
        UINT bpp = BytesPerPixel(s->format);
        for (UINT y = 0; y < h; ++y) {
            auto *row = static_cast<uint8_t *>(lr.pBits) + size_t(y) * lr.Pitch;
            for (UINT x = 0; x < w; ++x) {
                // Four-byte formats get the colour's bytes in memory order. One-byte formats get
                // one byte: A8 takes the alpha (bits 24-31), others take bits 16-23. For
                // 0x80FF2010, A8 stores 0x80 and the others 0xFF.
                if (bpp == 4)
                    __builtin_memcpy(row + 4 * x, &color, 4);
                else
                    row[x] = uint8_t(s->format == D3DFMT_A8 ? color >> 24 : color >> 16);
            }
        }
        s->UnlockRect();
        return D3D_OK;
    }
    // Surfaces that can be drawn into live in the backend, so the backend does the fill.
    core_->backend->ColorFill(*s, r, color);
    return D3D_OK;
}

HRESULT Device::StretchRect(IDirect3DSurface9 *src, const RECT *srcRect, IDirect3DSurface9 *dst,
                            const RECT *dstRect, D3DTEXTUREFILTERTYPE filter) {
    // A surface cannot be copied onto itself.
    if (!src || !dst || src == dst) return D3DERR_INVALIDCALL;
    Surface *s = AsSurface(src);
    Surface *d = AsSurface(dst);
    // Only the destination must be a surface that can be drawn into; the source can be any colour
    // surface, and neither may use a depth format.
    if (!d->IsRenderable() || IsDepthFormat(s->format) || IsDepthFormat(d->format))
        return D3DERR_INVALIDCALL;
    // Any filter other than point, including none, asks the backend for a linear stretch.
    core_->backend->StretchRect(*s, srcRect, *d, dstRect, filter != D3DTEXF_POINT);
    return D3D_OK;
}

} // namespace qm::d3d
