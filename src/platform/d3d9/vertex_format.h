// Vertex layouts (from an FVF or a declaration) and their conversion into the one vertex
// record every draw is streamed as. Drawing through one record lets consecutive draws of
// different formats share a buffer and merge whenever their states agree.
#pragma once
#include "platform/d3d9/d3d9.h"

#include <cstdint>
#include <vector>

namespace qm::d3d {

// One element of stream 0 the device knows how to read.
struct LayoutElement {
    BYTE type = D3DDECLTYPE_UNUSED; // D3DDECLTYPE
    BYTE usage = 0;                 // D3DDECLUSAGE
    BYTE usageIndex = 0;
    WORD offset = 0;
};

struct VertexLayout {
    std::vector<LayoutElement> elements;
    UINT size = 0;    // bytes the elements span (the smallest valid stride)
    bool rhw = false; // pre-transformed screen positions
    bool hasNormal = false;
    bool hasDiffuse = false;
    bool hasSpecular = false;
    UINT texSets = 0; // texture coordinate sets present
    UINT weights = 0; // blend weights present (floats)
    bool hasIndices = false;
    bool indicesAsColor = false; // blend indices typed D3DCOLOR rather than UBYTE4
    bool valid = false;
};

// False (and an invalid layout) when the position type is missing or unknown.
VertexLayout LayoutFromFVF(DWORD fvf);
VertexLayout LayoutFromDeclaration(const D3DVERTEXELEMENT9 *elements, UINT count);

// The record all vertices are streamed as; its attribute locations are the vertex shader
// contract of d3d9.h.
struct StreamVertex {
    float pos[4];
    float weights[4];
    float indices[4];
    float normal[3];
    uint8_t diffuse[4]; // B, G, R, A as in memory
    uint8_t specular[4];
    float tex[2][4];
    // Entries of the GL batch's tables this vertex is drawn with: [0] its material, [1] its
    // stage 0 picture. Set by the GL backend; draws of different materials and pictures
    // share a batch this way.
    uint8_t slot[4];
};

// How positions and normals are moved into world space on the way (fixed-function draws):
// the world matrix, or a blend of the world matrix palette.
struct CpuTransform {
    bool enabled = false;
    const D3DMATRIX *palette = nullptr; // world matrices 0..255
    UINT blendMatrices = 1;             // matrices blended per vertex
    bool indexed = false;
};

// Converts `count` vertices from `src` (stride bytes apart) into `out`.
void ConvertVertices(const VertexLayout &layout, const uint8_t *src, UINT stride, UINT count,
                     const CpuTransform &xf, StreamVertex *out);

// The vertices a primitive count reads, and the list-form indices of that primitive run
// (triangles, lines or points), counted from the first vertex.
UINT VerticesForPrimitives(D3DPRIMITIVETYPE type, UINT count);
enum class PrimClass : uint8_t { Triangles, Lines, Points };
PrimClass ClassOf(D3DPRIMITIVETYPE type);
// `source` maps each position of the run to a vertex number (null: identity).
void ExpandToList(D3DPRIMITIVETYPE type, UINT count, const uint32_t *source,
                  std::vector<uint32_t> &out);

} // namespace qm::d3d
