// Texture loading of the extension library: BMP files decoded with stb_image, PNG with libpng
// and JPEG with libjpeg-turbo, sized, filtered and colour-keyed the way the game's loaders ask,
// then handed to the device.
#pragma once
#include "platform/d3d9/d3d9.h"

#include <cstdint>
#include <vector>

// Size and level arguments that are not plain numbers.
constexpr UINT D3DX_DEFAULT = UINT(-1);         // from the file, rounded up to a power of two
constexpr UINT D3DX_DEFAULT_NONPOW2 = UINT(-2); // from the file, exactly
constexpr UINT D3DX_FROM_FILE = UINT(-3);

// Filters: a kind in the low byte, modifiers above.
constexpr DWORD D3DX_FILTER_NONE = 1u << 0;
constexpr DWORD D3DX_FILTER_POINT = 2u << 0;
constexpr DWORD D3DX_FILTER_LINEAR = 3u << 0;
constexpr DWORD D3DX_FILTER_TRIANGLE = 4u << 0;
constexpr DWORD D3DX_FILTER_BOX = 5u << 0;
constexpr DWORD D3DX_FILTER_MIRROR_U = 1u << 16;
constexpr DWORD D3DX_FILTER_MIRROR_V = 2u << 16;
constexpr DWORD D3DX_FILTER_MIRROR_W = 4u << 16;
constexpr DWORD D3DX_FILTER_MIRROR = 7u << 16;
constexpr DWORD D3DX_FILTER_DITHER = 1u << 19;
constexpr DWORD D3DX_FILTER_DITHER_DIFFUSION = 2u << 19;
constexpr DWORD D3DX_FILTER_SRGB_IN = 1u << 21;
constexpr DWORD D3DX_FILTER_SRGB_OUT = 2u << 21;
constexpr DWORD D3DX_FILTER_SRGB = 3u << 21;

constexpr HRESULT D3DXERR_INVALIDDATA = MAKE_D3DHRESULT(2905);

enum D3DXIMAGE_FILEFORMAT : uint32_t {
    D3DXIFF_BMP = 0,
    D3DXIFF_JPG = 1,
    D3DXIFF_TGA = 2,
    D3DXIFF_PNG = 3,
    D3DXIFF_DDS = 4,
    D3DXIFF_PPM = 5,
    D3DXIFF_DIB = 6,
    D3DXIFF_HDR = 7,
    D3DXIFF_PFM = 8,
};

struct D3DXIMAGE_INFO {
    UINT Width;
    UINT Height;
    UINT Depth;
    UINT MipLevels;
    D3DFORMAT Format;
    D3DRESOURCETYPE ResourceType;
    D3DXIMAGE_FILEFORMAT ImageFileFormat;
};

// Palettes are never produced here; the record exists for the argument list.
struct PALETTEENTRY {
    BYTE peRed, peGreen, peBlue, peFlags;
};

HRESULT D3DXGetImageInfoFromFileA(LPCSTR pSrcFile, D3DXIMAGE_INFO *pSrcInfo);

// Width/Height: 0 or D3DX_DEFAULT take the file's size rounded up to a power of two,
// D3DX_DEFAULT_NONPOW2 the file's exact size. MipLevels 0 or D3DX_DEFAULT make the full chain.
// Format D3DFMT_UNKNOWN keeps the file's: 32-bit with alpha when the file has alpha or a colour
// key is given, else 32-bit without. ColorKey 0 disables keying; otherwise every pixel of the
// file equal to the key (alpha included) becomes transparent black before any resizing.
// A missing or undecodable file fails the call, leaves *ppTexture null and is reported once
// on stderr.
HRESULT D3DXCreateTextureFromFileExA(IDirect3DDevice9 *pDevice, LPCSTR pSrcFile, UINT Width,
                                     UINT Height, UINT MipLevels, DWORD Usage, D3DFORMAT Format,
                                     D3DPOOL Pool, DWORD Filter, DWORD MipFilter, D3DCOLOR ColorKey,
                                     D3DXIMAGE_INFO *pSrcInfo, PALETTEENTRY *pPalette,
                                     IDirect3DTexture9 **ppTexture);

// Defaults of the extended call: file size rounded up, full mip chain, triangle filters.
HRESULT D3DXCreateTextureFromFileA(IDirect3DDevice9 *pDevice, LPCSTR pSrcFile,
                                   IDirect3DTexture9 **ppTexture);

namespace qm {

// A 32-bit picture in memory, one uint32 per pixel as 0xAARRGGBB, rows top first.
struct ArgbImage {
    UINT width = 0;
    UINT height = 0;
    std::vector<uint32_t> pixels;
};

// The game's largest picture is 2048 x 512; a header claiming more than this on a side is
// damage, refused before anything is allocated for it.
constexpr UINT kMaxPictureSide = 4096;

// Decodes a file (already a real path) into ArgbImage; false when it cannot be read, is damaged
// or is too large, with the reason in *why.
bool DecodeImageFile(const char *realPath, ArgbImage &out, bool *hasAlpha = nullptr,
                     const char **why = nullptr);

// Every pixel equal to `key` (all four channels) becomes 0x00000000. Key 0 does nothing.
void ApplyColorKey(ArgbImage &img, D3DCOLOR key);

// Resizes to w x h with the D3DX_FILTER_* kind in the low byte of `filter` (modifier bits are
// ignored). NONE copies the overlapping top-left part and leaves the rest transparent black.
ArgbImage ResizeImage(const ArgbImage &src, UINT w, UINT h, DWORD filter);

} // namespace qm
