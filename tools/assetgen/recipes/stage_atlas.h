// Where each surface of the stage props sits in its stage's picture, in pixels. The props and
// the pictures are painted from this one table.
#pragma once
#include "stage_kit.h"

namespace assetgen::stagekit {

struct PixBox {
    int x0, y0, x1, y1;
};

// Stage 1, the yard (256 x 256).
namespace yard {
constexpr int kSize = 256;
constexpr PixBox kGrass{0, 0, 128, 128}, kBoards{128, 0, 256, 128}, kPaint{0, 128, 64, 192},
    kSign{64, 128, 192, 192}, kPost{192, 128, 256, 192}, kSand{0, 192, 128, 256},
    kConcrete{128, 192, 256, 256};
} // namespace yard

// Stage 2, the kitchen (512 x 512).
namespace kitchen {
constexpr int kSize = 512;
constexpr PixBox kTiles{0, 0, 256, 256}, kWallpaper{256, 0, 512, 128},
    kWallTile{256, 128, 512, 256}, kCabinet{0, 256, 128, 384}, kStone{128, 256, 256, 384},
    kStove{256, 256, 384, 384}, kTableWood{384, 256, 512, 384}, kChairWood{0, 384, 128, 512},
    kFridgeDoor{128, 384, 256, 512}, kFridgeSide{256, 384, 384, 512}, kMetal{384, 384, 512, 512};
} // namespace kitchen

// Stage 3, the open ground (512 x 512).
namespace field {
constexpr int kSize = 512;
constexpr PixBox kGround{0, 0, 256, 256}, kRock{256, 0, 512, 256}, kMoss{0, 256, 256, 512},
    kDark{256, 256, 512, 512};
} // namespace field

inline Rect R(PixBox b, int size) {
    return Pixels(b.x0, b.y0, b.x1, b.y1, size);
}

} // namespace assetgen::stagekit
