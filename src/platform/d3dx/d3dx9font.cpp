// The font: FreeType renders each glyph once into an atlas page (a 32-bit texture of white
// texels whose alpha is the coverage); text is laid out on whole pixels and drawn as sprites.
#include "platform/d3dx/d3dx9font.h"

#include "platform/d3d9/platform_hooks.h"
#include "platform/win/files.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unordered_map>
#include <vector>

namespace {

constexpr UINT kPageSize = 512;
constexpr const char *kDataFontFile = "Data\\Font\\ipaexg.ttf";

bool FileExists(const std::string &path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The face file to use: the data folder's, else the system's (said once), else none.
std::string FindFontFile() {
    std::string data = qm::ResolveAssetPath(kDataFontFile);
    if (FileExists(data)) return data;
    static bool told = false;
    bool system = FileExists(qm::kSystemFontFile);
    if (!told) {
        if (system)
            std::fprintf(stderr, "quillmoor: %s not found, using %s\n", data.c_str(),
                         qm::kSystemFontFile);
        else
            std::fprintf(stderr, "quillmoor: no font file (%s, %s): text is not drawn\n",
                         data.c_str(), qm::kSystemFontFile);
        told = true;
    }
    return system ? qm::kSystemFontFile : std::string();
}

// Decodes UTF-8; a malformed sequence yields U+FFFD and resynchronises at the next byte.
std::vector<char32_t> DecodeUtf8(const char *s, size_t n) {
    std::vector<char32_t> out;
    size_t i = 0;
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        size_t extra = 0;
        char32_t cp = 0;
        if ((c & 0xE0) == 0xC0) {
            extra = 1, cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, cp = c & 0x07;
        }
        bool ok = extra > 0 && i + extra < n;
        for (size_t k = 1; ok && k <= extra; ++k) {
            const unsigned char cc = static_cast<unsigned char>(s[i + k]);
            ok = (cc & 0xC0) == 0x80;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

// Layout is in game pixels (the advance); the bitmap is rendered at the device's render
// scale, so its offsets are in device pixels.
struct Glyph {
    int page = -1; // -1: nothing to draw (a space)
    RECT rect{};   // texels of the page
    int left = 0;  // from the pen to the bitmap's left edge
    int top = 0;   // from the baseline up to the bitmap's top edge
    int advance = 0;
};

struct FtLibrary {
    FT_Library lib = nullptr;
    FtLibrary() {
        if (FT_Init_FreeType(&lib)) lib = nullptr;
    }
    ~FtLibrary() {
        if (lib) FT_Done_FreeType(lib);
    }
};

class Font final : public qm::RefCounted<ID3DXFont> {
  public:
    Font(IDirect3DDevice9 *device, INT height, UINT weight) : device_(device) {
        device_->AddRef();
        D3DXCreateSprite(device_, &sprite_);
        bold_ = weight > FW_NORMAL;
        OpenFace(height);
    }

    HRESULT GetDevice(IDirect3DDevice9 **ppDevice) override {
        if (!ppDevice) return D3DERR_INVALIDCALL;
        *ppDevice = device_;
        device_->AddRef();
        return D3D_OK;
    }

    HRESULT PreloadTextA(LPCSTR pString, INT Count) override {
        if (!pString) return D3DERR_INVALIDCALL;
        FollowRenderScale();
        for (char32_t cp : Decode(pString, Count))
            GlyphFor(cp);
        return D3D_OK;
    }

    INT DrawTextA(ID3DXSprite *pSprite, LPCSTR pString, INT Count, LPRECT pRect, DWORD Format,
                  D3DCOLOR Color) override {
        if (!pString) return 0;
        FollowRenderScale();
        std::vector<char32_t> text = Decode(pString, Count);

        // Lines and their widths in whole pixels.
        struct Line {
            size_t begin, end;
            int width;
        };
        std::vector<Line> lines;
        size_t start = 0;
        for (size_t i = 0; i <= text.size(); ++i) {
            bool breakHere = i == text.size() || (text[i] == U'\n' && !(Format & DT_SINGLELINE));
            if (!breakHere) continue;
            int w = 0;
            for (size_t k = start; k < i; ++k)
                if (!IsControl(text[k])) w += GlyphFor(text[k]).advance;
            lines.push_back({start, i, w});
            start = i + 1;
        }
        const int textHeight = int(lines.size()) * lineHeight_;
        RECT rect = pRect ? *pRect : RECT{0, 0, 0, 0};

        if (Format & DT_CALCRECT) {
            int widest = 0;
            for (const Line &l : lines)
                widest = std::max(widest, l.width);
            if (pRect) {
                pRect->right = pRect->left + widest;
                pRect->bottom = pRect->top + textHeight;
            }
            return textHeight;
        }

        int top = rect.top;
        if (Format & DT_SINGLELINE) {
            if (Format & DT_VCENTER)
                top = rect.top + (rect.bottom - rect.top - lineHeight_) / 2;
            else if (Format & DT_BOTTOM)
                top = rect.bottom - lineHeight_;
        }
        const bool clip = pRect && !(Format & DT_NOCLIP);

        ID3DXSprite *sprite = pSprite ? pSprite : sprite_;
        if (!sprite) return 0;
        if (!pSprite) sprite->Begin(D3DXSPRITE_ALPHABLEND);
        for (size_t li = 0; li < lines.size(); ++li) {
            const Line &l = lines[li];
            int x = rect.left;
            if (Format & DT_CENTER)
                x = rect.left + (rect.right - rect.left - l.width) / 2;
            else if (Format & DT_RIGHT)
                x = rect.right - l.width;
            const int baseline = top + int(li) * lineHeight_ + ascent_;
            for (size_t k = l.begin; k < l.end; ++k) {
                if (IsControl(text[k])) continue;
                const Glyph &g = GlyphFor(text[k]);
                if (g.page >= 0)
                    DrawGlyph(sprite, g, Fine(x) + g.left, Fine(baseline) - g.top, clip, rect,
                              Color);
                x += g.advance;
            }
        }
        if (!pSprite) sprite->End();

        if ((Format & DT_SINGLELINE) && (Format & (DT_VCENTER | DT_BOTTOM)))
            return top - rect.top + textHeight;
        return textHeight;
    }

    HRESULT OnLostDevice() override { return sprite_ ? sprite_->OnLostDevice() : D3D_OK; }
    HRESULT OnResetDevice() override { return sprite_ ? sprite_->OnResetDevice() : D3D_OK; }

  private:
    ~Font() override {
        for (IDirect3DTexture9 *p : pages_)
            p->Release();
        if (face_) FT_Done_Face(face_);
        if (sprite_) sprite_->Release();
        device_->Release();
    }

    static bool IsControl(char32_t cp) { return cp < 0x20 || cp == 0x7F; }

    std::vector<char32_t> Decode(LPCSTR s, INT count) {
        size_t n = count < 0 ? std::strlen(s) : strnlen(s, size_t(count));
        return DecodeUtf8(s, n);
    }

    void OpenFace(INT height) {
        int cell = height == 0 ? 16 : std::abs(height);
        lineHeight_ = cell;
        ascent_ = cell * 7 / 8;
        std::string path = FindFontFile();
        if (path.empty() || !ft_.lib) return;
        if (FT_New_Face(ft_.lib, path.c_str(), 0, &face_)) {
            std::fprintf(stderr, "quillmoor: cannot open the font %s: text is not drawn\n",
                         path.c_str());
            face_ = nullptr;
            return;
        }
        // A positive height is the whole cell (ascent plus descent) as on Windows, so the em
        // is scaled down by the face's own cell; a negative one is the em itself.
        const double upem = face_->units_per_EM ? face_->units_per_EM : 1000;
        double cellUnits = double(face_->ascender - face_->descender);
        double ascUnits = face_->ascender;
        if (auto *os2 = static_cast<TT_OS2 *>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
            os2 && os2->usWinAscent + os2->usWinDescent > 0) {
            cellUnits = double(os2->usWinAscent) + double(os2->usWinDescent);
            ascUnits = os2->usWinAscent;
        }
        if (cellUnits <= 0) cellUnits = upem;
        double em = height > 0 ? cell * upem / cellUnits : cell;
        if (height < 0) lineHeight_ = int(std::lround(em * cellUnits / upem));
        FT_Set_Char_Size(face_, 0, FT_F26Dot6(std::lround(em * 64.0)), 72, 72);
        layoutSize_ = face_->size;
        ascent_ = int(std::lround(ascUnits * em / upem));
        emPixels_ = em;
    }

    // Text keeps its place and size in the game's 640 x 480 space; on a finer back buffer
    // its glyphs are rendered again at the finer size, so they stay sharp.
    void FollowRenderScale() {
        const float k = qm::RenderScaleFactor();
        if (k == rasterScale_ || !face_) return;
        rasterScale_ = k;
        glyphs_.clear();
        for (IDirect3DTexture9 *p : pages_)
            p->Release();
        pages_.clear();
        penX_ = penY_ = 1, rowH_ = 0;
        if (rasterSize_) FT_Done_Size(rasterSize_);
        rasterSize_ = nullptr;
        if (k == 1.0f || FT_New_Size(face_, &rasterSize_)) {
            rasterSize_ = nullptr;
            return;
        }
        FT_Activate_Size(rasterSize_);
        FT_Set_Char_Size(face_, 0, FT_F26Dot6(std::lround(emPixels_ * k * 64.0)), 72, 72);
        FT_Activate_Size(layoutSize_);
    }

    const Glyph &GlyphFor(char32_t cp) {
        auto it = glyphs_.find(cp);
        if (it != glyphs_.end()) return it->second;
        Glyph g = Rasterize(cp);
        return glyphs_.emplace(cp, g).first->second;
    }

    // Loads the glyph at the active size, widened when the font is bold; the advance in
    // whole pixels of that size, or -1 when the glyph cannot be loaded.
    int LoadGlyph(FT_UInt index, double emPixels) {
        if (FT_Load_Glyph(face_, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP)) return -1;
        FT_GlyphSlot slot = face_->glyph;
        FT_Pos extra = 0;
        if (bold_ && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
            // Synthetic bold as the system font engine does it: the strokes grow sideways by
            // about a pixel at this size, and the advance grows with them.
            extra = FT_Pos(std::max(64.0, emPixels * 64.0 / 14.0));
            FT_Outline_EmboldenXY(&slot->outline, extra, 0);
        }
        return int((slot->advance.x + extra + 32) >> 6);
    }

    Glyph Rasterize(char32_t cp) {
        Glyph g;
        if (!face_) return g;
        FT_UInt index = FT_Get_Char_Index(face_, FT_ULong(cp));
        // The advance always comes from the game-sized glyph, so lines measure the same at
        // every render scale; the bitmap from the glyph at the render scale.
        int advance = LoadGlyph(index, emPixels_);
        if (advance < 0) return g;
        if (rasterSize_) {
            FT_Activate_Size(rasterSize_);
            int fine = LoadGlyph(index, emPixels_ * rasterScale_);
            FT_Activate_Size(layoutSize_);
            if (fine < 0) return g;
        }
        FT_GlyphSlot slot = face_->glyph;
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL)) return g;
        g.advance = advance;
        const FT_Bitmap &bm = slot->bitmap;
        if (bm.width == 0 || bm.rows == 0) return g;
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        if (!Place(bm.width, bm.rows, g)) return g;
        Upload(g, bm);
        return g;
    }

    // Shelf packing with a one-texel gutter, so linear filtering never reads a neighbour.
    bool Place(UINT w, UINT h, Glyph &g) {
        if (w + 2 > kPageSize || h + 2 > kPageSize) return false;
        if (pages_.empty() || penX_ + w + 1 > kPageSize) {
            penX_ = 1;
            penY_ += rowH_ + 1;
            rowH_ = 0;
        }
        if (pages_.empty() || penY_ + h + 1 > kPageSize) {
            IDirect3DTexture9 *tex = nullptr;
            if (FAILED(device_->CreateTexture(kPageSize, kPageSize, 1, 0, D3DFMT_A8R8G8B8,
                                              D3DPOOL_MANAGED, &tex, nullptr)) ||
                !tex)
                return false;
            ClearPage(tex);
            pages_.push_back(tex);
            penX_ = 1;
            penY_ = 1;
            rowH_ = 0;
        }
        g.page = int(pages_.size()) - 1;
        g.rect = RECT{LONG(penX_), LONG(penY_), LONG(penX_ + w), LONG(penY_ + h)};
        penX_ += w + 1;
        rowH_ = std::max(rowH_, h);
        return true;
    }

    static void ClearPage(IDirect3DTexture9 *tex) {
        D3DLOCKED_RECT lr{};
        if (FAILED(tex->LockRect(0, &lr, nullptr, 0)) || !lr.pBits) return;
        for (UINT y = 0; y < kPageSize; ++y)
            std::memset(static_cast<uint8_t *>(lr.pBits) + size_t(y) * size_t(lr.Pitch), 0,
                        kPageSize * 4);
        tex->UnlockRect(0);
    }

    void Upload(Glyph &g, const FT_Bitmap &bm) {
        IDirect3DTexture9 *tex = pages_[size_t(g.page)];
        D3DLOCKED_RECT lr{};
        if (FAILED(tex->LockRect(0, &lr, nullptr, 0)) || !lr.pBits) {
            g.page = -1;
            return;
        }
        for (UINT y = 0; y < bm.rows; ++y) {
            auto *row = reinterpret_cast<uint32_t *>(
                static_cast<uint8_t *>(lr.pBits) + size_t(g.rect.top + LONG(y)) * size_t(lr.Pitch));
            const unsigned char *src = bm.buffer + ptrdiff_t(y) * bm.pitch;
            for (UINT x = 0; x < bm.width; ++x)
                row[size_t(g.rect.left) + x] = (uint32_t(src[x]) << 24) | 0x00FFFFFFu;
        }
        tex->UnlockRect(0);
    }

    // A game coordinate in whole pixels of the rendered glyphs.
    int Fine(LONG v) const {
        return rasterSize_ ? int(std::lround(double(v) * rasterScale_)) : int(v);
    }

    // x, y: the bitmap's top-left corner in pixels of the rendered glyphs.
    void DrawGlyph(ID3DXSprite *sprite, const Glyph &g, int x, int y, bool clip, const RECT &box,
                   D3DCOLOR color) {
        RECT src = g.rect;
        if (clip) {
            // Cut the glyph's texels to the part inside the layout box.
            int w = src.right - src.left, h = src.bottom - src.top;
            int cl = std::max(0, Fine(box.left) - x), ct = std::max(0, Fine(box.top) - y);
            int cr = std::max(0, x + w - Fine(box.right));
            int cb = std::max(0, y + h - Fine(box.bottom));
            if (cl + cr >= w || ct + cb >= h) return;
            src.left += cl;
            src.top += ct;
            src.right -= cr;
            src.bottom -= cb;
            x += cl;
            y += ct;
        }
        D3DXVECTOR3 pos(float(x), float(y), 0.0f);
        if (!rasterSize_) {
            sprite->Draw(pages_[size_t(g.page)], &src, nullptr, &pos, color);
            return;
        }
        // One texel of a finer glyph is one device pixel: shrink it into the game's space
        // ahead of whatever transform the caller gave the sprite.
        D3DXMATRIX given, shrink, both;
        sprite->GetTransform(&given);
        const float inv = 1.0f / rasterScale_;
        D3DXMatrixScaling(&shrink, inv, inv, 1.0f);
        D3DXMatrixMultiply(&both, &shrink, &given);
        sprite->SetTransform(&both);
        sprite->Draw(pages_[size_t(g.page)], &src, nullptr, &pos, color);
        sprite->SetTransform(&given);
    }

    IDirect3DDevice9 *device_;
    ID3DXSprite *sprite_ = nullptr;
    FtLibrary ft_;
    FT_Face face_ = nullptr;
    FT_Size layoutSize_ = nullptr; // the game-sized face, for layout
    FT_Size rasterSize_ = nullptr; // the face at the render scale, when that is not 1
    float rasterScale_ = 1.0f;
    bool bold_ = false;
    int lineHeight_ = 16;
    int ascent_ = 14;
    double emPixels_ = 16;
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::vector<IDirect3DTexture9 *> pages_;
    UINT penX_ = 1, penY_ = 1, rowH_ = 0;
};

} // namespace

HRESULT D3DXCreateFontA(IDirect3DDevice9 *pDevice, INT Height, UINT, UINT Weight, UINT, BOOL, DWORD,
                        DWORD, DWORD, DWORD, LPCSTR, ID3DXFont **ppFont) {
    if (!ppFont) return D3DERR_INVALIDCALL;
    *ppFont = nullptr;
    if (!pDevice) return D3DERR_INVALIDCALL;
    *ppFont = new Font(pDevice, Height, Weight);
    return D3D_OK;
}
