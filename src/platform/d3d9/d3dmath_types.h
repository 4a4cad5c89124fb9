// The Direct3D math records shared by the device layer and the D3DX math library.
// Layouts and packing follow the documented Direct3D 9 definitions so that arrays of these
// records can be handed straight to the renderer.
#pragma once
#include <cstdint>

struct D3DVECTOR {
    float x, y, z;
};

struct D3DCOLORVALUE {
    float r, g, b, a;
};

// Row-major 4x4 matrix; _rc is row r, column c (rows are transformed as row vectors).
struct D3DMATRIX {
    union {
        struct {
            float _11, _12, _13, _14;
            float _21, _22, _23, _24;
            float _31, _32, _33, _34;
            float _41, _42, _43, _44;
        };
        float m[4][4];
    };
};

// The region of the render target a scene is drawn into; X..Height are DWORDs in Direct3D,
// which are 32-bit unsigned integers.
struct D3DVIEWPORT9 {
    uint32_t X, Y, Width, Height;
    float MinZ, MaxZ;
};

// Packed 32-bit colour: alpha in the top byte, then red, green, blue.
using D3DCOLOR = uint32_t;

constexpr D3DCOLOR D3DCOLOR_ARGB(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return ((a & 0xffu) << 24) | ((r & 0xffu) << 16) | ((g & 0xffu) << 8) | (b & 0xffu);
}
constexpr D3DCOLOR D3DCOLOR_RGBA(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    return D3DCOLOR_ARGB(a, r, g, b);
}
constexpr D3DCOLOR D3DCOLOR_XRGB(uint32_t r, uint32_t g, uint32_t b) {
    return D3DCOLOR_ARGB(0xffu, r, g, b);
}
// Components in 0..1 scale to 0..255 by truncation, as the packing macro always did; going
// through a signed integer keeps slightly negative components defined (they wrap like bytes).
constexpr uint32_t D3DColorByte(float v) {
    return uint32_t(int32_t(v * 255.0f));
}
constexpr D3DCOLOR D3DCOLOR_COLORVALUE(float r, float g, float b, float a) {
    return D3DCOLOR_RGBA(D3DColorByte(r), D3DColorByte(g), D3DColorByte(b), D3DColorByte(a));
}
