// The screen fade: a full-screen veil of one colour whose alpha a mode advances once a frame.
#pragma once
#include "platform/d3d9/d3d9.h"

#include <cstdint>

extern int16_t FAlpha;            // veil alpha 0..255, kept when a mode ends
extern int16_t FColor;            // veil colour: 0 black, 1 white
extern IDirect3DTexture9 *lpFade; // the 1 x 1 veil texel
// UseFade (the mode) is one of the shared flags of core/globals.h.

// Mode 6 switches the fade off; 1..5 are taken only when no mode runs, or a fade in (4)
// during a fade-out (5).
void SetFade(int16_t Mode, int16_t Color);
// Advances the mode one frame; 1 while a fade-out is at full alpha, else 0.
int16_t Fade();
void DrawFade();
// The pause veil: PauseFade keeps the fade as it stands (mode, alpha, colour) and puts up the
// veil; ResumeFade takes the veil down and puts that fade back, so a fade-out after a pause
// starts where it would have without one, and a fade cut by the pause runs on.
void PauseFade();
void ResumeFade();
void LoadFade();
void ReleaseFade();
