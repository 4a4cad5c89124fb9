// The full-screen background pictures of the front-end screens: a 512 x 512 picture drawn
// stretched into a 1024 x 512 render-target texture, which is then drawn over the whole
// 640 x 480 back buffer.
#pragma once
#include "platform/d3d9/d3d9.h"

#include <cstdint>

// A pre-transformed screen vertex (28 bytes).
struct TRVERTEX {
    float x, y, z, rhw;
    DWORD color; // 0xAARRGGBB
    float tu, tv;
};
static_assert(sizeof(TRVERTEX) == 28);
constexpr DWORD TRVERTEX_FVF = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

extern IDirect3DTexture9 *lpRenderTex;   // 1024 x 512 render target
extern IDirect3DSurface9 *lpTexSurface;  // its level 0
extern IDirect3DVertexBuffer9 *lpVB;     // the screen quad
extern IDirect3DVertexBuffer9 *lpBackVB; // the render-target quad
extern IDirect3DTexture9 *lpBackTex;     // the scene's picture

// Builds the background of scene Tex (the scene numbers of NowPlaying).
void InitRenderTex(int16_t Tex);
// Draws it; the first thing of every front-end render function.
void RenderingTex();
// Releases all five objects; safe to call again.
void ReleaseRenderTex();
// A vertex buffer of `size` bytes in the default pool; the device's result.
HRESULT CreateVB(IDirect3DVertexBuffer9 **lpVB, UINT size, DWORD fvf);
