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
    // Different for every layout made, so caches of converted vertices can tell layouts apart
    // without comparing their elements.
    uint32_t serial = 0;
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

// The record every vertex is held in on the GL side, whatever its layout: resident buffers
// are converted into it once, streamed vertices as they are drawn. It is six texels of four
// 32-bit words, which the vertex programs fetch by vertex number; positions, normals,
// weights and coordinates stay in the object's own space (the programs move them).
struct UnifiedVertex {
    float pos[4];
    float normal[3];
    uint8_t diffuse[4]; // B, G, R, A as in memory
    float tex[2][4];
    float weights[4];
    // Blend indices as whole numbers 0..255, in the order the program reads them.
    uint8_t indices[4];
    uint8_t specular[4];
    uint32_t pad[2];
};
static_assert(sizeof(UnifiedVertex) == 96, "six texels of 16 bytes");
constexpr int kUnifiedVertexTexels = 6;

// Converts `count` vertices from `src` (stride bytes apart) into `out`. Missing elements take
// the defaults the programs expect: w 1, opaque white diffuse, black specular with alpha 0,
// coordinates (0, 0, 1, 0). Returns the highest blend index read (0 without indices).
UINT ConvertVertices(const VertexLayout &layout, const uint8_t *src, UINT stride, UINT count,
                     UnifiedVertex *out);

// The vertices a primitive count reads, and the list-form indices of that primitive run
// (triangles, lines or points), counted from the first vertex.
UINT VerticesForPrimitives(D3DPRIMITIVETYPE type, UINT count);
enum class PrimClass : uint8_t { Triangles, Lines, Points };
PrimClass ClassOf(D3DPRIMITIVETYPE type);
// `source` maps each position of the run to a vertex number (null: identity).
void ExpandToList(D3DPRIMITIVETYPE type, UINT count, const uint32_t *source,
                  std::vector<uint32_t> &out);

} // namespace qm::d3d
