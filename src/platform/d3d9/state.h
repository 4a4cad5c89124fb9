// Everything the game can set on the device, with Direct3D 9's defaults. Both backends draw
// from this one record; the Get* calls answer from it.
#pragma once
#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/ref.h"

#include <array>
#include <map>

namespace qm::d3d {

constexpr UINT kMaxSamplers = 16;
constexpr UINT kMaxStreams = 16;
constexpr UINT kVertexShaderConstants = 256;
constexpr UINT kWorldMatrices = 256;

struct LightSlot {
    D3DLIGHT9 light{};
    BOOL enabled = FALSE;
};

struct StreamBinding {
    ComRef<IDirect3DVertexBuffer9> buffer;
    UINT offset = 0;
    UINT stride = 0;
};

struct DeviceState {
    std::array<DWORD, QM_D3DRS_COUNT> rs{};
    std::array<std::array<DWORD, QM_D3DTSS_COUNT>, QM_MAX_TEXTURE_STAGES> tss{};
    std::array<std::array<DWORD, QM_D3DSAMP_COUNT>, kMaxSamplers> samp{};
    std::array<D3DMATRIX, kWorldMatrices> world{};
    D3DMATRIX view{}, projection{};
    std::array<D3DMATRIX, QM_MAX_TEXTURE_STAGES> texture{};
    D3DVIEWPORT9 viewport{};
    D3DMATERIAL9 material{};
    std::map<DWORD, LightSlot> lights;
    DWORD fvf = 0;
    ComRef<IDirect3DVertexDeclaration9> declaration;
    std::array<ComRef<IDirect3DBaseTexture9>, QM_MAX_TEXTURE_STAGES> textures;
    std::array<StreamBinding, kMaxStreams> streams;
    ComRef<IDirect3DIndexBuffer9> indices;
    ComRef<IDirect3DSurface9> renderTarget;
    ComRef<IDirect3DSurface9> depthStencil;
    ComRef<IDirect3DVertexShader9> vertexShader;
    std::array<std::array<float, 4>, kVertexShaderConstants> vsConst{};
    uint64_t constVersion = 0; // changes with every SetVertexShaderConstantF
    BOOL softwareVP = FALSE;

    // Direct3D's documented initial values; depth testing starts on only with an automatic
    // depth buffer.
    void SetDefaults(bool autoDepth);
};

D3DMATRIX IdentityMatrix();
bool IsIdentity(const D3DMATRIX &m);
D3DMATRIX Multiply(const D3DMATRIX &a, const D3DMATRIX &b); // a then b (row vectors)
inline float AsFloat(DWORD v) {
    float f;
    static_assert(sizeof f == sizeof v);
    __builtin_memcpy(&f, &v, 4);
    return f;
}
inline DWORD FloatBits(float f) {
    DWORD v;
    __builtin_memcpy(&v, &f, 4);
    return v;
}

} // namespace qm::d3d
