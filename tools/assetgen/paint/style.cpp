#include "assetgen/paint/style.h"

#include <algorithm>
#include <cmath>

namespace assetgen::paint {

Image LetterPiece(int w, int h, const std::string &utf8, const Lettering &style) {
    Image piece(w, h);
    TextStyle st;
    st.size = style.size;
    TextLayer t;
    // Shrink until the letters and their outline fit inside the piece with a pixel to spare.
    for (int tries = 0; tries < 60; ++tries) {
        t = RenderText(utf8, st);
        float iw = float(t.img.Width()) + 2 * style.outline + 2,
              ih = float(t.img.Height()) + 2 * style.outline + 2;
        if ((iw * std::min(style.squeeze, 1.0f) <= w && ih <= h) || st.size < 5) break;
        st.size *= 0.95f;
    }
    if (style.squeeze < 1 && t.img.Width() > 0) {
        // Fill the piece's height, narrowing the letters (never by more than `squeeze`) to fit.
        float room_w = w - 2 * style.outline - 2, room_h = h - 2 * style.outline - 2;
        float sy = room_h / float(t.img.Height());
        float sx = std::min(sy, room_w / float(t.img.Width()));
        sy = std::min({sy, sx / style.squeeze, 1.0f});
        sx = std::min(sx, 1.0f);
        int nw = std::max(1, int(std::lround(t.img.Width() * sx))),
            nh = std::max(1, int(std::lround(t.img.Height() * sy)));
        if (nw != t.img.Width() || nh != t.img.Height()) t.img = Resize(t.img, nw, nh);
    }
    // Text that still does not fit at the smallest size is shrunk as a picture, so it never
    // paints past its piece.
    float roomW = w - 2 * style.outline - 2, roomH = h - 2 * style.outline - 2;
    if (t.img.Width() > roomW || t.img.Height() > roomH) {
        float k = std::max(0.01f, std::min(roomW / t.img.Width(), roomH / t.img.Height()));
        t.img = Resize(t.img, std::max(1, int(t.img.Width() * k)),
                       std::max(1, int(t.img.Height() * k)));
    }
    int ox = style.centre ? int(std::lround((w - t.img.Width()) * 0.5f))
                          : int(std::ceil(style.outline)) + 1;
    int oy = int(std::lround((h - t.img.Height()) * 0.5f));
    // The gradient spans the letters' own height so every piece shades alike.
    Paint grad = Linear({0, float(oy)}, {0, float(oy + t.img.Height())},
                        {{0, style.top}, {1, style.bottom}});
    for (int y = 0; y < t.img.Height(); ++y)
        for (int x = 0; x < t.img.Width(); ++x) {
            Rgba &p = t.img.At(x, y);
            Rgba c = grad(float(ox + x) + 0.5f, float(oy + y) + 0.5f);
            p = {c.r, c.g, c.b, p.a};
        }
    if (style.outline > 0)
        BlitOutlined(piece, t.img, ox, oy, style.outline, style.line);
    else
        Blit(piece, t.img, ox, oy);
    return piece;
}

void PlacePiece(Image &sheet, const PixRect &r, const Image &piece) {
    for (int y = 0; y < std::min(piece.Height(), r.H()); ++y)
        for (int x = 0; x < std::min(piece.Width(), r.W()); ++x)
            sheet.Blend(r.l + x, r.t + y, piece.At(x, y));
}

void LetterAt(Image &sheet, const PixRect &r, const std::string &utf8, const Lettering &style) {
    PlacePiece(sheet, r, LetterPiece(r.W(), r.H(), utf8, style));
}

Bytes KeyedBmp(Image img, uint32_t key) {
    FlattenOnKey(img, Hex(key));
    return EncodeBmp24(img);
}

} // namespace assetgen::paint
