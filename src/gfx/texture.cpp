// The damage tint of the hero's materials.
#include "gfx/texture.h"

#include "core/device.h"
#include "platform/d3dx/d3dx9tex.h"

#include <algorithm>

int16_t sDammed = 0;
D3DXCOLOR DefColor;
D3DXCOLOR DefAmb;

void SetDammaged(short Dam) {
    sDammed = Dam;
}

namespace {
// Pushes red up and the other channels down, each clamped. For example, (0.5, 0.6, 0.7) becomes
// (1.0, 0.1, 0.2).
void Redden(D3DCOLORVALUE &c) {
    c.r = std::min(c.r + 0.8f, 1.0f);
    c.g = std::max(c.g - 0.5f, 0.0f);
    c.b = std::max(c.b - 0.5f, 0.0f);
}
} // namespace

void SetDammedMat(D3DMATERIAL9 *Mat) {
    // Undamaged, nothing is saved or changed, and SetDefMat likewise restores nothing.
    if (sDammed == 0) return;
    DefColor = Mat->Diffuse;
    Redden(Mat->Diffuse);
    DefAmb = Mat->Ambient;
    Redden(Mat->Ambient);
}

void SetDefMat(D3DMATERIAL9 *Mat) {
    if (sDammed == 0) return;
    Mat->Diffuse = DefColor;
    Mat->Ambient = DefAmb;
}
