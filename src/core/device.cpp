/*
 * Holds the Direct3D object, the device, the shared sprite batcher and font, and the back and
 * depth surfaces as globals, and brings them up in order. CreateGameDevice opens the device and
 * sets its start states and light. CreateSharedObjects then builds the font, the sprite batcher
 * and the depth surface on that device. ReleaseGameDevice undoes both, releasing what hangs off
 * the device before the device itself. The getters return the raw handles and add no reference.
 */
#include "core/device.h"

#include "platform/d3dx/d3dx9font.h"
#include "platform/d3dx/d3dx9sprite.h"

IDirect3D9 *lpD3D = nullptr;
IDirect3DDevice9 *lpD3DDevice = nullptr;
ID3DXSprite *lpSprite = nullptr;
ID3DXFont *lpFont = nullptr;
IDirect3DSurface9 *lpBackbuffer = nullptr;
IDirect3DSurface9 *lpZBuffer = nullptr;
D3DPRESENT_PARAMETERS param;
D3DVIEWPORT9 MiniV;
int32_t adapter = 0;

IDirect3DDevice9 *GetDevice() {
    return lpD3DDevice;
}
ID3DXSprite *GetSprite() {
    return lpSprite;
}
ID3DXFont *GetFont() {
    return lpFont;
}
IDirect3DSurface9 *GetBackBuffer() {
    return lpBackbuffer;
}

namespace {
// Clearing through the reference makes a second release of the same handle find null and do
// nothing, so every shutdown path can call it freely.
template <class T> void ReleaseAndClear(T *&p) {
    if (p) p->Release();
    p = nullptr;
}
} // namespace

// Depth test and depth write are on, blending is source alpha over inverse source alpha, and
// texture colour and alpha are each modulated by the vertex diffuse. Culling is off so both faces
// of billboards draw, and all three sampler filters are linear.
void SetStartStates(IDirect3DDevice9 *dev) {
    dev->SetRenderState(D3DRS_ZENABLE, TRUE);
    dev->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    dev->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    dev->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    dev->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    dev->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    dev->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    dev->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    dev->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
    dev->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    dev->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    dev->SetRenderState(D3DRS_LIGHTING, TRUE);
}

// There is no specular component, so this light never puts highlights on materials.
void SetSceneLight(IDirect3DDevice9 *dev) {
    D3DLIGHT9 light{};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = {0.8f, 0.8f, 0.8f, 1.0f};
    light.Specular = {0.0f, 0.0f, 0.0f, 0.0f};
    light.Ambient = {0.4f, 0.4f, 0.4f, 1.0f};
    light.Direction = {1.0f, -1.0f, 1.0f}; // the device normalises it
    dev->SetLight(0, &light);
    dev->LightEnable(0, TRUE);
}

DeviceStart CreateGameDevice(HWND hwnd, bool fullscreen) {
    // Direct3DCreate9 returns null on failure; nothing has been made yet, so there is nothing to
    // release on that path.
    lpD3D = Direct3DCreate9(D3D_SDK_VERSION);
    if (!lpD3D) return DeviceStart::NoDirect3D;

    D3DPRESENT_PARAMETERS d3dpp{};
    d3dpp.BackBufferWidth = 640;
    d3dpp.BackBufferHeight = 480;
    if (fullscreen) {
        d3dpp.BackBufferFormat = D3DFMT_X8R8G8B8;
    } else {
        // Windowed, the back buffer takes the desktop's current format, read from the default
        // adapter; full screen names its own format.
        D3DDISPLAYMODE mode{};
        lpD3D->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode);
        d3dpp.BackBufferFormat = mode.Format;
    }
    d3dpp.BackBufferCount = 0;
    d3dpp.MultiSampleType = D3DMULTISAMPLE_NONE;
    d3dpp.SwapEffect = D3DSWAPEFFECT_FLIP;
    d3dpp.hDeviceWindow = nullptr;
    d3dpp.Windowed = fullscreen ? FALSE : TRUE;
    d3dpp.EnableAutoDepthStencil = TRUE;
    d3dpp.AutoDepthStencilFormat = D3DFMT_D16;
    d3dpp.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
    d3dpp.FullScreen_RefreshRateInHz = 0;
    // Reset takes the parameters without the immediate presentation of the full screen.
    param = d3dpp;
    if (fullscreen) d3dpp.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;

    // The && chain stops at the first CreateDevice that succeeds: hardware vertex processing, then
    // software, then the reference device. The body runs only when all three fail.
    if (FAILED(lpD3D->CreateDevice(adapter, D3DDEVTYPE_HAL, hwnd,
                                   D3DCREATE_HARDWARE_VERTEXPROCESSING, &d3dpp, &lpD3DDevice)) &&
        FAILED(lpD3D->CreateDevice(adapter, D3DDEVTYPE_HAL, hwnd,
                                   D3DCREATE_SOFTWARE_VERTEXPROCESSING, &d3dpp, &lpD3DDevice)) &&
        FAILED(lpD3D->CreateDevice(adapter, D3DDEVTYPE_REF, hwnd,
                                   D3DCREATE_SOFTWARE_VERTEXPROCESSING, &d3dpp, &lpD3DDevice))) {
        // No caller sees a handle left by a failed creation; only lpD3D exists to be released.
        lpD3DDevice = nullptr;
        ReleaseAndClear(lpD3D);
        return DeviceStart::NoDevice;
    }

    SetStartStates(lpD3DDevice);
    SetSceneLight(lpD3DDevice);
    // GetBackBuffer adds a reference to the surface, which ReleaseGameDevice gives back.
    lpD3DDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &lpBackbuffer);
    // Position, diffuse colour and one texture coordinate: the layout drawers get unless they set
    // another.
    lpD3DDevice->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    return DeviceStart::Ok;
}

void CreateSharedObjects() {
    D3DXCreateFontA(lpD3DDevice, 16, 0, 1000, 1, FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, DEFAULT_PITCH, nullptr, &lpFont);
    if (lpFont) lpFont->OnResetDevice();
    D3DXCreateSprite(lpD3DDevice, &lpSprite);
    if (lpSprite) lpSprite->OnResetDevice();
    // Binding this surface replaces the automatic depth buffer made with the device.
    lpD3DDevice->CreateDepthStencilSurface(1024, 512, D3DFMT_D16, D3DMULTISAMPLE_NONE, 0, FALSE,
                                           &lpZBuffer, nullptr);
    lpD3DDevice->SetDepthStencilSurface(lpZBuffer);
}

// The font, sprite and surfaces belong to the device and go first; the device goes before the
// Direct3D object that created it.
void ReleaseGameDevice() {
    ReleaseAndClear(lpFont);
    ReleaseAndClear(lpSprite);
    ReleaseAndClear(lpZBuffer);
    ReleaseAndClear(lpBackbuffer);
    ReleaseAndClear(lpD3DDevice);
    ReleaseAndClear(lpD3D);
}
