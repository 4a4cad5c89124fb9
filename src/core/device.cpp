#include "core/device.h"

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
