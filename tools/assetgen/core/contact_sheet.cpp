/*
 * Decodes each picture, turns its colour-keyed pixels into a value-initialised Rgba, and lays the
 * results out left to right, top to bottom in a grid of equal cells. Each cell gets a
 * checkerboard, the scaled picture centred on it, and a label under it with the file name and
 * pixel size. The finished grid is returned as PNG bytes. IsPicturePath decides by file extension
 * alone, ignoring case.
 */
#include "assetgen/core/contact_sheet.h"

#include "assetgen/paint/paint.h"

#include <algorithm>
#include <cctype>

namespace assetgen {

using namespace paint;

// The extension is compared after lower-casing, so "Sky.PNG" passes, while "png" with no dot is
// too short and fails.
bool IsPicturePath(const std::string &path) {
    std::string p = path;
    for (auto &c : p)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    for (const char *ext : {".bmp", ".png", ".jpg", ".jpeg"}) {
        size_t n = std::char_traits<char>::length(ext);
        if (p.size() >= n && p.compare(p.size() - n, n, ext) == 0) return true;
    }
    return false;
}

// Only the low 24 bits are compared, so the pixel's alpha plays no part.
static bool IsKey(const Rgba &p) {
    uint32_t c = ToArgb(p) & 0xFFFFFF;
    return c == 0xFF00FF || c == 0xFD05FF;
}

Bytes ContactSheet(const std::vector<SheetEntry> &pictures, int cell, int columns) {
    std::vector<std::pair<std::string, Image>> imgs;
    for (const auto &e : pictures) {
        Image img;
        // Undecodable input is dropped silently, so the grid size and the cell positions count
        // only pictures that decoded.
        if (!DecodeImage(e.bytes, img)) continue;
        for (auto &p : img.Pixels())
            if (IsKey(p)) p = {};
        imgs.emplace_back(e.path, std::move(img));
    }
    const int label = 30, pad = 8;
    // The column count is clamped to 1..number of pictures: 13 pictures at 6 columns give 3 rows
    // ((13 + 5) / 6), and 3 pictures give a sheet only 3 cells wide.
    int cols = std::max(1, std::min(columns, int(imgs.size())));
    int rows = std::max(1, (int(imgs.size()) + cols - 1) / cols);
    // With cell 256, a cell is 272 by 302: the picture square, the 8-pixel padding and the
    // 30-pixel label strip.
    int cw = cell + 2 * pad, ch = cell + label + 2 * pad;
    Image sheet(cols * cw, rows * ch, Rgb(0x202428));
    TextStyle st;
    st.size = 13;
    st.bold = false;
    st.color = Rgb(0xE0E0E0);
    for (size_t i = 0; i < imgs.size(); ++i) {
        const auto &[path, img] = imgs[i];
        // Picture 7 with 6 columns sits in column 1, row 1, so cx = 280 and cy = 310 at cell 256.
        int cx = int(i % size_t(cols)) * cw + pad, cy = int(i / size_t(cols)) * ch + pad;
        // Full-screen backgrounds are stored square but shown stretched over the 4:3 screen.
        bool screen = path.find("/Others/") != std::string::npos ||
                      path.find("/Loading/") != std::string::npos;
        float iw = screen ? img.Height() * 4.0f / 3.0f : float(img.Width()),
              ih = float(img.Height());
        // The scale fits the longer side into the cell, but never magnifies more than 4 times: a
        // 32 x 32 icon at cell 256 gets 4, not 8, and is drawn at 128 x 128.
        float s = std::min({float(cell) / iw, float(cell) / ih, 4.0f});
        float w = iw * s, h = ih * s;
        float x = cx + (cell - w) * 0.5f, y = cy + (cell - h) * 0.5f;
        // Checkerboard under the picture so transparent parts are visible as such.
        for (int py = int(y); py < int(y + h); ++py)
            for (int px = int(x); px < int(x + w); ++px)
                sheet.At(px, py) = ((px / 8 + py / 8) % 2) ? Rgb(0x9A9A9A) : Rgb(0x6A6A6A);
        BlitScaled(sheet, img, x, y, w, h);
        // When the path has no '/', rfind gives npos and npos + 1 wraps to 0, so the whole path is
        // used.
        std::string name = path.substr(path.rfind('/') + 1);
        DrawText(sheet,
                 name + "  " + std::to_string(img.Width()) + "x" + std::to_string(img.Height()),
                 float(cx), float(cy + cell + 18), st);
    }
    return EncodePng(sheet, false);
}

} // namespace assetgen
