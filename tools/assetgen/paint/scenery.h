// Scenery for the full-screen pictures: skies, hills, clouds, the yard fence, the kitchen
// floor, confetti and the big outlined headlines. Screens are painted at the 640 x 480 the
// player sees and only then squeezed to the 512 x 512 the game stretches back, so circles
// stay round on screen.
#pragma once
#include "assetgen/paint/paint.h"

namespace assetgen::paint {

void Sky(Image &img, Rgba top, Rgba horizon, float horizonY);
void Sun(Image &img, float cx, float cy, float r, Rgba core, Rgba glow);
void SunRays(Image &img, float cx, float cy, int rays, Rgba c, float spinDeg = 0);
void Cloud(Image &img, float cx, float cy, float w, Rgba c = Rgb(0xFFFFFF));
// Rolling hills filling everything below a wavy line around baseY.
void Hills(Image &img, float baseY, float amplitude, float waves, float phase, Rgba top,
           Rgba bottom, uint32_t seed);
// Little tufts of grass scattered on the ground between y0 and y1.
void GrassTufts(Image &img, float y0, float y1, int count, Rgba c, uint32_t seed);
// The yard's wooden picket fence along baseY.
void Fence(Image &img, float baseY, float height, Rgba wood);
// A chequered kitchen floor in perspective below horizonY.
void KitchenFloor(Image &img, float horizonY, Rgba a, Rgba b);
// The stage-2 kitchen on a 640 x 480 screen: warm wall of white tiles, a worktop at y 200-232
// and the chequered floor below it.
void KitchenScene(Image &img);
// A dark arched mouse hole in a wall.
void MouseHole(Image &img, float cx, float baseY, float w, float h);
void Confetti(Image &img, int count, uint32_t seed, float y0 = 0, float y1 = -1);
void Sparkle(Image &img, float cx, float cy, float r, Rgba c);
// Big outlined headline (gradient letters, dark outline, soft shadow), centred on x.
void Headline(Image &img, const std::string &utf8, float x, float baselineY, float size, Rgba top,
              Rgba bottom, float outline = 6, Rgba line = Rgb(0x2A1A10));
// Text with a thin outline, for sub-headings.
void Caption(Image &img, const std::string &utf8, float x, float baselineY, float size, Rgba c,
             Align align = Align::Centre, Rgba line = Rgb(0x2A1A10), float outline = 3);
// A translucent rounded panel behind text.
void Panel(Image &img, float x0, float y0, float x1, float y1, Rgba c, float radius = 18);
// The background as the game stores it: 512 x 512 JPEG of a 640 x 480 screen.
Bytes ScreenJpeg(const Image &screen);

} // namespace assetgen::paint
