// Start-up, window, device and the message loop that drives one frame per idle pass.
#pragma once
#include "platform/d3d9/d3d9.h"
#include "platform/win/wintypes.h"

#include <cstdint>

class ID3DXSprite;
class ID3DXFont;

extern IDirect3D9* lpD3D;
extern IDirect3DDevice9* lpD3DDevice;
extern ID3DXSprite* lpSprite;
extern ID3DXFont* lpFont;
extern IDirect3DSurface9* lpBackbuffer;
extern IDirect3DSurface9* lpZBuffer;
extern IDirect3DTexture9* lpLock;
extern D3DPRESENT_PARAMETERS param;
extern D3DVIEWPORT9 MiniV;
extern int32_t adapter;
extern DWORD PrevTime;

IDirect3DDevice9* GetDevice();
ID3DXSprite* GetSprite();
ID3DXFont* GetFont();
IDirect3DSurface9* GetBackBuffer();

int WinMain(HINSTANCE hInst, HINSTANCE hPrev, LPSTR lpszCmdParam, int nCmdshow);
LRESULT WndFunc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// The program's entry: parses the automation flags, then runs WinMain.
int QmMain(int argc, char** argv);
