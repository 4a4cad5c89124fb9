// Textures read from the data folder onto the shared device: every sprite sheet, effect and
// picture the game draws, the screen fade's veil included.
#pragma once
#include "platform/d3d9/d3d9.h"

// A sprite or effect texture of exactly W x H (0 takes the file's size) with an optional
// colour key (0 none). A missing file leaves *lpTex null.
void LoadText(IDirect3DTexture9 **lpTex, const char *fname, int W, int H, unsigned long Color);
// A 32-bit texture at the file's size with its full mip chain (sky, globes, fire).
void LoadText2(IDirect3DTexture9 **lpTex, const char *fname);
