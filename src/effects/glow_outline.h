// The lit part of a glow sprite's cell. Our glows are drawn modulated, with fog off, under
// additive (SRCALPHA, ONE) or darkening (SRCALPHA, INVSRCCOLOR) blending, where a black texel
// leaves the pixel's colour exactly as it was. Round puffs and stars in square cells leave a
// third to two thirds of each quad black, and on a software rasterizer every one of those
// fragments is paid for, twice for the glows drawn twice. So each sheet's cells are measured
// once when it loads, and a quad's colour is drawn only through its cell's lit outline.
//
// The black rest still matters where the glow writes depth: it hides whatever is drawn behind
// it later in the frame. That part, the rim, is drawn once (it adds no colour), so the depth
// buffer ends as the whole quad left it, and the picture is the same.
#pragma once
#include "gfx/texture.h"
#include "platform/d3d9/d3d9.h"

struct GlowOutline {
    static constexpr int kMaxRim = 96;
    // A convex outline in the cell's own coordinates (s along u, t along v, both 0..1), in
    // the quad's corner order: the cell square cut by the box and the two diagonal bands that
    // hold every point whose bilinear read can meet a lit texel, with half a texel to spare.
    int n = 4; // corners; 0 when nothing in or beside the cell is lit
    float s[8] = {0, 1, 1, 0};
    float t[8] = {0, 0, 1, 1};
    // The rest of the cell as a triangle list (3 corners a triangle), overlapping the outline
    // by an eighth of a texel so no pixel on the seam is left without its depth.
    int rim = 0;
    float rs[kMaxRim] = {};
    float rt[kMaxRim] = {};
};

// Outlines of the cols x rows cells of tex's top level, into out[row * cols + col]. A sheet
// that is missing, has more than one level or is not 32-bit keeps every cell whole.
void MeasureGlowOutlines(IDirect3DTexture9 *tex, int cols, int rows, GlowOutline *out);

// Corners (s[k], t[k]) of the cell mapped onto the quad q (a parallelogram of one colour in
// fan order, its corners at the cell's (0,0), (1,0), (1,1) and (0,1)), into out.
void MapOntoQuad(const _TLVERTEX q[4], const float *s, const float *t, int count, _TLVERTEX *out);

// Draws q's colour through the outline as a fan, `times` times over; then, if the device
// writes depth, the rim once.
void DrawGlowQuad(IDirect3DDevice9 *dev, const _TLVERTEX q[4], const GlowOutline &o, int times);
