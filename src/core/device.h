// The device every drawing module draws with, the sprite batcher and font the screens share,
// and the present parameters and viewport the frame driver keeps between frames.
#pragma once
#include "platform/d3d9/d3d9.h"

#include <cstdint>

class ID3DXSprite;
class ID3DXFont;

extern IDirect3D9 *lpD3D;
extern IDirect3DDevice9 *lpD3DDevice;
extern ID3DXSprite *lpSprite;
extern ID3DXFont *lpFont;
extern IDirect3DSurface9 *lpBackbuffer;
extern IDirect3DSurface9 *lpZBuffer;
extern D3DPRESENT_PARAMETERS param;
extern D3DVIEWPORT9 MiniV;
extern int32_t adapter;

IDirect3DDevice9 *GetDevice();
ID3DXSprite *GetSprite();
ID3DXFont *GetFont();
IDirect3DSurface9 *GetBackBuffer();
