/*
 * Implements the Direct3D 9 device over a backend held in core_: it owns the 640 x 480 back buffer
 * and an optional auto depth surface, keeps the pipeline state in st_, rejects bad arguments with
 * D3DERR_INVALIDCALL, and forwards clears, presentation and shader preparation to the backend.
 * Setters that touch batch state bump version_ or call Changed(), while state read with each draw
 * only counts in cur_.stateChanges. cur_ gathers the frame's counters and Present moves it to
 * last_. LiveDevice returns the device most recently constructed until that device is destroyed.
 */
#include "platform/d3d9/device.h"
#include "platform/d3d9/gl_programs.h"

#include "platform/win/window.h"

#include <cstdio>
#include <cstring>

namespace qm::d3d {
namespace {
// Cleared only by its own device's destructor, so destroying an older device leaves a newer one
// reachable.
Device *gLive = nullptr;
} // namespace

Device *LiveDevice() {
    return gLive;
}

Device::Device(IDirect3D9 *d3d, CorePtr core, HWND window, D3DDEVTYPE type, DWORD behavior,
               const D3DPRESENT_PARAMETERS &params)
    : core_(std::move(core)), d3d_(d3d), window_(window), type_(type), behavior_(behavior),
      params_(params) {
    // Set before any surface is made, since each resource the device creates is built on core_.
    core_->device = this;
    core_->backend->stats = &cur_;
    // The back buffer is always the game's 640 x 480, whatever the window's size; Present
    // scales it to the window.
    auto *bb = new Surface(core_, Surface::Kind::BackBuffer, kBackBufferWidth, kBackBufferHeight,
                           D3DFMT_X8R8G8B8, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT,
                           params.Flags & D3DPRESENTFLAG_LOCKABLE_BACKBUFFER);
    // The creation reference is released right after backBuffer_ takes the surface, leaving
    // backBuffer_ as its holder; the depth surface below follows the same pattern.
    core_->backend->CreateSurfaceStorage(*bb);
    backBuffer_.Reset(bb);
    bb->Release();
    if (params.EnableAutoDepthStencil) {
        // An AutoDepthStencilFormat that IsDepthFormat rejects falls back to D16.
        D3DFORMAT f = IsDepthFormat(params.AutoDepthStencilFormat) ? params.AutoDepthStencilFormat
                                                                   : D3DFMT_D16;
        auto *ds = new Surface(core_, Surface::Kind::DepthStencil, kBackBufferWidth,
                               kBackBufferHeight, f, D3DUSAGE_DEPTHSTENCIL, D3DPOOL_DEFAULT, false);
        core_->backend->CreateSurfaceStorage(*ds);
        autoDepth_.Reset(ds);
        ds->Release();
    }
    st_.SetDefaults(params.EnableAutoDepthStencil);
    // Rendering starts on the back buffer and the auto depth surface (null without
    // EnableAutoDepthStencil), with the viewport covering the whole 640 x 480 target.
    st_.renderTarget = backBuffer_;
    st_.depthStencil = autoDepth_;
    ResetViewportTo(backBuffer_.Get());
    core_->backend->ApplyPresentParameters(params_);
    // Published last, so LiveDevice never returns a device still being built.
    gLive = this;
}

Device::~Device() {
    core_->backend->Flush();
    // Bindings go first: they may hold the last reference to objects whose GL names the
    // backend still has to free.
    st_.SetDefaults(false);
    st_.renderTarget.Reset(nullptr);
    st_.depthStencil.Reset(nullptr);
    backBuffer_.Reset(nullptr);
    autoDepth_.Reset(nullptr);
    // stats points into this device's cur_, so it is cleared before the device goes away.
    core_->backend->stats = nullptr;
    core_->device = nullptr;
    // A newer device may have replaced this one in gLive; only a matching pointer is cleared.
    if (gLive == this) gLive = nullptr;
}

// --- device and presentation --------------------------------------------------------------

HRESULT Device::Reset(D3DPRESENT_PARAMETERS *p) {
    if (!p) return D3DERR_INVALIDCALL;
    // OpenGL never loses the device: every object and state survives, and only the way the
    // frame is shown (window or full screen, pacing) follows the new parameters.
    core_->backend->Flush();
    // The parameters are copied; nothing is written back into the caller's structure.
    params_ = *p;
    core_->backend->ApplyPresentParameters(params_);
    return D3D_OK;
}

HRESULT Device::Present(const RECT *, const RECT *, HWND, const RGNDATA *) {
    // Presenting between BeginScene and EndScene is refused.
    if (inScene_) return D3DERR_INVALIDCALL;
    bool ok = core_->backend->Present();
    // The counters roll over even when the backend's Present fails, so last_ always holds the
    // frame just shown or attempted.
    last_ = cur_;
    cur_ = DrawStats{};
    ++frames_;
    return ok ? D3D_OK : D3DERR_DEVICELOST;
}

HRESULT Device::GetBackBuffer(UINT chain, UINT index, D3DBACKBUFFER_TYPE, IDirect3DSurface9 **out) {
    // *out is nulled before the chain check so every failure leaves null behind.
    if (!out) return D3DERR_INVALIDCALL;
    *out = nullptr;
    if (chain != 0 || index != 0) return D3DERR_INVALIDCALL;
    return GiveOut(backBuffer_.Get(), out);
}

// Only DeviceType follows the arguments; every other cap is a constant, whatever GL context the
// backend has.
void FillCaps(D3DDEVTYPE type, D3DCAPS9 *caps) {
    *caps = D3DCAPS9{};
    caps->DeviceType = type;
    caps->AdapterOrdinal = 0;
    caps->MaxTextureWidth = caps->MaxTextureHeight = 4096;
    caps->MaxTextureBlendStages = QM_MAX_TEXTURE_STAGES;
    caps->MaxSimultaneousTextures = 2; // the GL programs combine stages 0 and 1
    caps->MaxActiveLights = 8;
    caps->MaxUserClipPlanes = 0;
    caps->MaxVertexBlendMatrices = 4;
    // Blend indices can reach the last world slot TransformSlot accepts.
    caps->MaxVertexBlendMatrixIndex = kWorldMatrices - 1;
    caps->MaxPrimitiveCount = 0xFFFFF;
    caps->MaxVertexIndex = 0xFFFFFF;
    caps->MaxStreams = 1;
    caps->MaxStreamStride = 255;
    caps->VertexShaderVersion = D3DVS_VERSION(2, 0);
    caps->MaxVertexShaderConst = kVertexShaderConstants;
    caps->PixelShaderVersion = D3DPS_VERSION(0, 0);
}

HRESULT Device::GetDeviceCaps(D3DCAPS9 *caps) {
    if (!caps) return D3DERR_INVALIDCALL;
    FillCaps(type_, caps);
    return D3D_OK;
}

HRESULT Device::GetDirect3D(IDirect3D9 **out) {
    return GiveOut(d3d_.Get(), out);
}

HRESULT Device::GetDisplayMode(UINT chain, D3DDISPLAYMODE *mode) {
    if (chain != 0 || !mode) return D3DERR_INVALIDCALL;
    // Adapter 0 is asked, the only adapter this device can be on.
    return d3d_->GetAdapterDisplayMode(0, mode);
}

HRESULT Device::SetSoftwareVertexProcessing(BOOL b) {
    // One vertex path serves both; only the answer of the getter changes.
    st_.softwareVP = b ? TRUE : FALSE;
    return D3D_OK;
}

// --- scene ------------------------------------------------------------------------------------

HRESULT Device::BeginScene() {
    // Nested BeginScene and an EndScene without BeginScene are both refused; inScene_ is what
    // Present checks.
    if (inScene_) return D3DERR_INVALIDCALL;
    inScene_ = true;
    return D3D_OK;
}

HRESULT Device::EndScene() {
    if (!inScene_) return D3DERR_INVALIDCALL;
    inScene_ = false;
    return D3D_OK;
}

HRESULT Device::Clear(DWORD count, const D3DRECT *rects, DWORD flags, D3DCOLOR color, float z,
                      DWORD stencil) {
    // Rects are required when count is non-zero, and at least one of target, depth or stencil must
    // be named.
    if ((count && !rects) || !(flags & (D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)))
        return D3DERR_INVALIDCALL;
    // Depth or stencil clears need a bound depth surface, and a depth value outside 0..1 (say 1.5)
    // fails.
    if ((flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) && !st_.depthStencil)
        return D3DERR_INVALIDCALL;
    if ((flags & D3DCLEAR_ZBUFFER) && (z < 0.0f || z > 1.0f)) return D3DERR_INVALIDCALL;
    ++cur_.clears;
    core_->backend->Clear(st_, count, rects, flags, color, z, stencil);
    return D3D_OK;
}

// --- transforms, viewport, material, lights --------------------------------------------------

D3DMATRIX *Device::TransformSlot(D3DTRANSFORMSTATETYPE t) {
    // View, projection, the eight texture matrices, or world slots from D3DTS_WORLD up to
    // kWorldMatrices past it; any other type gives null, which each caller turns into
    // D3DERR_INVALIDCALL.
    UINT v = UINT(t);
    if (v == D3DTS_VIEW) return &st_.view;
    if (v == D3DTS_PROJECTION) return &st_.projection;
    if (v >= D3DTS_TEXTURE0 && v <= D3DTS_TEXTURE7) return &st_.texture[v - D3DTS_TEXTURE0];
    if (v >= D3DTS_WORLD && v < D3DTS_WORLD + kWorldMatrices) return &st_.world[v - D3DTS_WORLD];
    return nullptr;
}

HRESULT Device::SetTransform(D3DTRANSFORMSTATETYPE t, const D3DMATRIX *m) {
    // View, projection and texture types all lie below D3DTS_WORLD, which the branch after the
    // copy relies on.
    D3DMATRIX *slot = TransformSlot(t);
    if (!slot || !m) return D3DERR_INVALIDCALL;
    *slot = *m;
    // World matrices are applied to the vertices as they are streamed, so they leave the
    // backend's batch state alone.
    if (UINT(t) >= D3DTS_WORLD)
        ++cur_.stateChanges;
    else
        Changed();
    return D3D_OK;
}

HRESULT Device::GetTransform(D3DTRANSFORMSTATETYPE t, D3DMATRIX *m) {
    D3DMATRIX *slot = TransformSlot(t);
    if (!slot || !m) return D3DERR_INVALIDCALL;
    *m = *slot;
    return D3D_OK;
}

HRESULT Device::MultiplyTransform(D3DTRANSFORMSTATETYPE t, const D3DMATRIX *m) {
    D3DMATRIX *slot = TransformSlot(t);
    if (!slot || !m) return D3DERR_INVALIDCALL;
    *slot = Multiply(*m, *slot);
    // The product applies m before the current matrix; Changed() is called for every type, world
    // included.
    Changed();
    return D3D_OK;
}

void Device::ResetViewportTo(IDirect3DSurface9 *target) {
    // e.g. the back buffer gives X 0, Y 0, 640 x 480, depth 0..1.
    D3DSURFACE_DESC d{};
    target->GetDesc(&d);
    st_.viewport = D3DVIEWPORT9{0, 0, d.Width, d.Height, 0.0f, 1.0f};
    Changed();
}

HRESULT Device::SetViewport(const D3DVIEWPORT9 *vp) {
    if (!vp) return D3DERR_INVALIDCALL;
    D3DSURFACE_DESC d{};
    // Bounds come from the current render target, and the sums are widened to 64 bits so a huge X
    // cannot wrap past the check; X 600 with Width 100 on a 640-wide target fails.
    st_.renderTarget->GetDesc(&d);
    // A viewport must lie inside the render target, as Direct3D demands.
    if (vp->Width == 0 || vp->Height == 0 || uint64_t(vp->X) + vp->Width > d.Width ||
        uint64_t(vp->Y) + vp->Height > d.Height || vp->MinZ < 0.0f || vp->MaxZ > 1.0f ||
        vp->MinZ > vp->MaxZ)
        return D3DERR_INVALIDCALL;
    st_.viewport = *vp;
    Changed();
    return D3D_OK;
}

HRESULT Device::GetViewport(D3DVIEWPORT9 *vp) {
    if (!vp) return D3DERR_INVALIDCALL;
    *vp = st_.viewport;
    return D3D_OK;
}

HRESULT Device::SetMaterial(const D3DMATERIAL9 *m) {
    if (!m) return D3DERR_INVALIDCALL;
    st_.material = *m;
    // The backend reads the material with every draw; it is not batch state.
    ++cur_.stateChanges;
    return D3D_OK;
}

HRESULT Device::GetMaterial(D3DMATERIAL9 *m) {
    if (!m) return D3DERR_INVALIDCALL;
    *m = st_.material;
    return D3D_OK;
}

HRESULT Device::SetLight(DWORD index, const D3DLIGHT9 *l) {
    // Point, spot and directional types are accepted; any index creates its slot, and a new slot
    // keeps LightSlot's default enabled flag.
    if (!l || l->Type < D3DLIGHT_POINT || l->Type > D3DLIGHT_DIRECTIONAL) return D3DERR_INVALIDCALL;
    st_.lights[index].light = *l;
    Changed();
    NoteDroppedLights();
    return D3D_OK;
}

HRESULT Device::GetLight(DWORD index, D3DLIGHT9 *l) {
    auto it = st_.lights.find(index);
    if (!l || it == st_.lights.end()) return D3DERR_INVALIDCALL;
    *l = it->second.light;
    return D3D_OK;
}

HRESULT Device::LightEnable(DWORD index, BOOL enable) {
    auto it = st_.lights.find(index);
    // Disabling an index never set also creates the default slot, so GetLight succeeds for it
    // afterwards.
    if (it == st_.lights.end()) {
        // Enabling a light never set gives Direct3D's default: white, pointing along +z.
        LightSlot s;
        s.light.Type = D3DLIGHT_DIRECTIONAL;
        s.light.Diffuse = {1.0f, 1.0f, 1.0f, 0.0f};
        s.light.Direction = {0.0f, 0.0f, 1.0f};
        it = st_.lights.emplace(index, s).first;
    }
    it->second.enabled = enable ? TRUE : FALSE;
    Changed();
    NoteDroppedLights();
    return D3D_OK;
}

void Device::NoteDroppedLights() {
    // Warns at most once per device. Enabled lights are counted: any point or spot light warns,
    // e.g. three directional plus one point, as does a directional count above kMaxGLLights.
    if (saidLights_) return;
    int directional = 0;
    bool other = false;
    for (const auto &[index, slot] : st_.lights) {
        if (!slot.enabled) continue;
        if (slot.light.Type == D3DLIGHT_DIRECTIONAL)
            ++directional;
        else
            other = true;
    }
    if (!other && directional <= kMaxGLLights) return;
    saidLights_ = true;
    std::fprintf(stderr,
                 "quillmoor: d3d9: only directional lights, at most %d, are drawn; an enabled %s "
                 "light is left out\n",
                 kMaxGLLights, other ? "point or spot" : "fifth directional");
}

void Device::NoteDroppedStage() {
    if (saidStages_) return;
    // Direct3D stops at the first disabled stage, so a stage past 1 counts only when every
    // stage before it is enabled too.
    DWORD enabled = 0;
    // Counts the leading run of enabled stages; stages 0, 1, 2 enabled and 3 disabled gives 3,
    // which warns when it exceeds kGLStages.
    while (enabled < QM_MAX_TEXTURE_STAGES && st_.tss[enabled][D3DTSS_COLOROP] != D3DTOP_DISABLE)
        ++enabled;
    if (enabled <= DWORD(kGLStages)) return;
    saidStages_ = true;
    std::fprintf(stderr,
                 "quillmoor: d3d9: only texture stages 0 and 1 are drawn; stage %u is left out\n",
                 unsigned(kGLStages));
}

HRESULT Device::GetLightEnable(DWORD index, BOOL *enable) {
    auto it = st_.lights.find(index);
    if (!enable || it == st_.lights.end()) return D3DERR_INVALIDCALL;
    // Direct3D answers an enabled light with a non-zero value.
    *enable = it->second.enabled;
    return D3D_OK;
}

// --- render, stage and sampler states ---------------------------------------------------------

HRESULT Device::SetRenderState(D3DRENDERSTATETYPE s, DWORD v) {
    // Every call counts as a state change, but version_ moves only when the value differs, so
    // repeating a value keeps the batch version.
    if (UINT(s) >= QM_D3DRS_COUNT) return D3DERR_INVALIDCALL;
    ++cur_.stateChanges;
    if (st_.rs[s] != v) {
        st_.rs[s] = v;
        ++version_;
    }
    return D3D_OK;
}

HRESULT Device::GetRenderState(D3DRENDERSTATETYPE s, DWORD *v) {
    if (UINT(s) >= QM_D3DRS_COUNT || !v) return D3DERR_INVALIDCALL;
    *v = st_.rs[s];
    return D3D_OK;
}

HRESULT Device::SetTexture(DWORD stage, IDirect3DBaseTexture9 *t) {
    if (stage >= QM_MAX_TEXTURE_STAGES) return D3DERR_INVALIDCALL;
    ++cur_.stateChanges;
    // Compared by pointer: binding the same texture object again leaves version_ alone.
    if (st_.textures[stage].Get() != t) {
        st_.textures[stage].Reset(t);
        ++version_;
    }
    return D3D_OK;
}

HRESULT Device::GetTexture(DWORD stage, IDirect3DBaseTexture9 **out) {
    if (!out) return D3DERR_INVALIDCALL;
    *out = nullptr;
    if (stage >= QM_MAX_TEXTURE_STAGES) return D3DERR_INVALIDCALL;
    return GiveOut(st_.textures[stage].Get(), out);
}

HRESULT Device::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE t, DWORD v) {
    if (stage >= QM_MAX_TEXTURE_STAGES || UINT(t) >= QM_D3DTSS_COUNT) return D3DERR_INVALIDCALL;
    ++cur_.stateChanges;
    if (st_.tss[stage][t] != v) {
        st_.tss[stage][t] = v;
        ++version_;
    }
    // Checked after each stage change, so the warning appears as soon as the enabled run grows
    // past what is drawn.
    NoteDroppedStage();
    return D3D_OK;
}

HRESULT Device::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE t, DWORD *v) {
    if (stage >= QM_MAX_TEXTURE_STAGES || UINT(t) >= QM_D3DTSS_COUNT || !v)
        return D3DERR_INVALIDCALL;
    *v = st_.tss[stage][t];
    return D3D_OK;
}

HRESULT Device::SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE t, DWORD v) {
    if (sampler >= kMaxSamplers || UINT(t) >= QM_D3DSAMP_COUNT) return D3DERR_INVALIDCALL;
    ++cur_.stateChanges;
    if (st_.samp[sampler][t] != v) {
        st_.samp[sampler][t] = v;
        ++version_;
    }
    return D3D_OK;
}

HRESULT Device::GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE t, DWORD *v) {
    if (sampler >= kMaxSamplers || UINT(t) >= QM_D3DSAMP_COUNT || !v) return D3DERR_INVALIDCALL;
    *v = st_.samp[sampler][t];
    return D3D_OK;
}

// --- vertex input -------------------------------------------------------------------------------

HRESULT Device::SetFVF(DWORD fvf) {
    ++cur_.stateChanges;
    // A mesh sets its format before every subset; the same format again changes nothing.
    if (st_.fvf == fvf && !st_.declaration) return D3D_OK;
    // An FVF replaces the declaration, and a declaration the FVF, as on Direct3D.
    st_.fvf = fvf;
    st_.declaration.Reset(nullptr);
    ++version_;
    return D3D_OK;
}

HRESULT Device::GetFVF(DWORD *fvf) {
    if (!fvf) return D3DERR_INVALIDCALL;
    *fvf = st_.fvf;
    return D3D_OK;
}

HRESULT Device::CreateVertexDeclaration(const D3DVERTEXELEMENT9 *els,
                                        IDirect3DVertexDeclaration9 **out) {
    if (!out) return D3DERR_INVALIDCALL;
    *out = nullptr;
    if (!els) return D3DERR_INVALIDCALL;
    std::vector<D3DVERTEXELEMENT9> copy;
    // Copies elements up to and including the end marker (Stream 0xFF), which is not type-checked;
    // with no marker among the first MAXD3DDECLLENGTH elements the call fails without reading
    // further.
    for (UINT i = 0;; ++i) {
        if (i >= MAXD3DDECLLENGTH) return D3DERR_INVALIDCALL; // no end marker in reach
        copy.push_back(els[i]);
        if (els[i].Stream == 0xFF) break;
        if (els[i].Type >= D3DDECLTYPE_UNUSED || els[i].Usage > D3DDECLUSAGE_SAMPLE)
            return D3DERR_INVALIDCALL;
    }
    *out = new VertexDeclaration(core_, std::move(copy));
    return D3D_OK;
}

HRESULT Device::SetVertexDeclaration(IDirect3DVertexDeclaration9 *decl) {
    // A null declaration leaves the FVF as it was; a non-null one zeroes it.
    st_.declaration.Reset(decl);
    if (decl) st_.fvf = 0;
    Changed();
    return D3D_OK;
}

HRESULT Device::GetVertexDeclaration(IDirect3DVertexDeclaration9 **out) {
    return GiveOut(st_.declaration.Get(), out);
}

HRESULT Device::SetStreamSource(UINT n, IDirect3DVertexBuffer9 *vb, UINT offset, UINT stride) {
    // Offset and stride are stored as given; only the stream number is checked.
    if (n >= kMaxStreams) return D3DERR_INVALIDCALL;
    st_.streams[n].buffer.Reset(vb);
    st_.streams[n].offset = offset;
    st_.streams[n].stride = stride;
    ++cur_.stateChanges;
    return D3D_OK;
}

HRESULT Device::GetStreamSource(UINT n, IDirect3DVertexBuffer9 **out, UINT *offset, UINT *stride) {
    // All three outputs are required, even when only the buffer is wanted.
    if (n >= kMaxStreams || !out || !offset || !stride) return D3DERR_INVALIDCALL;
    *offset = st_.streams[n].offset;
    *stride = st_.streams[n].stride;
    return GiveOut(st_.streams[n].buffer.Get(), out);
}

HRESULT Device::SetIndices(IDirect3DIndexBuffer9 *ib) {
    // Counted as a state change but without Changed() or a version_ bump.
    st_.indices.Reset(ib);
    ++cur_.stateChanges;
    return D3D_OK;
}

HRESULT Device::GetIndices(IDirect3DIndexBuffer9 **out) {
    return GiveOut(st_.indices.Get(), out);
}

// --- vertex shaders
// -------------------------------------------------------------------------------

HRESULT Device::CreateVertexShader(const DWORD *fn, IDirect3DVertexShader9 **out) {
    if (!out) return D3DERR_INVALIDCALL;
    *out = nullptr;
    // The function pointer is read as NUL-terminated GLSL text; null or empty text fails before
    // any shader object is made.
    const char *text = reinterpret_cast<const char *>(fn);
    if (!text || !*text) return D3DERR_INVALIDCALL;
    auto *vs = new VertexShader(core_, text);
    // On a compile failure the new shader's only reference is dropped and the caller receives
    // null.
    if (!core_->backend->PrepareVertexShader(*vs)) {
        vs->Release();
        return D3DERR_INVALIDCALL;
    }
    *out = vs;
    return D3D_OK;
}

HRESULT Device::SetVertexShader(IDirect3DVertexShader9 *vs) {
    st_.vertexShader.Reset(vs);
    Changed();
    return D3D_OK;
}

HRESULT Device::GetVertexShader(IDirect3DVertexShader9 **out) {
    return GiveOut(st_.vertexShader.Get(), out);
}

HRESULT Device::SetVertexShaderConstantF(UINT start, const float *data, UINT count) {
    // The range start..start+count-1 must fit in kVertexShaderConstants, summed in 64 bits; the
    // backend hears of the change before the copy.
    if (!data || uint64_t(start) + count > kVertexShaderConstants) return D3DERR_INVALIDCALL;
    core_->backend->ShaderConstantsWillChange();
    std::memcpy(&st_.vsConst[start], data, size_t(count) * 4 * sizeof(float));
    // constVersion counts constant uploads separately, in addition to Changed().
    ++st_.constVersion;
    Changed();
    return D3D_OK;
}

HRESULT Device::GetVertexShaderConstantF(UINT start, float *data, UINT count) {
    if (!data || uint64_t(start) + count > kVertexShaderConstants) return D3DERR_INVALIDCALL;
    // count 0 copies nothing and succeeds for any start up to kVertexShaderConstants.
    std::memcpy(data, &st_.vsConst[start], size_t(count) * 4 * sizeof(float));
    return D3D_OK;
}

} // namespace qm::d3d
