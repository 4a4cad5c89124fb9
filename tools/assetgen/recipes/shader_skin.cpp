// The hero's leg skinning shaders: the effect "Data/Shader/SkinnedMesh.fx" and the four
// vertex shaders "Data/Shader/skinmesh1..4.vsh", one per number of bone influences. All are
// GLSL for the device's vertex stage (inputs iPos, iBlendWeight, iBlendIndices, iNormal,
// iTex0; outputs oPos, oD0, oT0; registers c[]), and all read the same registers:
//   c1       light direction in view space (toward the light)
//   c2..c5   the projection, transposed
//   c7       material ambient term (ambient x 0.25 + emissive)
//   c8       material diffuse
//   c9 + 3i  palette matrix i (bone x view), transposed upper 4 x 3
// so the effect and the shader files skin and light exactly alike. Blend indices arrive as a
// colour (B, G, R, A bytes), hence the .zyxw swizzle back to the bytes' order.
//
// Tests include this file with QM_SHADER_TEXT_ONLY defined to get the texts without
// registering the recipes.
#include <string>

namespace skinshader {

inline std::string Common() {
    return R"(vec3 SkinPoint(int b, vec4 p) {
    int r = 9 + 3 * b;
    return vec3(dot(p, c[r]), dot(p, c[r + 1]), dot(p, c[r + 2]));
}
vec3 SkinVector(int b, vec3 v) {
    int r = 9 + 3 * b;
    return vec3(dot(v, c[r].xyz), dot(v, c[r + 1].xyz), dot(v, c[r + 2].xyz));
}
void Skin(int influences) {
    ivec4 bone = ivec4(iBlendIndices.zyxw * 255.001953);
    float w[4] = float[4](iBlendWeight.x, iBlendWeight.y, iBlendWeight.z, iBlendWeight.w);
    vec4 p = vec4(iPos.xyz, 1.0);
    vec3 pos = vec3(0.0);
    vec3 nrm = vec3(0.0);
    float last = 1.0;
    for (int i = 0; i < influences - 1; ++i) {
        pos += SkinPoint(bone[i], p) * w[i];
        nrm += SkinVector(bone[i], iNormal) * w[i];
        last -= w[i];
    }
    pos += SkinPoint(bone[influences - 1], p) * last;
    nrm += SkinVector(bone[influences - 1], iNormal) * last;
    vec4 v = vec4(pos, 1.0);
    oPos = vec4(dot(v, c[2]), dot(v, c[3]), dot(v, c[4]), dot(v, c[5]));
    float lit = max(0.0, dot(normalize(nrm), c[1].xyz));
    oD0 = vec4(c[7].xyz + c[8].xyz * lit, c[8].w);
    oT0 = iTex0;
}
)";
}

inline std::string Shader(int influences) {
    return Common() + "void main() {\n    Skin(" + std::to_string(influences) + ");\n}\n";
}

inline std::string Effect() {
    std::string fx =
        R"(// Indexed skinning of the hero's legs: up to 26 bones per group, 1 to 4 influences.
#parameter mWorldMatrixArray float4x3 9 26
#parameter mViewProj float4x4 2
#parameter lhtDir float4 1
#parameter MaterialAmbient float4 7
#parameter MaterialDiffuse float4 8
#parameter CurNumBones int -1
#select CurNumBones
#common
)";
    fx += Common();
    for (int n = 1; n <= 4; ++n)
        fx += "#shader\nvoid main() {\n    Skin(" + std::to_string(n) + ");\n}\n";
    return fx;
}

} // namespace skinshader

#ifndef QM_SHADER_TEXT_ONLY
#include "assetgen/core/registry.h"

namespace {

assetgen::Bytes ToBytes(const std::string &s) {
    return assetgen::Bytes(s.begin(), s.end());
}

assetgen::Register rEffect("Data/Shader/SkinnedMesh.fx",
                           [] { return ToBytes(skinshader::Effect()); });
assetgen::Register r1("Data/Shader/skinmesh1.vsh", [] { return ToBytes(skinshader::Shader(1)); });
assetgen::Register r2("Data/Shader/skinmesh2.vsh", [] { return ToBytes(skinshader::Shader(2)); });
assetgen::Register r3("Data/Shader/skinmesh3.vsh", [] { return ToBytes(skinshader::Shader(3)); });
assetgen::Register r4("Data/Shader/skinmesh4.vsh", [] { return ToBytes(skinshader::Shader(4)); });

} // namespace
#endif
