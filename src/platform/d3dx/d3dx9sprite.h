// The extension library's sprite batcher: screen-space textured quads queued between Begin and
// End and drawn as pre-transformed triangles, one draw call per run of sprites that share a
// texture, so a texel lands on exactly one pixel.
#pragma once
#include "platform/d3d9/d3d9.h"
#include "platform/d3dx/d3dx9math.h"

constexpr DWORD D3DXSPRITE_DONOTSAVESTATE = 1u << 0;
constexpr DWORD D3DXSPRITE_DONOTMODIFY_RENDERSTATE = 1u << 1;
constexpr DWORD D3DXSPRITE_OBJECTSPACE = 1u << 2;
constexpr DWORD D3DXSPRITE_BILLBOARD = 1u << 3;
constexpr DWORD D3DXSPRITE_ALPHABLEND = 1u << 4;
constexpr DWORD D3DXSPRITE_SORT_TEXTURE = 1u << 5;
constexpr DWORD D3DXSPRITE_SORT_DEPTH_FRONTTOBACK = 1u << 6;
constexpr DWORD D3DXSPRITE_SORT_DEPTH_BACKTOFRONT = 1u << 7;
constexpr DWORD D3DXSPRITE_DO_NOT_ADDREF_TEXTURE = 1u << 8;

class ID3DXSprite : public IUnknown {
  public:
    // Adds a reference to the device, as Direct3D does.
    virtual HRESULT GetDevice(IDirect3DDevice9 **ppDevice) = 0;
    virtual HRESULT GetTransform(D3DXMATRIX *pTransform) = 0;
    // Applies to the sprites drawn after it (each Draw takes the transform current then).
    virtual HRESULT SetTransform(const D3DXMATRIX *pTransform) = 0;
    // Saves the device states the batcher changes; End puts them back.
    virtual HRESULT Begin(DWORD Flags) = 0;
    // pSrcRect null: the whole texture. pCenter: the point of the picture placed at pPosition
    // (both null: the picture's top-left corner at the origin). The colour modulates the
    // texture. A source rectangle reaching past the texture's edges is cut to the texture, so
    // the part outside draws nothing. A null texture is an invalid call.
    virtual HRESULT Draw(IDirect3DTexture9 *pTexture, const RECT *pSrcRect,
                         const D3DXVECTOR3 *pCenter, const D3DXVECTOR3 *pPosition,
                         D3DCOLOR Color) = 0;
    virtual HRESULT Flush() = 0;
    virtual HRESULT End() = 0;
    // OpenGL never loses the device, so there is nothing to drop or rebuild.
    virtual HRESULT OnLostDevice() = 0;
    virtual HRESULT OnResetDevice() = 0;
};

using LPD3DXSPRITE = ID3DXSprite *;

HRESULT D3DXCreateSprite(IDirect3DDevice9 *pDevice, ID3DXSprite **ppSprite);
