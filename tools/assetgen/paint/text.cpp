// Text through FreeType with the shipped font. Glyphs are emboldened the way the game's own
// text layer draws them heavy, and placed at sub-pixel pen positions so spacing stays even.
#include "assetgen/paint/paint.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <stdexcept>

namespace assetgen::paint {

namespace {

// FreeType faces are not safe to share between threads; recipes may run on two.
std::mutex g_ftMutex;

// Keeps one FreeType library and one face per font path for the life of the program; Get starts
// the library on first use and throws if it or the font cannot be opened, and a path that fails is
// not cached.
struct FontCache {
    FT_Library lib = nullptr;
    std::map<std::string, FT_Face> faces;
    ~FontCache() {
        for (auto &f : faces)
            FT_Done_Face(f.second);
        if (lib) FT_Done_FreeType(lib);
    }
    FT_Face Get(const std::string &path) {
        if (!lib && FT_Init_FreeType(&lib)) throw std::runtime_error("FreeType cannot start");
        auto it = faces.find(path);
        if (it != faces.end()) return it->second;
        FT_Face face = nullptr;
        if (FT_New_Face(lib, path.c_str(), 0, &face))
            throw std::runtime_error("cannot open font " + path);
        faces[path] = face;
        return face;
    }
};

FontCache &Cache() {
    static FontCache c;
    return c;
}

struct Glyph {
    // cov holds w x h coverage bytes row by row; left already includes the whole-pixel part of the
    // pen position.
    std::vector<uint8_t> cov;
    int w = 0, h = 0, left = 0, top = 0; // top: rows above the baseline
};

// Lays out and renders every glyph; calls back with each glyph and its pen-relative origin.
float Layout(const std::string &utf8, const TextStyle &st, std::vector<Glyph> *glyphs) {
    // The lock is held for the whole layout because each loaded glyph overwrites the face's single
    // glyph slot.
    std::lock_guard<std::mutex> lock(g_ftMutex);
    FT_Face face = Cache().Get(st.font.empty() ? std::string(QM_FONT_FILE) : st.font);
    // Sizes are 26.6 fixed point at 72 dpi, so st.size is in pixels: 40 becomes 2560.
    FT_Set_Char_Size(face, 0, FT_F26Dot6(std::lround(st.size * 64)), 72, 72);
    float pen = 0;
    for (uint32_t cp : DecodeUtf8(utf8)) {
        if (FT_Load_Char(face, cp, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING)) continue;
        FT_GlyphSlot slot = face->glyph;
        float adv = float(slot->advance.x) / 64.0f;
        if (st.bold && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
            // Bold widens outlines by size / 24 pixels, 2 pixels at size 48, and the advance grows
            // by the same amount.
            FT_Pos strength = FT_Pos(std::lround(st.size * 64 / 24.0f));
            FT_Outline_Embolden(&slot->outline, strength);
            adv += float(strength) / 64.0f;
        }
        if (glyphs) {
            // The pen's fraction is shifted into the outline before rendering, so the bitmap can
            // sit at floor(pen): pen 12.3 moves the outline by 19 sixty-fourths and adds 12 to
            // left.
            float frac = pen - std::floor(pen);
            if (slot->format == FT_GLYPH_FORMAT_OUTLINE)
                FT_Outline_Translate(&slot->outline, FT_Pos(std::lround(frac * 64)), 0);
            Glyph g;
            if (!FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL)) {
                const FT_Bitmap &bm = slot->bitmap;
                g.w = int(bm.width);
                g.h = int(bm.rows);
                g.left = slot->bitmap_left + int(std::floor(pen));
                g.top = slot->bitmap_top;
                g.cov.resize(size_t(g.w) * size_t(g.h));
                for (int y = 0; y < g.h; ++y)
                    for (int x = 0; x < g.w; ++x)
                        g.cov[size_t(y) * g.w + x] = bm.buffer[y * bm.pitch + x];
            }
            // A glyph that fails to render is still pushed with zero size, keeping one entry per
            // loaded character.
            glyphs->push_back(std::move(g));
        }
        pen += adv + st.spacing;
    }
    // Spacing follows every glyph, so the last glyph's spacing is taken back.
    if (pen > 0) pen -= st.spacing;
    return pen;
}

} // namespace

std::vector<uint32_t> DecodeUtf8(const std::string &s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length: below 0x80 one byte, 110xxxxx two, 1110xxxx three,
        // 11110xxx four; anything else, including a continuation byte, counts as stray.
        int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + size_t(n) > s.size()) {
            out.push_back(0xFFFD); // a stray byte shows as a replacement, never reads past the end
            ++i;
            continue;
        }
        // 0x7F >> n keeps the lead byte's payload bits, and each following byte adds its low six:
        // C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
        uint32_t cp = n == 1 ? c : c & (0x7F >> n);
        for (int k = 1; k < n; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + size_t(k)]) & 0x3F);
        out.push_back(cp);
        i += size_t(n);
    }
    return out;
}

float TextWidth(const std::string &utf8, const TextStyle &st) {
    return Layout(utf8, st, nullptr);
}

TextLayer RenderText(const std::string &utf8, const TextStyle &st) {
    std::vector<Glyph> glyphs;
    TextLayer t;
    t.advance = Layout(utf8, st, &glyphs);
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0; // ink box, pen-relative, y up
    bool any = false;
    // The ink box is the union of the non-empty glyphs, seeded by the first one so that it need
    // not include the pen origin.
    for (const auto &g : glyphs) {
        if (g.w == 0 || g.h == 0) continue;
        if (!any) {
            x0 = g.left, x1 = g.left + g.w, y0 = g.top - g.h, y1 = g.top;
            any = true;
        }
        x0 = std::min(x0, g.left);
        x1 = std::max(x1, g.left + g.w);
        y0 = std::min(y0, g.top - g.h);
        y1 = std::max(y1, g.top);
    }
    // Text with no ink, such as only spaces, keeps its advance but gets no image.
    if (!any) return t;
    t.img = Image(x1 - x0, y1 - y0);
    // originX is the pen origin's column in the image and baseline is the baseline's row from the
    // top; y1 - g.top turns y-up glyph rows into rows counted down.
    t.originX = -x0;
    t.baseline = y1;
    for (const auto &g : glyphs)
        for (int y = 0; y < g.h; ++y)
            for (int x = 0; x < g.w; ++x) {
                float a = g.cov[size_t(y) * g.w + x] / 255.0f;
                if (a > 0) t.img.Blend(g.left - x0 + x, y1 - g.top + y, st.color, a);
            }
    return t;
}

static int AlignedLeft(const TextLayer &t, float x, Align align) {
    float left = x;
    if (align == Align::Centre) left = x - t.advance * 0.5f;
    if (align == Align::Right) left = x - t.advance;
    // The pen start comes from the advance and the alignment, then originX is subtracted to reach
    // the image's left edge: centred at 100 with advance 60 and originX 2 gives 68.
    return int(std::lround(left)) - t.originX;
}

void DrawText(Image &img, const std::string &utf8, float x, float y, const TextStyle &st,
              Align align) {
    TextLayer t = RenderText(utf8, st);
    // y is the baseline, so the layer's top goes `baseline` rows above it.
    Blit(img, t.img, AlignedLeft(t, x, align), int(std::lround(y)) - t.baseline);
}

// Repaints the letters of a layer with a paint given in the destination's coordinates.
static void Repaint(Image &layer, int ox, int oy, const Paint &p) {
    for (int y = 0; y < layer.Height(); ++y)
        for (int x = 0; x < layer.Width(); ++x) {
            Rgba &px = layer.At(x, y);
            // Only inked pixels are recoloured and their alpha is scaled by the paint's; sampling
            // in destination coordinates lets one gradient run on across separately drawn layers.
            if (px.a <= 0) continue;
            Rgba c = p(float(ox + x) + 0.5f, float(oy + y) + 0.5f);
            px = {c.r, c.g, c.b, px.a * c.a};
        }
}

void DrawTextOutlined(Image &img, const std::string &utf8, float x, float y, const TextStyle &st,
                      Rgba line, float outline, Align align, const Paint *fill) {
    TextLayer t = RenderText(utf8, st);
    int ox = AlignedLeft(t, x, align), oy = int(std::lround(y)) - t.baseline;
    if (fill) Repaint(t.img, ox, oy, *fill);
    if (outline > 0)
        BlitOutlined(img, t.img, ox, oy, outline, line);
    else
        Blit(img, t.img, ox, oy);
}

void DrawTextInBox(Image &img, const std::string &utf8, float x, float y, float w, float h,
                   TextStyle st, Rgba line, float outline) {
    TextLayer t;
    // Each try shrinks the size by 6%, for up to 40 tries, stopping at size 4 even if the text
    // still overflows; st is a copy, so the caller's size is untouched.
    for (int tries = 0; tries < 40; ++tries) {
        t = RenderText(utf8, st);
        float iw = float(t.img.Width()) + 2 * outline, ih = float(t.img.Height()) + 2 * outline;
        if ((iw <= w && ih <= h) || st.size <= 4) break;
        st.size *= 0.94f;
    }
    // Centre the ink, not the pen box, so pieces sit visibly in the middle of their cell.
    int ox = int(std::lround(x + (w - float(t.img.Width())) * 0.5f));
    int oy = int(std::lround(y + (h - float(t.img.Height())) * 0.5f));
    if (outline > 0)
        BlitOutlined(img, t.img, ox, oy, outline, line);
    else
        Blit(img, t.img, ox, oy);
}

} // namespace assetgen::paint
