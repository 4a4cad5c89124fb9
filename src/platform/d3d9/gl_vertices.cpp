// The vertex store: every vertex a draw reads, as one unified record, in one GL buffer that
// the vertex programs fetch from by number. Vertex buffers written once and drawn many times
// (meshes, the sky, props) are converted once into its arena and stay there until a lock may
// have changed them; vertices that change every frame (user-pointer draws, dynamic buffers)
// are converted as they are drawn into the ring behind the arena. A draw then adds only one
// reference per vertex and a small record of its world matrix, blend palette and table slots,
// so draws of different meshes and worlds still merge into one GL draw.
#include "platform/d3d9/gl_internal.h"

#include <algorithm>
#include <cmath>

namespace qm::d3d::gl {
namespace {

constexpr uint32_t kInitialArena = 8192; // vertices; the arena grows as buffers arrive
constexpr uint32_t kInitialStream = 8192;
constexpr GLsizeiptr kVertexBytes = sizeof(UnifiedVertex);

void WriteBuffer(GLuint buffer, size_t offset, const void *data, size_t bytes) {
    if (!bytes) return;
    glBindBuffer(GL_COPY_WRITE_BUFFER, buffer);
    glBufferSubData(GL_COPY_WRITE_BUFFER, GLintptr(offset), GLsizeiptr(bytes), data);
}

// The record texels a draw needs: its head, then one matrix, or the blended palette.
size_t RecordTexels(const DrawSubmission &d, uint32_t maxIndex) {
    size_t matrices = d.blendMatrices == 0 ? 1
                      : d.indexedBlend     ? std::min<uint32_t>(maxIndex, 255) + 1
                                           : d.blendMatrices;
    return kRecordHead + 4 * matrices;
}

// The six planes of the view volume in a draw's object space, each as q with q . (p, 1) >= 0
// inside. They are the planes GL clips against after the vertex program's mapping from
// Direct3D's clip space (half-pixel offset, y down, depth 0..w).
struct ViewPlanes {
    float q[6][4];
};

ViewPlanes PlanesOf(const DeviceState &st) {
    const D3DMATRIX m = Multiply(Multiply(st.world[0], st.view), st.projection);
    const float hx = 1.0f / float(std::max(1u, st.viewport.Width));
    const float hy = 1.0f / float(std::max(1u, st.viewport.Height));
    const float clip[6][4] = {{-1, 0, 0, 1 - hx}, {1, 0, 0, 1 + hx}, {0, 1, 0, 1 - hy},
                              {0, -1, 0, 1 + hy}, {0, 0, 1, 0},      {0, 0, -1, 1}};
    ViewPlanes v;
    for (int p = 0; p < 6; ++p)
        for (int i = 0; i < 4; ++i)
            v.q[p][i] = m.m[i][0] * clip[p][0] + m.m[i][1] * clip[p][1] + m.m[i][2] * clip[p][2] +
                        m.m[i][3] * clip[p][3];
    return v;
}

// Whether every point of the chunk's box is outside one plane, by a margin far wider than
// the rounding of the vertex program's arithmetic: then no triangle of it reaches a pixel.
bool Outside(const DrawChunk &c, const ViewPlanes &v) {
    for (const auto &q : v.q) {
        float value = q[3], scale = std::fabs(q[3]);
        for (int k = 0; k < 3; ++k) {
            const float centre = 0.5f * (c.min[k] + c.max[k]), half = 0.5f * (c.max[k] - c.min[k]);
            const float a = q[k] * centre, b = std::fabs(q[k]) * half;
            value += a + b;
            scale += std::fabs(a) + b;
        }
        if (value < -1e-3f * scale) return true;
    }
    return false;
}

} // namespace

void StreamRing::Create(size_t bytes, size_t cap) {
    elementBytes = bytes, capacity = cap, cursor = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_COPY_WRITE_BUFFER, buffer);
    glBufferData(GL_COPY_WRITE_BUFFER, GLsizeiptr(bytes * cap), nullptr, GL_STREAM_DRAW);
}

size_t StreamRing::Reserve(size_t maxN) {
    if (cursor + maxN > capacity) cursor = 0;
    return cursor;
}

void StreamRing::WriteAt(size_t first, const void *data, size_t n) {
    WriteBuffer(buffer, first * elementBytes, data, n * elementBytes);
    cursor = first + n;
}

size_t StreamRing::Write(const void *data, size_t n) {
    if (n > capacity) {
        // Only a batch larger than any before: the ring doubles once and keeps its size.
        capacity = std::max(n, 2 * capacity);
        glBindBuffer(GL_COPY_WRITE_BUFFER, buffer);
        glBufferData(GL_COPY_WRITE_BUFFER, GLsizeiptr(elementBytes * capacity), nullptr,
                     GL_STREAM_DRAW);
        cursor = 0;
    }
    size_t first = Reserve(n);
    WriteAt(first, data, n);
    return first;
}

bool GLBackend::CreateVertexStore() {
    refs_.Create(sizeof(VertexRef), kMaxBatchVertices);
    indexRing_.Create(sizeof(uint32_t), kMaxBatchIndices);
    records_.Create(16, 2 * kMaxBatchRecordTexels);
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, refs_.buffer);
    glEnableVertexAttribArray(0);
    glVertexAttribIPointer(0, 2, GL_UNSIGNED_INT, sizeof(VertexRef), nullptr);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexRing_.buffer);
    glGenTextures(1, &storeTex_);
    glGenTextures(1, &recordTex_);
    glActiveTexture(GL_TEXTURE0 + kRecordUnit);
    glBindTexture(GL_TEXTURE_BUFFER, recordTex_);
    glTexBuffer(GL_TEXTURE_BUFFER, GL_RGBA32F, records_.buffer);
    glActiveTexture(GL_TEXTURE0 + kStoreUnit);
    glBindTexture(GL_TEXTURE_BUFFER, storeTex_);
    glActiveTexture(GL_TEXTURE0);
    GrowVertexStore(kInitialArena, kInitialStream);
    return glGetError() == GL_NO_ERROR;
}

void GLBackend::GrowVertexStore(uint32_t arena, uint32_t stream) {
    // The open batch's streamed vertices would move with the ring: it is drawn first.
    Flush();
    GLuint next = 0;
    glGenBuffers(1, &next);
    glBindBuffer(GL_COPY_WRITE_BUFFER, next);
    glBufferData(GL_COPY_WRITE_BUFFER, kVertexBytes * (arena + stream), nullptr, GL_DYNAMIC_DRAW);
    if (store_) {
        glBindBuffer(GL_COPY_READ_BUFFER, store_);
        glCopyBufferSubData(GL_COPY_READ_BUFFER, GL_COPY_WRITE_BUFFER, 0, 0,
                            kVertexBytes * arenaCapacity_);
        glDeleteBuffers(1, &store_);
    }
    store_ = next;
    if (arena > arenaCapacity_) ArenaFree(arenaCapacity_, arena - arenaCapacity_);
    arenaCapacity_ = arena;
    streamCapacity_ = stream;
    streamCursor_ = 0;
    glActiveTexture(GL_TEXTURE0 + kStoreUnit);
    glTexBuffer(GL_TEXTURE_BUFFER, GL_RGBA32UI, store_);
    glActiveTexture(GL_TEXTURE0);
}

bool GLBackend::ArenaAllocate(uint32_t count, uint32_t &start) {
    for (size_t i = 0; i < arenaFree_.size(); ++i) {
        auto &[at, n] = arenaFree_[i];
        if (n < count) continue;
        start = at;
        at += count, n -= count;
        if (n == 0) arenaFree_.erase(arenaFree_.begin() + long(i));
        return true;
    }
    return false;
}

void GLBackend::ArenaFree(uint32_t start, uint32_t count) {
    auto it = std::lower_bound(arenaFree_.begin(), arenaFree_.end(), std::make_pair(start, 0u));
    it = arenaFree_.insert(it, {start, count});
    // Neighbours join, so the arena does not crumble into pieces too small to use.
    if (it + 1 != arenaFree_.end() && it->first + it->second == (it + 1)->first) {
        it->second += (it + 1)->second;
        arenaFree_.erase(it + 1);
    }
    if (it != arenaFree_.begin() && (it - 1)->first + (it - 1)->second == it->first) {
        (it - 1)->second += it->second;
        arenaFree_.erase(it);
    }
}

Resident &GLBackend::ResidentFor(VertexBuffer &vb, const DrawSubmission &d) {
    std::vector<Resident> &list = residents_[&vb];
    const uint32_t phase = d.firstByte % d.stride;
    Resident *r = nullptr;
    for (Resident &e : list)
        if (e.layoutSerial == d.layout->serial && e.stride == d.stride && e.phase == phase) r = &e;
    if (r && r->version == vb.version) return *r;
    if (!r) {
        list.push_back(Resident{d.layout->serial, d.stride, phase});
        r = &list.back();
    }
    // The whole buffer as this layout reads it; the device checked the draw lies inside.
    const size_t bytes = vb.bytes.size(), size = d.layout->size;
    const uint32_t count =
        bytes >= phase + size ? uint32_t((bytes - phase - size) / d.stride + 1) : 0;
    if (r->count != count) {
        if (r->count) ArenaFree(r->start, r->count);
        r->count = 0;
        if (!ArenaAllocate(count, r->start)) {
            GrowVertexStore(std::max(2 * arenaCapacity_, arenaCapacity_ + count), streamCapacity_);
            ArenaAllocate(count, r->start);
        }
        r->count = count;
    }
    convertScratch_.Clear();
    UnifiedVertex *converted = convertScratch_.Append(count);
    r->maxIndex = ConvertVertices(*d.layout, vb.bytes.data() + phase, d.stride, count, converted);
    r->opaqueColors = OpaqueColors(converted, count);
    WriteBuffer(store_, size_t(r->start) * kVertexBytes, converted, size_t(count) * kVertexBytes);
    r->version = vb.version;
    return *r;
}

void GLBackend::VertexBufferWillChange(VertexBuffer &vb) {
    // Draws made from the old contents are drawn before the new ones are converted.
    auto it = residents_.find(&vb);
    if (it == residents_.end() || !open_) return;
    for (const Resident &r : it->second)
        if (r.batch == batchSerial_) {
            Flush();
            return;
        }
}

void GLBackend::VertexBufferDestroyed(VertexBuffer &vb) {
    VertexBufferWillChange(vb);
    auto it = residents_.find(&vb);
    if (it == residents_.end()) return;
    for (const Resident &r : it->second)
        if (r.count) ArenaFree(r.start, r.count);
    residents_.erase(it);
}

uint32_t GLBackend::AppendRecord(const DrawSubmission &d, uint8_t material, uint8_t picture,
                                 uint32_t maxIndex) {
    const DeviceState &st = *d.state;
    const size_t texels = RecordTexels(d, maxIndex);
    const size_t at = batchRecordTexels_.size();
    float *r = batchRecordTexels_.Append(4 * texels);
    r[0] = material, r[1] = picture, r[2] = float(d.blendMatrices), r[3] = d.indexedBlend;
    // The normal matrix of the world, one row a texel; a blend makes its own.
    float n[9] = {};
    if (d.blendMatrices == 0) NormalMatrix(st.world[0], n);
    for (int row = 0; row < 3; ++row) {
        std::memcpy(r + 4 + 4 * row, n + 3 * row, 12);
        r[7 + 4 * row] = 0.0f;
    }
    const size_t matrices = (texels - kRecordHead) / 4;
    std::memcpy(r + 4 * kRecordHead, st.world.data(), 64 * matrices);
    // The subsets of one mesh and the parts sharing a world make the same record: the last
    // one serves again.
    if (lastRecord_ != SIZE_MAX && lastRecordTexels_ == texels &&
        std::memcmp(&batchRecordTexels_[lastRecord_], r, 16 * texels) == 0) {
        batchRecordTexels_.Resize(at);
        return batchRecordBase_ + uint32_t(lastRecord_ / 4);
    }
    lastRecord_ = at, lastRecordTexels_ = texels;
    return batchRecordBase_ + uint32_t(at / 4);
}

void GLBackend::BeginBatch(const DrawSubmission &d) {
    batch_ = pending_;
    batchState_ = d.state;
    open_ = true;
    materialCount_ = pictureCount_ = 0;
    ++batchSerial_;
    // Streamed vertices and records are referred to by their final places, so those are
    // chosen now; a batch takes at most half the ring of each.
    if (streamCursor_ > streamCapacity_ / 2) streamCursor_ = 0;
    batchStreamBase_ = arenaCapacity_ + streamCursor_;
    batchRecordBase_ = uint32_t(records_.Reserve(kMaxBatchRecordTexels));
    lastRecord_ = SIZE_MAX;
    batchDiffuseOne_ = true;
    batchBlended_ = false;
}

void GLBackend::Draw(const DrawSubmission &d) {
    if (d.indexCount == 0) return;
    // Groups of triangles wholly outside the view make no pixel: they are left out, and a
    // draw with none left costs nothing.
    UINT indexCount = d.indexCount;
    const bool culled =
        d.chunkCount && d.world && d.blendMatrices == 0 && d.prim == PrimClass::Triangles;
    if (culled) {
        const ViewPlanes planes = PlanesOf(*d.state);
        visibleChunks_.Clear();
        indexCount = 0;
        for (UINT c = 0; c < d.chunkCount; ++c)
            if (!Outside(d.chunks[c], planes)) {
                *visibleChunks_.Append(1) = c;
                indexCount += d.chunks[c].indexCount;
            }
        if (indexCount == 0) return;
    }
    if (d.stateVersion != pendingVersion_ || d.layout != pendingLayout_ || d.prim != pendingPrim_) {
        BuildSnapshot(d, pending_);
        pendingVersion_ = d.stateVersion;
        pendingLayout_ = d.layout;
        pendingPrim_ = d.prim;
    }
    if (open_ && std::memcmp(&pending_, &batch_, kSharedStateBytes) != 0) Flush();
    const bool streamed = !d.buffer || d.buffer->Streamed();
    if (streamed && d.vertexCount > streamCapacity_ / 2)
        GrowVertexStore(arenaCapacity_, std::max(2 * streamCapacity_, 2 * d.vertexCount));
    // Converting a buffer whose old contents the batch still draws flushes the batch first.
    Resident *resident = streamed ? nullptr : &ResidentFor(*d.buffer, d);
    const size_t recordTexels = d.world ? RecordTexels(d, resident ? resident->maxIndex : 255) : 0;
    // Bound the batch so its uploads stay modest and its records fit their ring.
    if (open_ && (batchRefs_.size() + d.vertexCount > kMaxBatchVertices ||
                  batchIndices_.size() + indexCount > kMaxBatchIndices ||
                  (streamed && batchStream_.size() + d.vertexCount > streamCapacity_ / 2) ||
                  batchRecordTexels_.size() / 4 + recordTexels > kMaxBatchRecordTexels))
        Flush();
    if (!open_) BeginBatch(d);
    // Materials and pictures are per draw: a draw joins the batch unless a table is full.
    uint8_t material = 0, picture = 0;
    auto fits = [&] {
        return (!batch_.key.lighting || MaterialSlot(d.state->material, material)) &&
               PictureSlot(pending_.pic, picture);
    };
    if (!fits()) {
        Flush();
        BeginBatch(d);
        fits(); // an empty batch takes any draw
    }
    uint32_t first, maxIndex = 0;
    uint8_t opaqueColors = 0;
    if (resident) {
        first = resident->start + (d.firstByte - resident->phase) / d.stride;
        maxIndex = resident->maxIndex;
        opaqueColors = resident->opaqueColors;
        resident->batch = batchSerial_;
    } else {
        const size_t at = batchStream_.size();
        UnifiedVertex *out = batchStream_.Append(d.vertexCount);
        maxIndex = ConvertVertices(*d.layout, d.vertices, d.stride, d.vertexCount, out);
        opaqueColors = OpaqueColors(out, d.vertexCount);
        first = batchStreamBase_ + uint32_t(at);
    }
    batchDiffuseOne_ = batchDiffuseOne_ && DiffuseAlphaOne(d, opaqueColors);
    batchBlended_ = batchBlended_ || d.blendMatrices != 0;
    const uint32_t record = d.world ? AppendRecord(d, material, picture, maxIndex) : 0;
    const uint32_t base = uint32_t(batchRefs_.size());
    VertexRef *refs = batchRefs_.Append(d.vertexCount);
    for (UINT v = 0; v < d.vertexCount; ++v)
        refs[v] = VertexRef{first + v, record};
    uint32_t *indices = batchIndices_.Append(indexCount);
    auto copy = [&](const uint32_t *from, UINT n) {
        for (UINT i = 0; i < n; ++i)
            *indices++ = from[i] + base;
    };
    if (!culled) copy(d.indices, d.indexCount);
    for (size_t i = 0; culled && i < visibleChunks_.size(); ++i) {
        const DrawChunk &c = d.chunks[visibleChunks_[i]];
        copy(d.indices + c.firstIndex, c.indexCount);
    }
}

void GLBackend::UploadBatch(size_t &refBase, size_t &indexOffset) {
    refBase = refs_.Write(batchRefs_.data(), batchRefs_.size());
    indexOffset = indexRing_.Write(batchIndices_.data(), batchIndices_.size()) * sizeof(uint32_t);
    WriteBuffer(store_, size_t(batchStreamBase_) * kVertexBytes, batchStream_.data(),
                batchStream_.size() * kVertexBytes);
    streamCursor_ = batchStreamBase_ - arenaCapacity_ + uint32_t(batchStream_.size());
    records_.WriteAt(batchRecordBase_, batchRecordTexels_.data(), batchRecordTexels_.size() / 4);
}

} // namespace qm::d3d::gl
