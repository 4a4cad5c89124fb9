// The sprite batcher. Sprites are queued with the transform current at their Draw and flushed
// at End (or Flush) in submission order, one DrawPrimitiveUP per run of one texture.
#include "platform/d3dx/d3dx9sprite.h"

#include "platform/d3d9/platform_hooks.h"

#include <algorithm>
#include <vector>

namespace {

// The pre-transformed vertex the batcher draws: screen position, 1/w, colour, texel.
struct SpriteVertex {
    // The field order matches kSpriteFvf: the XYZRHW position first, then the diffuse colour, then
    // one two-component texture coordinate. Draw always writes rhw as 1.
    float x, y, z, rhw;
    D3DCOLOR color;
    float u, v;
};
// The struct is seven four-byte fields. Flush passes sizeof(SpriteVertex) as the DrawPrimitiveUP
// stride, so any padding would shift every vertex after the first.
static_assert(sizeof(SpriteVertex) == 28);
constexpr DWORD kSpriteFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

struct RenderStateValue {
    D3DRENDERSTATETYPE state;
    DWORD value;
};
struct StageStateValue {
    DWORD stage;
    D3DTEXTURESTAGESTATETYPE type;
    DWORD value;
};
struct SamplerStateValue {
    D3DSAMPLERSTATETYPE type;
    DWORD value;
};

// The states the batcher draws with. Blending and the alpha test follow the Begin flags.
constexpr RenderStateValue kRenderStates[] = {
    {D3DRS_ALPHABLENDENABLE, TRUE},
    {D3DRS_ALPHATESTENABLE, TRUE},
    {D3DRS_ALPHAFUNC, D3DCMP_GREATER},
    {D3DRS_ALPHAREF, 0},
    {D3DRS_BLENDOP, D3DBLENDOP_ADD},
    {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
    {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
    {D3DRS_SEPARATEALPHABLENDENABLE, FALSE},
    {D3DRS_CLIPPING, TRUE},
    {D3DRS_CLIPPLANEENABLE, 0},
    {D3DRS_COLORWRITEENABLE, D3DCOLORWRITEENABLE_RED | D3DCOLORWRITEENABLE_GREEN |
                                 D3DCOLORWRITEENABLE_BLUE | D3DCOLORWRITEENABLE_ALPHA},
    {D3DRS_CULLMODE, D3DCULL_NONE},
    {D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1},
    {D3DRS_FILLMODE, D3DFILL_SOLID},
    {D3DRS_FOGENABLE, FALSE},
    {D3DRS_RANGEFOGENABLE, FALSE},
    {D3DRS_INDEXEDVERTEXBLENDENABLE, FALSE},
    {D3DRS_VERTEXBLEND, D3DVBF_DISABLE},
    {D3DRS_LIGHTING, FALSE},
    {D3DRS_SHADEMODE, D3DSHADE_GOURAUD},
    {D3DRS_SPECULARENABLE, FALSE},
    {D3DRS_SRGBWRITEENABLE, FALSE},
    {D3DRS_STENCILENABLE, FALSE},
    {D3DRS_WRAP0, 0},
};

// Stage 0 multiplies the texture by the vertex colour for both colour and alpha. Disabling stage 1
// ends the cascade, so no later stage changes that result.
constexpr StageStateValue kStageStates[] = {
    {0, D3DTSS_COLOROP, D3DTOP_MODULATE}, {0, D3DTSS_COLORARG1, D3DTA_TEXTURE},
    {0, D3DTSS_COLORARG2, D3DTA_DIFFUSE}, {0, D3DTSS_ALPHAOP, D3DTOP_MODULATE},
    {0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE}, {0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE},
    {0, D3DTSS_TEXCOORDINDEX, 0},         {0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE},
    {1, D3DTSS_COLOROP, D3DTOP_DISABLE},  {1, D3DTSS_ALPHAOP, D3DTOP_DISABLE},
};

// These are applied to sampler 0 only. Clamping keeps linear filtering from blending a sprite's
// edge texels with the opposite edge of the texture.
constexpr SamplerStateValue kSamplerStates[] = {
    {D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP},
    {D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP},
    {D3DSAMP_MAGFILTER, D3DTEXF_LINEAR},
    {D3DSAMP_MINFILTER, D3DTEXF_LINEAR},
    {D3DSAMP_MIPFILTER, D3DTEXF_LINEAR},
    {D3DSAMP_MAXMIPLEVEL, 0},
    {D3DSAMP_MIPMAPLODBIAS, 0},
};

// These counts size the SavedState arrays, so Save and Restore walk the same indices as the
// tables.
constexpr size_t kRenderCount = std::size(kRenderStates);
constexpr size_t kStageCount = std::size(kStageStates);
constexpr size_t kSamplerCount = std::size(kSamplerStates);

// What Begin found on the device, put back by End.
struct SavedState {
    // These arrays are parallel to kRenderStates, kStageStates and kSamplerStates: entry i holds
    // the device's value for table entry i.
    DWORD render[kRenderCount] = {};
    DWORD stage[kStageCount] = {};
    DWORD sampler[kSamplerCount] = {};
    DWORD fvf = 0;
    // Each pointer holds a reference taken by a Get call in Save. Restore binds them back on the
    // device and then releases them.
    IDirect3DVertexDeclaration9 *decl = nullptr;
    IDirect3DVertexShader9 *shader = nullptr;
    IDirect3DBaseTexture9 *texture = nullptr;
    IDirect3DVertexBuffer9 *stream = nullptr;
    UINT streamOffset = 0, streamStride = 0;
    IDirect3DIndexBuffer9 *indices = nullptr;
};

// Releases a held interface and nulls the pointer, so a second call does nothing.
template <class T> void ReleaseAndClear(T *&p) {
    if (p) p->Release();
    p = nullptr;
}

struct QueuedSprite {
    // Holds a reference taken in Draw unless Begin got D3DXSPRITE_DO_NOT_ADDREF_TEXTURE; Flush
    // drops it.
    IDirect3DTexture9 *texture;
    SpriteVertex corner[4]; // top-left, top-right, bottom-left, bottom-right
};

class Sprite final : public qm::RefCounted<ID3DXSprite> {
  public:
    // The device reference taken here is dropped in the destructor. The transform starts as
    // identity, so sprites land at their plain screen coordinates until SetTransform is called.
    explicit Sprite(IDirect3DDevice9 *device) : device_(device) {
        device_->AddRef();
        D3DXMatrixIdentity(&transform_);
    }

    HRESULT GetDevice(IDirect3DDevice9 **ppDevice) override {
        if (!ppDevice) return D3DERR_INVALIDCALL;
        *ppDevice = device_;
        device_->AddRef();
        return D3D_OK;
    }
    HRESULT GetTransform(D3DXMATRIX *pTransform) override {
        if (!pTransform) return D3DERR_INVALIDCALL;
        *pTransform = transform_;
        return D3D_OK;
    }
    HRESULT SetTransform(const D3DXMATRIX *pTransform) override {
        if (!pTransform) return D3DERR_INVALIDCALL;
        transform_ = *pTransform;
        return D3D_OK;
    }

    HRESULT Begin(DWORD Flags) override {
        // A second Begin without an End is refused, which keeps saved_ from being overwritten
        // while it still holds the references Save took.
        if (begun_) return D3DERR_INVALIDCALL;
        begun_ = true;
        // Kept until the next Begin. Draw, Flush and End all read these flags, so the AddRef in
        // Draw and the Release in Flush follow the same choice.
        flags_ = Flags;
        if (!(flags_ & D3DXSPRITE_DONOTSAVESTATE)) Save();
        return D3D_OK;
    }

    HRESULT Draw(IDirect3DTexture9 *pTexture, const RECT *pSrcRect, const D3DXVECTOR3 *pCenter,
                 const D3DXVECTOR3 *pPosition, D3DCOLOR Color) override {
        if (!begun_ || !pTexture) return D3DERR_INVALIDCALL;
        D3DSURFACE_DESC desc{};
        // Level 0 gives the texture size. A zero side would make the texel coordinates below
        // divide by zero, so it is refused.
        if (FAILED(pTexture->GetLevelDesc(0, &desc)) || desc.Width == 0 || desc.Height == 0)
            return D3DERR_INVALIDCALL;
        const LONG texW = LONG(desc.Width), texH = LONG(desc.Height);
        RECT r = pSrcRect ? *pSrcRect : RECT{0, 0, texW, texH};
        // Cut the rectangle to the texture; the cut-off part is simply not drawn, so rows
        // asked for above a sheet's top come out transparent instead of repeating an edge.
        RECT c{std::max(r.left, LONG(0)), std::max(r.top, LONG(0)), std::min(r.right, texW),
               std::min(r.bottom, texH)};
        // When no part of the rectangle lies on the texture, the call succeeds with nothing
        // queued.
        if (c.right <= c.left || c.bottom <= c.top) return D3D_OK;

        D3DXVECTOR3 center = pCenter ? *pCenter : D3DXVECTOR3(0, 0, 0);
        D3DXVECTOR3 pos = pPosition ? *pPosition : D3DXVECTOR3(0, 0, 0);
        // Worked example: a 64 x 64 texture, source {-8, 0, 32, 16}, no centre or position. Then c
        // is {0, 0, 32, 16}, x0 = 8, x1 = 40, u0 = 0 and u1 = 0.5. The kept part stays where it
        // would sit had the whole rectangle been drawn.
        const float x0 = float(c.left - r.left) - center.x + pos.x;
        const float y0 = float(c.top - r.top) - center.y + pos.y;
        const float x1 = x0 + float(c.right - c.left);
        const float y1 = y0 + float(c.bottom - c.top);
        // Texel coordinates are normalised by the full texture size, so a sub-rectangle samples
        // only its own texels.
        const float u0 = float(c.left) / float(texW), u1 = float(c.right) / float(texW);
        const float v0 = float(c.top) / float(texH), v1 = float(c.bottom) / float(texH);
        // The depth is the position's z less the centre's z. It passes through the transform into
        // screen.z.
        const float z = pos.z - center.z;

        QueuedSprite q{};
        q.texture = pTexture;
        const float xs[4] = {x0, x1, x0, x1}, ys[4] = {y0, y0, y1, y1};
        const float us[4] = {u0, u1, u0, u1}, vs[4] = {v0, v0, v1, v1};
        // Pixel centres sit on integer coordinates for pre-transformed vertices: moving the
        // corners half a device pixel up and left puts texel edges on pixel edges (at the
        // render scale, one texel covers whole device pixels).
        const float half = 0.5f / qm::RenderScaleFactor();
        for (int i = 0; i < 4; ++i) {
            D3DXVECTOR3 local(xs[i], ys[i], z), screen;
            // TransformCoord divides by w, so even a projective matrix yields screen coordinates;
            // rhw is then fixed at 1.
            D3DXVec3TransformCoord(&screen, &local, &transform_);
            q.corner[i] = {screen.x - half, screen.y - half, screen.z, 1.0f, Color, us[i], vs[i]};
        }
        if (!(flags_ & D3DXSPRITE_DO_NOT_ADDREF_TEXTURE)) pTexture->AddRef();
        queue_.push_back(q);
        return D3D_OK;
    }

    HRESULT Flush() override {
        if (!begun_) return D3DERR_INVALIDCALL;
        // An empty queue also skips Apply, so a Flush with nothing queued leaves the device states
        // alone.
        if (queue_.empty()) return D3D_OK;
        if (!(flags_ & D3DXSPRITE_DONOTMODIFY_RENDERSTATE)) Apply();
        size_t start = 0;
        // Only consecutive sprites form a run. Textures A, B, A give three draws, because the
        // queue keeps submission order.
        while (start < queue_.size()) {
            size_t end = start;
            while (end < queue_.size() && queue_[end].texture == queue_[start].texture)
                ++end;
            // vertices_ is reused across runs and flushes, so its capacity grows once instead of
            // on each draw.
            vertices_.clear();
            for (size_t i = start; i < end; ++i) {
                const SpriteVertex *c = queue_[i].corner;
                // Two clockwise triangles: top-left, top-right, bottom-left; then the other half.
                vertices_.insert(vertices_.end(), {c[0], c[1], c[2], c[2], c[1], c[3]});
            }
            device_->SetTexture(0, queue_[start].texture);
            // Each sprite is two triangles: a run of 5 sprites draws 10 triangles from 30
            // vertices.
            device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, UINT(2 * (end - start)), vertices_.data(),
                                     sizeof(SpriteVertex));
            start = end;
        }
        // This balances the AddRef in Draw. flags_ has not changed since then, because only Begin
        // sets it and Begin is refused while a batch is open.
        if (!(flags_ & D3DXSPRITE_DO_NOT_ADDREF_TEXTURE))
            for (QueuedSprite &q : queue_)
                q.texture->Release();
        queue_.clear();
        return D3D_OK;
    }

    HRESULT End() override {
        if (!begun_) return D3DERR_INVALIDCALL;
        // Flush runs before Restore so the queued sprites draw with the batcher's states, not the
        // caller's.
        Flush();
        if (!(flags_ & D3DXSPRITE_DONOTSAVESTATE)) Restore();
        begun_ = false;
        return D3D_OK;
    }

    HRESULT OnLostDevice() override { return D3D_OK; }
    HRESULT OnResetDevice() override { return D3D_OK; }

  private:
    // An open batch is ended here, so queued texture references are dropped and the saved states
    // are put back before the device reference goes.
    ~Sprite() override {
        if (begun_) End();
        device_->Release();
    }

    // Reads the same entries Apply writes, plus the vertex setup, texture 0, stream 0 and the
    // index buffer. The interface getters each add a reference.
    void Save() {
        for (size_t i = 0; i < kRenderCount; ++i)
            device_->GetRenderState(kRenderStates[i].state, &saved_.render[i]);
        for (size_t i = 0; i < kStageCount; ++i)
            device_->GetTextureStageState(kStageStates[i].stage, kStageStates[i].type,
                                          &saved_.stage[i]);
        for (size_t i = 0; i < kSamplerCount; ++i)
            device_->GetSamplerState(0, kSamplerStates[i].type, &saved_.sampler[i]);
        device_->GetFVF(&saved_.fvf);
        device_->GetVertexDeclaration(&saved_.decl);
        device_->GetVertexShader(&saved_.shader);
        device_->GetTexture(0, &saved_.texture);
        device_->GetStreamSource(0, &saved_.stream, &saved_.streamOffset, &saved_.streamStride);
        device_->GetIndices(&saved_.indices);
    }

    // Alpha blending and the alpha test both follow D3DXSPRITE_ALPHABLEND. With it set, the test
    // GREATER 0 also drops fully transparent texels; without it, both are off and sprites
    // overwrite what lies below.
    void Apply() {
        for (const RenderStateValue &s : kRenderStates) {
            DWORD v = s.value;
            if (s.state == D3DRS_ALPHABLENDENABLE || s.state == D3DRS_ALPHATESTENABLE)
                v = (flags_ & D3DXSPRITE_ALPHABLEND) ? TRUE : FALSE;
            device_->SetRenderState(s.state, v);
        }
        for (const StageStateValue &s : kStageStates)
            device_->SetTextureStageState(s.stage, s.type, s.value);
        for (const SamplerStateValue &s : kSamplerStates)
            device_->SetSamplerState(0, s.type, s.value);
        // A null vertex shader selects fixed-function processing, which XYZRHW vertices need.
        // Setting the FVF also replaces any vertex declaration left bound.
        device_->SetVertexShader(nullptr);
        device_->SetFVF(kSpriteFvf);
    }

    void Restore() {
        for (size_t i = 0; i < kRenderCount; ++i)
            device_->SetRenderState(kRenderStates[i].state, saved_.render[i]);
        for (size_t i = 0; i < kStageCount; ++i)
            device_->SetTextureStageState(kStageStates[i].stage, kStageStates[i].type,
                                          saved_.stage[i]);
        for (size_t i = 0; i < kSamplerCount; ++i)
            device_->SetSamplerState(0, kSamplerStates[i].type, saved_.sampler[i]);
        device_->SetVertexShader(saved_.shader);
        // A declaration and an FVF replace each other on the device, so only the one that was in
        // use is put back.
        if (saved_.decl)
            device_->SetVertexDeclaration(saved_.decl);
        else
            device_->SetFVF(saved_.fvf);
        device_->SetTexture(0, saved_.texture);
        device_->SetStreamSource(0, saved_.stream, saved_.streamOffset, saved_.streamStride);
        device_->SetIndices(saved_.indices);
        // The references Save took are dropped only after the device holds the objects again.
        ReleaseAndClear(saved_.decl);
        ReleaseAndClear(saved_.shader);
        ReleaseAndClear(saved_.texture);
        ReleaseAndClear(saved_.stream);
        ReleaseAndClear(saved_.indices);
    }

    IDirect3DDevice9 *device_;
    D3DXMATRIX transform_;
    bool begun_ = false;
    DWORD flags_ = 0;
    SavedState saved_;
    std::vector<QueuedSprite> queue_;
    std::vector<SpriteVertex> vertices_;
};

} // namespace

// *ppSprite is nulled before the device check, so a caller reading it after a failure sees null.
HRESULT D3DXCreateSprite(IDirect3DDevice9 *pDevice, ID3DXSprite **ppSprite) {
    if (!ppSprite) return D3DERR_INVALIDCALL;
    *ppSprite = nullptr;
    if (!pDevice) return D3DERR_INVALIDCALL;
    *ppSprite = new Sprite(pDevice);
    return D3D_OK;
}
