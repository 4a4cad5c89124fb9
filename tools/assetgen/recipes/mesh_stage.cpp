// The props of the three stages. Each is laid out in world units (the room is x 0..675,
// z 0..755, +y up) and scaled into its own space by the stage scale. The collision of the
// game rests on these shapes: every blocking prop has a flat top to stand on and a bottom,
// so a probe that starts inside it still finds a face, and the heights are the ones the
// hero's probes are tuned to (fence 5, signboard 66, fridge 170, counter 48, table 56 with
// its probe slab 1.75 higher, chair seat 18). The hero starts in the corner at (0, 0)
// looking along +z, so the faces with pictures turn toward -z.
#include "assetgen/core/registry.h"
#include "stage_atlas.h"

namespace {

using namespace assetgen;
using namespace assetgen::stagekit;

// ---- stage 1: the fenced yard ----------------------------------------------------------------
namespace y1 {
using namespace yard;
const Vec3 kGroundAt{340, 0, 405}, kFenceAt{340, 0, 155}, kSignAt{470, 0, 290},
    kPipeAt{190, 0, 490};
Rect r(PixBox b) {
    return R(b, kSize);
}

Bytes Ground() {
    Prop p;
    // The lawn runs on outside the yard to the sky's foot, 700 round its centre at (290, 380),
    // so a hero boosting high above the boards never sees past the world's edge.
    p.Panel({-410, 0, 1080}, {1400, 0, 0}, {0, 0, -1400}, {0, 1, 0}, r(kGrass));
    // The board fence round the yard, seen from inside only.
    const float h = 40;
    p.Panel({-2, h, -2}, {0, 0, 759}, {0, -h, 0}, {1, 0, 0}, r(kBoards), 40);
    p.Panel({677, h, 757}, {0, 0, -759}, {0, -h, 0}, {-1, 0, 0}, r(kBoards), 40);
    p.Panel({677, h, -2}, {-679, 0, 0}, {0, -h, 0}, {0, 0, 1}, r(kBoards), 40);
    p.Panel({-2, h, 757}, {679, 0, 0}, {0, -h, 0}, {0, 0, -1}, r(kBoards), 40);
    return WriteProp("YardGround", p, kGroundAt, kScale13);
}

// The low garden fence across the yard: pickets under two rails, flat at 5 on top.
Bytes Fence() {
    Prop p;
    p.Block({0, 4, 154.3f}, {675, 5, 155.7f}, r(kPaint), r(kPaint));
    p.Block({0, 1.2f, 154.5f}, {675, 2.2f, 155.5f}, r(kPaint), r(kPaint));
    for (float x = 2; x + 1.2f < 675; x += 7.5f)
        p.Block({x, 0, 154}, {x + 1.2f, 5, 156}, r(kPaint), r(kPaint), 10);
    return WriteProp("Fence", p, kFenceAt, kScale13);
}

// Each half reaches a unit past the seam at x = 340, so the two overlap there.
Bytes FenceHalf(bool left) {
    Prop p;
    float x0 = left ? 0.0f : 339.0f, x1 = left ? 341.0f : 675.0f;
    p.Block({x0, 0, 153.9f}, {x1, 5, 156.1f}, r(kPaint), r(kPaint));
    return WriteProp(left ? "FenceLeft" : "FenceRight", p, kFenceAt, kScale13);
}

void SignShape(Prop &p) {
    p.Block({444, 0, 288}, {449, 62, 292}, r(kPost), r(kPost));
    p.Block({491, 0, 288}, {496, 62, 292}, r(kPost), r(kPost));
    p.BlockFront({438, 34, 289}, {502, 66, 291}, r(kPost), r(kPost), r(kSign), 100);
}

Bytes Sign() {
    Prop p;
    SignShape(p);
    // The back of the board shows the picture too, for the hero coming round it.
    p.Panel({502, 66, 291.05f}, {-64, 0, 0}, {0, -32, 0}, {0, 0, 1}, r(kSign), 100);
    return WriteProp("Signboard", p, kSignAt, kScale13);
}

Bytes SignProbe() {
    Prop p;
    SignShape(p);
    return WriteProp("SignboardProbe", p, kSignAt, kScale13);
}

Bytes PipeAndSand() {
    Prop p;
    const float heights[6] = {0, 3.5f, 7, 10, 12, 13};
    p.Mound({150, 0, 500}, 75, heights, 6, 20, r(kSand));
    p.Mound({95, 0, 420}, 35, heights, 6, 14, r(kSand));
    p.Tube({250, 8.5f, 490}, 10, 8.5f, 60, 16, r(kConcrete));
    return WriteProp("PipeAndSand", p, kPipeAt, kScale13);
}
} // namespace y1

// ---- stage 2: the kitchen --------------------------------------------------------------------
namespace y2 {
using namespace kitchen;
const Vec3 kFloorAt{330, 0, 531}, kFridgeAt{622, 0, 40}, kCounterAt{200, 0, 150},
    kTableAt{180, 0, 530}, kChairAt{470, 0, 495};
Rect r(PixBox b) {
    return R(b, kSize);
}

Bytes Floor() {
    Prop p;
    p.Panel({-60, 0, 815}, {795, 0, 0}, {0, 0, -875}, {0, 1, 0}, r(kTiles));
    struct Wall {
        Vec3 o, along, n;
    };
    const Wall walls[4] = {{{-1, 0, -1}, {0, 0, 757}, {1, 0, 0}},
                           {{676, 0, 756}, {0, 0, -757}, {-1, 0, 0}},
                           {{676, 0, -1}, {-677, 0, 0}, {0, 0, 1}},
                           {{-1, 0, 756}, {677, 0, 0}, {0, 0, -1}}};
    for (const Wall &w : walls) {
        // Tiles up to the worktop's height, wallpaper above it up to the ceiling at 300.
        p.Panel(w.o + Vec3{0, 60, 0}, w.along, {0, -60, 0}, w.n, r(kWallTile), 30);
        p.Panel(w.o + Vec3{0, 300, 0}, w.along, {0, -240, 0}, w.n, r(kWallpaper), 60);
    }
    p.Panel({-1, 300, -1}, {677, 0, 0}, {0, 0, 757}, {0, -1, 0}, r(kFridgeSide), 60);
    // The walls show only their inner side, so that the camera trailing a hero at a wall sees
    // through the wall behind it. Out there it would see the void beside the room, so a
    // second, wider room closes the view 60 units further out.
    const Wall outer[4] = {{{-60, 0, -60}, {0, 0, 875}, {1, 0, 0}},
                           {{735, 0, 815}, {0, 0, -875}, {-1, 0, 0}},
                           {{735, 0, -60}, {-795, 0, 0}, {0, 0, 1}},
                           {{-60, 0, 815}, {795, 0, 0}, {0, 0, -1}}};
    for (const Wall &w : outer)
        p.Panel(w.o + Vec3{0, 300, 0}, w.along, {0, -300, 0}, w.n, r(kWallpaper), 60);
    p.Panel({-60, 300, -60}, {795, 0, 0}, {0, 0, 875}, {0, -1, 0}, r(kFridgeSide), 60);
    return WriteProp("KitchenFloor", p, kFloorAt, kScale2);
}

void FridgeBox(Prop &p) {
    p.Block({580, 0, 6}, {668, 170, 74}, r(kFridgeSide), r(kFridgeSide));
}

Bytes Fridge() {
    Prop p;
    FridgeBox(p);
    // The doors face the room (+z): freezer above, fridge below.
    p.Panel({668, 170, 74.05f}, {-88, 0, 0}, {0, -60, 0}, {0, 0, 1}, r(kFridgeDoor), 100);
    p.Panel({668, 108, 74.05f}, {-88, 0, 0}, {0, -104, 0}, {0, 0, 1}, r(kFridgeDoor), 110);
    p.Block({588, 118, 74}, {592, 160, 77}, r(kMetal), r(kMetal));
    p.Block({588, 50, 74}, {592, 100, 77}, r(kMetal), r(kMetal));
    return WriteProp("Fridge", p, kFridgeAt, kScale2);
}

Bytes FridgeProbe() {
    Prop p;
    FridgeBox(p);
    return WriteProp("FridgeProbe", p, kFridgeAt, kScale2);
}

// The island counter: cupboards under a worktop exactly 48 high with a hob in it. The hero's
// probe looks down from 5 above him and the counter stops him only where it finds a step
// higher than 1.5, so the cupboards hold hidden shelves every 4 units: wherever he meets the
// counter below its top, a shelf lies between 1 and 5 above his feet and stops him.
Bytes Counter() {
    Prop p;
    p.BlockFront({40, 0, 110}, {360, 44, 200}, r(kCabinet), r(kStone), r(kCabinet), 40);
    for (float y = 4; y < 44; y += 4)
        p.Panel({40, y, 200}, {320, 0, 0}, {0, 0, -90}, {0, 1, 0}, r(kCabinet), 80);
    const float y = 48;
    p.Panel({36, y, 204}, {194, 0, 0}, {0, 0, -98}, {0, 1, 0}, r(kStone));
    p.Panel({230, y, 204}, {100, 0, 0}, {0, 0, -98}, {0, 1, 0}, r(kStove), 100);
    p.Panel({330, y, 204}, {34, 0, 0}, {0, 0, -98}, {0, 1, 0}, r(kStone));
    // The worktop's edges and underside close it.
    p.Panel({36, y, 106}, {328, 0, 0}, {0, -4, 0}, {0, 0, -1}, r(kStone));
    p.Panel({364, y, 204}, {-328, 0, 0}, {0, -4, 0}, {0, 0, 1}, r(kStone));
    p.Panel({364, y, 106}, {0, 0, 98}, {0, -4, 0}, {1, 0, 0}, r(kStone));
    p.Panel({36, y, 204}, {0, 0, -98}, {0, -4, 0}, {-1, 0, 0}, r(kStone));
    p.Panel({36, 44, 106}, {328, 0, 0}, {0, 0, 98}, {0, -1, 0}, r(kStone));
    return WriteProp("Counter", p, kCounterAt, kScale2);
}

void TableShape(Prop &p, float slabTop) {
    p.Block({95, slabTop - 4, 470}, {265, slabTop, 590}, r(kTableWood), r(kTableWood));
    for (float x : {100.0f, 254.0f})
        for (float z : {475.0f, 579.0f})
            p.Block({x, 0, z}, {x + 6, 52, z + 6}, r(kTableWood), r(kTableWood), 30);
}

Bytes Table() {
    Prop p;
    TableShape(p, 56);
    return WriteProp("Table", p, kTableAt, kScale2);
}

// Standing on the table the hero rests at the slab's top - 0.2, which is 1.55 above the
// visible top when the slab lies 1.75 higher.
Bytes TableProbe() {
    Prop p;
    TableShape(p, 57.75f);
    return WriteProp("TableProbe", p, kTableAt, kScale2);
}

// A chair facing -x: the seat at 18, the back on the +x side.
void ChairShape(Prop &p, bool detailed) {
    p.Block({452, 15, 477}, {488, 18, 513}, r(kChairWood), r(kChairWood));
    if (detailed) {
        for (float x : {453.0f, 484.0f})
            for (float z : {478.0f, 509.0f})
                p.Block({x, 0, z}, {x + 3, 15, z + 3}, r(kChairWood), r(kChairWood), 20);
        p.Block({485, 18, 478}, {488, 45, 481}, r(kChairWood), r(kChairWood));
        p.Block({485, 18, 509}, {488, 45, 512}, r(kChairWood), r(kChairWood));
        p.Block({485, 32, 478}, {488, 44, 512}, r(kChairWood), r(kChairWood));
    } else {
        p.Block({485, 18, 477}, {488, 45, 513}, r(kChairWood), r(kChairWood));
    }
}

Bytes Chair() {
    Prop p;
    ChairShape(p, true);
    return WriteProp("Chair", p, kChairAt, kScale2);
}

Bytes ChairProbe() {
    Prop p;
    ChairShape(p, false);
    return WriteProp("ChairProbe", p, kChairAt, kScale2);
}
} // namespace y2

// ---- stage 3: open ground --------------------------------------------------------------------
namespace y3 {
using namespace field;
const Vec3 kGroundAt{340, 0, 405};
Rect r(PixBox b) {
    return R(b, kSize);
}

Bytes Ground() {
    Prop p;
    // Out to the sky's foot, 700 around its centre at (290, 380).
    p.Panel({-410, 0, 1080}, {1400, 0, 0}, {0, 0, -1400}, {0, 1, 0}, r(kGround));
    // Moss patches a hair above the ground break up the plain.
    const Vec3 moss[] = {{120, 0, 200}, {480, 0, 120}, {560, 0, 520}, {230, 0, 620}, {380, 0, 380}};
    for (const Vec3 &m : moss)
        p.Panel(m + Vec3{-25, 0.05f, 25}, {50, 0, 0}, {0, 0, -50}, {0, 1, 0}, r(kMoss), 50);
    // Boulders of all sizes ring the field just outside where the hero may go.
    int seed = 1;
    auto boulder = [&](float x, float z) {
        float k = 0.6f + 0.08f * float((seed * 7) % 9);
        float dx = float((seed * 13) % 21) - 10, dz = float((seed * 17) % 21) - 10;
        p.Rock({x + dx, 0, z + dz}, Vec3{28, 20, 24} * k, seed, r(kRock));
        ++seed;
    };
    for (float x = -40; x <= 720; x += 70) {
        boulder(x, -45);
        boulder(x + 35, 800);
    }
    for (float z = 40; z <= 720; z += 80) {
        boulder(-45, z);
        boulder(720, z + 40);
    }
    return WriteProp("FieldGround", p, kGroundAt, kScale13);
}
} // namespace y3

Register s1g("Data/X_File/マップ/ステージ１/壁と地面.x", y1::Ground);
Register s1f("Data/X_File/マップ/ステージ１/柵.x", y1::Fence);
Register s1fl("Data/X_File/マップ/ステージ１/柵(左)判定用.x", [] { return y1::FenceHalf(true); });
Register s1fr("Data/X_File/マップ/ステージ１/柵(右)判定用.x", [] { return y1::FenceHalf(false); });
Register s1s("Data/X_File/マップ/ステージ１/看板.x", y1::Sign);
Register s1sp("Data/X_File/マップ/ステージ１/看板(判定用).x", y1::SignProbe);
Register s1p("Data/X_File/マップ/ステージ１/土管と砂.x", y1::PipeAndSand);
Register s2f("Data/X_File/マップ/ステージ２/床とか.x", y2::Floor);
Register s2r("Data/X_File/マップ/ステージ２/冷蔵庫.x", y2::Fridge);
Register s2rp("Data/X_File/マップ/ステージ２/冷蔵庫(判定用).x", y2::FridgeProbe);
Register s2k("Data/X_File/マップ/ステージ２/キッチン２.x", y2::Counter);
Register s2t("Data/X_File/マップ/ステージ２/テーブル.x", y2::Table);
Register s2tp("Data/X_File/マップ/ステージ２/テーブル(判定用).x", y2::TableProbe);
Register s2c("Data/X_File/マップ/ステージ２/椅子２.x", y2::Chair);
Register s2cp("Data/X_File/マップ/ステージ２/椅子２(判定用).x", y2::ChairProbe);
Register s3g("Data/X_File/マップ/ステージ３/地面.x", y3::Ground);

} // namespace
