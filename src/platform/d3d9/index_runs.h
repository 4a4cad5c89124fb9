// Indexed draws of buffers written once come back every frame with the same arguments (a
// mesh's subsets, the sky): their indices in list form, the vertices they read and the
// bounds of their triangles in small groups are worked out once and kept until a lock may
// have changed either buffer.
#pragma once
#include "platform/d3d9/d3d9types.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace qm::d3d {

// Consecutive triangles of a run with the box around their vertices (object space), so a
// group lying wholly outside the view can be left out of a draw.
struct DrawChunk {
    uint32_t firstIndex, indexCount;
    float min[3], max[3];
};
constexpr uint32_t kChunkTriangles = 64;

struct IndexRun {
    uint32_t minVertex = 0, maxVertex = 0;
    std::vector<uint32_t> list;    // list form, counted from minVertex
    std::vector<DrawChunk> chunks; // empty when the positions are not plain floats
};

// Everything that decides a run: both buffers as they are now, and the draw's arguments.
struct IndexRunKey {
    uint64_t indexBuffer, indexVersion, vertexBuffer, vertexVersion;
    uint32_t layout, streamOffset, stride, startIndex, primitives;
    int32_t base;
    uint32_t type;
    bool operator==(const IndexRunKey &o) const;
};

struct IndexRunHash {
    size_t operator()(const IndexRunKey &k) const;
};

class IndexRunCache {
  public:
    const IndexRun *Find(const IndexRunKey &key) const;
    const IndexRun &Add(const IndexRunKey &key, IndexRun run);

  private:
    std::unordered_map<IndexRunKey, IndexRun, IndexRunHash> runs_;
};

// The chunks of `list` (relative to vertex 0 at `vertices`), reading each vertex's position
// as three floats at `positionOffset`.
std::vector<DrawChunk> ChunkBounds(const std::vector<uint32_t> &list, const uint8_t *vertices,
                                   UINT stride, UINT positionOffset);

} // namespace qm::d3d
