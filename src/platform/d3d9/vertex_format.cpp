/*
 * Turns FVF codes and vertex declarations into a VertexLayout: its elements on stream 0, feature
 * flags, stride and a serial. ConvertVertices then decodes raw vertices into UnifiedVertex records
 * by that layout, and ExpandToList rewrites any primitive type as a plain list of indices.
 * LayoutFromFVF builds its elements and then passes them through LayoutFromDeclaration, so both
 * sources set their flags by the same rules; only the stride is overwritten afterwards.
 * ReadElement turns any supported element type into four floats with defaults, and ReadColor turns
 * colours into bytes.
 */
#include "platform/d3d9/vertex_format.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

namespace qm::d3d {
namespace {

// An unknown type gives 0, and LayoutFromDeclaration then drops the element.
UINT TypeSize(BYTE type) {
    switch (type) {
    case D3DDECLTYPE_FLOAT1:
        return 4;
    case D3DDECLTYPE_FLOAT2:
        return 8;
    case D3DDECLTYPE_FLOAT3:
        return 12;
    case D3DDECLTYPE_FLOAT4:
        return 16;
    case D3DDECLTYPE_D3DCOLOR:
    case D3DDECLTYPE_UBYTE4:
    case D3DDECLTYPE_SHORT2:
    case D3DDECLTYPE_UBYTE4N:
    case D3DDECLTYPE_SHORT2N:
    case D3DDECLTYPE_USHORT2N:
    case D3DDECLTYPE_UDEC3:
    case D3DDECLTYPE_DEC3N:
    case D3DDECLTYPE_FLOAT16_2:
        return 4;
    case D3DDECLTYPE_SHORT4:
    case D3DDECLTYPE_SHORT4N:
    case D3DDECLTYPE_USHORT4N:
    case D3DDECLTYPE_FLOAT16_4:
        return 8;
    default:
        return 0;
    }
}

// Relies on FLOAT1 through FLOAT4 being consecutive values: n = 3 gives FLOAT3. n must be 1 to 4.
BYTE FloatType(UINT n) {
    return BYTE(D3DDECLTYPE_FLOAT1 + (n - 1));
}

// Half precision has a 5-bit exponent biased by 15 and a 10-bit mantissa. Subnormals are m *
// 2^-24; normals restore the hidden bit, giving (m | 0x400) * 2^(e-25). Example: 0x3C00 has e = 15
// and m = 0, so 1024 * 2^-10 = 1.0. Exponent 31 means infinity or NaN, and the sign is applied
// last.
float HalfToFloat(uint16_t h) {
    int e = (h >> 10) & 0x1f, m = h & 0x3ff;
    float v = e == 0 ? std::ldexp(float(m), -24) : std::ldexp(float(m | 0x400), e - 25);
    if (e == 31) v = m ? NAN : INFINITY;
    return (h & 0x8000) ? -v : v;
}

// Reads one element as four floats; missing components take the (0, 0, 0, 1) defaults.
void ReadElement(BYTE type, const uint8_t *p, float out[4]) {
    // Defaults (0, 0, 0, 1), which any type with fewer components leaves in place.
    out[0] = out[1] = out[2] = 0.0f;
    out[3] = 1.0f;
    switch (type) {
    case D3DDECLTYPE_FLOAT1:
    case D3DDECLTYPE_FLOAT2:
    case D3DDECLTYPE_FLOAT3:
    case D3DDECLTYPE_FLOAT4:
        std::memcpy(out, p, TypeSize(type));
        break;
    case D3DDECLTYPE_D3DCOLOR:
        // The bytes of a D3DCOLOR run B, G, R, A in memory, so they are reordered into R, G, B, A.
        out[0] = p[2] / 255.0f, out[1] = p[1] / 255.0f, out[2] = p[0] / 255.0f;
        out[3] = p[3] / 255.0f;
        break;
    case D3DDECLTYPE_UBYTE4:
        for (int i = 0; i < 4; ++i)
            out[i] = p[i];
        break;
    case D3DDECLTYPE_UBYTE4N:
        for (int i = 0; i < 4; ++i)
            out[i] = p[i] / 255.0f;
        break;
    case D3DDECLTYPE_SHORT2:
    case D3DDECLTYPE_SHORT4:
    case D3DDECLTYPE_SHORT2N:
    case D3DDECLTYPE_SHORT4N: {
        int n = (type == D3DDECLTYPE_SHORT2 || type == D3DDECLTYPE_SHORT2N) ? 2 : 4;
        bool norm = type == D3DDECLTYPE_SHORT2N || type == D3DDECLTYPE_SHORT4N;
        for (int i = 0; i < n; ++i) {
            int16_t s;
            std::memcpy(&s, p + 2 * i, 2);
            // -32768 / 32767 falls just below -1, so normalised values are clamped to -1.
            out[i] = norm ? std::max(-1.0f, s / 32767.0f) : float(s);
        }
        break;
    }
    case D3DDECLTYPE_USHORT2N:
    case D3DDECLTYPE_USHORT4N: {
        int n = type == D3DDECLTYPE_USHORT2N ? 2 : 4;
        for (int i = 0; i < n; ++i) {
            uint16_t s;
            std::memcpy(&s, p + 2 * i, 2);
            out[i] = s / 65535.0f;
        }
        break;
    }
    case D3DDECLTYPE_FLOAT16_2:
    case D3DDECLTYPE_FLOAT16_4: {
        int n = type == D3DDECLTYPE_FLOAT16_2 ? 2 : 4;
        for (int i = 0; i < n; ++i) {
            uint16_t s;
            std::memcpy(&s, p + 2 * i, 2);
            out[i] = HalfToFloat(s);
        }
        break;
    }
    default:
        break;
    }
}

// The output stays in D3DCOLOR byte order (B, G, R, A). A D3DCOLOR is copied as it is; other types
// go through floats clamped to 0..1 and rounded, so 0.5 becomes 128.
void ReadColor(BYTE type, const uint8_t *p, uint8_t out[4]) {
    if (type == D3DDECLTYPE_D3DCOLOR) {
        std::memcpy(out, p, 4);
        return;
    }
    float f[4];
    ReadElement(type, p, f);
    auto byte = [](float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    out[0] = byte(f[2]), out[1] = byte(f[1]), out[2] = byte(f[0]), out[3] = byte(f[3]);
}

// Places the element at the running offset, then advances the offset by the type's size.
void Add(VertexLayout &l, BYTE type, BYTE usage, BYTE index, UINT &offset) {
    l.elements.push_back({type, usage, index, WORD(offset)});
    offset += TypeSize(type);
}

} // namespace

// An unknown position type returns an empty layout, with valid false and size 0.
VertexLayout LayoutFromFVF(DWORD fvf) {
    VertexLayout l;
    UINT off = 0;
    DWORD pos = fvf & D3DFVF_POSITION_MASK;
    UINT betas = 0;
    switch (pos) {
    case D3DFVF_XYZ:
        Add(l, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION, 0, off);
        break;
    case D3DFVF_XYZRHW:
        Add(l, D3DDECLTYPE_FLOAT4, D3DDECLUSAGE_POSITIONT, 0, off);
        l.rhw = true;
        break;
    case D3DFVF_XYZW:
        Add(l, D3DDECLTYPE_FLOAT4, D3DDECLUSAGE_POSITION, 0, off);
        break;
    case D3DFVF_XYZB1:
    case D3DFVF_XYZB2:
    case D3DFVF_XYZB3:
    case D3DFVF_XYZB4:
    case D3DFVF_XYZB5:
        Add(l, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION, 0, off);
        betas = (pos - D3DFVF_XYZRHW) / 2; // XYZB1 (6) -> 1 ... XYZB5 (14) -> 5
        break;
    default:
        return l;
    }
    if (betas) {
        // When a LASTBETA flag is set, the last beta holds the blend indices. Example: XYZB3 with
        // LASTBETA_UBYTE4 gives 3 betas: FLOAT2 weights and UBYTE4 indices.
        bool lastIsIndex = fvf & (D3DFVF_LASTBETA_UBYTE4 | D3DFVF_LASTBETA_D3DCOLOR);
        UINT w = lastIsIndex ? betas - 1 : betas;
        // A fifth weight has no place to go; it is skipped over but kept in the size.
        if (w > 4) {
            Add(l, FloatType(4), D3DDECLUSAGE_BLENDWEIGHT, 0, off);
            // Reached only for XYZB5 without a LASTBETA flag: FLOAT4 weights take 16 bytes, and 4
            // more bytes are skipped.
            off += 4 * (w - 4);
        } else if (w > 0) {
            Add(l, FloatType(w), D3DDECLUSAGE_BLENDWEIGHT, 0, off);
        }
        if (lastIsIndex)
            Add(l, (fvf & D3DFVF_LASTBETA_D3DCOLOR) ? D3DDECLTYPE_D3DCOLOR : D3DDECLTYPE_UBYTE4,
                D3DDECLUSAGE_BLENDINDICES, 0, off);
    }
    if (fvf & D3DFVF_NORMAL) Add(l, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_NORMAL, 0, off);
    if (fvf & D3DFVF_PSIZE) Add(l, D3DDECLTYPE_FLOAT1, D3DDECLUSAGE_PSIZE, 0, off);
    if (fvf & D3DFVF_DIFFUSE) Add(l, D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 0, off);
    if (fvf & D3DFVF_SPECULAR) Add(l, D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 1, off);
    // The number of texture coordinate sets comes from the FVF's texture-count field.
    UINT sets = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
    for (UINT i = 0; i < sets; ++i) {
        // Each set has two format bits starting at bit 16: 0 means 2 floats, 1 means 3, 2 means 4
        // and 3 means 1. A set whose bits are 3 becomes FLOAT1.
        static const UINT kFloats[4] = {2, 3, 4, 1};
        Add(l, FloatType(kFloats[(fvf >> (16 + 2 * i)) & 3]), D3DDECLUSAGE_TEXCOORD, BYTE(i), off);
    }
    // Flags follow from the elements exactly as for a declaration.
    std::vector<D3DVERTEXELEMENT9> els;
    for (const auto &e : l.elements)
        els.push_back({0, e.offset, e.type, 0, e.usage, e.usageIndex});
    els.push_back(D3DDECL_END());
    VertexLayout out = LayoutFromDeclaration(els.data(), UINT(els.size()));
    out.size = off; // the FVF size counts skipped weights too
    return out;
}

VertexLayout LayoutFromDeclaration(const D3DVERTEXELEMENT9 *els, UINT count) {
    VertexLayout l;
    // A null list gives an empty, invalid layout. Otherwise the loop stops at the end marker
    // (Stream 0xFF) or at count, whichever comes first.
    if (!els) return l;
    bool havePos = false;
    for (UINT i = 0; i < count && els[i].Stream != 0xFF; ++i) {
        const D3DVERTEXELEMENT9 &e = els[i];
        // Only stream 0 feeds draws; the game's meshes keep every element there.
        if (e.Stream != 0 || TypeSize(e.Type) == 0) continue;
        LayoutElement le{e.Type, e.Usage, e.UsageIndex, e.Offset};
        switch (e.Usage) {
        case D3DDECLUSAGE_POSITION:
        case D3DDECLUSAGE_POSITIONT:
            // Only the first position counts. POSITIONT marks the layout as pretransformed.
            if (e.UsageIndex != 0) continue;
            havePos = true;
            l.rhw = e.Usage == D3DDECLUSAGE_POSITIONT;
            break;
        case D3DDECLUSAGE_NORMAL:
            if (e.UsageIndex != 0) continue;
            l.hasNormal = true;
            break;
        case D3DDECLUSAGE_COLOR:
            if (e.UsageIndex == 0)
                l.hasDiffuse = true;
            else if (e.UsageIndex == 1)
                l.hasSpecular = true;
            else
                continue;
            break;
        case D3DDECLUSAGE_TEXCOORD:
            // Only sets 0 and 1 are kept. texSets is one more than the highest index kept, so a
            // declaration holding only TEXCOORD1 gives 2.
            if (e.UsageIndex > 1) continue;
            l.texSets = std::max<UINT>(l.texSets, e.UsageIndex + 1u);
            break;
        case D3DDECLUSAGE_BLENDWEIGHT:
            if (e.UsageIndex != 0) continue;
            // FLOAT1 is 0, so FLOAT1 to FLOAT4 give 1 to 4 weights; any other type counts as 4.
            l.weights = e.Type <= D3DDECLTYPE_FLOAT4 ? e.Type + 1u : 4u;
            break;
        case D3DDECLUSAGE_BLENDINDICES:
            if (e.UsageIndex != 0) continue;
            l.hasIndices = true;
            l.indicesAsColor = e.Type == D3DDECLTYPE_D3DCOLOR;
            break;
        default:
            continue;
        }
        l.elements.push_back(le);
    }
    for (const auto &e : l.elements)
        l.size = std::max<UINT>(l.size, e.offset + TypeSize(e.type));
    // A layout is valid only if it has a position at usage index 0.
    l.valid = havePos;
    static std::atomic<uint32_t> serials{0};
    // Every call takes a fresh serial, so two layouts built from the same input still differ.
    l.serial = ++serials;
    return l;
}

// out must hold count entries. src advances by the caller's stride, not by layout.size. The result
// is the highest blend index read, or 0 when there are none.
UINT ConvertVertices(const VertexLayout &layout, const uint8_t *src, UINT stride, UINT count,
                     UnifiedVertex *out) {
    UINT maxIndex = 0;
    for (UINT v = 0; v < count; ++v, src += stride) {
        UnifiedVertex &o = out[v];
        // Fields absent from the layout keep these defaults, for example white diffuse and a
        // position with w = 1.
        o = UnifiedVertex{
            {0, 0, 0, 1}, {0, 0, 0},    {255, 255, 255, 255}, {{0, 0, 1, 0}, {0, 0, 1, 0}},
            {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0},         {0, 0}};
        for (const LayoutElement &e : layout.elements) {
            const uint8_t *p = src + e.offset;
            switch (e.usage) {
            case D3DDECLUSAGE_POSITION:
            case D3DDECLUSAGE_POSITIONT:
                ReadElement(e.type, p, o.pos);
                break;
            case D3DDECLUSAGE_BLENDWEIGHT: {
                ReadElement(e.type, p, o.weights);
                // Clears the components the layout does not declare. A FLOAT3 weight would
                // otherwise keep ReadElement's default of 1 in the fourth slot.
                for (UINT i = layout.weights; i < 4; ++i)
                    o.weights[i] = 0.0f;
                break;
            }
            case D3DDECLUSAGE_BLENDINDICES: {
                float raw[4];
                ReadElement(e.type, p, raw);
                for (int i = 0; i < 4; ++i) {
                    // Colour-typed indices arrive as fractions of 255.
                    float whole = layout.indicesAsColor ? raw[i] * 255.0f + 0.5f : raw[i];
                    o.indices[i] = uint8_t(std::clamp(whole, 0.0f, 255.0f));
                    maxIndex = std::max<UINT>(maxIndex, o.indices[i]);
                }
                break;
            }
            case D3DDECLUSAGE_NORMAL: {
                float n[4];
                ReadElement(e.type, p, n);
                o.normal[0] = n[0], o.normal[1] = n[1], o.normal[2] = n[2];
                break;
            }
            case D3DDECLUSAGE_COLOR:
                // Usage index 0 is diffuse and anything else is specular; the layout keeps only 0
                // and 1.
                ReadColor(e.type, p, e.usageIndex == 0 ? o.diffuse : o.specular);
                break;
            case D3DDECLUSAGE_TEXCOORD: {
                float t[4];
                ReadElement(e.type, p, t);
                // Missing components: the first is 1, the rest 0, as texture transforms
                // expect of a shorter coordinate.
                UINT n = e.type <= D3DDECLTYPE_FLOAT4 ? e.type + 1u : 2u;
                for (UINT i = n; i < 4; ++i)
                    t[i] = i == n ? 1.0f : 0.0f;
                // usageIndex is 0 or 1 here, since LayoutFromDeclaration drops any higher set.
                std::memcpy(o.tex[e.usageIndex], t, sizeof t);
                break;
            }
            default:
                break;
            }
        }
    }
    return maxIndex;
}

// Counts the vertices the primitives consume. Example: a strip of 4 triangles uses 6 vertices. A
// count of 0 or an unknown type gives 0.
UINT VerticesForPrimitives(D3DPRIMITIVETYPE type, UINT count) {
    if (count == 0) return 0;
    switch (type) {
    case D3DPT_POINTLIST:
        return count;
    case D3DPT_LINELIST:
        return count * 2;
    case D3DPT_LINESTRIP:
        return count + 1;
    case D3DPT_TRIANGLELIST:
        return count * 3;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN:
        return count + 2;
    default:
        return 0;
    }
}

// Unknown types fall into Triangles.
PrimClass ClassOf(D3DPRIMITIVETYPE type) {
    switch (type) {
    case D3DPT_POINTLIST:
        return PrimClass::Points;
    case D3DPT_LINELIST:
    case D3DPT_LINESTRIP:
        return PrimClass::Lines;
    default:
        return PrimClass::Triangles;
    }
}

void ExpandToList(D3DPRIMITIVETYPE type, UINT count, const uint32_t *s,
                  std::vector<uint32_t> &out) {
    // Appends to out without clearing it. With s null the draw is not indexed, so index i stands
    // for vertex i itself.
    auto at = [s](UINT i) { return s ? s[i] : uint32_t(i); };
    switch (type) {
    case D3DPT_POINTLIST:
        for (UINT i = 0; i < count; ++i)
            out.push_back(at(i));
        break;
    case D3DPT_LINELIST:
        for (UINT i = 0; i < count * 2; ++i)
            out.push_back(at(i));
        break;
    case D3DPT_LINESTRIP:
        // Segment i joins vertices i and i+1, so 3 segments give 0-1, 1-2, 2-3.
        for (UINT i = 0; i < count; ++i)
            out.insert(out.end(), {at(i), at(i + 1)});
        break;
    case D3DPT_TRIANGLELIST:
        for (UINT i = 0; i < count * 3; ++i)
            out.push_back(at(i));
        break;
    case D3DPT_TRIANGLESTRIP:
        // Odd triangles swap their first two vertices so every triangle keeps the strip's
        // winding, which is what culling looks at.
        for (UINT i = 0; i < count; ++i) {
            // Example: the strip 0, 1, 2, 3 becomes (0, 1, 2) and (2, 1, 3).
            if (i & 1)
                out.insert(out.end(), {at(i + 1), at(i), at(i + 2)});
            else
                out.insert(out.end(), {at(i), at(i + 1), at(i + 2)});
        }
        break;
    case D3DPT_TRIANGLEFAN:
        // Vertex 0 is the pivot, so triangle i is (0, i+1, i+2).
        for (UINT i = 0; i < count; ++i)
            out.insert(out.end(), {at(0), at(i + 1), at(i + 2)});
        break;
    default:
        break;
    }
}

} // namespace qm::d3d
