// Draw calls: validation against the buffers, the draw log, and conversion into streamed
// list-form vertices for the backend.
#include "platform/d3d9/device.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace qm::d3d {
namespace {

// Prints only on the first call for a given flag and then sets it, so later calls with the same
// flag stay silent. The text says the draw is skipped, and every caller returns right after.
void WarnOnce(bool &said, const char *what) {
    if (said) return;
    said = true;
    std::fprintf(stderr, "d3d9: %s; the draw is skipped\n", what);
}

// Reads `count` indices of a 16- or 32-bit index list.
void ReadIndices(const uint8_t *src, bool wide, UINT count, INT base, std::vector<uint32_t> &out) {
    // out is a reused buffer: it is resized to count, and every slot is overwritten below.
    out.resize(count);
    for (UINT i = 0; i < count; ++i) {
        uint32_t v;
        if (wide) {
            // memcpy reads the index whatever the alignment of src, which may be caller memory or
            // any offset into a buffer.
            std::memcpy(&v, src + 4 * size_t(i), 4);
        } else {
            uint16_t s;
            std::memcpy(&s, src + 2 * size_t(i), 2);
            v = s;
        }
        // The base is added in 64 bits and the result truncated. Index 3 with base -5 gives -2,
        // stored as 4294967294, so a draw reaching below vertex 0 turns into a huge index that the
        // callers' bounds checks refuse.
        out[i] = uint32_t(int64_t(v) + base);
    }
}

} // namespace

// A bound declaration always wins over the FVF. Each FVF value gets its layout built once and kept
// in fvfLayouts_, and repeated draws with the same FVF skip even the map lookup.
const VertexLayout *Device::CurrentLayout() {
    if (st_.declaration) return &static_cast<VertexDeclaration *>(st_.declaration.Get())->layout;
    if (layoutFvf_ != st_.fvf || !fvfLayout_) {
        auto it = fvfLayouts_.find(st_.fvf);
        if (it == fvfLayouts_.end())
            it = fvfLayouts_.emplace(st_.fvf, LayoutFromFVF(st_.fvf)).first;
        fvfLayout_ = &it->second;
        layoutFvf_ = st_.fvf;
    }
    return fvfLayout_;
}

HRESULT Device::Submit(DrawKind kind, D3DPRIMITIVETYPE type, UINT primCount, const uint8_t *verts,
                       UINT stride, UINT vertexCount, const std::vector<uint32_t> *run,
                       VertexBuffer *buffer, UINT firstByte, const IndexRun *prepared) {
    // Function-level statics, so each of these warnings is printed once per process, not once per
    // device.
    static bool saidLayout = false, saidStride = false;
    const VertexLayout *layout = CurrentLayout();
    if (!layout->valid) {
        WarnOnce(saidLayout, "draw without a usable vertex format (FVF or declaration)");
        return D3DERR_INVALIDCALL;
    }
    // A stride shorter than one vertex would make neighbouring vertices overlap. For example, a
    // 24-byte layout drawn with stride 20 is refused.
    if (stride < layout->size) {
        WarnOnce(saidStride, "vertex stride smaller than the vertex format");
        return D3DERR_INVALIDCALL;
    }
    // Counted before the log and before the backend check, so draws a headless backend ignores
    // still count.
    ++cur_.drawCalls;

    // The copy spans vertexCount * stride bytes from verts. For buffered indexed draws, verts is
    // the lowest referenced vertex, so the record holds the vertices from minVertex to maxVertex.
    if (DrawLogEnabled()) {
        DrawRecord r;
        r.kind = kind;
        r.primitive = type;
        r.primitiveCount = primCount;
        r.vertexCount = vertexCount;
        // Recorded as 0 while a declaration is bound, since the FVF is then not what describes the
        // vertices.
        r.fvf = st_.declaration ? 0 : st_.fvf;
        r.stride = stride;
        r.texture0 = st_.textures[0].Get();
        r.renderTarget = st_.renderTarget.Get();
        r.vertexShader = st_.vertexShader.Get();
        r.world = st_.world[0];
        r.view = st_.view;
        r.projection = st_.projection;
        r.material = st_.material;
        r.lighting = st_.rs[D3DRS_LIGHTING];
        r.alphaBlend = st_.rs[D3DRS_ALPHABLENDENABLE];
        r.srcBlend = st_.rs[D3DRS_SRCBLEND];
        r.destBlend = st_.rs[D3DRS_DESTBLEND];
        r.zEnable = st_.rs[D3DRS_ZENABLE];
        r.zWrite = st_.rs[D3DRS_ZWRITEENABLE];
        r.cullMode = st_.rs[D3DRS_CULLMODE];
        r.fogEnable = st_.rs[D3DRS_FOGENABLE];
        r.colorOp0 = st_.tss[0][D3DTSS_COLOROP];
        r.alphaOp0 = st_.tss[0][D3DTSS_ALPHAOP];
        r.vertices.assign(verts, verts + size_t(vertexCount) * stride);
        AppendDrawLog(std::move(r));
    }

    Backend &be = *core_->backend;
    // A backend that wants no vertices ends the draw here, after the stats and log, so no index
    // list is expanded.
    if (!be.WantsVertices()) return D3D_OK;

    // A prepared run carries its list ready made. Otherwise the run is expanded into scratchIdx_,
    // and a null run stands for vertices 0..n-1 in order.
    const std::vector<uint32_t> *list = prepared ? &prepared->list : &scratchIdx_;
    if (!prepared) {
        scratchIdx_.clear();
        ExpandToList(type, primCount, run ? run->data() : nullptr, scratchIdx_);
    }

    DrawSubmission sub;
    sub.state = &st_;
    sub.stateVersion = version_;
    sub.layout = layout;
    sub.prim = ClassOf(type);
    sub.buffer = buffer;
    sub.firstByte = firstByte;
    sub.vertices = verts;
    sub.stride = stride;
    sub.vertexCount = vertexCount;
    // Without a prepared run these indices live in scratchIdx_, which the next Submit clears, so
    // they are only valid during be.Draw.
    sub.indices = list->data();
    sub.indexCount = UINT(list->size());
    if (prepared) {
        sub.chunks = prepared->chunks.data();
        sub.chunkCount = UINT(prepared->chunks.size());
    }
    // Fixed-function vertices move to world space on the backend, by the world matrix or a
    // blend of the world palette.
    if (!st_.vertexShader && !layout->rhw) {
        sub.world = true;
        DWORD blend = st_.rs[D3DRS_VERTEXBLEND];
        bool indexed = st_.rs[D3DRS_INDEXEDVERTEXBLENDENABLE] && layout->hasIndices;
        // D3DVBF_1WEIGHTS to D3DVBF_3WEIGHTS are 1 to 3, and n weights blend n+1 matrices;
        // D3DVBF_2WEIGHTS gives 3 matrices.
        if (blend >= D3DVBF_1WEIGHTS && blend <= D3DVBF_3WEIGHTS) {
            sub.blendMatrices = blend + 1;
            sub.indexedBlend = indexed;
        } else if (blend == D3DVBF_0WEIGHTS && indexed) {
            sub.blendMatrices = 1;
            sub.indexedBlend = true;
        }
    }
    be.Draw(sub);
    return D3D_OK;
}

HRESULT Device::DrawPrimitive(D3DPRIMITIVETYPE type, UINT start, UINT primCount) {
    UINT n = VerticesForPrimitives(type, primCount);
    // Zero primitives succeed with nothing drawn. A nonzero count that yields no vertices is
    // refused on the next line.
    if (primCount == 0) return D3D_OK;
    if (n == 0) return D3DERR_INVALIDCALL;
    const StreamBinding &s = st_.streams[0];
    if (!s.buffer || s.stride == 0) return D3DERR_INVALIDCALL;
    auto *vb = static_cast<VertexBuffer *>(s.buffer.Get());
    // Worked example: offset 16, start 10 and stride 32 give first = 336. For n = 30 and a 24-byte
    // layout, end = 336 + 29 * 32 + 24 = 1288, because the last vertex needs only the layout size,
    // not a full stride.
    uint64_t first = s.offset + uint64_t(start) * s.stride;
    uint64_t end = first + uint64_t(n - 1) * s.stride + CurrentLayout()->size;
    if (end > vb->bytes.size()) return D3DERR_INVALIDCALL; // would read past the buffer
    return Submit(DrawKind::Primitive, type, primCount, vb->bytes.data() + first, s.stride, n,
                  nullptr, vb, UINT(first));
}

// The minimum-vertex and vertex-count arguments are ignored; the indices read decide the range.
HRESULT Device::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT base, UINT, UINT, UINT startIndex,
                                     UINT primCount) {
    UINT n = VerticesForPrimitives(type, primCount);
    if (primCount == 0) return D3D_OK;
    if (n == 0 || !st_.indices) return D3DERR_INVALIDCALL;
    const StreamBinding &s = st_.streams[0];
    if (!s.buffer || s.stride == 0) return D3DERR_INVALIDCALL;
    auto *ib = static_cast<IndexBuffer *>(st_.indices.Get());
    auto *vb = static_cast<VertexBuffer *>(s.buffer.Get());
    bool wide = ib->format == D3DFMT_INDEX32;
    UINT isz = wide ? 4 : 2;
    // The index range must fit in the index buffer. Six 16-bit indices from index 6 need 24 bytes.
    if ((uint64_t(startIndex) + n) * isz > ib->bytes.size()) return D3DERR_INVALIDCALL;
    // The cached path is taken only when neither buffer is streamed and the backend wants
    // vertices. Every other case reads the indices below, so bounds are still checked for a
    // headless backend.
    if (!ib->Streamed() && !vb->Streamed() && core_->backend->WantsVertices()) {
        const IndexRun *r = PreparedRun(type, base, startIndex, primCount, *ib, *vb, s);
        // A null run means the indices reach outside the vertex buffer.
        if (!r) return D3DERR_INVALIDCALL;
        uint64_t first = s.offset + uint64_t(r->minVertex) * s.stride;
        // Passes no run, because the prepared run's list and chunks are used instead, already
        // rebased to minVertex.
        return Submit(DrawKind::IndexedPrimitive, type, primCount, vb->bytes.data() + first,
                      s.stride, r->maxVertex - r->minVertex + 1, nullptr, vb, UINT(first), r);
    }
    ReadIndices(ib->bytes.data() + size_t(startIndex) * isz, wide, n, base, scratchRun_);
    // The vertices actually referenced decide what is read: the call's minimum and count
    // are hints that a faulty caller could get wrong, and reading is checked against the
    // buffer itself.
    auto [lo, hi] = std::minmax_element(scratchRun_.begin(), scratchRun_.end());
    uint32_t minV = *lo, maxV = *hi;
    uint64_t first = s.offset + uint64_t(minV) * s.stride;
    uint64_t end = s.offset + uint64_t(maxV) * s.stride + CurrentLayout()->size;
    // A negative base that reaches below vertex 0 wraps to a huge number and fails here too.
    if (end > vb->bytes.size()) return D3DERR_INVALIDCALL;
    // Rebased so index 0 is the vertex at verts, matching the pointer and count passed to Submit.
    for (auto &v : scratchRun_)
        v -= minV;
    // The swap lends the indices to Submit without copying and then hands the buffer back, so
    // scratchRun_ keeps its capacity.
    std::vector<uint32_t> run;
    run.swap(scratchRun_);
    HRESULT hr = Submit(DrawKind::IndexedPrimitive, type, primCount, vb->bytes.data() + first,
                        s.stride, maxV - minV + 1, &run, vb, UINT(first));
    run.swap(scratchRun_);
    return hr;
}

// A hit reads nothing. Because the key holds both buffers' versions and the layout serial,
// rewriting either buffer or changing the layout makes a new key. An out-of-bounds run is not
// cached and returns null on every call.
const IndexRun *Device::PreparedRun(D3DPRIMITIVETYPE type, INT base, UINT startIndex,
                                    UINT primCount, IndexBuffer &ib, VertexBuffer &vb,
                                    const StreamBinding &s) {
    const VertexLayout *layout = CurrentLayout();
    IndexRunKey key{ib.serial, ib.version, vb.serial, vb.version, layout->serial, s.offset,
                    s.stride,  startIndex, primCount, base,       uint32_t(type)};
    if (const IndexRun *r = runs_.Find(key)) return r;
    const bool wide = ib.format == D3DFMT_INDEX32;
    const UINT n = VerticesForPrimitives(type, primCount);
    ReadIndices(ib.bytes.data() + size_t(startIndex) * (wide ? 4 : 2), wide, n, base, scratchRun_);
    auto [lo, hi] = std::minmax_element(scratchRun_.begin(), scratchRun_.end());
    IndexRun run;
    run.minVertex = *lo, run.maxVertex = *hi;
    uint64_t first = s.offset + uint64_t(run.minVertex) * s.stride;
    uint64_t end = s.offset + uint64_t(run.maxVertex) * s.stride + layout->size;
    if (end > vb.bytes.size()) return nullptr;
    for (auto &v : scratchRun_)
        v -= run.minVertex;
    // Expands the rebased indices into the list form stored in the run.
    ExpandToList(type, primCount, scratchRun_.data(), run.list);
    // Groups of triangles are bounded where positions are plain floats in the object's space.
    if (ClassOf(type) == PrimClass::Triangles && !layout->rhw)
        for (const LayoutElement &e : layout->elements)
            if (e.usage == D3DDECLUSAGE_POSITION && e.type == D3DDECLTYPE_FLOAT3)
                run.chunks = ChunkBounds(run.list, vb.bytes.data() + first, s.stride, e.offset);
    // Returns a pointer to the copy held by runs_, not to the local run.
    return &runs_.Add(key, std::move(run));
}

HRESULT Device::DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primCount, const void *data,
                                UINT stride) {
    UINT n = VerticesForPrimitives(type, primCount);
    // data and stride are checked even for zero primitives, and a zero-primitive call still clears
    // the bindings below.
    if (!data || stride == 0 || (primCount && n == 0)) return D3DERR_INVALIDCALL;
    HRESULT hr = primCount ? Submit(DrawKind::PrimitiveUP, type, primCount,
                                    static_cast<const uint8_t *>(data), stride, n, nullptr)
                           : D3D_OK;
    // Direct3D leaves stream 0 and the indices unset after a user-pointer draw.
    st_.streams[0] = StreamBinding{};
    st_.indices.Reset(nullptr);
    return hr;
}

HRESULT Device::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT minIndex, UINT numVertices,
                                       UINT primCount, const void *indexData, D3DFORMAT format,
                                       const void *data, UINT stride) {
    UINT n = VerticesForPrimitives(type, primCount);
    // Only 16- and 32-bit index formats are accepted; the pointers and stride are checked even
    // when primCount is 0.
    if (!data || !indexData || stride == 0 || (primCount && n == 0) ||
        (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32))
        return D3DERR_INVALIDCALL;
    HRESULT hr = D3D_OK;
    if (primCount) {
        std::vector<uint32_t> run;
        // User-pointer indices get no base; minIndex is subtracted below instead.
        ReadIndices(static_cast<const uint8_t *>(indexData), format == D3DFMT_INDEX32, n, 0, run);
        // Only the vertices the caller vouched for may be read from its memory.
        for (auto &v : run) {
            // The unsigned test accepts minIndex to minIndex + numVertices - 1. With minIndex 4
            // and numVertices 10, indices 4..13 pass and 14 fails.
            if (v < minIndex || v - minIndex >= numVertices) {
                hr = D3DERR_INVALIDCALL;
                break;
            }
            v -= minIndex;
        }
        if (SUCCEEDED(hr))
            hr = Submit(DrawKind::IndexedPrimitiveUP, type, primCount,
                        static_cast<const uint8_t *>(data) + size_t(minIndex) * stride, stride,
                        numVertices, &run);
    }
    // Unbound whether the draw succeeded, failed or drew nothing, as after DrawPrimitiveUP.
    st_.streams[0] = StreamBinding{};
    st_.indices.Reset(nullptr);
    return hr;
}

} // namespace qm::d3d
