// Background screens. The render target, its quads and the picture live from a scene's load
// to its release; the default-pool objects need no rebuilding after Reset because OpenGL
// never loses the device.
#include "gfx/rendertex.h"

#include "core/globals.h"
#include "core/device.h"
#include "gfx/texture.h"
#include "platform/d3dx/d3dx9math.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

IDirect3DTexture9 *lpRenderTex = nullptr;
IDirect3DSurface9 *lpTexSurface = nullptr;
IDirect3DVertexBuffer9 *lpVB = nullptr;
IDirect3DVertexBuffer9 *lpBackVB = nullptr;
IDirect3DTexture9 *lpBackTex = nullptr;

namespace {

// Top-left, top-right, bottom-left, bottom-right: a strip of two triangles.
const TRVERTEX kScreenQuad[4] = {
    {0.0f, 0.0f, 0.5f, 1.0f, 0xFFFFFFFF, 0.0f, 0.0f},
    {640.0f, 0.0f, 0.5f, 1.0f, 0xFFFFFFFF, 1.0f, 0.0f},
    {0.0f, 480.0f, 0.5f, 1.0f, 0xFFFFFFFF, 0.0f, 1.0f},
    {640.0f, 480.0f, 0.5f, 1.0f, 0xFFFFFFFF, 1.0f, 1.0f},
};
const TRVERTEX kTargetQuad[4] = {
    {0.0f, 0.0f, 0.5f, 1.0f, 0x80FFFFFF, 0.0f, 0.0f},
    {1024.0f, 0.0f, 0.5f, 1.0f, 0x80FFFFFF, 1.0f, 0.0f},
    {0.0f, 512.0f, 0.5f, 1.0f, 0x80FFFFFF, 0.0f, 1.0f},
    {1024.0f, 512.0f, 0.5f, 1.0f, 0x80FFFFFF, 1.0f, 1.0f},
};

bool MakeQuad(IDirect3DVertexBuffer9 **vb, const TRVERTEX (&quad)[4]) {
    if (FAILED(CreateVB(vb, sizeof quad, TRVERTEX_FVF)) || !*vb) return false;
    void *p = nullptr;
    if (SUCCEEDED((*vb)->Lock(0, sizeof quad, &p, 0)) && p) {
        std::memcpy(p, quad, sizeof quad);
        (*vb)->Unlock();
    }
    return true;
}

// The picture of each scene; "%d" takes the loading picture's or the cleared stage's number.
const char *PictureName(int16_t Tex) {
    switch (Tex) {
    case 0:
        return "Data\\Graphic\\Others\\Title.jpg";
    case 4:
        return "Data\\Graphic\\Others\\Result.jpg";
    case 5:
        return "Data\\Graphic\\Others\\Ranking.jpg";
    case 6:
        return "Data\\Graphic\\Others\\Option.jpg";
    case 8:
        return "Data\\Graphic\\Loading\\Loading%d.jpg";
    case 9:
        return "Data\\Graphic\\Others\\GameOver.jpg";
    case 11:
        return "Data\\Graphic\\Others\\StageClear%d.jpg";
    case 12:
        return "Data\\Graphic\\Others\\Thankyou.jpg";
    default:
        return "";
    }
}

template <class T> void ReleaseAndClear(T *&p) {
    if (p) p->Release();
    p = nullptr;
}

} // namespace

HRESULT CreateVB(IDirect3DVertexBuffer9 **lpVB, UINT size, DWORD fvf) {
    return GetDevice()->CreateVertexBuffer(size, 0, fvf, D3DPOOL_DEFAULT, lpVB, nullptr);
}

void InitRenderTex(int16_t Tex) {
    IDirect3DDevice9 *dev = GetDevice();
    // One background at a time: whatever a scene forgot to release is not leaked.
    ReleaseRenderTex();

    if (FAILED(dev->CreateTexture(1024, 512, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8,
                                  D3DPOOL_DEFAULT, &lpRenderTex, nullptr)))
        return;
    if (FAILED(lpRenderTex->GetSurfaceLevel(0, &lpTexSurface))) return;
    dev->SetRenderTarget(0, lpTexSurface);
    dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0x00000000, 1.0f, 0);
    // The back buffer comes back as the target even when a quad cannot be made; otherwise
    // every later frame would draw into the hidden texture.
    bool quads = MakeQuad(&lpVB, kScreenQuad) && MakeQuad(&lpBackVB, kTargetQuad);
    dev->SetRenderTarget(0, GetBackBuffer());
    if (!quads) return;

    int n = std::rand() % 6 + 1;
    if (Tex == 11) n = NowPlaying;
    char name[128];
    std::snprintf(name, sizeof name, PictureName(Tex), n);
    if (name[0]) LoadText(&lpBackTex, name, 512, 512, 0);
}

void RenderingTex() {
    IDirect3DDevice9 *dev = GetDevice();
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    dev->SetRenderState(D3DRS_LIGHTING, FALSE);
    dev->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    dev->SetTransform(D3DTS_WORLD, &identity);

    if (lpTexSurface) {
        dev->SetRenderTarget(0, lpTexSurface);
        dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF0000FF, 1.0f, 0);
    }
    dev->SetRenderState(D3DRS_ZENABLE, FALSE);
    if (lpTexSurface) {
        // The picture fills the 1024 x 512 texture.
        dev->SetTexture(0, lpBackTex);
        dev->SetStreamSource(0, lpBackVB, 0, sizeof(TRVERTEX));
        dev->SetFVF(TRVERTEX_FVF);
        dev->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
    }

    // Then the texture fills the 640 x 480 screen.
    dev->SetRenderTarget(0, GetBackBuffer());
    dev->SetTexture(0, lpRenderTex);
    dev->SetStreamSource(0, lpVB, 0, sizeof(TRVERTEX));
    dev->SetFVF(TRVERTEX_FVF);
    dev->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);

    dev->SetRenderState(D3DRS_ZENABLE, TRUE);
    dev->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    dev->SetRenderState(D3DRS_LIGHTING, TRUE);
    dev->SetTexture(0, nullptr);
    dev->SetTransform(D3DTS_WORLD, &identity);
}

void ReleaseRenderTex() {
    ReleaseAndClear(lpTexSurface);
    ReleaseAndClear(lpRenderTex);
    ReleaseAndClear(lpVB);
    ReleaseAndClear(lpBackVB);
    ReleaseAndClear(lpBackTex);
}
