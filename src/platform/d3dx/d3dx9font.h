// The extension library's font: UTF-8 text rendered with FreeType into glyph atlas textures
// and drawn through the sprite batcher. The face is the Japanese-capable font the content
// generator puts at "Data\Font\ipaexg.ttf".
#pragma once
#include "platform/d3d9/d3d9.h"
#include "platform/d3dx/d3dx9sprite.h"

// Text layout flags of DrawText.
constexpr DWORD DT_TOP = 0x00000000;
constexpr DWORD DT_LEFT = 0x00000000;
constexpr DWORD DT_CENTER = 0x00000001;
constexpr DWORD DT_RIGHT = 0x00000002;
constexpr DWORD DT_VCENTER = 0x00000004;
constexpr DWORD DT_BOTTOM = 0x00000008;
constexpr DWORD DT_WORDBREAK = 0x00000010;
constexpr DWORD DT_SINGLELINE = 0x00000020;
constexpr DWORD DT_EXPANDTABS = 0x00000040;
constexpr DWORD DT_NOCLIP = 0x00000100;
constexpr DWORD DT_CALCRECT = 0x00000400;
constexpr DWORD DT_RTLREADING = 0x00020000;

// Font creation values (character set, precision, quality, pitch and weight).
constexpr DWORD ANSI_CHARSET = 0;
constexpr DWORD DEFAULT_CHARSET = 1;
constexpr DWORD SHIFTJIS_CHARSET = 128;
constexpr DWORD OUT_DEFAULT_PRECIS = 0;
constexpr DWORD DEFAULT_QUALITY = 0;
constexpr DWORD ANTIALIASED_QUALITY = 4;
constexpr DWORD DEFAULT_PITCH = 0;
constexpr UINT FW_NORMAL = 400;
constexpr UINT FW_BOLD = 700;

class ID3DXFont : public IUnknown {
  public:
    virtual HRESULT GetDevice(IDirect3DDevice9 **ppDevice) = 0;
    // Draws UTF-8 text (Count bytes, or up to the NUL when Count is -1) in pRect with the
    // DT_* Format, modulated by Color. pSprite null: the font batches the text itself;
    // otherwise the glyphs join the caller's sprite batch (between its Begin and End).
    // Lines break at '\n'. Returns the height of the text in pixels (0 on failure).
    virtual INT DrawTextA(ID3DXSprite *pSprite, LPCSTR pString, INT Count, LPRECT pRect,
                          DWORD Format, D3DCOLOR Color) = 0;
    // Renders the glyphs of the text into the atlas ahead of time.
    virtual HRESULT PreloadTextA(LPCSTR pString, INT Count) = 0;
    // OpenGL never loses the device: the atlas stays valid across Reset.
    virtual HRESULT OnLostDevice() = 0;
    virtual HRESULT OnResetDevice() = 0;
};

using LPD3DXFONT = ID3DXFont *;

// Height > 0 is the cell height in pixels (ascent plus descent), < 0 the character height.
// Weights above FW_NORMAL are drawn synthetically bold. Width, mip levels, character set,
// precision, quality, pitch and face name are accepted and ignored: there is one face.
// A missing font file is reported on stderr; the font is still created and draws nothing.
HRESULT D3DXCreateFontA(IDirect3DDevice9 *pDevice, INT Height, UINT Width, UINT Weight,
                        UINT MipLevels, BOOL Italic, DWORD CharSet, DWORD OutputPrecision,
                        DWORD Quality, DWORD PitchAndFamily, LPCSTR pFaceName, ID3DXFont **ppFont);

namespace qm {
// Where the font looks for its face when the data folder has none.
constexpr const char *kSystemFontFile = "/usr/share/fonts/opentype/ipaexfont-gothic/ipaexg.ttf";
} // namespace qm
