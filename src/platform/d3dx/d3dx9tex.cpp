// Texture files: decoding, colour key, resizing with the requested filter, the mip chain, and
// the upload into a device texture through LockRect.
#include "platform/d3dx/d3dx9tex.h"

#include "platform/win/files.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_BMP
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#include <stb_image.h>

namespace qm {

namespace {

uint32_t Channel(uint32_t argb, int shift) {
    return (argb >> shift) & 0xffu;
}

uint32_t Pack(float a, float r, float g, float b) {
    auto q = [](float v) {
        int i = int(std::lround(v));
        return uint32_t(std::clamp(i, 0, 255));
    };
    return (q(a) << 24) | (q(r) << 16) | (q(g) << 8) | q(b);
}

// Texel index outside 0..n-1: wrapped, or mirrored when the filter asks for it.
int Address(int i, int n, bool mirror) {
    if (n <= 1) return 0;
    if (mirror) {
        int period = 2 * n;
        int m = ((i % period) + period) % period;
        return m < n ? m : period - 1 - m;
    }
    return ((i % n) + n) % n;
}

// One axis of a separable resample: for each destination index the source indices and weights.
struct Tap {
    int index;
    float weight;
};
using Taps = std::vector<std::vector<Tap>>;

Taps PointTaps(UINT src, UINT dst) {
    Taps taps(dst);
    for (UINT d = 0; d < dst; ++d) {
        int s = int(std::floor((d + 0.5) * src / dst));
        taps[d].push_back({std::min(s, int(src) - 1), 1.0f});
    }
    return taps;
}

Taps LinearTaps(UINT src, UINT dst, bool mirror) {
    Taps taps(dst);
    for (UINT d = 0; d < dst; ++d) {
        double x = (d + 0.5) * src / dst - 0.5;
        int x0 = int(std::floor(x));
        float f = float(x - x0);
        taps[d].push_back({Address(x0, int(src), mirror), 1.0f - f});
        if (f > 0.0f) taps[d].push_back({Address(x0 + 1, int(src), mirror), f});
    }
    return taps;
}

// Every source texel contributes by the part of it the destination texel covers.
Taps AreaTaps(UINT src, UINT dst) {
    Taps taps(dst);
    double scale = double(src) / dst;
    for (UINT d = 0; d < dst; ++d) {
        double a = d * scale, b = (d + 1) * scale;
        for (int s = int(std::floor(a)); s < int(std::ceil(b)) && s < int(src); ++s) {
            double w = std::min(b, double(s + 1)) - std::max(a, double(s));
            if (w > 0) taps[d].push_back({s, float(w / scale)});
        }
    }
    return taps;
}

Taps AxisTaps(UINT src, UINT dst, DWORD kind, bool mirror) {
    switch (kind) {
    case D3DX_FILTER_POINT:
        return PointTaps(src, dst);
    case D3DX_FILTER_LINEAR:
        return LinearTaps(src, dst, mirror);
    case D3DX_FILTER_BOX:
        // The box filter averages 2 x 2 blocks; other ratios fall back to area averaging.
        return AreaTaps(src, dst);
    default: // triangle, and anything unknown
        return dst < src ? AreaTaps(src, dst) : LinearTaps(src, dst, mirror);
    }
}

std::set<std::string> &ReportedFiles() {
    static std::set<std::string> reported;
    return reported;
}

void ReportOnce(const char *winPath, const std::string &realPath, const char *why) {
    std::string key = winPath ? winPath : "";
    if (!ReportedFiles().insert(key).second) return;
    std::fprintf(stderr, "quillmoor: cannot load texture %s (%s: %s)\n", key.c_str(),
                 realPath.c_str(), why);
}

UINT RoundUpPow2(UINT v) {
    UINT p = 1;
    while (p < v)
        p <<= 1;
    return p;
}

UINT ChosenSize(UINT requested, UINT fileSize) {
    if (requested == 0 || requested == D3DX_DEFAULT) return RoundUpPow2(fileSize);
    if (requested == D3DX_DEFAULT_NONPOW2 || requested == D3DX_FROM_FILE) return fileSize;
    return requested;
}

UINT FullChainLevels(UINT w, UINT h) {
    UINT levels = 1;
    while (w > 1 || h > 1) {
        w = std::max(1u, w / 2);
        h = std::max(1u, h / 2);
        ++levels;
    }
    return levels;
}

D3DXIMAGE_FILEFORMAT SniffFormat(const char *realPath) {
    unsigned char head[4] = {};
    if (FILE *f = std::fopen(realPath, "rb")) {
        size_t n = std::fread(head, 1, sizeof head, f);
        std::fclose(f);
        if (n >= 2 && head[0] == 0xFF && head[1] == 0xD8) return D3DXIFF_JPG;
        if (n >= 4 && head[0] == 0x89 && head[1] == 'P' && head[2] == 'N' && head[3] == 'G')
            return D3DXIFF_PNG;
    }
    return D3DXIFF_BMP;
}

bool WriteLevel(IDirect3DTexture9 *tex, UINT level, const ArgbImage &img) {
    D3DLOCKED_RECT lr{};
    if (FAILED(tex->LockRect(level, &lr, nullptr, 0)) || !lr.pBits) return false;
    for (UINT y = 0; y < img.height; ++y) {
        auto *row = reinterpret_cast<uint8_t *>(lr.pBits) + size_t(y) * size_t(lr.Pitch);
        std::memcpy(row, img.pixels.data() + size_t(y) * img.width, img.width * 4u);
    }
    tex->UnlockRect(level);
    return true;
}

} // namespace

bool DecodeImageFile(const char *realPath, ArgbImage &out, bool *hasAlpha) {
    int w = 0, h = 0, comp = 0;
    unsigned char *rgba = stbi_load(realPath, &w, &h, &comp, 4);
    if (!rgba || w <= 0 || h <= 0) {
        if (rgba) stbi_image_free(rgba);
        return false;
    }
    out.width = UINT(w);
    out.height = UINT(h);
    out.pixels.resize(size_t(w) * size_t(h));
    for (size_t i = 0; i < out.pixels.size(); ++i) {
        const unsigned char *p = rgba + i * 4;
        out.pixels[i] = (uint32_t(p[3]) << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) |
                        uint32_t(p[2]);
    }
    stbi_image_free(rgba);
    if (hasAlpha) *hasAlpha = comp == 2 || comp == 4;
    return true;
}

void ApplyColorKey(ArgbImage &img, D3DCOLOR key) {
    if (key == 0) return;
    for (uint32_t &p : img.pixels)
        if (p == key) p = 0;
}

ArgbImage ResizeImage(const ArgbImage &src, UINT w, UINT h, DWORD filter) {
    ArgbImage out;
    out.width = w;
    out.height = h;
    out.pixels.assign(size_t(w) * size_t(h), 0u);
    if (src.width == 0 || src.height == 0 || w == 0 || h == 0) return out;
    DWORD kind = filter & 0xffu;
    if (src.width == w && src.height == h) {
        out.pixels = src.pixels;
        return out;
    }
    if (kind == D3DX_FILTER_NONE) {
        // No filtering means no scaling: the file's top-left corner is copied as it is.
        for (UINT y = 0; y < std::min(h, src.height); ++y)
            for (UINT x = 0; x < std::min(w, src.width); ++x)
                out.pixels[size_t(y) * w + x] = src.pixels[size_t(y) * src.width + x];
        return out;
    }
    Taps tx = AxisTaps(src.width, w, kind, (filter & D3DX_FILTER_MIRROR_U) != 0);
    Taps ty = AxisTaps(src.height, h, kind, (filter & D3DX_FILTER_MIRROR_V) != 0);
    for (UINT y = 0; y < h; ++y) {
        for (UINT x = 0; x < w; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (const Tap &vy : ty[y]) {
                const uint32_t *row = src.pixels.data() + size_t(vy.index) * src.width;
                for (const Tap &vx : tx[x]) {
                    uint32_t p = row[vx.index];
                    float wgt = vx.weight * vy.weight;
                    acc[0] += wgt * float(Channel(p, 24));
                    acc[1] += wgt * float(Channel(p, 16));
                    acc[2] += wgt * float(Channel(p, 8));
                    acc[3] += wgt * float(Channel(p, 0));
                }
            }
            out.pixels[size_t(y) * w + x] = Pack(acc[0], acc[1], acc[2], acc[3]);
        }
    }
    return out;
}

} // namespace qm

HRESULT D3DXGetImageInfoFromFileA(LPCSTR pSrcFile, D3DXIMAGE_INFO *pSrcInfo) {
    if (!pSrcFile || !pSrcInfo) return D3DERR_INVALIDCALL;
    std::string real = qm::ResolveAssetPath(pSrcFile);
    int w = 0, h = 0, comp = 0;
    if (!stbi_info(real.c_str(), &w, &h, &comp)) return D3DXERR_INVALIDDATA;
    pSrcInfo->Width = UINT(w);
    pSrcInfo->Height = UINT(h);
    pSrcInfo->Depth = 1;
    pSrcInfo->MipLevels = 1;
    pSrcInfo->Format = (comp == 4 || comp == 2) ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
    pSrcInfo->ResourceType = D3DRTYPE_TEXTURE;
    pSrcInfo->ImageFileFormat = qm::SniffFormat(real.c_str());
    return D3D_OK;
}

HRESULT D3DXCreateTextureFromFileExA(IDirect3DDevice9 *pDevice, LPCSTR pSrcFile, UINT Width,
                                     UINT Height, UINT MipLevels, DWORD Usage, D3DFORMAT Format,
                                     D3DPOOL Pool, DWORD Filter, DWORD MipFilter, D3DCOLOR ColorKey,
                                     D3DXIMAGE_INFO *pSrcInfo, PALETTEENTRY *,
                                     IDirect3DTexture9 **ppTexture) {
    if (ppTexture) *ppTexture = nullptr;
    if (!pDevice || !pSrcFile || !ppTexture) return D3DERR_INVALIDCALL;

    std::string real = qm::ResolveAssetPath(pSrcFile);
    qm::ArgbImage img;
    bool hasAlpha = false;
    if (!qm::DecodeImageFile(real.c_str(), img, &hasAlpha)) {
        qm::ReportOnce(pSrcFile, real,
                       stbi_failure_reason() ? stbi_failure_reason() : "unreadable");
        return D3DXERR_INVALIDDATA;
    }
    if (pSrcInfo) {
        pSrcInfo->Width = img.width;
        pSrcInfo->Height = img.height;
        pSrcInfo->Depth = 1;
        pSrcInfo->MipLevels = 1;
        pSrcInfo->Format = hasAlpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
        pSrcInfo->ResourceType = D3DRTYPE_TEXTURE;
        pSrcInfo->ImageFileFormat = qm::SniffFormat(real.c_str());
    }

    UINT w = qm::ChosenSize(Width, img.width);
    UINT h = qm::ChosenSize(Height, img.height);
    UINT fullLevels = qm::FullChainLevels(w, h);
    // BMP, PNG and JPEG files hold one level, which is what "from the file" gives.
    UINT levels = (MipLevels == 0 || MipLevels == D3DX_DEFAULT) ? fullLevels
                  : MipLevels == D3DX_FROM_FILE                 ? 1
                                                                : std::min(MipLevels, fullLevels);
    if (Usage & D3DUSAGE_RENDERTARGET) levels = 1;
    if (Format == D3DFMT_UNKNOWN)
        Format = (hasAlpha || ColorKey != 0) ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
    if (Filter == D3DX_DEFAULT) Filter = D3DX_FILTER_TRIANGLE | D3DX_FILTER_DITHER;
    if (MipFilter == D3DX_DEFAULT) MipFilter = D3DX_FILTER_BOX;

    // The key is matched against the file's own pixels, so resizing blends keyed texels as
    // transparent black rather than as the key colour.
    qm::ApplyColorKey(img, ColorKey);
    qm::ArgbImage level = qm::ResizeImage(img, w, h, Filter);

    IDirect3DTexture9 *tex = nullptr;
    HRESULT hr = pDevice->CreateTexture(w, h, levels, Usage, Format, Pool, &tex, nullptr);
    if (FAILED(hr) || !tex) {
        qm::ReportOnce(pSrcFile, real, "the device refused the texture");
        return FAILED(hr) ? hr : D3DERR_INVALIDCALL;
    }
    for (UINT i = 0; i < levels; ++i) {
        if (i > 0) {
            UINT lw = std::max(1u, level.width / 2), lh = std::max(1u, level.height / 2);
            // A mip filter of NONE leaves the smaller levels as the device made them.
            if ((MipFilter & 0xffu) == D3DX_FILTER_NONE) break;
            level = qm::ResizeImage(level, lw, lh, MipFilter);
        }
        qm::WriteLevel(tex, i, level);
    }
    *ppTexture = tex;
    return D3D_OK;
}

HRESULT D3DXCreateTextureFromFileA(IDirect3DDevice9 *pDevice, LPCSTR pSrcFile,
                                   IDirect3DTexture9 **ppTexture) {
    return D3DXCreateTextureFromFileExA(pDevice, pSrcFile, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT,
                                        0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT,
                                        D3DX_DEFAULT, 0, nullptr, nullptr, ppTexture);
}
