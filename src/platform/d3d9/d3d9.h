// The Direct3D 9 interfaces the game draws through, as reference-counted C++ classes with
// Direct3D's method shapes. The device behind them renders with OpenGL 3.3 (or, with
// --headless, keeps state and counts draws without any GL).
//
// Vertex shaders on this platform
// -------------------------------
// The "function" handed to CreateVertexShader is GLSL source text (NUL-terminated), not
// Direct3D byte code. The source has no #version line and declares none of its inputs or
// outputs; the device puts a prelude in front of it that declares, and fills before the
// shader's main runs, these inputs:
//
//     vec4 iPos;          // position (w = 1 for XYZ)
//     vec4 iBlendWeight;  // blend weights (missing ones read 0)
//     vec4 iBlendIndices; // UBYTE4: 0..255 as floats; D3DCOLOR: (r, g, b, a) in 0..1
//     vec3 iNormal;
//     vec4 iColor0;       // diffuse, (r, g, b, a) in 0..1
//     vec4 iColor1;       // specular
//     vec4 iTex0;         // texture coordinate sets 0 and 1
//     vec4 iTex1;
//
// and these names:
//
//     uniform vec4 c[256];                        // SetVertexShaderConstantF registers
//     vec4 oPos;                                  // clip position, Direct3D clip space
//     vec4 oD0 = vec4(1.0), oD1 = vec4(0.0);      // diffuse and specular colour out
//     vec4 oT0 = vec4(0.0), oT1 = vec4(0.0);      // texture coordinates out
//     float oFog = 1.0;                           // fog factor (1 = no fog)
//
// The shader's `void main()` fills those names like the Direct3D output registers; the device
// then maps oPos from Direct3D clip space (z in 0..w) to OpenGL's. Inputs come from the
// current vertex declaration or FVF; one the vertex does not carry reads 0, except position
// w (1), diffuse (opaque white) and coordinates ((0, 0, 1, 0)). Names starting `qm` are the
// prelude's own. The shader replaces only the vertex stage: texture stages, fog,
// blending and depth still follow the device's states.
#pragma once
#include "platform/d3d9/d3d9types.h"
#include "platform/win/com.h"

class IDirect3DDevice9;
class IDirect3DBaseTexture9;
class IDirect3DTexture9;
class IDirect3DSurface9;
class IDirect3DVertexBuffer9;
class IDirect3DIndexBuffer9;
class IDirect3DVertexDeclaration9;
class IDirect3DVertexShader9;

class IDirect3D9 : public IUnknown {
  public:
    virtual UINT GetAdapterCount() = 0;
    virtual HRESULT GetAdapterDisplayMode(UINT Adapter, D3DDISPLAYMODE *pMode) = 0;
    virtual HRESULT GetDeviceCaps(UINT Adapter, D3DDEVTYPE DeviceType, D3DCAPS9 *pCaps) = 0;
    // Adapter 0 only. HAL with hardware vertex processing asks for an OpenGL 3.3 core
    // context, HAL with software vertex processing for one without optional extras, REF for
    // Mesa's software renderer; each returns D3DERR_NOTAVAILABLE when its context cannot be
    // made. With --headless every request succeeds on the headless backend.
    virtual HRESULT CreateDevice(UINT Adapter, D3DDEVTYPE DeviceType, HWND hFocusWindow,
                                 DWORD BehaviorFlags,
                                 D3DPRESENT_PARAMETERS *pPresentationParameters,
                                 IDirect3DDevice9 **ppReturnedDeviceInterface) = 0;
};

class IDirect3DResource9 : public IUnknown {
  public:
    virtual HRESULT GetDevice(IDirect3DDevice9 **ppDevice) = 0;
    virtual D3DRESOURCETYPE GetType() = 0;
};

class IDirect3DSurface9 : public IDirect3DResource9 {
  public:
    virtual HRESULT GetDesc(D3DSURFACE_DESC *pDesc) = 0;
    // 32-bit colour surfaces lock as B, G, R, A bytes (a pixel read as uint32 is 0xAARRGGBB).
    virtual HRESULT LockRect(D3DLOCKED_RECT *pLockedRect, const RECT *pRect, DWORD Flags) = 0;
    virtual HRESULT UnlockRect() = 0;
};

class IDirect3DBaseTexture9 : public IDirect3DResource9 {
  public:
    virtual DWORD GetLevelCount() = 0;
};

class IDirect3DTexture9 : public IDirect3DBaseTexture9 {
  public:
    virtual HRESULT GetLevelDesc(UINT Level, D3DSURFACE_DESC *pDesc) = 0;
    // The surface shares the level's pixels; for a render-target texture it is what
    // SetRenderTarget takes.
    virtual HRESULT GetSurfaceLevel(UINT Level, IDirect3DSurface9 **ppSurfaceLevel) = 0;
    virtual HRESULT LockRect(UINT Level, D3DLOCKED_RECT *pLockedRect, const RECT *pRect,
                             DWORD Flags) = 0;
    virtual HRESULT UnlockRect(UINT Level) = 0;
};

class IDirect3DVertexBuffer9 : public IDirect3DResource9 {
  public:
    // SizeToLock 0 locks from OffsetToLock to the end.
    virtual HRESULT Lock(UINT OffsetToLock, UINT SizeToLock, void **ppbData, DWORD Flags) = 0;
    virtual HRESULT Unlock() = 0;
    virtual HRESULT GetDesc(D3DVERTEXBUFFER_DESC *pDesc) = 0;
};

class IDirect3DIndexBuffer9 : public IDirect3DResource9 {
  public:
    virtual HRESULT Lock(UINT OffsetToLock, UINT SizeToLock, void **ppbData, DWORD Flags) = 0;
    virtual HRESULT Unlock() = 0;
    virtual HRESULT GetDesc(D3DINDEXBUFFER_DESC *pDesc) = 0;
};

class IDirect3DVertexDeclaration9 : public IUnknown {
  public:
    virtual HRESULT GetDevice(IDirect3DDevice9 **ppDevice) = 0;
    // pElement null: only the count (end marker included) is written.
    virtual HRESULT GetDeclaration(D3DVERTEXELEMENT9 *pElement, UINT *pNumElements) = 0;
};

class IDirect3DVertexShader9 : public IUnknown {
  public:
    virtual HRESULT GetDevice(IDirect3DDevice9 **ppDevice) = 0;
    // The GLSL source the shader was made from, with its NUL (pData null: size only).
    virtual HRESULT GetFunction(void *pData, UINT *pSizeOfData) = 0;
};

class IDirect3DDevice9 : public IUnknown {
  public:
    // --- device and presentation -----------------------------------------------------
    // There is no device loss on OpenGL: this is always D3D_OK.
    virtual HRESULT TestCooperativeLevel() = 0;
    // Applies new present parameters (window/full screen, interval). OpenGL never loses the
    // device, so every resource (default pool included) and every state stays as it was:
    // the game answers a failed Present with Reset and rebuilds nothing afterwards.
    virtual HRESULT Reset(D3DPRESENT_PARAMETERS *pPresentationParameters) = 0;
    // Shows the 640 x 480 back buffer scaled to the window, aspect kept (black bars).
    virtual HRESULT Present(const RECT *pSourceRect, const RECT *pDestRect,
                            HWND hDestWindowOverride, const RGNDATA *pDirtyRegion) = 0;
    virtual HRESULT GetBackBuffer(UINT iSwapChain, UINT iBackBuffer, D3DBACKBUFFER_TYPE Type,
                                  IDirect3DSurface9 **ppBackBuffer) = 0;
    virtual HRESULT GetDeviceCaps(D3DCAPS9 *pCaps) = 0;
    virtual HRESULT GetDirect3D(IDirect3D9 **ppD3D9) = 0;
    virtual HRESULT GetDisplayMode(UINT iSwapChain, D3DDISPLAYMODE *pMode) = 0;
    // Recorded and answered; vertex processing is the same either way here.
    virtual HRESULT SetSoftwareVertexProcessing(BOOL bSoftware) = 0;
    virtual BOOL GetSoftwareVertexProcessing() = 0;

    // --- scene -------------------------------------------------------------------------
    virtual HRESULT BeginScene() = 0;
    virtual HRESULT EndScene() = 0;
    virtual HRESULT Clear(DWORD Count, const D3DRECT *pRects, DWORD Flags, D3DCOLOR Color, float Z,
                          DWORD Stencil) = 0;

    // --- fixed-function state -------------------------------------------------------------
    virtual HRESULT SetTransform(D3DTRANSFORMSTATETYPE State, const D3DMATRIX *pMatrix) = 0;
    virtual HRESULT GetTransform(D3DTRANSFORMSTATETYPE State, D3DMATRIX *pMatrix) = 0;
    // New matrix = pMatrix x current (the given matrix applies first).
    virtual HRESULT MultiplyTransform(D3DTRANSFORMSTATETYPE State, const D3DMATRIX *pMatrix) = 0;
    virtual HRESULT SetViewport(const D3DVIEWPORT9 *pViewport) = 0;
    virtual HRESULT GetViewport(D3DVIEWPORT9 *pViewport) = 0;
    virtual HRESULT SetMaterial(const D3DMATERIAL9 *pMaterial) = 0;
    virtual HRESULT GetMaterial(D3DMATERIAL9 *pMaterial) = 0;
    virtual HRESULT SetLight(DWORD Index, const D3DLIGHT9 *pLight) = 0;
    virtual HRESULT GetLight(DWORD Index, D3DLIGHT9 *pLight) = 0;
    virtual HRESULT LightEnable(DWORD Index, BOOL Enable) = 0;
    virtual HRESULT GetLightEnable(DWORD Index, BOOL *pEnable) = 0;
    virtual HRESULT SetRenderState(D3DRENDERSTATETYPE State, DWORD Value) = 0;
    virtual HRESULT GetRenderState(D3DRENDERSTATETYPE State, DWORD *pValue) = 0;
    virtual HRESULT SetTexture(DWORD Stage, IDirect3DBaseTexture9 *pTexture) = 0;
    // Adds a reference to the returned texture, as Direct3D does.
    virtual HRESULT GetTexture(DWORD Stage, IDirect3DBaseTexture9 **ppTexture) = 0;
    virtual HRESULT SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type,
                                         DWORD Value) = 0;
    virtual HRESULT GetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type,
                                         DWORD *pValue) = 0;
    virtual HRESULT SetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD Value) = 0;
    virtual HRESULT GetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD *pValue) = 0;

    // --- vertex input ------------------------------------------------------------------------
    // SetFVF and SetVertexDeclaration replace each other, as on Direct3D.
    virtual HRESULT SetFVF(DWORD FVF) = 0;
    virtual HRESULT GetFVF(DWORD *pFVF) = 0;
    virtual HRESULT CreateVertexDeclaration(const D3DVERTEXELEMENT9 *pVertexElements,
                                            IDirect3DVertexDeclaration9 **ppDecl) = 0;
    virtual HRESULT SetVertexDeclaration(IDirect3DVertexDeclaration9 *pDecl) = 0;
    virtual HRESULT GetVertexDeclaration(IDirect3DVertexDeclaration9 **ppDecl) = 0;
    virtual HRESULT SetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer9 *pStreamData,
                                    UINT OffsetInBytes, UINT Stride) = 0;
    virtual HRESULT GetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer9 **ppStreamData,
                                    UINT *pOffsetInBytes, UINT *pStride) = 0;
    virtual HRESULT SetIndices(IDirect3DIndexBuffer9 *pIndexData) = 0;
    virtual HRESULT GetIndices(IDirect3DIndexBuffer9 **ppIndexData) = 0;

    // --- drawing -----------------------------------------------------------------------------
    virtual HRESULT DrawPrimitive(D3DPRIMITIVETYPE PrimitiveType, UINT StartVertex,
                                  UINT PrimitiveCount) = 0;
    virtual HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE PrimitiveType, INT BaseVertexIndex,
                                         UINT MinVertexIndex, UINT NumVertices, UINT startIndex,
                                         UINT primCount) = 0;
    // Stream 0 and the index buffer are unset afterwards, as on Direct3D.
    virtual HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT PrimitiveCount,
                                    const void *pVertexStreamZeroData,
                                    UINT VertexStreamZeroStride) = 0;
    virtual HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT MinVertexIndex,
                                           UINT NumVertices, UINT PrimitiveCount,
                                           const void *pIndexData, D3DFORMAT IndexDataFormat,
                                           const void *pVertexStreamZeroData,
                                           UINT VertexStreamZeroStride) = 0;

    // --- resources -------------------------------------------------------------------------
    // Formats: A8R8G8B8, X8R8G8B8 (and A8, L8 as 8-bit). Levels 0 makes the full chain.
    virtual HRESULT CreateTexture(UINT Width, UINT Height, UINT Levels, DWORD Usage,
                                  D3DFORMAT Format, D3DPOOL Pool, IDirect3DTexture9 **ppTexture,
                                  HANDLE *pSharedHandle) = 0;
    virtual HRESULT CreateVertexBuffer(UINT Length, DWORD Usage, DWORD FVF, D3DPOOL Pool,
                                       IDirect3DVertexBuffer9 **ppVertexBuffer,
                                       HANDLE *pSharedHandle) = 0;
    virtual HRESULT CreateIndexBuffer(UINT Length, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                                      IDirect3DIndexBuffer9 **ppIndexBuffer,
                                      HANDLE *pSharedHandle) = 0;
    virtual HRESULT CreateDepthStencilSurface(UINT Width, UINT Height, D3DFORMAT Format,
                                              D3DMULTISAMPLE_TYPE MultiSample,
                                              DWORD MultisampleQuality, BOOL Discard,
                                              IDirect3DSurface9 **ppSurface,
                                              HANDLE *pSharedHandle) = 0;
    virtual HRESULT CreateRenderTarget(UINT Width, UINT Height, D3DFORMAT Format,
                                       D3DMULTISAMPLE_TYPE MultiSample, DWORD MultisampleQuality,
                                       BOOL Lockable, IDirect3DSurface9 **ppSurface,
                                       HANDLE *pSharedHandle) = 0;

    // --- render targets --------------------------------------------------------------------
    // Setting render target 0 also sets the viewport to the whole target.
    virtual HRESULT SetRenderTarget(DWORD RenderTargetIndex, IDirect3DSurface9 *pRenderTarget) = 0;
    virtual HRESULT GetRenderTarget(DWORD RenderTargetIndex,
                                    IDirect3DSurface9 **ppRenderTarget) = 0;
    virtual HRESULT SetDepthStencilSurface(IDirect3DSurface9 *pNewZStencil) = 0;
    virtual HRESULT GetDepthStencilSurface(IDirect3DSurface9 **ppZStencilSurface) = 0;
    virtual HRESULT ColorFill(IDirect3DSurface9 *pSurface, const RECT *pRect, D3DCOLOR color) = 0;
    virtual HRESULT StretchRect(IDirect3DSurface9 *pSourceSurface, const RECT *pSourceRect,
                                IDirect3DSurface9 *pDestSurface, const RECT *pDestRect,
                                D3DTEXTUREFILTERTYPE Filter) = 0;

    // --- vertex shaders (GLSL on this platform; see the top of this file) ------------------
    virtual HRESULT CreateVertexShader(const DWORD *pFunction,
                                       IDirect3DVertexShader9 **ppShader) = 0;
    virtual HRESULT SetVertexShader(IDirect3DVertexShader9 *pShader) = 0;
    virtual HRESULT GetVertexShader(IDirect3DVertexShader9 **ppShader) = 0;
    virtual HRESULT SetVertexShaderConstantF(UINT StartRegister, const float *pConstantData,
                                             UINT Vector4fCount) = 0;
    virtual HRESULT GetVertexShaderConstantF(UINT StartRegister, float *pConstantData,
                                             UINT Vector4fCount) = 0;
};

using LPDIRECT3D9 = IDirect3D9 *;
using LPDIRECT3DDEVICE9 = IDirect3DDevice9 *;
using LPDIRECT3DRESOURCE9 = IDirect3DResource9 *;
using LPDIRECT3DBASETEXTURE9 = IDirect3DBaseTexture9 *;
using LPDIRECT3DTEXTURE9 = IDirect3DTexture9 *;
using LPDIRECT3DSURFACE9 = IDirect3DSurface9 *;
using LPDIRECT3DVERTEXBUFFER9 = IDirect3DVertexBuffer9 *;
using LPDIRECT3DINDEXBUFFER9 = IDirect3DIndexBuffer9 *;
using LPDIRECT3DVERTEXDECLARATION9 = IDirect3DVertexDeclaration9 *;
using LPDIRECT3DVERTEXSHADER9 = IDirect3DVertexShader9 *;
using PDIRECT3D9 = IDirect3D9 *;
using PDIRECT3DDEVICE9 = IDirect3DDevice9 *;

// Returns null when SDKVersion is not D3D_SDK_VERSION.
IDirect3D9 *Direct3DCreate9(UINT SDKVersion);
