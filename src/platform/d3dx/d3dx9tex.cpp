// Texture files: decoding, colour key, resizing with the requested filter, the mip chain, and
// the upload into a device texture through LockRect.
#include "platform/d3dx/d3dx9tex.h"

#include "platform/win/files.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <new>
#include <set>
#include <string>

// JPEG and PNG go through libjpeg-turbo and libpng, which are maintained against damaged and
// hostile files; stb decodes only BMP, whose header it checks before allocating.
#include <jpeglib.h>
#include <png.h>
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_BMP
#include <stb_image.h>

namespace qm {

namespace {

// Shift 24 gives alpha, 16 red, 8 green and 0 blue.
uint32_t Channel(uint32_t argb, int shift) {
    return (argb >> shift) & 0xffu;
}

// Rounds each float channel to the nearest integer and clamps it to 0..255: 255.6 becomes 255 and
// -3 becomes 0, so filter overshoot cannot spill into the neighbouring byte.
uint32_t Pack(float a, float r, float g, float b) {
    auto q = [](float v) {
        int i = int(std::lround(v));
        return uint32_t(std::clamp(i, 0, 255));
    };
    return (q(a) << 24) | (q(r) << 16) | (q(g) << 8) | q(b);
}

// Texel index outside 0..n-1: wrapped, or mirrored when the filter asks for it.
int Address(int i, int n, bool mirror) {
    // A one-texel axis has only index 0.
    if (n <= 1) return 0;
    // Mirror example with n = 4: i = -1 gives m = 7 and maps to 0, i = 4 maps to 3, and i = 5 maps
    // to 2. The double modulo keeps a negative i within 0..period-1.
    if (mirror) {
        int period = 2 * n;
        int m = ((i % period) + period) % period;
        return m < n ? m : period - 1 - m;
    }
    // Wrap example with n = 4: -1 becomes 3 and 4 becomes 0.
    return ((i % n) + n) % n;
}

// One axis of a separable resample: for each destination index the source indices and weights.
struct Tap {
    // The source texel index, always within 0..src-1.
    int index;
    float weight;
};
using Taps = std::vector<std::vector<Tap>>;

// Picks the nearest source texel by its centre: src 4, dst 2 picks texels 1 and 3. The min guards
// rounding at the last destination texel.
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
        // Maps the destination centre into source texel space, minus 0.5 so texel centres sit on
        // whole numbers. With src 4, dst 2: d 0 gives x 0.5 and taps 0 and 1 at 0.5 each; d 1
        // gives 2.5 and taps 2 and 3.
        double x = (d + 0.5) * src / dst - 0.5;
        int x0 = int(std::floor(x));
        float f = float(x - x0);
        taps[d].push_back({Address(x0, int(src), mirror), 1.0f - f});
        // An exact hit (f is 0) takes a single tap with weight 1.
        if (f > 0.0f) taps[d].push_back({Address(x0 + 1, int(src), mirror), f});
    }
    return taps;
}

// Every source texel contributes by the part of it the destination texel covers.
Taps AreaTaps(UINT src, UINT dst) {
    Taps taps(dst);
    // Example with src 3, dst 2: scale is 1.5. d 0 spans 0..1.5 and takes texel 0 at 2/3 and texel
    // 1 at 1/3; d 1 spans 1.5..3 and takes texel 1 at 1/3 and texel 2 at 2/3. Each destination's
    // weights sum to 1.
    double scale = double(src) / dst;
    for (UINT d = 0; d < dst; ++d) {
        double a = d * scale, b = (d + 1) * scale;
        // The s < src bound keeps rounding at the far edge inside the source.
        for (int s = int(std::floor(a)); s < int(std::ceil(b)) && s < int(src); ++s) {
            double w = std::min(b, double(s + 1)) - std::max(a, double(s));
            if (w > 0) taps[d].push_back({s, float(w / scale)});
        }
    }
    return taps;
}

// kind is the low byte of the filter, as ResizeImage passes it.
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
        // Shrinking averages every covered texel, so none is skipped; enlarging interpolates
        // between neighbours.
        return dst < src ? AreaTaps(src, dst) : LinearTaps(src, dst, mirror);
    }
}

std::set<std::string> &ReportedFiles() {
    // This set lives for the whole process, so each game path is reported at most once, however
    // often loading is retried.
    static std::set<std::string> reported;
    return reported;
}

void ReportOnce(const char *winPath, const std::string &realPath, const char *why) {
    // A null path shares the empty key, so it is also reported only once.
    std::string key = winPath ? winPath : "";
    if (!ReportedFiles().insert(key).second) return;
    std::fprintf(stderr, "quillmoor: cannot load texture %s (%s: %s)\n", key.c_str(),
                 realPath.c_str(), why);
}

UINT RoundUpPow2(UINT v) {
    // Returns the smallest power of two not below v: 300 gives 512, 512 stays 512, and 0 gives 1.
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

// Counts halvings until both sides reach 1, each side stopping at 1. For 8 x 2 the sizes go 8x2,
// 4x1, 2x1, 1x1, which is 4 levels.
UINT FullChainLevels(UINT w, UINT h) {
    UINT levels = 1;
    while (w > 1 || h > 1) {
        w = std::max(1u, w / 2);
        h = std::max(1u, h / 2);
        ++levels;
    }
    return levels;
}

D3DXIMAGE_FILEFORMAT SniffBytes(const unsigned char *head, size_t n) {
    // Anything not matched as JPEG or PNG, including an empty or short file, goes to the BMP
    // decoder, which rejects what it cannot read.
    if (n >= 2 && head[0] == 0xFF && head[1] == 0xD8) return D3DXIFF_JPG;
    if (n >= 4 && head[0] == 0x89 && head[1] == 'P' && head[2] == 'N' && head[3] == 'G')
        return D3DXIFF_PNG;
    return D3DXIFF_BMP;
}

D3DXIMAGE_FILEFORMAT SniffFormat(const char *realPath) {
    unsigned char head[4] = {};
    size_t n = 0;
    // A file that cannot be opened leaves n at 0 and so reports BMP.
    if (FILE *f = std::fopen(realPath, "rb")) {
        n = std::fread(head, 1, sizeof head, f);
        std::fclose(f);
    }
    return SniffBytes(head, n);
}

// What a file says about itself before any pixel is decoded.
struct PictureHeader {
    UINT width = 0, height = 0;
    bool hasAlpha = false;
};

const char *CheckSize(const PictureHeader &h) {
    if (h.width == 0 || h.height == 0) return "the picture has no pixels";
    if (h.width > kMaxPictureSide || h.height > kMaxPictureSide)
        return "the picture is larger than 4096 pixels on a side";
    return nullptr;
}

// libjpeg reports a fatal error through this hook, which must not return to it.
struct JpegErrors {
    // mgr must stay the first member. libjpeg calls its hooks with cinfo->err, which points at
    // mgr, and JpegFatal casts that back to the enclosing struct.
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

void JpegFatal(j_common_ptr cinfo) {
    // Jumps back into DecodeJpegInto's setjmp, which destroys the decompressor and reports the
    // damage.
    std::longjmp(reinterpret_cast<JpegErrors *>(cinfo->err)->jump, 1);
}

void JpegWarning(j_common_ptr, int) {
    // Recoverable damage (a short scan, extra bytes) still decodes; the picture shows it.
}

// Only plain C objects live in this frame, so leaving it by longjmp skips no destructor; the
// caller owns the pixels. With `pixels` null only the header is read.
const char *DecodeJpegInto(const unsigned char *data, size_t size, PictureHeader &head,
                           std::vector<uint32_t> *pixels) {
    jpeg_decompress_struct cinfo;
    JpegErrors errors;
    cinfo.err = jpeg_std_error(&errors.mgr);
    errors.mgr.error_exit = JpegFatal;
    errors.mgr.emit_message = JpegWarning;
    // setjmp returns 0 now and 1 when JpegFatal jumps; every libjpeg call after this can cause
    // such a jump.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return "damaged JPEG data";
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    head.width = cinfo.image_width;
    head.height = cinfo.image_height;
    head.hasAlpha = false;
    // The size is refused from the header alone, before any pixel memory is touched.
    const char *refused = CheckSize(head);
    if (refused || !pixels) {
        jpeg_destroy_decompress(&cinfo);
        return refused;
    }
    // This is libjpeg-turbo's four-byte output, which lands as the ARGB words the rest of this
    // file uses.
    cinfo.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&cinfo);
    // The caller sized pixels from the header pass. A mismatch here would make the rows overrun
    // that buffer, so the layout is checked first.
    if (cinfo.output_width != head.width || cinfo.output_height != head.height ||
        cinfo.output_components != 4) {
        jpeg_destroy_decompress(&cinfo);
        return "unsupported JPEG layout";
    }
    // BGRX bytes are one little-endian 0xXXRRGGBB word per pixel; the alpha is set below.
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row =
            reinterpret_cast<JSAMPROW>(pixels->data() + size_t(cinfo.output_scanline) * head.width);
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return nullptr;
}

const char *DecodeJpeg(const std::vector<unsigned char> &file, PictureHeader &head,
                       ArgbImage *out) {
    if (!out) return DecodeJpegInto(file.data(), file.size(), head, nullptr);
    // The header pass sizes the pixels before the decoding pass fills them.
    if (const char *why = DecodeJpegInto(file.data(), file.size(), head, nullptr)) return why;
    // The header pass has already run CheckSize, so this allocation is bounded by the accepted
    // picture size.
    out->pixels.assign(size_t(head.width) * head.height, 0u);
    if (const char *why = DecodeJpegInto(file.data(), file.size(), head, &out->pixels)) return why;
    for (uint32_t &p : out->pixels)
        p |= 0xFF000000u;
    return nullptr;
}

const char *DecodePng(const std::vector<unsigned char> &file, PictureHeader &head, ArgbImage *out) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, file.data(), file.size()))
        return "damaged PNG data";
    head.width = png.width;
    head.height = png.height;
    head.hasAlpha = (png.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    const char *refused = CheckSize(head);
    if (refused || !out) {
        png_image_free(&png);
        return refused;
    }
    // BGRA bytes are one little-endian 0xAARRGGBB word per pixel.
    png.format = PNG_FORMAT_BGRA;
    out->pixels.assign(size_t(head.width) * head.height, 0u);
    // A row stride of 0 lets libpng use the tightly packed width * 4 stride the buffer was sized
    // for. No background colour and no colormap are passed.
    if (!png_image_finish_read(&png, nullptr, out->pixels.data(), 0, nullptr)) {
        png_image_free(&png);
        return "damaged PNG data";
    }
    return nullptr;
}

const char *DecodeBmp(const std::vector<unsigned char> &file, PictureHeader &head, ArgbImage *out) {
    // stb takes the length as an int.
    if (file.size() > size_t(INT32_MAX)) return "the file is too large";
    int w = 0, h = 0, comp = 0;
    if (!stbi_info_from_memory(file.data(), int(file.size()), &w, &h, &comp))
        return stbi_failure_reason() ? stbi_failure_reason() : "unreadable";
    head.width = UINT(std::max(w, 0));
    head.height = UINT(std::max(h, 0));
    // stb reports grey with alpha as 2 components and RGBA as 4.
    head.hasAlpha = comp == 2 || comp == 4;
    const char *refused = CheckSize(head);
    if (refused || !out) return refused;
    // Asking for 4 components makes stb expand every BMP to RGBA.
    unsigned char *rgba = stbi_load_from_memory(file.data(), int(file.size()), &w, &h, &comp, 4);
    // Checking the dimensions a second time keeps the copy below within the sizes CheckSize
    // accepted.
    if (!rgba || UINT(w) != head.width || UINT(h) != head.height) {
        if (rgba) stbi_image_free(rgba);
        return stbi_failure_reason() ? stbi_failure_reason() : "unreadable";
    }
    out->pixels.resize(size_t(w) * size_t(h));
    for (size_t i = 0; i < out->pixels.size(); ++i) {
        const unsigned char *p = rgba + i * 4;
        // stb returns the bytes as R, G, B, A; they are repacked as 0xAARRGGBB.
        out->pixels[i] = (uint32_t(p[3]) << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) |
                         uint32_t(p[2]);
    }
    stbi_image_free(rgba);
    return nullptr;
}

bool ReadWholeFile(const char *realPath, std::vector<unsigned char> &bytes) {
    std::ifstream in(realPath, std::ios::binary);
    if (!in) return false;
    // An empty file reads as no bytes and succeeds; its format then falls to BMP, which refuses
    // it. Only a hard stream error counts as failure.
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Reads the header, refuses what is too large, then decodes when `out` is given. Returns null
// on success, else why the picture cannot be used.
const char *ReadPicture(const char *realPath, PictureHeader &head, ArgbImage *out,
                        D3DXIMAGE_FILEFORMAT *format) {
    std::vector<unsigned char> file;
    if (!ReadWholeFile(realPath, file)) return "cannot open the file";
    // The format comes from the bytes, not from the path's extension.
    D3DXIMAGE_FILEFORMAT kind = SniffBytes(file.data(), file.size());
    if (format) *format = kind;
    const char *why = kind == D3DXIFF_JPG   ? DecodeJpeg(file, head, out)
                      : kind == D3DXIFF_PNG ? DecodePng(file, head, out)
                                            : DecodeBmp(file, head, out);
    // Width and height are set only after a full decode succeeds.
    if (!why && out) {
        out->width = head.width;
        out->height = head.height;
    }
    return why;
}

bool WriteLevel(IDirect3DTexture9 *tex, UINT level, const ArgbImage &img) {
    D3DLOCKED_RECT lr{};
    // The whole level is locked. lr.Pitch can exceed width * 4, so the rows are copied one at a
    // time.
    if (FAILED(tex->LockRect(level, &lr, nullptr, 0)) || !lr.pBits) return false;
    for (UINT y = 0; y < img.height; ++y) {
        auto *row = reinterpret_cast<uint8_t *>(lr.pBits) + size_t(y) * size_t(lr.Pitch);
        // The level must be at least img.width x img.height texels of four bytes.
        // CreateTextureFromPicture creates each level at the size of the image it writes there.
        std::memcpy(row, img.pixels.data() + size_t(y) * img.width, img.width * 4u);
    }
    tex->UnlockRect(level);
    return true;
}

} // namespace

bool DecodeImageFile(const char *realPath, ArgbImage &out, bool *hasAlpha, const char **why) {
    PictureHeader head;
    const char *failed = nullptr;
    // The decoders allocate through std::vector; running out of memory becomes a failure reason
    // here instead of an exception.
    try {
        failed = ReadPicture(realPath, head, &out, nullptr);
    } catch (const std::bad_alloc &) {
        failed = "out of memory";
    }
    if (why) *why = failed;
    if (failed) {
        // On failure out is emptied, so no partial pixels reach the caller, and hasAlpha is left
        // untouched.
        out = ArgbImage{};
        return false;
    }
    if (hasAlpha) *hasAlpha = head.hasAlpha;
    return true;
}

void ApplyColorKey(ArgbImage &img, D3DCOLOR key) {
    // A key of zero leaves the picture as it is.
    if (key == 0) return;
    for (uint32_t &p : img.pixels)
        if (p == key) p = 0;
}

ArgbImage ResizeImage(const ArgbImage &src, UINT w, UINT h, DWORD filter) {
    ArgbImage out;
    out.width = w;
    out.height = h;
    // The output is allocated zeroed up front, so a zero-sized source yields transparent black at
    // the requested size.
    out.pixels.assign(size_t(w) * size_t(h), 0u);
    if (src.width == 0 || src.height == 0 || w == 0 || h == 0) return out;
    // The low byte names the filter. Higher bits carry flags, such as the mirror bits read below.
    DWORD kind = filter & 0xffu;
    // A same-size request copies the pixels whatever the filter.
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
    // Each output texel sums weight(x) times weight(y) over its tap grid, one float per channel in
    // A, R, G, B order, before Pack rounds and clamps.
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
    qm::PictureHeader head;
    D3DXIMAGE_FILEFORMAT format = D3DXIFF_BMP;
    try {
        // Header only: with a null output no pixels are decoded, though the whole file is still
        // read. Unlike texture creation, failures here are not printed.
        if (qm::ReadPicture(real.c_str(), head, nullptr, &format)) return D3DXERR_INVALIDDATA;
    } catch (const std::bad_alloc &) {
        return E_OUTOFMEMORY;
    }
    pSrcInfo->Width = head.width;
    pSrcInfo->Height = head.height;
    pSrcInfo->Depth = 1;
    pSrcInfo->MipLevels = 1;
    pSrcInfo->Format = head.hasAlpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
    pSrcInfo->ResourceType = D3DRTYPE_TEXTURE;
    pSrcInfo->ImageFileFormat = format;
    return D3D_OK;
}

namespace qm {
namespace {

HRESULT CreateTextureFromPicture(IDirect3DDevice9 *pDevice, LPCSTR pSrcFile,
                                 const std::string &real, UINT Width, UINT Height, UINT MipLevels,
                                 DWORD Usage, D3DFORMAT Format, D3DPOOL Pool, DWORD Filter,
                                 DWORD MipFilter, D3DCOLOR ColorKey, D3DXIMAGE_INFO *pSrcInfo,
                                 IDirect3DTexture9 **ppTexture) {
    qm::ArgbImage img;
    bool hasAlpha = false;
    const char *why = nullptr;
    // Failures are printed once per game path through ReportOnce.
    if (!qm::DecodeImageFile(real.c_str(), img, &hasAlpha, &why)) {
        qm::ReportOnce(pSrcFile, real, why ? why : "unreadable");
        return D3DXERR_INVALIDDATA;
    }
    if (pSrcInfo) {
        pSrcInfo->Width = img.width;
        pSrcInfo->Height = img.height;
        pSrcInfo->Depth = 1;
        pSrcInfo->MipLevels = 1;
        pSrcInfo->Format = hasAlpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
        pSrcInfo->ResourceType = D3DRTYPE_TEXTURE;
        // The format is sniffed again from the file's first bytes, because DecodeImageFile does
        // not return it.
        pSrcInfo->ImageFileFormat = qm::SniffFormat(real.c_str());
    }

    // With D3DX_DEFAULT, a 300 x 200 file becomes 512 x 256, and FullChainLevels(512, 256) is 10.
    UINT w = qm::ChosenSize(Width, img.width);
    UINT h = qm::ChosenSize(Height, img.height);
    UINT fullLevels = qm::FullChainLevels(w, h);
    // BMP, PNG and JPEG files hold one level, which is what "from the file" gives.
    UINT levels = (MipLevels == 0 || MipLevels == D3DX_DEFAULT) ? fullLevels
                  : MipLevels == D3DX_FROM_FILE                 ? 1
                                                                : std::min(MipLevels, fullLevels);
    // A render target always gets a single level.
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
    // The last argument is the shared handle, which is not used here.
    HRESULT hr = pDevice->CreateTexture(w, h, levels, Usage, Format, Pool, &tex, nullptr);
    if (FAILED(hr) || !tex) {
        qm::ReportOnce(pSrcFile, real, "the device refused the texture");
        return FAILED(hr) ? hr : D3DERR_INVALIDCALL;
    }
    // Each mip level is made from the previous one, halved with a minimum side of 1, which matches
    // the sizes CreateTexture gives the chain.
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

} // namespace
} // namespace qm

HRESULT D3DXCreateTextureFromFileExA(IDirect3DDevice9 *pDevice, LPCSTR pSrcFile, UINT Width,
                                     UINT Height, UINT MipLevels, DWORD Usage, D3DFORMAT Format,
                                     D3DPOOL Pool, DWORD Filter, DWORD MipFilter, D3DCOLOR ColorKey,
                                     D3DXIMAGE_INFO *pSrcInfo, PALETTEENTRY *,
                                     IDirect3DTexture9 **ppTexture) {
    // *ppTexture is nulled first, so it reads null after any failure.
    if (ppTexture) *ppTexture = nullptr;
    if (!pDevice || !pSrcFile || !ppTexture) return D3DERR_INVALIDCALL;
    // The game's path is turned into a real path; pSrcFile is kept for the messages.
    std::string real = qm::ResolveAssetPath(pSrcFile);
    // Every buffer below is sized from the file or the request; running out of memory costs this
    // one texture, never the game.
    try {
        return qm::CreateTextureFromPicture(pDevice, pSrcFile, real, Width, Height, MipLevels,
                                            Usage, Format, Pool, Filter, MipFilter, ColorKey,
                                            pSrcInfo, ppTexture);
    } catch (const std::bad_alloc &) {
        qm::ReportOnce(pSrcFile, real, "out of memory");
        return E_OUTOFMEMORY;
    }
}

HRESULT D3DXCreateTextureFromFileA(IDirect3DDevice9 *pDevice, LPCSTR pSrcFile,
                                   IDirect3DTexture9 **ppTexture) {
    // Uses the default size, a full mip chain, the default filters, the managed pool and no colour
    // key.
    return D3DXCreateTextureFromFileExA(pDevice, pSrcFile, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT,
                                        0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT,
                                        D3DX_DEFAULT, 0, nullptr, nullptr, ppTexture);
}
