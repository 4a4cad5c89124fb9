/*
 * Both loaders read a file into a managed texture on the shared device, which D3D keeps across a
 * device reset. LoadText keeps one level, no filter and a colour key; LoadText2 builds a 32-bit
 * texture with mips filtered linearly.
 */
#include "core/texture_load.h"

#include "core/device.h"
#include "platform/d3dx/d3dx9tex.h"

void LoadText(IDirect3DTexture9 **lpTex, const char *fname, int W, int H, unsigned long Color) {
    // A size of 0 becomes D3DX_DEFAULT, leaving that dimension to D3DX and the file.
    if (W == 0) W = int(D3DX_DEFAULT);
    if (H == 0) H = int(D3DX_DEFAULT);
    // Sheets are cut by fixed rectangles, so they are taken texel for texel: no filter.
    D3DXCreateTextureFromFileExA(GetDevice(), fname, UINT(W), UINT(H), 1, 0, D3DFMT_UNKNOWN,
                                 D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_DEFAULT, D3DCOLOR(Color),
                                 nullptr, nullptr, lpTex);
}

void LoadText2(IDirect3DTexture9 **lpTex, const char *fname) {
    D3DXCreateTextureFromFileExA(GetDevice(), fname, 0, 0, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                 D3DX_FILTER_LINEAR, D3DX_FILTER_LINEAR, 0, nullptr, nullptr,
                                 lpTex);
}
