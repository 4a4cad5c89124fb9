// The title menu's drum: a four-sided box that the title screen turns a quarter at a time.
// The screen turns the model by 90 x item degrees about y, so item k's panel faces -z after
// that turn when it sits on the side whose outward normal is (sin 90k, 0, -cos 90k). Subsets
// 0 to 3 are the four panels in item order (start, options, ranking, quit); the rest are the
// frame. The panels' pictures are loaded by the path written in the model, from the working
// folder, so they are named in full.
//
// The drum stands on y = 0 and reaches 1.35 up: from the title camera (eye (0, 2.3, -4.5)
// looking at (0, 0.4, 3)) it fills the lower middle of the screen and stays clear of the
// caption line at y = 450 even when a corner turns towards the viewer.
#include "assetgen/core/registry.h"
#include "assetgen/mesh/xwriter.h"
#include "assetgen/paint/paint.h"
#include "assetgen/paint/style.h"

#include <cmath>
#include <string>

namespace {

using namespace assetgen;
using namespace assetgen::mesh;
namespace pt = assetgen::paint;

constexpr float kHalf = 1.2f;    // centre to face
constexpr float kBottom = 0.05f; // top of the base plate
constexpr float kTop = 1.25f;    // underside of the top plate

const char *const kPanelFiles[4] = {
    "Data/X_File/タイトル/TitleStart.png",
    "Data/X_File/タイトル/TitleOption.png",
    "Data/X_File/タイトル/TitleRanking.png",
    "Data/X_File/タイトル/TitleExit.png",
};

struct PanelLook {
    const char *word;
    const char *caption;
    uint32_t light, dark; // background gradient, top to bottom
};

const PanelLook kLooks[4] = {
    {"START", "ゲームスタート", 0xFF9A3C, 0xB8321E},
    {"OPTION", "オプション", 0x3CC8B0, 0x1A6A8C},
    {"RANKING", "ランキング", 0xB070E8, 0x4A2A8C},
    {"EXIT", "ゲーム終了", 0x7A8CA8, 0x2A3448},
};

pt::Shape Gear(float cx, float cy, float r) {
    pt::Shape g = pt::Circle(cx, cy, r * 0.78f);
    for (int i = 0; i < 8; ++i)
        g = pt::Union(g, pt::Rotate(pt::RoundRect(cx - r * 0.16f, cy - r, cx + r * 0.16f,
                                                  cy - r * 0.6f, r * 0.05f),
                                    cx, cy, float(i) * 45.0f));
    return pt::Subtract(g, pt::Circle(cx, cy, r * 0.32f));
}

pt::Shape Crown(float cx, float cy, float r) {
    std::vector<pt::Vec2> p = {{cx - r, cy + r * 0.6f},         {cx - r, cy - r * 0.55f},
                               {cx - r * 0.5f, cy - r * 0.05f}, {cx, cy - r * 0.8f},
                               {cx + r * 0.5f, cy - r * 0.05f}, {cx + r, cy - r * 0.55f},
                               {cx + r, cy + r * 0.6f}};
    return pt::Polygon(p);
}

pt::Shape Door(float cx, float cy, float r) {
    pt::Shape frame = pt::Subtract(pt::Rect(cx - r * 0.75f, cy - r, cx + r * 0.35f, cy + r),
                                   pt::Rect(cx - r * 0.55f, cy - r * 0.8f, cx + r * 0.15f, cy + r));
    pt::Shape arrow = pt::Union(
        pt::Line(cx - r * 0.2f, cy, cx + r * 0.7f, cy, r * 0.26f),
        pt::Polygon(
            {{cx + r * 0.55f, cy - r * 0.38f}, {cx + r, cy}, {cx + r * 0.55f, cy + r * 0.38f}}));
    return pt::Union(frame, arrow);
}

pt::Shape Play(float cx, float cy, float r) {
    pt::Shape ring = pt::Subtract(pt::Circle(cx, cy, r), pt::Circle(cx, cy, r * 0.8f));
    pt::Shape tri = pt::Polygon(
        {{cx - r * 0.32f, cy - r * 0.5f}, {cx + r * 0.55f, cy}, {cx - r * 0.32f, cy + r * 0.5f}});
    return pt::Union(ring, tri);
}

pt::Image PaintPanel(int item) {
    const int w = 512, h = 256;
    const PanelLook &look = kLooks[item];
    pt::Image img(w, h);
    pt::Fill(img, pt::Linear({0, 0}, {0, float(h)},
                             {{0, pt::Rgb(look.light)}, {1, pt::Rgb(look.dark)}}));
    // Soft diagonal bands give the flat colour a sheen.
    for (int k = -2; k < 8; ++k) {
        float x = float(k) * 90.0f;
        pt::FillShape(img,
                      pt::Polygon({{x, 0}, {x + 40, 0}, {x - 60, float(h)}, {x - 100, float(h)}}),
                      pt::Rgba{1, 1, 1, 0.07f});
    }
    pt::AddNoise(img, 0.03f, 6, 1100u + uint32_t(item));
    pt::Vignette(img, 0.35f);
    // A gold inner border, then the icon on the left and the words on the right.
    pt::StrokeShape(img, pt::RoundRect(12, 12, float(w) - 12, float(h) - 12, 18), 6,
                    pt::palette::kGold);
    pt::StrokeShape(img, pt::RoundRect(22, 22, float(w) - 22, float(h) - 22, 12), 2,
                    pt::Rgba{1, 0.95f, 0.8f, 0.6f});
    const float icx = 112, icy = 128, ir = 62;
    pt::Shape icon = item == 0   ? Play(icx, icy, ir)
                     : item == 1 ? Gear(icx, icy, ir)
                     : item == 2 ? Crown(icx, icy, ir)
                                 : Door(icx, icy, ir);
    pt::FillShape(img, pt::Translate(icon, 4, 5), pt::Rgba{0, 0, 0, 0.35f});
    pt::Paint gold = pt::Linear({0, icy - ir}, {0, icy + ir},
                                {{0, pt::palette::kCream}, {1, pt::palette::kGold}});
    pt::FillOutlined(img, icon, gold, pt::palette::kInk, 4);
    if (item == 2) // jewels on the crown
        for (int j = -1; j <= 1; ++j)
            pt::FillOutlined(img, pt::Circle(icx + float(j) * ir * 0.5f, icy + ir * 0.28f, 8),
                             pt::Rgb(0xE8486A), pt::palette::kInk, 2);

    pt::TextStyle big;
    big.size = 84;
    while (pt::TextWidth(look.word, big) > 250 && big.size > 30)
        big.size -= 2;
    pt::Paint letters =
        pt::Linear({0, 80}, {0, 150}, {{0, pt::Rgb(0xFFFFFF)}, {1, pt::palette::kCream}});
    pt::DrawTextOutlined(img, look.word, 345, 150, big, pt::palette::kInk, 5, pt::Align::Centre,
                         &letters);
    pt::TextStyle small;
    small.size = 34;
    small.color = pt::palette::kGold;
    pt::DrawTextOutlined(img, look.caption, 345, 212, small, pt::palette::kInk, 4,
                         pt::Align::Centre);
    return img;
}

Material Plain(uint32_t rgb, float emissive = 0) {
    Material m;
    m.diffuse = {float((rgb >> 16) & 255) / 255.0f, float((rgb >> 8) & 255) / 255.0f,
                 float(rgb & 255) / 255.0f, 1};
    m.emissive = {m.diffuse.r * emissive, m.diffuse.g * emissive, m.diffuse.b * emissive, 1};
    return m;
}

} // namespace

namespace assetgen::title {

// Exposed for the model's test and preview: the drum as the title screen loads it.
Mesh BuildTitleDrum() {
    Mesh m;
    m.name = "TitleDrum";
    for (int k = 0; k < 4; ++k) {
        Material panel;
        panel.texture = kPanelFiles[k];
        m.AddMaterial(panel);
    }
    uint32_t core = m.AddMaterial(Plain(0x1C2440));
    uint32_t brass = m.AddMaterial(Plain(0xE0A838, 0.15f));
    uint32_t gem = m.AddMaterial(Plain(0xE83050, 0.35f));

    float mid = (kBottom + kTop) * 0.5f, height = kTop - kBottom;
    m.Add(Box({2 * kHalf - 0.04f, height, 2 * kHalf - 0.04f}), Translate(0, mid, 0), core);
    for (int k = 0; k < 4; ++k) {
        // A picture just in front of the core's side, inside a border of the core's colour.
        Mat4 place = Translate(0, mid, -kHalf + 0.015f) * RotateY(-90.0f * float(k));
        m.Add(Quad(2 * kHalf - 0.2f, height - 0.14f), place, uint32_t(k));
    }
    for (int i = 0; i < 4; ++i) {
        float x = (i & 1) ? kHalf : -kHalf, z = (i & 2) ? kHalf : -kHalf;
        m.Add(Cylinder(0.1f, height, 16), Translate(x, mid, z), brass);
        m.Add(Sphere(0.13f, 16, 8), Translate(x, kTop + 0.12f, z), brass);
    }
    m.Add(Box({2 * kHalf + 0.3f, 0.1f, 2 * kHalf + 0.3f}), Translate(0, kTop + 0.05f, 0), core);
    // Brass bands around the plates, thinner than the plates so only their edges show.
    m.Add(Box({2 * kHalf + 0.34f, 0.04f, 2 * kHalf + 0.34f}), Translate(0, kTop + 0.05f, 0), brass);
    m.Add(Box({2 * kHalf + 0.3f, 0.1f, 2 * kHalf + 0.3f}), Translate(0, kBottom - 0.05f, 0), core);
    m.Add(Box({2 * kHalf + 0.34f, 0.04f, 2 * kHalf + 0.34f}), Translate(0, kBottom - 0.05f, 0),
          brass);
    // The lid: a brass ring and a jewel on a short turned stand.
    m.Add(Torus(0.55f, 0.05f, 32, 8), Translate(0, kTop + 0.12f, 0), brass);
    m.Add(
        Lathe(
            {{0, 0}, {0.3f, 0}, {0.3f, 0}, {0.26f, 0.06f}, {0.12f, 0.12f}, {0.1f, 0.2f}, {0, 0.2f}},
            24),
        Translate(0, kTop + 0.1f, 0), brass);
    m.Add(Sphere(0.16f, 20, 10), Translate(0, kTop + 0.42f, 0), gem);
    return m;
}

pt::Image TitlePanelPicture(int item) {
    return PaintPanel(item);
}
const char *TitlePanelFile(int item) {
    return kPanelFiles[item];
}

} // namespace assetgen::title

namespace {

Register drum("Data/X_File/タイトル/タイトル.x",
              [] { return WriteXBytes(SingleMesh("Title", assetgen::title::BuildTitleDrum())); });
Register p0(kPanelFiles[0], [] { return pt::EncodePng(PaintPanel(0), false); });
Register p1(kPanelFiles[1], [] { return pt::EncodePng(PaintPanel(1), false); });
Register p2(kPanelFiles[2], [] { return pt::EncodePng(PaintPanel(2), false); });
Register p3(kPanelFiles[3], [] { return pt::EncodePng(PaintPanel(3), false); });

} // namespace
