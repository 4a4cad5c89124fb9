// Vertex conversion, primitive expansion and the letterbox: the arithmetic behind drawing.
#include "platform/d3d9/gl_backend.h"
#include "platform/d3d9/vertex_format.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace qm::d3d;

TEST(ExpandToList, EveryPrimitiveRunBecomesAList) {
    struct Case {
        D3DPRIMITIVETYPE type;
        UINT count;
        std::vector<uint32_t> want;
    };
    const Case cases[] = {
        {D3DPT_TRIANGLELIST, 2, {0, 1, 2, 3, 4, 5}},
        // Odd strip triangles swap their first two vertices, keeping one winding.
        {D3DPT_TRIANGLESTRIP, 3, {0, 1, 2, 2, 1, 3, 2, 3, 4}},
        {D3DPT_TRIANGLEFAN, 3, {0, 1, 2, 0, 2, 3, 0, 3, 4}},
        {D3DPT_LINESTRIP, 2, {0, 1, 1, 2}},
        {D3DPT_LINELIST, 1, {0, 1}},
        {D3DPT_POINTLIST, 3, {0, 1, 2}},
    };
    for (const Case &c : cases) {
        std::vector<uint32_t> out;
        ExpandToList(c.type, c.count, nullptr, out);
        EXPECT_EQ(out, c.want) << "type " << c.type;
        EXPECT_EQ(VerticesForPrimitives(c.type, c.count), c.type == D3DPT_TRIANGLELIST ? 6u
                                                          : c.type == D3DPT_LINESTRIP  ? 3u
                                                          : c.type == D3DPT_LINELIST   ? 2u
                                                          : c.type == D3DPT_POINTLIST  ? 3u
                                                                                       : 5u);
    }
    std::vector<uint32_t> out;
    const uint32_t map[4] = {7, 8, 9, 10};
    ExpandToList(D3DPT_TRIANGLESTRIP, 2, map, out);
    EXPECT_EQ(out, (std::vector<uint32_t>{7, 8, 9, 9, 8, 10}));
}

// Vertices keep their own space: the world transform belongs to the vertex programs.
TEST(ConvertVertices, ReadsColoursAndCoordinatesAndFillsTheDefaults) {
    struct V {
        float x, y, z, nx, ny, nz;
        uint32_t color;
        float u, v;
    };
    VertexLayout l = LayoutFromFVF(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    ASSERT_TRUE(l.valid);
    EXPECT_EQ(l.size, sizeof(V));
    const V in[2] = {{1, 2, 3, 0, 1, 0, 0x80112233u, 0.25f, 0.75f},
                     {4, 5, 6, 1, 0, 0, 0xFF000000u, 1, 0}};
    UnifiedVertex out[2];
    EXPECT_EQ(ConvertVertices(l, reinterpret_cast<const uint8_t *>(in), sizeof(V), 2, out), 0u);
    const float pos[4] = {1, 2, 3, 1};
    EXPECT_EQ(std::memcmp(out[0].pos, pos, sizeof pos), 0);
    EXPECT_FLOAT_EQ(out[0].normal[1], 1);
    const uint8_t bgra[4] = {0x33, 0x22, 0x11, 0x80};
    EXPECT_EQ(std::memcmp(out[0].diffuse, bgra, 4), 0);
    EXPECT_EQ(out[0].specular[3], 0); // absent specular is black with alpha 0
    EXPECT_FLOAT_EQ(out[0].tex[0][0], 0.25f);
    EXPECT_FLOAT_EQ(out[0].tex[0][1], 0.75f);
    EXPECT_FLOAT_EQ(out[0].tex[0][2], 1.0f); // a 2D coordinate reads (u, v, 1, 0)
    EXPECT_FLOAT_EQ(out[1].pos[0], 4.0f);    // the stride leads to the second vertex
    EXPECT_FLOAT_EQ(out[1].normal[0], 1.0f);

    // Without a colour in the format the diffuse colour is opaque white.
    VertexLayout bare = LayoutFromFVF(D3DFVF_XYZ);
    float p[3] = {1, 2, 3};
    ConvertVertices(bare, reinterpret_cast<const uint8_t *>(p), 12, 1, out);
    EXPECT_EQ(out[0].diffuse[0] & out[0].diffuse[1] & out[0].diffuse[2] & out[0].diffuse[3], 255);
}

// Blend indices become whole matrix numbers whatever their type, and the highest one read
// tells how much of the world palette a draw needs.
TEST(ConvertVertices, BlendIndicesBecomeMatrixNumbers) {
    struct V {
        float x, y, z, w0;
        uint8_t idx[4];
    };
    const V in{0, 0, 0, 0.25f, {5, 2, 0, 9}};
    UnifiedVertex out;
    VertexLayout bytes = LayoutFromFVF(D3DFVF_XYZB2 | D3DFVF_LASTBETA_UBYTE4);
    ASSERT_TRUE(bytes.valid);
    EXPECT_EQ(ConvertVertices(bytes, reinterpret_cast<const uint8_t *>(&in), sizeof in, 1, &out),
              9u);
    const uint8_t asBytes[4] = {5, 2, 0, 9};
    EXPECT_EQ(std::memcmp(out.indices, asBytes, 4), 0);
    EXPECT_FLOAT_EQ(out.weights[0], 0.25f);
    EXPECT_FLOAT_EQ(out.weights[1], 0.0f); // only one weight is stored

    // A colour-typed index reads its bytes as r, g, b, a: memory order 2, 1, 0, 3.
    VertexLayout colour = LayoutFromFVF(D3DFVF_XYZB2 | D3DFVF_LASTBETA_D3DCOLOR);
    ASSERT_TRUE(colour.valid && colour.indicesAsColor);
    EXPECT_EQ(ConvertVertices(colour, reinterpret_cast<const uint8_t *>(&in), sizeof in, 1, &out),
              9u);
    const uint8_t asColour[4] = {0, 2, 5, 9};
    EXPECT_EQ(std::memcmp(out.indices, asColour, 4), 0);
}

TEST(LetterboxRect, KeepsTheBackBuffersShapeCentred) {
    struct Case {
        int dw, dh;
        PresentRect want;
    };
    const Case cases[] = {
        {640, 480, {0, 0, 640, 480}},       {1280, 960, {0, 0, 1280, 960}},
        {1920, 1080, {240, 0, 1440, 1080}}, // bars left and right
        {800, 800, {0, 100, 800, 600}},     // bars top and bottom
        {320, 100, {93, 0, 133, 100}},
    };
    for (const Case &c : cases) {
        PresentRect r = LetterboxRect(c.dw, c.dh);
        EXPECT_EQ(r.x, c.want.x) << c.dw << "x" << c.dh;
        EXPECT_EQ(r.y, c.want.y) << c.dw << "x" << c.dh;
        EXPECT_EQ(r.w, c.want.w) << c.dw << "x" << c.dh;
        EXPECT_EQ(r.h, c.want.h) << c.dw << "x" << c.dh;
    }
}
