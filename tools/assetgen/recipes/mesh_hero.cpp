// The hero: a small fighter in a blue jacket and navy trousers, red headband, white shin
// wraps and brown boots. The upper body is eight rigid meshes, each modelled in the hero's
// model space at its rest place so that the body-motion code only has to turn it about its
// joint: neck (0, 0.7, 0), shoulders (+-0.5, 0.5, 0), elbows (+-0.55, 0.1, 0), wrists
// (+-0.55, -0.3, 0), arms hanging straight down at zero angles. The legs are three skinned
// files (standing, running, jumping) drawn at T(0, -1.5, 0) under the body, so their soles
// sit at about y -0.05 in the file and touch the ground when the hero stands on it.
//
// Every part takes its colour from one 256 x 256 picture, model.bmp, which the game binds for
// the whole hero: the face and hair in the top-left quarter, plain cloth, skin and leather
// cells around it. Each mesh has one white material, so the whole hero costs one draw per
// part.
#include "assetgen/core/registry.h"
#include "assetgen/mesh/xwriter.h"
#include "assetgen/paint/paint.h"
#include "assetgen/paint/style.h"
#include "assetgen/recipes/hero_shapes.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using namespace assetgen;
using namespace assetgen::mesh;
using assetgen::hero::AddInCell;
using assetgen::hero::Cell;
using assetgen::hero::Limb;
namespace pt = assetgen::paint;

constexpr int kAtlas = 256;
// Cells of model.bmp.
constexpr Cell kHead{0, 0, 128, 128};
constexpr Cell kJacket{128, 0, 64, 64};
constexpr Cell kSkin{192, 0, 64, 64};
constexpr Cell kTrousers{128, 64, 64, 64};
constexpr Cell kWraps{192, 64, 64, 64};
constexpr Cell kBoots{0, 128, 64, 64};
constexpr Cell kBand{64, 128, 64, 64};
constexpr Cell kHair{128, 128, 64, 64};
constexpr Cell kBelt{192, 128, 64, 64};

const pt::Rgba kJacketBlue = pt::Rgb(0x2F6FD0);
const pt::Rgba kSkinTone = pt::Rgb(0xF2C39A);
const pt::Rgba kHairBrown = pt::Rgb(0x3A2418);
const pt::Rgba kBandRed = pt::Rgb(0xD8282E);

Mesh Start(const char *name) {
    Mesh m;
    m.name = name;
    m.AddMaterial(hero::TexturedWhite());
    return m;
}

// ---- model.bmp -------------------------------------------------------------------------------
// The head cell is the sphere's own mapping: u runs once round the head with the face at
// u = 0.5, v from the crown (0) to the chin (1).
void PaintHead(pt::Image &img) {
    pt::Image h(128, 128);
    pt::Fill(h, pt::Noisy(pt::Solid(kSkinTone), 0.03f, 10, 71));
    // Hair: a cap over the crown, longer at the back, with a fringe of points over the brow.
    std::vector<pt::Vec2> hair = {{0, 0}, {128, 0}, {128, 92}, {100, 86}, {92, 50}};
    for (int k = 0; k <= 6; ++k) {
        float x = 92 - float(k) * 9.3f;
        hair.push_back({x, k % 2 ? 52.0f : 40.0f});
    }
    hair.push_back({36, 50});
    hair.push_back({28, 86});
    hair.push_back({0, 92});
    pt::FillShape(h, pt::Polygon(hair), pt::Noisy(pt::Solid(kHairBrown), 0.12f, 3, 72));
    // Eyes: big dark ovals with a white glint, brows, a small mouth and rosy cheeks, all a
    // little below the equator so the headband above them leaves the face open.
    for (int s = -1; s <= 1; s += 2) {
        float cx = 64 + float(s) * 10;
        pt::FillShape(h, pt::Ellipse(cx, 76, 5.2f, 8), pt::Rgb(0x20140E));
        pt::FillShape(h, pt::Ellipse(cx, 78, 3.4f, 4.8f), pt::Rgb(0x2C4C9A));
        pt::FillShape(h, pt::Circle(cx - 1.6f, 72.5f, 1.9f), pt::Rgb(0xFFFFFF));
        pt::FillShape(
            h, pt::Line(cx - 6, 64.5f - float(s) * 1.0f, cx + 5, 64.5f + float(s) * 1.0f, 2.4f),
            kHairBrown);
        pt::FillShape(h, pt::Ellipse(64 + float(s) * 18, 88, 4.5f, 2.8f), pt::Rgb(0xF08C84, 0.55f));
    }
    pt::FillShape(h, pt::Polyline({{59, 94}, {64, 96.5f}, {69, 94}}, 2), pt::Rgb(0x8A3A2A));
    pt::Blit(img, h, int(kHead.x), int(kHead.y));
}

pt::Image ModelPicture() {
    pt::Image img(kAtlas, kAtlas, pt::Rgb(0x808080));
    PaintHead(img);
    hero::PaintCell(img, kJacket, kJacketBlue, 0.06f, 3, 73);
    hero::PaintCell(img, kSkin, kSkinTone, 0.03f, 8, 74);
    hero::PaintCell(img, kTrousers, pt::Rgb(0x27305A), 0.07f, 3, 75);
    hero::PaintCell(img, kBoots, pt::Rgb(0x7A4A26), 0.10f, 5, 77);
    hero::PaintCell(img, kBand, kBandRed, 0.05f, 4, 78);
    hero::PaintCell(img, kHair, kHairBrown, 0.12f, 3, 79);
    hero::PaintCell(img, kBelt, pt::Rgb(0x1C1C22), 0.05f, 4, 80);
    // Shin wraps: cream cloth wound in diagonal turns.
    pt::Image wraps(64, 64);
    pt::Fill(wraps, pt::Noisy(pt::Solid(pt::Rgb(0xF2ECDC)), 0.04f, 3, 76));
    for (int k = -4; k < 8; ++k) {
        float y = float(k) * 12;
        pt::FillShape(wraps, pt::Line(-4, y, 68, y + 18, 1.6f), pt::Rgb(0xB8AE98));
    }
    pt::Blit(img, wraps, int(kWraps.x), int(kWraps.y));
    // A seam down the jacket cell's middle reads as stitching on the sleeves and the body.
    for (int y = 4; y < 60; y += 6)
        pt::FillShape(img,
                      pt::Line(kJacket.x + 32, kJacket.y + float(y), kJacket.x + 32,
                               kJacket.y + float(y) + 3, 1.2f),
                      pt::Rgb(0xA8C8F8));
    return img;
}

// ---- the rigid upper body ----------------------------------------------------------------------
// The head stays below y 1.25, the top of the hero's standing height above his waist.
constexpr float kHeadY = 0.95f, kHeadR = 0.27f;

Mesh Head() {
    Mesh m = Start("Head");
    // The sphere's seam is turned to the back so the face sits whole at u = 0.5.
    AddInCell(m, Sphere(kHeadR, 24, 14),
              RotateY(180) * Scale(1, 0.92f, 0.95f) * Translate(0, kHeadY, 0), kHead, kAtlas);
    // Headband with two tails flying behind.
    AddInCell(m, Torus(0.243f, 0.035f, 28, 6), Scale(1, 1, 0.96f) * Translate(0, 1.06f, 0), kBand,
              kAtlas);
    for (int s = -1; s <= 1; s += 2)
        AddInCell(m, Box({0.07f, 0.03f, 0.2f}),
                  Translate(0, 0, -0.1f) * RotateX(-25) * RotateY(float(s) * 18) *
                      Translate(float(s) * 0.04f, 1.04f, -0.19f),
                  kBand, kAtlas);
    // Spiky hair over the crown and the back of the head, rooted in the scalp.
    const Vec3 spikes[] = {{0, 1, -0.3f},        {0.45f, 0.9f, 0},      {-0.45f, 0.9f, 0},
                           {0.3f, 0.6f, -0.75f}, {-0.3f, 0.6f, -0.75f}, {0, 0.3f, -1}};
    const Vec3 centre{0, kHeadY, 0};
    for (const Vec3 &d : spikes) {
        Vec3 n = Normalize(d);
        AddInCell(
            m, Limb(centre + n * (kHeadR * 0.8f), centre + n * (kHeadR + 0.035f), 0.07f, 0.005f, 8),
            Identity(), kHair, kAtlas);
    }
    return m;
}

Mesh UpperBody() {
    Mesh m = Start("UpperBody");
    AddInCell(m,
              Lathe({{0, -0.16f},
                     {0.27f, -0.16f},
                     {0.31f, -0.02f},
                     {0.33f, 0.22f},
                     {0.35f, 0.44f},
                     {0.29f, 0.6f},
                     {0.13f, 0.69f},
                     {0, 0.7f}},
                    20),
              Scale(1, 1, 0.75f), kJacket, kAtlas);
    AddInCell(m, Torus(0.315f, 0.05f, 24, 6), Scale(1, 1, 0.77f) * Translate(0, -0.03f, 0), kBelt,
              kAtlas);
    AddInCell(m, Box({0.12f, 0.1f, 0.05f}), Translate(0, -0.03f, 0.25f), kBelt, kAtlas);
    // Shoulders round off the jacket where the upper arms turn.
    for (int s = -1; s <= 1; s += 2)
        AddInCell(m, Sphere(0.14f, 12, 8), Translate(float(s) * 0.45f, 0.5f, 0), kJacket, kAtlas);
    AddInCell(m, Limb({0, 0.6f, 0}, {0, 0.8f, 0}, 0.1f, 0.1f, 10), Identity(), kSkin, kAtlas);
    return m;
}

// The right arm's three parts; the left ones are their mirror images.
Mesh UpperArm(float side) {
    Mesh m = Start(side > 0 ? "RightUpperArm" : "LeftUpperArm");
    AddInCell(m, Limb({0.5f, 0.5f, 0}, {0.55f, 0.1f, 0}, 0.11f, 0.095f), Scale(side, 1, 1), kJacket,
              kAtlas);
    return m;
}

Mesh Forearm(float side) {
    Mesh m = Start(side > 0 ? "RightForearm" : "LeftForearm");
    AddInCell(m, Limb({0.55f, 0.1f, 0}, {0.55f, -0.3f, 0}, 0.09f, 0.075f), Scale(side, 1, 1), kSkin,
              kAtlas);
    AddInCell(m, Torus(0.08f, 0.025f, 16, 6), Translate(0.55f, -0.22f, 0) * Scale(side, 1, 1),
              kWraps, kAtlas);
    return m;
}

Mesh Hand(float side) {
    Mesh m = Start(side > 0 ? "RightHand" : "LeftHand");
    AddInCell(m, Sphere(0.11f, 14, 8),
              Scale(0.9f, 1.1f, 1) * Translate(0.55f, -0.41f, 0.01f) * Scale(side, 1, 1), kSkin,
              kAtlas);
    AddInCell(m, Sphere(0.045f, 8, 6), Translate(0.49f, -0.36f, 0.08f) * Scale(side, 1, 1), kSkin,
              kAtlas);
    return m;
}

// ---- the skinned legs ------------------------------------------------------------------------
// Bones, as frames: Hips at (0, 1.35, 0); on each side a thigh at the hip joint (+-0.19, 1.35),
// a shin at the knee 0.6 lower and a foot at the ankle 0.6 lower again.
constexpr float kHipY = 1.35f, kSideX = 0.19f, kBoneLen = 0.6f;
constexpr float kKneeY = kHipY - kBoneLen, kAnkleY = kKneeY - kBoneLen;

const char *const kBones[7] = {"Hips",    "Thigh_R", "Shin_R", "Foot_R",
                               "Thigh_L", "Shin_L",  "Foot_L"};

Mat4 BindPose(int bone) {
    if (bone == 0) return Translate(0, kHipY, 0);
    float x = bone <= 3 ? kSideX : -kSideX;
    int joint = (bone - 1) % 3; // 0 hip, 1 knee, 2 ankle
    return Translate(x, kHipY - kBoneLen * float(joint), 0);
}

float Ramp(float lo, float hi, float v) {
    return std::clamp((v - lo) / (hi - lo), 0.0f, 1.0f);
}

// How much each bone of the vertex's own side moves it: hips, thigh, shin, foot. Bands at the
// hip, the knee and the ankle are shared by the two bones they join, never more than two.
std::array<float, 4> LegWeights(Vec3 p) {
    float hip = Ramp(1.18f, 1.32f, p.y);
    float knee = Ramp(kKneeY - 0.07f, kKneeY + 0.07f, p.y);
    float ankle = Ramp(kAnkleY + 0.02f, kAnkleY + 0.14f, p.y);
    if (p.y >= kKneeY + 0.07f) return {hip, 1 - hip, 0, 0};
    if (p.y >= kAnkleY + 0.14f) return {0, knee, 1 - knee, 0};
    return {0, 0, ankle, 1 - ankle};
}

Mesh Legs() {
    Mesh m = Start("LowerBody");
    // Trouser seat, then each leg: thigh, shin in its wraps, and a boot with a turned cuff.
    AddInCell(m, Lathe({{0, 1.12f}, {0.3f, 1.14f}, {0.35f, 1.3f}, {0.33f, 1.5f}, {0, 1.52f}}, 18),
              Scale(1, 1, 0.75f), kTrousers, kAtlas);
    for (int s = -1; s <= 1; s += 2) {
        float x = float(s) * kSideX;
        AddInCell(m, Limb({x, 1.32f, 0}, {x, kKneeY, 0}, 0.16f, 0.13f), Identity(), kTrousers,
                  kAtlas);
        AddInCell(m, Limb({x, kKneeY + 0.02f, 0.01f}, {x, kAnkleY + 0.08f, 0}, 0.12f, 0.095f),
                  Identity(), kWraps, kAtlas);
        AddInCell(m, Limb({x, kAnkleY + 0.02f, 0}, {x, kAnkleY + 0.2f, 0}, 0.135f, 0.14f, 12),
                  Identity(), kBoots, kAtlas);
        AddInCell(m, Lathe({{0, 0}, {0.13f, 0}, {0.14f, 0.1f}, {0.12f, 0.19f}, {0, 0.2f}}, 14),
                  Scale(0.95f, 1, 1.65f) * Translate(x, -0.05f, 0.08f), kBoots, kAtlas);
    }
    for (int b = 0; b < 7; ++b) {
        int side = b == 0 ? 0 : (b <= 3 ? 1 : -1);
        int slot = b == 0 ? 0 : 1 + (b - 1) % 3;
        m.skins.push_back(BoneWeights(m, kBones[b], BindPose(b), [=](Vec3 p) {
            int own = p.x >= 0 ? 1 : -1;
            if (side != 0 && side != own) return 0.0f;
            return LegWeights(p)[size_t(slot)];
        }));
    }
    NormalizeWeights(m);
    return m;
}

// Angles in degrees about x for one pose: thighs, shins and feet of the right and the left
// leg. A negative thigh angle swings the leg forward (+z); a positive shin angle bends the knee.
struct LegPose {
    float thighR, shinR, footR, thighL, shinL, footL;
};

constexpr uint32_t kTicks = 4800;

XFile LegFile(const char *setName, const std::vector<std::pair<uint32_t, LegPose>> &keys) {
    XFile x;
    x.ticksPerSecond = kTicks;
    Frame root{"Legs", Identity(), {Legs()}, {}};
    Frame hips{"Hips", BindPose(0), {}, {}};
    for (int s = 0; s < 2; ++s) {
        float side = s == 0 ? kSideX : -kSideX;
        Frame foot{kBones[3 + 3 * s], Translate(0, -kBoneLen, 0), {}, {}};
        Frame shin{kBones[2 + 3 * s], Translate(0, -kBoneLen, 0), {}, {foot}};
        Frame thigh{kBones[1 + 3 * s], Translate(side, 0, 0), {}, {shin}};
        hips.children.push_back(thigh);
    }
    root.children.push_back(hips);
    x.frames.push_back(root);

    AnimationSet set{setName, {}};
    for (int b = 1; b < 7; ++b) {
        Animation a{kBones[b], {}, {}, {}};
        for (const auto &[t, pose] : keys) {
            const float angles[6] = {pose.thighR, pose.shinR, pose.footR,
                                     pose.thighL, pose.shinL, pose.footL};
            a.rotation.push_back({t, AxisAngle({1, 0, 0}, angles[b - 1])});
        }
        set.animations.push_back(a);
    }
    x.animationSets.push_back(set);
    return x;
}

XFile Standing() {
    const LegPose rest{-4, 6, -2, 3, 5, -8};
    return LegFile("Stand", {{0, rest}, {kTicks, rest}});
}

// One stride of both legs in 0.4 s (20 frames at the game's 0.02 s step); the last key is the
// first, so the loop joins without a hitch.
XFile Running() {
    std::vector<std::pair<uint32_t, LegPose>> keys;
    const int steps = 8;
    const uint32_t period = kTicks * 2 / 5;
    auto leg = [](int k, int steps, float &thigh, float &shin, float &foot) {
        float ph = 6.2831853f * float(k % steps) / float(steps);
        thigh = -42 * std::cos(ph);
        // The knee folds while the leg swings forward and straightens for the push.
        shin = 12 + 78 * std::max(0.0f, std::sin(ph));
        foot = -12 * std::cos(ph) + 8;
    };
    for (int k = 0; k <= steps; ++k) {
        LegPose p{};
        leg(k, steps, p.thighR, p.shinR, p.footR);
        leg(k + steps / 2, steps, p.thighL, p.shinL, p.footL);
        keys.push_back({period * uint32_t(k) / steps, p});
    }
    return LegFile("Run", keys);
}

// Tucked: the leading knee up, the other leg trailing; a slow flutter while airborne.
XFile Jumping() {
    const LegPose tuck{-62, 95, 10, 22, 48, 25};
    const LegPose kick{-50, 78, 4, 30, 58, 28};
    return LegFile("Jump", {{0, tuck}, {kTicks / 2, kick}, {kTicks, tuck}});
}

XFile Rigid(const char *frame, const Mesh &m) {
    return SingleMesh(frame, m);
}

Register model("Data/X_File/自機/model.bmp", [] { return pt::EncodeBmp24(ModelPicture()); });
Register head("Data/X_File/自機/頭.x", [] { return WriteXBytes(Rigid("Head", Head())); });
Register body("Data/X_File/自機/上半身.x",
              [] { return WriteXBytes(Rigid("UpperBody", UpperBody())); });
Register rua("Data/X_File/自機/右上腕.x",
             [] { return WriteXBytes(Rigid("RightUpperArm", UpperArm(1))); });
Register lua("Data/X_File/自機/左上腕.x",
             [] { return WriteXBytes(Rigid("LeftUpperArm", UpperArm(-1))); });
Register rfa("Data/X_File/自機/右下腕.x",
             [] { return WriteXBytes(Rigid("RightForearm", Forearm(1))); });
Register lfa("Data/X_File/自機/左下腕.x",
             [] { return WriteXBytes(Rigid("LeftForearm", Forearm(-1))); });
Register rh("Data/X_File/自機/右手.x", [] { return WriteXBytes(Rigid("RightHand", Hand(1))); });
Register lh("Data/X_File/自機/左手.x", [] { return WriteXBytes(Rigid("LeftHand", Hand(-1))); });
Register stand("Data/X_File/自機/下半身(停止).x", [] { return WriteXBytes(Standing()); });
Register run("Data/X_File/自機/下半身(走る).x", [] { return WriteXBytes(Running()); });
Register jump("Data/X_File/自機/下半身(ジャンプ).x", [] { return WriteXBytes(Jumping()); });

} // namespace
