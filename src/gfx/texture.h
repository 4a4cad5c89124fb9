// The billboard vertex and the red damage tint of the hero's materials. Texture loading itself
// sits in core/; the hero's attack point in player/attack.
#pragma once
#include "core/texture_load.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3dx/d3dx9math.h"

#include <cstdint>

// The vertex of every billboard, effect quad and ground circle: untransformed despite its
// name, drawn as a two-triangle fan with the format below and a stride of 24.
struct _TLVERTEX {
    D3DXVECTOR3 Pos;
    DWORD Color; // 0xAARRGGBB
    D3DXVECTOR2 Tex;
};
static_assert(sizeof(_TLVERTEX) == 24);
constexpr DWORD TLVERTEX_FVF = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1; // 322

extern int16_t sDammed;    // non-zero while the hero flashes red
extern D3DXCOLOR DefColor; // the diffuse colour SetDammedMat replaced
extern D3DXCOLOR DefAmb;   // the ambient colour SetDammedMat replaced

void SetDammaged(short Dam);
// Bracket one subset draw: SetDammedMat, SetMaterial, DrawSubset, SetDefMat. The pairs must
// not nest, since only one pair of colours is saved.
void SetDammedMat(D3DMATERIAL9 *Mat);
void SetDefMat(D3DMATERIAL9 *Mat);
