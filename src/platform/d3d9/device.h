// The device: keeps the whole Direct3D 9 state, answers Get* from it, validates calls the way
// Direct3D does and hands draws to its backend (GL or headless).
#pragma once
#include "platform/d3d9/backend.h"
#include "platform/d3d9/index_runs.h"
#include "platform/d3d9/platform_hooks.h"
#include "platform/d3d9/ref.h"
#include "platform/d3d9/resources.h"
#include "platform/d3d9/state.h"

#include <map>
#include <vector>

namespace qm::d3d {

// Holds the whole Direct3D 9 state in st_ and hands each accepted draw to core_->backend through
// Submit, passing a pointer to st_ together with version_.
class Device final : public RefCounted<IDirect3DDevice9> {
  public:
    Device(IDirect3D9 *d3d, CorePtr core, HWND window, D3DDEVTYPE type, DWORD behavior,
           const D3DPRESENT_PARAMETERS &params);
    ~Device() override;

    // --- device and presentation
    HRESULT TestCooperativeLevel() override { return D3D_OK; }
    HRESULT Reset(D3DPRESENT_PARAMETERS *p) override;
    HRESULT Present(const RECT *, const RECT *, HWND, const RGNDATA *) override;
    HRESULT GetBackBuffer(UINT iSwapChain, UINT iBackBuffer, D3DBACKBUFFER_TYPE Type,
                          IDirect3DSurface9 **ppBackBuffer) override;
    HRESULT GetDeviceCaps(D3DCAPS9 *pCaps) override;
    HRESULT GetDirect3D(IDirect3D9 **ppD3D9) override;
    HRESULT GetDisplayMode(UINT iSwapChain, D3DDISPLAYMODE *pMode) override;
    HRESULT SetSoftwareVertexProcessing(BOOL b) override;
    BOOL GetSoftwareVertexProcessing() override { return st_.softwareVP; }

    // --- scene
    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT Clear(DWORD Count, const D3DRECT *pRects, DWORD Flags, D3DCOLOR Color, float Z,
                  DWORD Stencil) override;

    // --- state
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE State, const D3DMATRIX *pMatrix) override;
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE State, D3DMATRIX *pMatrix) override;
    HRESULT MultiplyTransform(D3DTRANSFORMSTATETYPE State, const D3DMATRIX *pMatrix) override;
    HRESULT SetViewport(const D3DVIEWPORT9 *pViewport) override;
    HRESULT GetViewport(D3DVIEWPORT9 *pViewport) override;
    HRESULT SetMaterial(const D3DMATERIAL9 *pMaterial) override;
    HRESULT GetMaterial(D3DMATERIAL9 *pMaterial) override;
    HRESULT SetLight(DWORD Index, const D3DLIGHT9 *pLight) override;
    HRESULT GetLight(DWORD Index, D3DLIGHT9 *pLight) override;
    HRESULT LightEnable(DWORD Index, BOOL Enable) override;
    HRESULT GetLightEnable(DWORD Index, BOOL *pEnable) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE State, DWORD Value) override;
    HRESULT GetRenderState(D3DRENDERSTATETYPE State, DWORD *pValue) override;
    HRESULT SetTexture(DWORD Stage, IDirect3DBaseTexture9 *pTexture) override;
    HRESULT GetTexture(DWORD Stage, IDirect3DBaseTexture9 **ppTexture) override;
    HRESULT SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD Value) override;
    HRESULT GetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type,
                                 DWORD *pValue) override;
    HRESULT SetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD Value) override;
    HRESULT GetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD *pValue) override;

    // --- vertex input
    HRESULT SetFVF(DWORD FVF) override;
    HRESULT GetFVF(DWORD *pFVF) override;
    HRESULT CreateVertexDeclaration(const D3DVERTEXELEMENT9 *pVertexElements,
                                    IDirect3DVertexDeclaration9 **ppDecl) override;
    HRESULT SetVertexDeclaration(IDirect3DVertexDeclaration9 *pDecl) override;
    HRESULT GetVertexDeclaration(IDirect3DVertexDeclaration9 **ppDecl) override;
    HRESULT SetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer9 *pStreamData,
                            UINT OffsetInBytes, UINT Stride) override;
    HRESULT GetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer9 **ppStreamData,
                            UINT *pOffsetInBytes, UINT *pStride) override;
    HRESULT SetIndices(IDirect3DIndexBuffer9 *pIndexData) override;
    HRESULT GetIndices(IDirect3DIndexBuffer9 **ppIndexData) override;

    // --- drawing
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE PrimitiveType, UINT StartVertex,
                          UINT PrimitiveCount) override;
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE PrimitiveType, INT BaseVertexIndex,
                                 UINT MinVertexIndex, UINT NumVertices, UINT startIndex,
                                 UINT primCount) override;
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT PrimitiveCount,
                            const void *pVertexStreamZeroData,
                            UINT VertexStreamZeroStride) override;
    HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT MinVertexIndex,
                                   UINT NumVertices, UINT PrimitiveCount, const void *pIndexData,
                                   D3DFORMAT IndexDataFormat, const void *pVertexStreamZeroData,
                                   UINT VertexStreamZeroStride) override;

    // --- resources
    HRESULT CreateTexture(UINT Width, UINT Height, UINT Levels, DWORD Usage, D3DFORMAT Format,
                          D3DPOOL Pool, IDirect3DTexture9 **ppTexture,
                          HANDLE *pSharedHandle) override;
    HRESULT CreateVertexBuffer(UINT Length, DWORD Usage, DWORD FVF, D3DPOOL Pool,
                               IDirect3DVertexBuffer9 **ppVertexBuffer,
                               HANDLE *pSharedHandle) override;
    HRESULT CreateIndexBuffer(UINT Length, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                              IDirect3DIndexBuffer9 **ppIndexBuffer,
                              HANDLE *pSharedHandle) override;
    HRESULT CreateDepthStencilSurface(UINT Width, UINT Height, D3DFORMAT Format,
                                      D3DMULTISAMPLE_TYPE MultiSample, DWORD MultisampleQuality,
                                      BOOL Discard, IDirect3DSurface9 **ppSurface,
                                      HANDLE *pSharedHandle) override;
    HRESULT CreateRenderTarget(UINT Width, UINT Height, D3DFORMAT Format,
                               D3DMULTISAMPLE_TYPE MultiSample, DWORD MultisampleQuality,
                               BOOL Lockable, IDirect3DSurface9 **ppSurface,
                               HANDLE *pSharedHandle) override;

    // --- render targets
    HRESULT SetRenderTarget(DWORD RenderTargetIndex, IDirect3DSurface9 *pRenderTarget) override;
    HRESULT GetRenderTarget(DWORD RenderTargetIndex, IDirect3DSurface9 **ppRenderTarget) override;
    HRESULT SetDepthStencilSurface(IDirect3DSurface9 *pNewZStencil) override;
    HRESULT GetDepthStencilSurface(IDirect3DSurface9 **ppZStencilSurface) override;
    HRESULT ColorFill(IDirect3DSurface9 *pSurface, const RECT *pRect, D3DCOLOR color) override;
    HRESULT StretchRect(IDirect3DSurface9 *pSourceSurface, const RECT *pSourceRect,
                        IDirect3DSurface9 *pDestSurface, const RECT *pDestRect,
                        D3DTEXTUREFILTERTYPE Filter) override;

    // --- vertex shaders
    HRESULT CreateVertexShader(const DWORD *pFunction, IDirect3DVertexShader9 **ppShader) override;
    HRESULT SetVertexShader(IDirect3DVertexShader9 *pShader) override;
    HRESULT GetVertexShader(IDirect3DVertexShader9 **ppShader) override;
    HRESULT SetVertexShaderConstantF(UINT StartRegister, const float *pConstantData,
                                     UINT Vector4fCount) override;
    HRESULT GetVertexShaderConstantF(UINT StartRegister, float *pConstantData,
                                     UINT Vector4fCount) override;

    // --- ours
    const DeviceState &State() const { return st_; }
    // Dereferences core_->backend without a check, as Submit and DrawIndexedPrimitive also do, so
    // a device is only usable while its core holds a backend.
    Backend &GetBackend() { return *core_->backend; }
    // cur_ is counted as calls happen: Submit adds one to drawCalls for each draw that passes its
    // layout checks, and Changed adds one to stateChanges for each state edit.
    const DrawStats &CurrentStats() const { return cur_; }
    const DrawStats &LastStats() const { return last_; }
    uint64_t Frames() const { return frames_; }
    const D3DPRESENT_PARAMETERS &PresentParameters() const { return params_; }

  private:
    // Each state edit advances version_ and counts one state change. Submit sends version_ with
    // every draw as stateVersion, so a backend comparing the versions of two draws sees whether
    // any state edit came between them.
    void Changed() {
        ++version_;
        ++cur_.stateChanges;
    }
    D3DMATRIX *TransformSlot(D3DTRANSFORMSTATETYPE t);
    // Returns the layout of the bound vertex declaration if there is one, otherwise the cached
    // layout of the current FVF; the pointer is never null.
    const VertexLayout *CurrentLayout();
    // Submits one draw. `verts` points at vertex 0 of `run` (null run: vertices 0..n-1 in
    // order), `vertexCount` vertices are read; `buffer` holds them at `firstByte` (null for
    // the caller's memory).
    // A prepared run gives the list and chunks ready made.
    HRESULT Submit(DrawKind kind, D3DPRIMITIVETYPE type, UINT primCount, const uint8_t *verts,
                   UINT stride, UINT vertexCount, const std::vector<uint32_t> *run,
                   VertexBuffer *buffer = nullptr, UINT firstByte = 0,
                   const IndexRun *prepared = nullptr);
    // The run of an indexed draw from buffers that are not rewritten every frame, read and
    // checked once; null when the draw reads outside the vertex buffer.
    const IndexRun *PreparedRun(D3DPRIMITIVETYPE type, INT base, UINT startIndex, UINT primCount,
                                IndexBuffer &ib, VertexBuffer &vb, const StreamBinding &s);
    void ResetViewportTo(IDirect3DSurface9 *target);
    // The caps promise 8 lights and 8 stages, as Direct3D's do, but only directional lights
    // (up to 4) and stages 0 and 1 are drawn: said once per device when more is asked for.
    void NoteDroppedLights();
    void NoteDroppedStage();

    // Shared core whose backend receives every draw this device submits.
    CorePtr core_;
    ComRef<IDirect3D9> d3d_;
    HWND window_;
    D3DDEVTYPE type_;
    DWORD behavior_;
    // The present parameters, returned as they are by PresentParameters.
    D3DPRESENT_PARAMETERS params_;
    // Submit passes the address of this state to the backend, not a copy, so the backend reads the
    // state as it stands during Draw.
    DeviceState st_;
    // Starts at 1 and only grows, one step per Changed call.
    uint64_t version_ = 1;
    ComRef<IDirect3DSurface9> backBuffer_;
    ComRef<IDirect3DSurface9> autoDepth_;
    bool inScene_ = false;
    // Per-device flags for NoteDroppedLights and NoteDroppedStage, unlike the function-level
    // static flags in Submit, which are shared by every device in the process.
    bool saidLights_ = false, saidStages_ = false;
    DrawStats cur_, last_;
    uint64_t frames_ = 0;
    // One layout per FVF used, kept so converted vertices can be matched to their layout.
    std::map<DWORD, VertexLayout> fvfLayouts_;
    // The FVF that fvfLayout_ was looked up for. CurrentLayout also refreshes while fvfLayout_ is
    // null, so the first lookup happens whatever st_.fvf holds.
    DWORD layoutFvf_ = 0xFFFFFFFFu;
    // Points into fvfLayouts_; std::map never moves its nodes on insertion, so this stays valid as
    // layouts for other FVFs are added.
    const VertexLayout *fvfLayout_ = nullptr;
    // Reused buffers that keep their capacity between draws: scratchIdx_ receives the list Submit
    // expands when no prepared run is given, and scratchRun_ receives the indices read by the
    // indexed draw paths.
    std::vector<uint32_t> scratchIdx_, scratchRun_;
    // Prepared runs keyed by buffer serials and versions, layout serial, stream offset and stride,
    // start index, count, base and primitive type; PreparedRun returns pointers into it.
    IndexRunCache runs_;
};

// The live device (null when none); hooks and tests reach it through here.
Device *LiveDevice();

// What this device can do; one answer for every device type.
void FillCaps(D3DDEVTYPE type, D3DCAPS9 *caps);

} // namespace qm::d3d

namespace qm::d3d {
// Checked by Submit before building a record, so the vertex copy a record makes is only paid for
// while the log is on.
bool DrawLogEnabled();
// Takes the record by rvalue; Submit moves its record in, vertex bytes included.
void AppendDrawLog(DrawRecord &&record);
} // namespace qm::d3d
