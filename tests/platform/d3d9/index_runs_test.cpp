// Groups of triangles and their bounds, worked out once per indexed draw.
#include "platform/d3d9/index_runs.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace qm::d3d;

// 130 triangles make groups of 64, 64 and 2, each bounded by the vertices its own triangles
// read; a position that is not a number leaves its group boundless.
TEST(ChunkBounds, GroupsTrianglesAndBoundsTheirVertices) {
    struct V {
        float pad, x, y, z; // the position sits after a float, as an offset of 4
    };
    std::vector<V> verts;
    std::vector<uint32_t> list;
    for (uint32_t t = 0; t < 130; ++t) {
        const float x = float(t);
        for (int k = 0; k < 3; ++k) {
            list.push_back(uint32_t(verts.size()));
            verts.push_back({0, x + k, -x, 2.0f * k});
        }
    }
    verts[3 * 129 + 1].y = NAN;
    auto chunks = ChunkBounds(list, reinterpret_cast<const uint8_t *>(verts.data()), sizeof(V), 4);
    ASSERT_EQ(chunks.size(), 3u);
    const uint32_t firsts[3] = {0, 192, 384}, counts[3] = {192, 192, 6};
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(chunks[c].firstIndex, firsts[c]);
        EXPECT_EQ(chunks[c].indexCount, counts[c]);
    }
    // Triangles 64..127: x from 64 to 127 + 2, y from -127 to -64, z 0 to 4.
    EXPECT_FLOAT_EQ(chunks[1].min[0], 64.0f);
    EXPECT_FLOAT_EQ(chunks[1].max[0], 129.0f);
    EXPECT_FLOAT_EQ(chunks[1].min[1], -127.0f);
    EXPECT_FLOAT_EQ(chunks[1].max[1], -64.0f);
    EXPECT_FLOAT_EQ(chunks[1].max[2], 4.0f);
    EXPECT_TRUE(std::isinf(chunks[2].min[1]) && chunks[2].min[1] < 0);
    EXPECT_TRUE(std::isinf(chunks[2].max[1]) && chunks[2].max[1] > 0);
}
