// The hero's four weapons and their pictures. Each is modelled in its own space at the place
// the hand code expects:
//   kitchen knife: the grip at the origin, the blade along +y from 0.5 to 1.0, edge toward +z;
//   kendama: the handle from the origin up +y, its string out to the ball centred at
//     (0, 3, 0), and a separate spike crown about that same point (the game grows it from
//     nothing about the ball's centre);
//   kunai: along +z, the held one with its grip at the origin and the blade from 0.5 to 1.0,
//     the thrown one centred on the origin with its point at +z;
//   tuna: the mouth at the origin facing +z, the body along -z.
// The knife, the kendama and the tuna take their colours from their own textures (one white
// material each); the kunai has no texture and is coloured by its materials.
#include "assetgen/core/registry.h"
#include "assetgen/mesh/xwriter.h"
#include "assetgen/paint/paint.h"
#include "assetgen/recipes/hero_shapes.h"

#include <cmath>

namespace {

using namespace assetgen;
using namespace assetgen::mesh;
using assetgen::hero::AddInCell;
using assetgen::hero::Cell;
using assetgen::hero::Limb;
namespace pt = assetgen::paint;

Mesh Start(const char *name, float shine = 0) {
    Mesh m;
    m.name = name;
    m.AddMaterial(hero::TexturedWhite(shine));
    return m;
}

// ---- kitchen knife: 包丁用.bmp, 128 x 128: steel on the left half, wood on the right
// -------------
constexpr int kKnifeTex = 128;
constexpr Cell kSteel{0, 0, 64, 128};
constexpr Cell kWood{64, 0, 64, 96};
constexpr Cell kRivet{64, 96, 64, 32};

pt::Image KnifePicture() {
    pt::Image img(kKnifeTex, kKnifeTex);
    pt::Fill(img, pt::Rgb(0x808080));
    // Brushed steel, brightest toward the edge side of the cell.
    pt::Image steel(64, 128);
    pt::Fill(steel, pt::Noisy(pt::Linear({0, 0}, {64, 0},
                                         {{0, pt::Rgb(0x9AA2AE)},
                                          {0.6f, pt::Rgb(0xD8DEE6)},
                                          {1, pt::Rgb(0xF6F8FA)}}),
                              0.05f, 2, 81));
    pt::Blit(img, steel, int(kSteel.x), int(kSteel.y));
    pt::Image wood(64, 96);
    pt::Fill(wood, pt::Rgb(0x6A3A1C));
    for (int k = 0; k < 9; ++k) {
        float x = 4 + float(k) * 7;
        pt::FillShape(wood, pt::Line(x, 0, x + 3, 96, 1.4f), pt::Rgb(0x4A2410, 0.7f));
    }
    pt::AddNoise(wood, 0.06f, 3, 82);
    pt::Blit(img, wood, int(kWood.x), int(kWood.y));
    hero::PaintCell(img, kRivet, pt::Rgb(0xC8B070), 0.05f, 4, 83);
    return img;
}

Mesh Knife() {
    Mesh m = Start("Knife", 0.6f);
    // Handle: an oval bar from the heel of the hand to the bolster, with two brass rivets.
    AddInCell(m, Limb({0, -0.02f, 0.02f}, {0, 0.45f, 0.02f}, 0.045f, 0.05f, 10),
              Scale(0.75f, 1, 1.05f), kWood, kKnifeTex);
    for (float y : {0.12f, 0.32f})
        AddInCell(m, Sphere(0.018f, 8, 4), Scale(2.4f, 1, 1) * Translate(0, y, 0.02f), kRivet,
                  kKnifeTex);
    AddInCell(m, Box({0.05f, 0.05f, 0.12f}), Translate(0, 0.475f, 0.025f), kSteel, kKnifeTex);
    // Blade outline in (z, y): straight spine behind, a belly curving up to the point.
    std::vector<Vec2> blade = {{-0.035f, 0.5f}, {0.1f, 0.5f},   {0.105f, 0.7f},
                               {0.09f, 0.85f},  {0.05f, 0.95f}, {-0.035f, 1.0f}};
    AddInCell(m, Extrude(blade, 0.022f), RotateY(-90), kSteel, kKnifeTex);
    return m;
}

// ---- kendama: けん玉.bmp, 256 x 256
// ----------------------------------------------------------------
constexpr int kKenTex = 256;
constexpr Cell kKenWood{0, 0, 128, 256};
constexpr Cell kBall{128, 0, 128, 128};
constexpr Cell kSpike{128, 128, 64, 128};
constexpr Cell kString{192, 128, 64, 128};
constexpr float kBallY = 3.0f, kBallR = 0.5f;

pt::Image KendamaPicture() {
    pt::Image img(kKenTex, kKenTex);
    pt::Fill(img, pt::Rgb(0x808080));
    pt::Image wood(128, 256);
    pt::Fill(wood, pt::Rgb(0xE2B77A));
    for (int k = 0; k < 14; ++k) {
        float y = 6 + float(k) * 18;
        pt::FillShape(wood, pt::Line(0, y, 128, y + 5, 1.5f), pt::Rgb(0xB98A4E, 0.6f));
    }
    pt::AddNoise(wood, 0.05f, 4, 84);
    pt::Blit(img, wood, int(kKenWood.x), int(kKenWood.y));
    // The ball's sphere mapping: u round the equator, v pole to pole. Red lacquer with a
    // white band round the middle and the dark string hole at the top.
    pt::Image ball(128, 128);
    pt::Fill(
        ball,
        pt::Linear({0, 0}, {0, 128},
                   {{0, pt::Rgb(0xF04838)}, {0.5f, pt::Rgb(0xD0202A)}, {1, pt::Rgb(0x8C1018)}}));
    pt::FillShape(ball, pt::Rect(0, 60, 128, 68), pt::Rgb(0xF8F0E0));
    pt::FillShape(ball, pt::Rect(0, 0, 128, 6), pt::Rgb(0x301010));
    pt::AddNoise(ball, 0.03f, 6, 85);
    pt::Blit(img, ball, int(kBall.x), int(kBall.y));
    hero::PaintCell(img, kSpike, pt::Rgb(0xC8D0DC), 0.06f, 3, 86);
    hero::PaintCell(img, kString, pt::Rgb(0xF4F0E8), 0.04f, 3, 87);
    return img;
}

Mesh KendamaHandle() {
    Mesh m = Start("KendamaHandle");
    // The ken: a turned stick with a point on top, the cross-piece with a cup at each end.
    AddInCell(m,
              Lathe({{0, -0.05f},
                     {0.05f, -0.04f},
                     {0.055f, 0.3f},
                     {0.07f, 0.6f},
                     {0.06f, 0.82f},
                     {0.03f, 1.05f},
                     {0, 1.2f}},
                    12),
              Identity(), kKenWood, kKenTex);
    AddInCell(m, Limb({-0.28f, 0.72f, 0}, {0.28f, 0.72f, 0}, 0.09f, 0.09f, 12), Identity(),
              kKenWood, kKenTex);
    for (int s = -1; s <= 1; s += 2)
        AddInCell(
            m,
            Lathe({{0, 0}, {0.06f, 0}, {0.1f, 0.06f}, {0.15f, 0.14f}, {0.12f, 0.13f}, {0, 0.07f}},
                  14),
            RotateZ(float(-s) * 90) * Translate(float(s) * 0.32f, 0.72f, 0), kKenWood, kKenTex);
    // The string, from the cross-piece out to the ball.
    AddInCell(m, Limb({0, 0.72f, 0.1f}, {0, kBallY - kBallR, 0}, 0.015f, 0.015f, 6), Identity(),
              kString, kKenTex);
    return m;
}

Mesh KendamaBall() {
    Mesh m = Start("KendamaBall", 0.5f);
    AddInCell(m, Sphere(kBallR, 20, 12), Translate(0, kBallY, 0), kBall, kKenTex);
    return m;
}

// Fourteen steel spikes round the ball's centre, rooted inside the ball.
Mesh KendamaSpikes() {
    Mesh m = Start("KendamaSpikes", 0.7f);
    const Vec3 dirs[] = {{1, 0, 0},  {-1, 0, 0},  {0, 1, 0},   {0, -1, 0},  {0, 0, 1},
                         {0, 0, -1}, {1, 1, 1},   {1, 1, -1},  {1, -1, 1},  {1, -1, -1},
                         {-1, 1, 1}, {-1, 1, -1}, {-1, -1, 1}, {-1, -1, -1}};
    const Vec3 c{0, kBallY, 0};
    for (const Vec3 &d : dirs) {
        Vec3 n = Normalize(d);
        AddInCell(m, Limb(c + n * (kBallR * 0.7f), c + n * (kBallR + 0.45f), 0.12f, 0.005f, 8),
                  Identity(), kSpike, kKenTex);
    }
    return m;
}

// ---- kunai: material colours only ----------------------------------------------------------
Material Plain(uint32_t rgb, float shine = 0) {
    Material m;
    m.diffuse = {float((rgb >> 16) & 255) / 255, float((rgb >> 8) & 255) / 255,
                 float(rgb & 255) / 255, 1};
    if (shine > 0) {
        m.power = 24;
        m.specular = {shine, shine, shine, 1};
    }
    return m;
}

// A kunai along +z from z0: ring pommel, wrapped grip, then a flat leaf blade to the point.
Mesh Kunai(const char *name, float z0, float scale) {
    Mesh m;
    m.name = name;
    uint32_t steel = m.AddMaterial(Plain(0x8A929E, 0.8f));
    uint32_t wrap = m.AddMaterial(Plain(0xC02028));
    Mat4 place = Translate(0, 0, z0) * Scale(scale, scale, scale);
    m.Add(Torus(0.075f, 0.02f, 14, 6), RotateZ(90) * Translate(0, 0, -0.12f) * place, steel);
    m.Add(Limb({0, 0, -0.05f}, {0, 0, 0.42f}, 0.035f, 0.04f, 8), place, wrap);
    for (float z : {0.05f, 0.17f, 0.29f})
        m.Add(Torus(0.04f, 0.012f, 10, 4), RotateX(90) * Translate(0, 0, z) * place, wrap);
    m.Add(Limb({0, 0, 0.4f}, {0, 0, 0.5f}, 0.05f, 0.05f, 8), place, steel);
    // A four-sided lathe is a diamond in section; flattened, it is the blade.
    m.Add(Lathe({{0, 0.45f}, {0.11f, 0.6f}, {0.07f, 0.85f}, {0, 1.0f}}, 4),
          Scale(1, 1, 0.3f) * RotateX(90) * place, steel);
    return m;
}

// ---- tuna: マグロ.bmp, 256 x 256 -------------------------------------------------------------
// The body is a lathe turned to lie along -z: u runs round it with the belly at u = 0 and 1
// and the back at 0.5; v runs from the mouth (0) to the tail (1).
constexpr int kTunaTex = 256;
constexpr Cell kTunaBody{0, 0, 256, 192};
constexpr Cell kFin{0, 192, 128, 64};
constexpr Cell kFinlet{128, 192, 128, 64};
constexpr float kTunaLen = 2.4f;

pt::Image TunaPicture() {
    pt::Image img(kTunaTex, kTunaTex);
    pt::Image body(256, 192);
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 256; ++x) {
            // 0 at the belly, 1 along the back.
            float back = 1 - std::fabs(float(x) + 0.5f - 128) / 128;
            pt::Rgba c = pt::Mix(pt::Rgb(0xE8ECF2), pt::Rgb(0x9AA8B8), std::min(back * 1.6f, 1.0f));
            if (back > 0.62f) c = pt::Mix(c, pt::Rgb(0x1C2E5A), std::min((back - 0.62f) * 6, 1.0f));
            body.At(x, y) = c;
        }
    // A gold-blue stripe along each flank, the gill arc and the eyes near the mouth.
    for (int s = -1; s <= 1; s += 2) {
        float x = 128 + float(s) * 70;
        pt::FillShape(body, pt::Line(x, 30, x, 170, 5), pt::Rgb(0x6A88B8, 0.6f));
        pt::FillShape(body, pt::Circle(128 + float(s) * 58, 11, 7), pt::Rgb(0xF8F4E0));
        pt::FillShape(body, pt::Circle(128 + float(s) * 58, 11, 4.2f), pt::Rgb(0x101018));
        pt::FillShape(body, pt::Circle(128 + float(s) * 56.5f, 9.5f, 1.3f), pt::Rgb(0xFFFFFF));
        pt::StrokeShape(body, pt::Ellipse(128 + float(s) * 50, 22, 30, 8), 2,
                        pt::Rgb(0x50607A, 0.8f));
    }
    pt::AddNoise(body, 0.04f, 3, 88);
    pt::Blit(img, body, int(kTunaBody.x), int(kTunaBody.y));
    hero::PaintCell(img, kFin, pt::Rgb(0x24386A), 0.06f, 3, 89);
    hero::PaintCell(img, kFinlet, pt::Rgb(0xF0C830), 0.05f, 3, 90);
    return img;
}

// A thin fin in the y-z plane from an outline in (back, up): back runs toward -z.
void AddFin(Mesh &m, const std::vector<Vec2> &outline, const Mat4 &place, Cell c) {
    AddInCell(m, Extrude(outline, 0.03f), RotateY(90) * place, c, kTunaTex);
}

Mesh Tuna() {
    Mesh m = Start("Tuna", 0.4f);
    const float L = kTunaLen;
    std::vector<Vec2> profile = {{0, -L},        {0.07f, -L + 0.02f}, {0.1f, -L + 0.25f},
                                 {0.3f, -1.65f}, {0.41f, -1.05f},     {0.4f, -0.6f},
                                 {0.3f, -0.22f}, {0.16f, -0.05f},     {0, 0}};
    uint32_t first = uint32_t(m.positions.size());
    // y becomes z; the flanks are narrower than the back is deep.
    m.Add(Lathe(profile, 20), Scale(0.72f, 1, 1) * RotateX(90), 0);
    hero::IntoCell(m, first, kTunaBody, kTunaTex);
    // The forked tail, the dorsal and anal fins, and a yellow finlet row toward the tail.
    AddFin(m, {{0, 0}, {0.55f, 0.75f}, {0.35f, 0.1f}, {0.35f, -0.1f}, {0.55f, -0.75f}},
           Translate(0, 0, -L + 0.06f), kFin);
    AddFin(m, {{0, 0}, {0.45f, 0}, {0.2f, 0.42f}}, Translate(0, 0.36f, -0.7f), kFin);
    AddFin(m, {{0, 0}, {0.35f, 0}, {0.25f, -0.3f}}, Translate(0, -0.34f, -1.3f), kFin);
    for (int k = 0; k < 4; ++k)
        for (int s = -1; s <= 1; s += 2)
            AddFin(m, {{0, 0}, {0.08f, 0}, {0.06f, 0.08f * float(s)}},
                   Translate(0, float(s) * (0.24f - 0.03f * float(k)), -1.55f - 0.14f * float(k)),
                   kFinlet);
    // Pectoral fins swept back along the flanks.
    for (int s = -1; s <= 1; s += 2)
        AddInCell(m, Extrude({{0, 0}, {0.4f, 0.05f}, {0.3f, -0.08f}}, 0.02f),
                  RotateY(90) * RotateY(float(s) * 25) * Translate(float(s) * 0.28f, -0.02f, -0.5f),
                  kFin, kTunaTex);
    return m;
}

Register knifeTex("Data/X_File/武器/包丁/包丁用.bmp",
                  [] { return pt::EncodeBmp24(KnifePicture()); });
Register knife("Data/X_File/武器/包丁/包丁.x",
               [] { return WriteXBytes(SingleMesh("Knife", Knife())); });
Register kenTex("Data/X_File/武器/けん玉/けん玉.bmp",
                [] { return pt::EncodeBmp24(KendamaPicture()); });
Register ken("Data/X_File/武器/けん玉/けん.x",
             [] { return WriteXBytes(SingleMesh("KendamaHandle", KendamaHandle())); });
Register ball("Data/X_File/武器/けん玉/たま.x",
              [] { return WriteXBytes(SingleMesh("KendamaBall", KendamaBall())); });
Register spikes("Data/X_File/武器/けん玉/とげ.x",
                [] { return WriteXBytes(SingleMesh("KendamaSpikes", KendamaSpikes())); });
Register heldKunai("Data/X_File/武器/クナイ/クナイ(手持ち).x",
                   [] { return WriteXBytes(SingleMesh("HeldKunai", Kunai("HeldKunai", 0, 1))); });
// The flying knife is larger than the held one so a throw reads from the chase camera.
Register kunai("Data/X_File/武器/クナイ/クナイ.x",
               [] { return WriteXBytes(SingleMesh("Kunai", Kunai("Kunai", -0.42f, 1.7f))); });
Register tunaTex("Data/X_File/武器/マグロ/マグロ.bmp",
                 [] { return pt::EncodeBmp24(TunaPicture()); });
Register tuna("Data/X_File/武器/マグロ/マグロ.x",
              [] { return WriteXBytes(SingleMesh("Tuna", Tuna())); });

} // namespace
