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

TEST(ConvertVertices, ReadsColoursAndCoordinatesAndMovesToWorld) {
    struct V {
        float x, y, z, nx, ny, nz;
        uint32_t color;
        float u, v;
    };
    VertexLayout l = LayoutFromFVF(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    ASSERT_TRUE(l.valid);
    EXPECT_EQ(l.size, sizeof(V));
    V in{1, 2, 3, 0, 1, 0, 0x80112233u, 0.25f, 0.75f};
    D3DMATRIX world{};
    // Scale x by 2, then move by (10, 20, 30).
    world._11 = 2, world._22 = 1, world._33 = 1, world._44 = 1;
    world._41 = 10, world._42 = 20, world._43 = 30;
    CpuTransform xf;
    xf.enabled = true;
    xf.palette = &world;
    StreamVertex out;
    ConvertVertices(l, reinterpret_cast<const uint8_t *>(&in), sizeof in, 1, xf, &out);
    EXPECT_FLOAT_EQ(out.pos[0], 12);
    EXPECT_FLOAT_EQ(out.pos[1], 22);
    EXPECT_FLOAT_EQ(out.pos[2], 33);
    EXPECT_FLOAT_EQ(out.pos[3], 1);
    EXPECT_FLOAT_EQ(out.normal[1], 1);
    const uint8_t bgra[4] = {0x33, 0x22, 0x11, 0x80};
    EXPECT_EQ(std::memcmp(out.diffuse, bgra, 4), 0);
    EXPECT_EQ(out.specular[3], 0); // absent specular is black with alpha 0
    EXPECT_FLOAT_EQ(out.tex[0][0], 0.25f);
    EXPECT_FLOAT_EQ(out.tex[0][1], 0.75f);
    EXPECT_FLOAT_EQ(out.tex[0][2], 1.0f); // a 2D coordinate reads (u, v, 1, 0)

    // A normal along x under a world that stretches x by 2 shrinks: inverse transpose.
    V nx{0, 0, 0, 1, 0, 0, 0, 0, 0};
    ConvertVertices(l, reinterpret_cast<const uint8_t *>(&nx), sizeof nx, 1, xf, &out);
    EXPECT_FLOAT_EQ(out.normal[0], 0.5f);

    // Without a colour in the format the diffuse colour is opaque white.
    VertexLayout bare = LayoutFromFVF(D3DFVF_XYZ);
    float p[3] = {1, 2, 3};
    ConvertVertices(bare, reinterpret_cast<const uint8_t *>(p), 12, 1, CpuTransform{}, &out);
    EXPECT_EQ(out.diffuse[0] & out.diffuse[1] & out.diffuse[2] & out.diffuse[3], 255);
}

TEST(ConvertVertices, BlendsTheWorldPaletteByWeightsAndIndices) {
    struct V {
        float x, y, z, w0;
        uint8_t idx[4];
    };
    VertexLayout l = LayoutFromFVF(D3DFVF_XYZB2 | D3DFVF_LASTBETA_UBYTE4);
    ASSERT_TRUE(l.valid);
    EXPECT_EQ(l.size, sizeof(V));
    D3DMATRIX pal[8]{};
    for (auto &m : pal)
        m._11 = m._22 = m._33 = m._44 = 1;
    pal[5]._41 = 10; // moves x by 10
    pal[2]._42 = 20; // moves y by 20
    V in{0, 0, 0, 0.25f, {5, 2, 0, 0}};
    CpuTransform xf;
    xf.enabled = true;
    xf.palette = pal;
    xf.blendMatrices = 2;
    xf.indexed = true;
    StreamVertex out;
    ConvertVertices(l, reinterpret_cast<const uint8_t *>(&in), sizeof in, 1, xf, &out);
    EXPECT_FLOAT_EQ(out.pos[0], 2.5f);  // 0.25 of matrix 5
    EXPECT_FLOAT_EQ(out.pos[1], 15.0f); // the remaining 0.75 of matrix 2
    EXPECT_FLOAT_EQ(out.indices[0], 5.0f);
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
