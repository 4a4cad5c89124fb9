/*
 * Builds the GLSL source for the programs that stand in for Direct3D 9's fixed-function pipeline
 * and for its vertex shaders, each chosen by a ProgramKey or a shader's own text. Both vertex
 * builders fetch every vertex from a buffer texture by its number through kVertexFetch and end
 * with kToGLClip. The fixed builder adds a world transform from the draw's record, lighting, fog
 * and per-stage coordinates. FragmentSource turns the key's texture-stage cascade into expressions
 * through Arg and Op, then adds specular, the alpha test and fog. The two sides agree on the v*
 * varyings and, for batches of several pictures, on a flat vPic and on uPicMat and uPic, each
 * sized kBatchPictures - 1.
 */
#include "platform/d3d9/gl_programs.h"

#include <string>

namespace qm::d3d {
namespace {

// Direct3D clip space to OpenGL's, with Direct3D's pixel centres: they sit on whole screen
// coordinates, half a pixel up and left of OpenGL's, and y runs down the back buffer's rows,
// which are stored top row first so that render targets read back as Direct3D lays them out.
const char *kToGLClip = "    gl_Position = vec4(qmClip.x + qmClip.w * uHalfPixel.x,\n"
                        "                       -qmClip.y + qmClip.w * uHalfPixel.y,\n"
                        "                       2.0 * qmClip.z - qmClip.w, qmClip.w);\n";

// Every vertex is fetched from the vertex store by the number its reference carries (six
// texels of 32-bit words, see UnifiedVertex), into the inputs the programs read.
const char *kVertexFetch =
    "layout(location = 0) in uvec2 qmRef; // vertex number, first texel of the draw's record\n"
    "uniform usamplerBuffer uVertexStore;\n"
    "uniform samplerBuffer uRecords;\n"
    "vec4 iPos, iBlendWeight, iBlendIndices, iColor0, iColor1, iTex0, iTex1;\n"
    "vec3 iNormal;\n"
    "vec4 qmColor(uint c) { // B, G, R, A bytes\n"
    "    return vec4(uvec4(c >> 16, c >> 8, c, c >> 24) & 255u) * (1.0 / 255.0);\n"
    "}\n"
    "void qmFetchVertex() {\n"
    "    int v = int(qmRef.x) * 6;\n"
    "    iPos = uintBitsToFloat(texelFetch(uVertexStore, v));\n"
    "    uvec4 t1 = texelFetch(uVertexStore, v + 1);\n"
    "    iNormal = uintBitsToFloat(t1.xyz);\n"
    "    iColor0 = qmColor(t1.w);\n"
    "    iTex0 = uintBitsToFloat(texelFetch(uVertexStore, v + 2));\n"
    "    iTex1 = uintBitsToFloat(texelFetch(uVertexStore, v + 3));\n"
    "    iBlendWeight = uintBitsToFloat(texelFetch(uVertexStore, v + 4));\n"
    "    uvec4 t5 = texelFetch(uVertexStore, v + 5);\n"
    "    iBlendIndices = vec4(uvec4(t5.x, t5.x >> 8, t5.x >> 16, t5.x >> 24) & 255u);\n"
    "    iColor1 = qmColor(t5.y);\n"
    "}\n";

// A fixed-function vertex into world space by its draw's record: the world matrix and its
// normal matrix, or a blend of the palette the record carries, weighted as Direct3D blends
// (the last matrix takes what the weights before it leave). Batches without a blended draw
// define QM_ONE_WORLD: their program reads no weights or indices and has no blend to step over.
const char *kToWorld =
    "mat4 qmMatrix(int t) {\n"
    "    return mat4(texelFetch(uRecords, t), texelFetch(uRecords, t + 1),\n"
    "                texelFetch(uRecords, t + 2), texelFetch(uRecords, t + 3));\n"
    "}\n"
    "mat3 qmNormalMatrix(mat4 m) { // inverse transpose of the upper 3x3, rows as columns\n"
    "    float a = m[0][0], b = m[0][1], c = m[0][2], d = m[1][0], e = m[1][1], f = m[1][2];\n"
    "    float g = m[2][0], h = m[2][1], i = m[2][2];\n"
    "    float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;\n"
    "    float det = a * A + b * B + c * C;\n"
    "    if (abs(det) < 1e-30) return mat3(m[0].xyz, m[1].xyz, m[2].xyz);\n"
    "    float inv = 1.0 / det;\n"
    "    return mat3(vec3(A, B, C) * inv, vec3(-(b * i - c * h), a * i - c * g, -(a * h - b * g)) "
    "* inv,\n"
    "                vec3(b * f - c * e, -(a * f - c * d), a * e - b * d) * inv);\n"
    "}\n"
    "vec4 qmMisc; // the record's head: material slot, picture slot, matrices blended, indexed\n"
    "vec4 wPos;\n"
    "vec3 wNormal;\n"
    "void qmToWorld() {\n"
    "    int r = int(qmRef.y);\n"
    "    qmMisc = texelFetch(uRecords, r);\n"
    "#ifndef QM_ONE_WORLD\n"
    "    int blend = int(qmMisc.z);\n"
    "    if (blend == 0) {\n"
    "#endif\n"
    "        wPos = qmMatrix(r + 4) * iPos;\n"
    "        wNormal = mat3(texelFetch(uRecords, r + 1).xyz, texelFetch(uRecords, r + 2).xyz,\n"
    "                       texelFetch(uRecords, r + 3).xyz) * iNormal;\n"
    "#ifndef QM_ONE_WORLD\n"
    "        return;\n"
    "    }\n"
    "    mat4 m = mat4(0.0);\n"
    "    float rest = 1.0;\n"
    "    for (int k = 0; k < 4 && k < blend; ++k) {\n"
    "        float w = k + 1 < blend ? iBlendWeight[k] : rest;\n"
    "        rest -= w;\n"
    "        int i = qmMisc.w != 0.0 ? int(iBlendIndices[k]) : k;\n"
    "        m += w * qmMatrix(r + 4 + 4 * i);\n"
    "    }\n"
    "    wPos = m * iPos;\n"
    "    wNormal = qmNormalMatrix(m) * iNormal;\n"
    "#endif\n"
    "}\n";

// Written by both vertex builders; the names and types must match the inputs that FragmentSource
// declares, or the programs fail to link.
const char *kVaryingsOut = "out vec4 vColor0;\nout vec4 vColor1;\nout vec4 vTex0;\nout vec4 "
                           "vTex1;\nout float vFog;\nout float vEyeZ;\n";

std::string Num(int v) {
    return std::to_string(v);
}

// Picks where one lighting material comes from: D3DMCS_COLOR1 reads the vertex diffuse colour,
// D3DMCS_COLOR2 reads the vertex specular colour, and any other value uses the material expression
// the caller passes in.
std::string MaterialSource(uint8_t src, const char *material) {
    if (src == D3DMCS_COLOR1) return "iColor0";
    if (src == D3DMCS_COLOR2) return "iColor1";
    return material;
}

// Gives a GLSL expression for the fog factor at distance `d`, with uFog.x as density, y as start
// and z as end. Linear example: start 10, end 50 and distance 30 give (50 - 30) / 40 = 0.5. The
// max keeps start == end from dividing by zero. An unset mode gives 1.0, which means no fog. The
// result is not clamped here; the fragment mix clamps it.
std::string FogFactor(const ProgramKey &k, const char *d) {
    std::string dist = d;
    switch (k.fogMode) {
    case D3DFOG_EXP:
        return "exp(-uFog.x * " + dist + ")";
    case D3DFOG_EXP2:
        return "exp(-(uFog.x * " + dist + ") * (uFog.x * " + dist + "))";
    case D3DFOG_LINEAR:
        return "(uFog.z - " + dist + ") / max(uFog.z - uFog.y, 1e-6)";
    default:
        return "1.0";
    }
}

// Names the fragment variable for one stage argument; a constant reads the stage's own uConst
// entry, and unknown selectors read the current colour.
std::string Arg(DWORD a, int stage) {
    std::string s;
    switch (a & D3DTA_SELECTMASK) {
    case D3DTA_DIFFUSE:
        s = "diffuse";
        break;
    case D3DTA_CURRENT:
        s = "cur";
        break;
    case D3DTA_TEXTURE:
        s = "tex";
        break;
    case D3DTA_TFACTOR:
        s = "uTFactor";
        break;
    case D3DTA_SPECULAR:
        s = "specular";
        break;
    case D3DTA_TEMP:
        s = "temp";
        break;
    case D3DTA_CONSTANT:
        s = "uConst[" + Num(stage) + "]";
        break;
    default:
        s = "cur";
        break;
    }
    // Replicate comes before complement, so an argument with both flags gives 1 - a in all four
    // components.
    if (a & D3DTA_ALPHAREPLICATE) s = "vec4(" + s + ".a)";
    if (a & D3DTA_COMPLEMENT) s = "(vec4(1.0) - " + s + ")";
    return s;
}

// One texture operation over whole vec4 arguments; the caller keeps .rgb or .a.
std::string Op(DWORD op, const std::string &a0, const std::string &a1, const std::string &a2) {
    switch (op) {
    case D3DTOP_SELECTARG2:
        return a2;
    case D3DTOP_MODULATE:
        return a1 + " * " + a2;
    case D3DTOP_MODULATE2X:
        return "(" + a1 + " * " + a2 + " * 2.0)";
    case D3DTOP_MODULATE4X:
        return "(" + a1 + " * " + a2 + " * 4.0)";
    case D3DTOP_ADD:
        return "(" + a1 + " + " + a2 + ")";
    case D3DTOP_ADDSIGNED:
        return "(" + a1 + " + " + a2 + " - 0.5)";
    case D3DTOP_ADDSIGNED2X:
        return "((" + a1 + " + " + a2 + " - 0.5) * 2.0)";
    case D3DTOP_SUBTRACT:
        return "(" + a1 + " - " + a2 + ")";
    case D3DTOP_ADDSMOOTH:
        return "(" + a1 + " + " + a2 + " - " + a1 + " * " + a2 + ")";
    case D3DTOP_BLENDDIFFUSEALPHA:
        // mix(a2, a1, t) is a1 * t + a2 * (1 - t), so full alpha selects arg1.
        return "mix(" + a2 + ", " + a1 + ", diffuse.a)";
    case D3DTOP_BLENDTEXTUREALPHA:
        return "mix(" + a2 + ", " + a1 + ", tex.a)";
    case D3DTOP_BLENDFACTORALPHA:
        return "mix(" + a2 + ", " + a1 + ", uTFactor.a)";
    case D3DTOP_BLENDTEXTUREALPHAPM:
        return "(" + a1 + " + " + a2 + " * (1.0 - tex.a))";
    case D3DTOP_BLENDCURRENTALPHA:
        return "mix(" + a2 + ", " + a1 + ", cur.a)";
    case D3DTOP_MODULATEALPHA_ADDCOLOR:
        return "(" + a1 + " + " + a1 + ".a * " + a2 + ")";
    case D3DTOP_MODULATECOLOR_ADDALPHA:
        return "(" + a1 + " * " + a2 + " + " + a1 + ".a)";
    case D3DTOP_MODULATEINVALPHA_ADDCOLOR:
        return "((1.0 - " + a1 + ".a) * " + a2 + " + " + a1 + ")";
    case D3DTOP_MODULATEINVCOLOR_ADDALPHA:
        return "((vec4(1.0) - " + a1 + ") * " + a2 + " + " + a1 + ".a)";
    case D3DTOP_DOTPRODUCT3:
        // The scalar is copied to all four components, so the alpha result takes the dot product
        // too.
        return "vec4(4.0 * dot(" + a1 + ".rgb - 0.5, " + a2 + ".rgb - 0.5))";
    case D3DTOP_MULTIPLYADD:
        return "(" + a0 + " + " + a1 + " * " + a2 + ")";
    case D3DTOP_LERP:
        return "mix(" + a2 + ", " + a1 + ", " + a0 + ")";
    default:
        return a1; // SELECTARG1, PREMODULATE and the bump operations
    }
}

// Stage texture coordinates: a generated set or a streamed one, through the texture matrix
// `matrix` when the stage transforms them.
std::string Coordinates(uint8_t texGen, uint8_t texIndex, uint8_t ttff, const std::string &matrix) {
    std::string tc;
    switch (texGen) {
    case 1:
        tc = "vec4(N, 1.0)"; // camera-space normal
        break;
    case 2:
        tc = "vec4(eye, 1.0)"; // camera-space position
        break;
    case 3:
        tc = "vec4(reflect(normalize(eye), N), 1.0)";
        break;
    default:
        // Sets other than 0 and 1 read the constant (0, 0, 1, 0).
        tc = texIndex == 0 ? "iTex0" : texIndex == 1 ? "iTex1" : "vec4(0, 0, 1, 0)";
    }
    // The coordinates multiply as a row vector on the left of the matrix, the way Direct3D applies
    // its matrices.
    return ttff ? "(" + tc + " * " + matrix + ")" : tc;
}

} // namespace

// QM_ONE_WORLD leaves out the blend path when no draw of the batch blends. uMaterials holds four
// vec4 per material slot.
std::string FixedVertexSource(const ProgramKey &k) {
    std::string s = std::string("#version 330 core\n") +
                    (k.blended ? "" : "#define QM_ONE_WORLD\n") + kVertexFetch + kToWorld +
                    "uniform mat4 uView;\nuniform mat4 uProj;\nuniform mat3 uNormalView;\n"
                    "uniform mat4 uTexMat[2];\n"
                    "uniform vec4 uMaterials[" +
                    Num(4 * kBatchMaterials) +
                    "];\n"
                    "uniform vec4 uGlobalAmbient;\n"
                    "uniform vec4 uLightDiffuse[4];\nuniform vec4 uLightSpecular[4];\n"
                    "uniform vec4 uLightAmbient[4];\nuniform vec4 uLightDir[4];\n"
                    "uniform vec4 uFog;\nuniform vec4 uViewport;\nuniform vec2 uHalfPixel;\n"
                    "uniform float uPointSize;\n";
    s += kVaryingsOut;
    // Picture 0 uses stage 0's own matrix and sampler, so only pictures 1 and up need the extra
    // arrays.
    if (k.pictures > 1)
        s += "uniform mat4 uPicMat[" + Num(kBatchPictures - 1) + "];\nflat out int vPic;\n";
    s += "void main() {\n    vec4 qmClip;\n    vec3 eye = vec3(0.0);\n    vec3 N = vec3(0.0);\n"
         "    qmFetchVertex();\n";
    // Example: with a viewport at x 0 and width 640, a pixel x of 320 maps to ndc 0. Multiplying
    // by w lets the divide by w recover ndc and z. A zero rhw falls back to w = 1.
    if (k.rhw) {
        // Pre-transformed vertices are render-target pixels; rhw is 1/w.
        s += "    float w = iPos.w != 0.0 ? 1.0 / iPos.w : 1.0;\n"
             "    vec2 ndc = vec2((iPos.x - uViewport.x) / uViewport.z * 2.0 - 1.0,\n"
             "                    1.0 - (iPos.y - uViewport.y) / uViewport.w * 2.0);\n"
             "    qmClip = vec4(ndc * w, iPos.z * w, w);\n"
             "    vColor0 = iColor0;\n    vColor1 = iColor1;\n";
        // Their fog factor, if any, is the specular alpha.
        s += k.hasSpecularColor && k.fogMode ? "    vFog = iColor1.a;\n" : "    vFog = 1.0;\n";
        // Per-pixel fog then sees distance 0.
        s += "    vEyeZ = 0.0;\n";
    } else {
        // Points and normals multiply as row vectors on the left of the view and projection
        // matrices, keeping Direct3D's matrix order.
        s += "    qmToWorld();\n"
             "    vec4 e = wPos * uView;\n    eye = e.xyz;\n    qmClip = e * uProj;\n"
             "    N = wNormal * uNormalView;\n";
        // The length check keeps a zero normal from becoming NaN through normalize.
        if (k.normalize) s += "    if (dot(N, N) > 0.0) N = normalize(N);\n";
        if (k.lighting) {
            // The vertex's material: diffuse, ambient, specular, then emissive with the
            // specular power in w (emissive alpha takes no part in lighting).
            s += "    int mi = int(qmMisc.x) * 4;\n    float power = uMaterials[mi + 3].w;\n";
            s += "    vec4 dm = " + MaterialSource(k.diffuseSrc, "uMaterials[mi]") + ";\n";
            s += "    vec4 am = " + MaterialSource(k.ambientSrc, "uMaterials[mi + 1]") + ";\n";
            s += "    vec4 sm = " + MaterialSource(k.specularSrc, "uMaterials[mi + 2]") + ";\n";
            s += "    vec4 em = " + MaterialSource(k.emissiveSrc, "uMaterials[mi + 3]") + ";\n";
            s += "    vec3 amb = uGlobalAmbient.rgb;\n    vec3 dif = vec3(0.0);\n"
                 "    vec3 spe = vec3(0.0);\n";
            // The loop count is fixed into the source from numLights. Every light is treated as
            // directional, with L the reverse of its direction. Each light's ambient is added
            // whether or not it faces the surface.
            s += "    for (int i = 0; i < " + Num(k.numLights) +
                 "; ++i) {\n"
                 "        vec3 L = -uLightDir[i].xyz;\n"
                 "        float ndl = dot(N, L);\n"
                 "        amb += uLightAmbient[i].rgb;\n"
                 "        if (ndl > 0.0) {\n"
                 "            dif += uLightDiffuse[i].rgb * ndl;\n";
            // Specular uses the half vector between L and the view direction. That direction
            // points to the camera at the origin with a local viewer, and otherwise it is a fixed
            // direction along z.
            if (k.specularEnable) {
                s += k.localViewer ? "            vec3 V = normalize(-eye);\n"
                                   : "            vec3 V = vec3(0.0, 0.0, -1.0);\n";
                s += "            vec3 H = normalize(L + V);\n"
                     "            if (power > 0.0)\n"
                     "                spe += uLightSpecular[i].rgb * pow(max(dot(N, H), 0.0), "
                     "power);\n";
            }
            // The lit colour's alpha is the diffuse material's alpha alone. DiffuseAlphaOne relies
            // on this when it treats a batch as opaque.
            s += "        }\n    }\n"
                 "    vColor0 = vec4(clamp(em.rgb + am.rgb * amb + dm.rgb * dif, 0.0, 1.0),\n"
                 "                   clamp(dm.a, 0.0, 1.0));\n"
                 "    vColor1 = vec4(clamp(sm.rgb * spe, 0.0, 1.0), clamp(sm.a, 0.0, 1.0));\n";
        } else {
            s += "    vColor0 = iColor0;\n    vColor1 = iColor1;\n";
        }
        // Vertex fog measures the eye-space depth (or the distance with range fog).
        std::string dist = k.rangeFog ? "length(eye)" : "abs(eye.z)";
        // Fog is worked out here only when it is not per pixel. vEyeZ is passed on either way for
        // the fragment program.
        s += "    vFog = " + (k.fogMode && !k.fogPerPixel ? FogFactor(k, dist.c_str()) : "1.0") +
             ";\n    vEyeZ = eye.z;\n";
    }
    for (int st = 0; st < kGLStages; ++st) {
        const auto &g = k.stage[st];
        std::string tc = Coordinates(g.texGen, g.texIndex, g.ttff, "uTexMat[" + Num(st) + "]");
        if (st == 0 && k.pictures > 1) {
            // Every vertex takes the coordinates of its own picture, and passes its number on.
            s += "    int pic = int(qmMisc.y);\n    vPic = pic;\n";
            // The ternaries are built from the last picture down. With three pictures this gives
            // (pic == 1 ? c1 : (pic == 2 ? c2 : c0)), so picture 0 falls through to stage 0's
            // coordinates.
            for (int i = k.pictures - 1; i >= 1; --i) {
                const auto &p = k.picture[i - 1];
                tc = "(pic == " + Num(i) + " ? " +
                     Coordinates(p.texGen, p.texIndex, p.ttff, "uPicMat[" + Num(i - 1) + "]") +
                     " : " + tc + ")";
            }
        }
        s += "    vTex" + Num(st) + " = " + tc + ";\n";
    }
    // Both this and kToGLClip must come last, after every output that feeds `qmClip` has been
    // written.
    s += "    gl_PointSize = uPointSize;\n";
    s += kToGLClip;
    s += "}\n";
    return s;
}

std::string CustomVertexSource(const std::string &user, bool indicesAsColor) {
    std::string s = std::string("#version 330 core\n") + kVertexFetch +
                    "uniform vec4 c[256];\n"
                    "uniform vec2 uHalfPixel;\n"
                    "uniform float uPointSize;\n"
                    "vec4 oPos = vec4(0.0, 0.0, 0.0, 1.0);\n"
                    "vec4 oD0 = vec4(1.0);\nvec4 oD1 = vec4(0.0);\n"
                    "vec4 oT0 = vec4(0.0);\nvec4 oT1 = vec4(0.0);\nfloat oFog = 1.0;\n";
    s += kVaryingsOut;
    s += "#define main qm_shader_main\n#line 1\n";
    s += user;
    s += "\n#undef main\nvoid main() {\n    qmFetchVertex();\n";
    // Colour-typed indices reach a shader as fractions, the way colours do.
    if (indicesAsColor) s += "    iBlendIndices *= 1.0 / 255.0;\n";
    // oPos.w serves as the eye depth that per-pixel fog reads.
    s += "    qm_shader_main();\n"
         "    vColor0 = oD0;\n    vColor1 = oD1;\n    vTex0 = oT0;\n    vTex1 = oT1;\n"
         "    vFog = oFog;\n    vEyeZ = oPos.w;\n    vec4 qmClip = oPos;\n"
         "    gl_PointSize = uPointSize;\n";
    s += kToGLClip;
    s += "}\n";
    return s;
}

// The cascade starts with `cur` equal to the diffuse colour and `temp` at zero. Each stage sits in
// its own block, so its local `r` does not clash with the next stage's.
std::string FragmentSource(const ProgramKey &k) {
    std::string s = "#version 330 core\n"
                    "in vec4 vColor0;\nin vec4 vColor1;\nin vec4 vTex0;\nin vec4 vTex1;\n"
                    "in float vFog;\nin float vEyeZ;\n"
                    "uniform sampler2D uTex0;\nuniform sampler2D uTex1;\n"
                    "uniform vec4 uTFactor;\nuniform vec4 uConst[2];\nuniform vec4 uFogColor;\n"
                    "uniform vec4 uFog;\nuniform float uAlphaRef;\n"
                    "out vec4 oColor;\n";
    if (k.pictures > 1)
        s += "uniform sampler2D uPic[" + Num(kBatchPictures - 1) + "];\nflat in int vPic;\n";
    s += "void main() {\n"
         "    vec4 diffuse = vColor0;\n    vec4 specular = vColor1;\n"
         "    vec4 cur = diffuse;\n    vec4 temp = vec4(0.0);\n    vec4 tex;\n";
    for (int st = 0; st < kGLStages; ++st) {
        const auto &g = k.stage[st];
        // A disabled stage ends the cascade: later stages are off too.
        if (g.colorOp == D3DTOP_DISABLE || g.colorOp == 0) break;
        std::string tc = "vTex" + Num(st);
        // A projected read divides by the last coordinate the stage uses, which is component ttff
        // - 1, or w when ttff is 0. Example: ttff 3 divides xy by z.
        std::string uv =
            g.projected ? "(" + tc + ".xy / " + tc + "." + "xyzw"[g.ttff ? g.ttff - 1 : 3] + ")"
                        : tc + ".xy";
        s += "    {\n";
        auto sample = [&](bool hasTexture, const std::string &sampler) {
            // No texture reads as white.
            return hasTexture ? "texture(" + sampler + ", " + uv + ")" : std::string("vec4(1.0)");
        };
        if (st == 0 && k.pictures > 1) {
            // Only the fragment's own picture is sampled. Its number is flat, the same for
            // every fragment of a primitive, so each branch is taken by whole primitives and
            // the implicit derivatives of the coordinates stay those of an unbranched read.
            s += "        if (vPic == 0) tex = " + sample(g.hasTexture, "uTex0") + ";\n";
            // The last picture gets a plain else, so any picture number not matched above samples
            // it.
            for (int i = 1; i < k.pictures; ++i)
                s += std::string(i + 1 < k.pictures ? "        else if (vPic == " + Num(i) + ")"
                                                    : "        else") +
                     " tex = " + sample(k.picture[i - 1].hasTexture, "uPic[" + Num(i - 1) + "]") +
                     ";\n";
        } else {
            s += "        tex = " + sample(g.hasTexture, "uTex" + Num(st)) + ";\n";
        }
        std::string c =
            Op(g.colorOp, Arg(g.colorArg0, st), Arg(g.colorArg1, st), Arg(g.colorArg2, st));
        // A disabled alpha operation keeps the current alpha.
        std::string a =
            g.alphaOp == D3DTOP_DISABLE
                ? std::string("cur")
                : Op(g.alphaOp, Arg(g.alphaArg0, st), Arg(g.alphaArg1, st), Arg(g.alphaArg2, st));
        // The colour comes from the colour operation's rgb and the alpha from the alpha
        // operation's a, both clamped to 0..1. OpGivesOne counts on that clamp when it treats an
        // ADD with one full-alpha argument as giving 1.
        s += "        vec4 r = clamp(vec4((" + c + ").rgb, (" + a + ").a), 0.0, 1.0);\n";
        s += g.resultTemp ? "        temp = r;\n" : "        cur = r;\n";
        s += "    }\n";
    }
    // Specular is added once, after every stage has run.
    if (k.specularEnable) s += "    cur.rgb = clamp(cur.rgb + specular.rgb, 0.0, 1.0);\n";
    // kCmp is indexed by the compare function's value; anything above 8 becomes `true`. The alpha
    // is rounded onto the 0..255 scale before the compare. Example: 0.5 gives floor(128.0) = 128,
    // which is then compared with uAlphaRef.
    if (k.alphaFunc && k.alphaFunc != D3DCMP_ALWAYS) {
        static const char *kCmp[] = {"", "false", "<", "==", "<=", ">", "!=", ">=", "true"};
        std::string cmp = kCmp[k.alphaFunc <= 8 ? k.alphaFunc : 8];
        std::string test = (cmp == "false" || cmp == "true")
                               ? cmp
                               : "floor(cur.a * 255.0 + 0.5) " + cmp + " uAlphaRef";
        s += "    if (!(" + test + ")) discard;\n";
    }
    // A factor of 1 keeps the colour and 0 gives the fog colour. Alpha is left as it is. Per-pixel
    // fog measures the distance as |vEyeZ|.
    if (k.fogMode) {
        std::string f = k.fogPerPixel ? FogFactor(k, "abs(vEyeZ)") : std::string("vFog");
        s += "    cur.rgb = mix(uFogColor.rgb, cur.rgb, clamp(" + f + ", 0.0, 1.0));\n";
    }
    s += "    oColor = cur;\n}\n";
    return s;
}

} // namespace qm::d3d
