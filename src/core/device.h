// The device every drawing module draws with, the sprite batcher and font the screens share,
// and the present parameters and viewport the frame driver keeps between frames.
#pragma once
#include "platform/d3d9/d3d9.h"
#include "platform/win/wintypes.h"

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

// How CreateGameDevice went.
enum class DeviceStart { Ok, NoDirect3D, NoDevice };
// Creates lpD3D and lpD3DDevice as the game starts them: a 640 x 480 back buffer with a
// 16-bit depth buffer, windowed in the desktop's format or full screen in X8R8G8B8 presented
// at once, on the first of hardware, software and reference vertex processing that opens.
// The present parameters are kept in `param` for Reset. Then the start states, the scene
// light, lpBackbuffer and the billboard vertex format. hwnd may be null (the headless device,
// tests, benchmarks). A device that does not open leaves lpD3D released and null.
DeviceStart CreateGameDevice(HWND hwnd, bool fullscreen);
// The render, texture-stage and sampler states every drawer of the game starts from.
void SetStartStates(IDirect3DDevice9 *dev);
// The one directional light of every scene.
void SetSceneLight(IDirect3DDevice9 *dev);
// The font and sprite batcher of the screens, and one depth surface large enough for the back
// buffer and the 1024 x 512 background target (a smaller one would cut the target's drawing
// short), set on the device.
void CreateSharedObjects();
// Releases everything the two calls above made and clears the handles.
void ReleaseGameDevice();
