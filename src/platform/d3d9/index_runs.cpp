/*
 * Keeps the index runs of repeated indexed draws and works out the boxes of their triangle groups.
 * A run is stored under a key holding both buffers' identities and versions plus the draw's
 * arguments, so a changed buffer yields a new key and its old run is simply never found again.
 * Find returns null on a miss; the caller then builds the run, including its ChunkBounds, and
 * passes it to Add.
 */
#include "platform/d3d9/index_runs.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace qm::d3d {
namespace {

// Runs of buffers that changed are never asked for again; past this many the cache starts
// over rather than growing without end.
constexpr size_t kMaxRuns = 4096;

} // namespace

bool IndexRunKey::operator==(const IndexRunKey &o) const {
    return indexBuffer == o.indexBuffer && indexVersion == o.indexVersion &&
           vertexBuffer == o.vertexBuffer && vertexVersion == o.vertexVersion &&
           layout == o.layout && streamOffset == o.streamOffset && stride == o.stride &&
           startIndex == o.startIndex && primitives == o.primitives && base == o.base &&
           type == o.type;
}

size_t IndexRunHash::operator()(const IndexRunKey &k) const {
    // base is cast to uint32_t, so a negative base enters as its 32-bit pattern rather than
    // sign-extended to 64 bits.
    const uint64_t parts[] = {k.indexBuffer, k.indexVersion,   k.vertexBuffer, k.vertexVersion,
                              k.layout,      k.streamOffset,   k.stride,       k.startIndex,
                              k.primitives,  uint32_t(k.base), k.type};
    // FNV-1a offset basis and prime, applied to each whole field rather than to each byte.
    uint64_t h = 1469598103934665603ull;
    for (uint64_t p : parts)
        h = (h ^ p) * 1099511628211ull;
    return size_t(h);
}

const IndexRun *IndexRunCache::Find(const IndexRunKey &key) const {
    auto it = runs_.find(key);
    return it == runs_.end() ? nullptr : &it->second;
}

const IndexRun &IndexRunCache::Add(const IndexRunKey &key, IndexRun run) {
    // The whole map is dropped at once; references from earlier Find or Add calls are no longer
    // valid after that.
    if (runs_.size() >= kMaxRuns) runs_.clear();
    // An existing run with an equal key is replaced rather than kept.
    return runs_.insert_or_assign(key, std::move(run)).first->second;
}

std::vector<DrawChunk> ChunkBounds(const std::vector<uint32_t> &list, const uint8_t *vertices,
                                   UINT stride, UINT positionOffset) {
    std::vector<DrawChunk> chunks;
    const uint32_t step = 3 * kChunkTriangles;
    // Groups are 192 indices (64 triangles); fewer than 3 indices left makes no group, so a
    // trailing 1 or 2 indices is never covered.
    for (uint32_t first = 0; first + 3 <= list.size(); first += step) {
        // The count is cut to whole triangles: with 200 indices the second group starts at 192 and
        // takes min(192, 8) = 8, rounded down to 6.
        DrawChunk c{first,
                    std::min<uint32_t>(step, uint32_t(list.size() - first)) / 3 * 3,
                    {INFINITY, INFINITY, INFINITY},
                    {-INFINITY, -INFINITY, -INFINITY}};
        for (uint32_t i = 0; i < c.indexCount; ++i) {
            float p[3];
            // memcpy reads the three floats at any alignment the stride gives.
            std::memcpy(p, vertices + size_t(list[first + i]) * stride + positionOffset, 12);
            for (int k = 0; k < 3; ++k) {
                // A position that is not a number leaves its group boundless: never left out.
                if (!std::isfinite(p[k])) p[k] = c.min[k] = -INFINITY, c.max[k] = INFINITY;
                c.min[k] = std::min(c.min[k], p[k]);
                c.max[k] = std::max(c.max[k], p[k]);
            }
        }
        chunks.push_back(c);
    }
    return chunks;
}

} // namespace qm::d3d
