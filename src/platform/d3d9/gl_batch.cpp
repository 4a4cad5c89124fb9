// Draw batching. Draws arrive in list form (gl_vertices.cpp places their vertices); draws
// whose states agree are appended to one open batch, which becomes a single GL draw when a
// different state arrives or anything must see the picture (clear, present, read-back, a texture
// about to change). Submission order is kept, so the picture is the one drawing them one by
// one would give.
#include "platform/d3d9/gl_internal.h"

#include <algorithm>
#include <cmath>

namespace qm::d3d::gl {
namespace {

// Copies the sixteen floats of a D3DMATRIX in their stored order, rows first, which is why every
// matrix upload below passes GL_TRUE to transpose.
void Store(float *dst, const D3DMATRIX &m) {
    std::memcpy(dst, &m, 64);
}
// Copies the four floats r, g, b, a of a colour value, the same order StoreColor produces from a
// packed colour.
void Store(float *dst, const D3DCOLORVALUE &c) {
    std::memcpy(dst, &c, 16);
}

// Any factor not listed becomes GL_ONE, including the two "both" factors, which only BlendPair
// understands.
GLenum BlendFactor(DWORD b) {
    switch (b) {
    case D3DBLEND_ZERO:
        return GL_ZERO;
    case D3DBLEND_ONE:
        return GL_ONE;
    case D3DBLEND_SRCCOLOR:
        return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR:
        return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA:
        return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA:
        return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA:
        return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA:
        return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR:
        return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR:
        return GL_ONE_MINUS_DST_COLOR;
    case D3DBLEND_SRCALPHASAT:
        return GL_SRC_ALPHA_SATURATE;
    case D3DBLEND_BLENDFACTOR:
        return GL_CONSTANT_COLOR;
    case D3DBLEND_INVBLENDFACTOR:
        return GL_ONE_MINUS_CONSTANT_COLOR;
    default:
        return GL_ONE;
    }
}

// The two "both" factors set source and destination together.
void BlendPair(DWORD src, DWORD dst, uint32_t &s, uint32_t &d) {
    // The "both" factors ignore the destination argument: BOTHSRCALPHA gives source alpha and its
    // inverse, BOTHINVSRCALPHA the reverse pair.
    if (src == D3DBLEND_BOTHSRCALPHA) {
        s = GL_SRC_ALPHA, d = GL_ONE_MINUS_SRC_ALPHA;
    } else if (src == D3DBLEND_BOTHINVSRCALPHA) {
        s = GL_ONE_MINUS_SRC_ALPHA, d = GL_SRC_ALPHA;
    } else {
        s = BlendFactor(src), d = BlendFactor(dst);
    }
}

// ADD and any unknown operation both give GL_FUNC_ADD.
GLenum BlendEquation(DWORD op) {
    switch (op) {
    case D3DBLENDOP_SUBTRACT:
        return GL_FUNC_SUBTRACT;
    case D3DBLENDOP_REVSUBTRACT:
        return GL_FUNC_REVERSE_SUBTRACT;
    case D3DBLENDOP_MIN:
        return GL_MIN;
    case D3DBLENDOP_MAX:
        return GL_MAX;
    default:
        return GL_FUNC_ADD;
    }
}

// The default covers D3DCMP_ALWAYS and any value outside the known range, so a bad state never
// makes an invalid GL call.
GLenum CompareFunc(DWORD f) {
    switch (f) {
    case D3DCMP_NEVER:
        return GL_NEVER;
    case D3DCMP_LESS:
        return GL_LESS;
    case D3DCMP_EQUAL:
        return GL_EQUAL;
    case D3DCMP_LESSEQUAL:
        return GL_LEQUAL;
    case D3DCMP_GREATER:
        return GL_GREATER;
    case D3DCMP_NOTEQUAL:
        return GL_NOTEQUAL;
    case D3DCMP_GREATEREQUAL:
        return GL_GEQUAL;
    default:
        return GL_ALWAYS;
    }
}

// MIRRORONCE has no counterpart here and is drawn as clamp to edge; WRAP and unknown values
// repeat.
GLenum AddressMode(DWORD a) {
    switch (a) {
    case D3DTADDRESS_MIRROR:
        return GL_MIRRORED_REPEAT;
    case D3DTADDRESS_CLAMP:
    case D3DTADDRESS_MIRRORONCE:
        return GL_CLAMP_TO_EDGE;
    case D3DTADDRESS_BORDER:
        return GL_CLAMP_TO_BORDER;
    default:
        return GL_REPEAT;
    }
}

} // namespace

// Stored rows first: the view's goes to a GLSL mat3 used as `n * M` (transposed on upload).
void NormalMatrix(const D3DMATRIX &m, float out[9]) {
    // The result is the cofactor matrix over the determinant, which is the inverse transposed; A,
    // B and C are the cofactors of the first row, so det is expanded along it. Example: a uniform
    // scale by 2 gives A = 4, det = 8 and a diagonal of 0.5.
    const float a = m._11, b = m._12, c = m._13, d = m._21, e = m._22, f = m._23, g = m._31,
                h = m._32, i = m._33;
    float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    float det = a * A + b * B + c * C;
    // A near-singular matrix would give huge or infinite entries, so its own upper 3x3 is used
    // instead.
    if (std::fabs(det) < 1e-30f) {
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 3; ++k)
                out[r * 3 + k] = m.m[r][k];
        return;
    }
    float inv = 1.0f / det;
    float n[9] = {A,
                  B,
                  C,
                  -(b * i - c * h),
                  a * i - c * g,
                  -(a * h - b * g),
                  b * f - c * e,
                  -(a * f - c * d),
                  a * e - b * d};
    for (int k = 0; k < 9; ++k)
        out[k] = n[k] * inv;
}

// Fills one draw's complete state. Every field that is not in use is left zero, so two draws that
// look the same compare equal byte for byte, both in the shared prefix and in the program key.
void GLBackend::BuildSnapshot(const DrawSubmission &d, Snapshot &s) {
    // Zeroing first also clears padding bytes. Snapshots and program keys are compared and hashed
    // with memcmp and byte loops, so stray bytes would split batches and duplicate programs.
    std::memset(&s, 0, sizeof s);
    const DeviceState &st = *d.state;
    const VertexLayout &lay = *d.layout;
    const auto &rs = st.rs;
    ProgramKey &k = s.key;
    auto *vs = static_cast<VertexShader *>(st.vertexShader.Get());
    // An id of 0 marks fixed-function drawing throughout the key.
    k.vertexShaderId = vs ? vs->id : 0;
    // Pre-transformed vertices only matter to the fixed-function programs; a shader handles its
    // own positions.
    k.rhw = !vs && lay.rhw;
    // Vertex formats only split batches where they change the program: missing normals,
    // colours and coordinate sets are streamed as the defaults the programs would read.
    k.hasSpecularColor = lay.rhw && lay.hasSpecular;
    k.indicesAsColor = vs && lay.indicesAsColor;
    k.points = d.prim == PrimClass::Points;
    // Lighting is computed only for fixed-function drawing on untransformed vertices, whatever
    // D3DRS_LIGHTING says otherwise.
    bool lit = !vs && !lay.rhw && rs[D3DRS_LIGHTING];
    k.lighting = lit;
    if (lit) {
        int n = 0;
        // n counts the lights actually stored. Any light past kMaxGLLights, and any disabled
        // light, is skipped, so the key's numLights matches the filled uniform slots.
        for (const auto &[index, slot] : st.lights) {
            // Only directional lights are drawn; the game's one light is directional.
            if (!slot.enabled || slot.light.Type != D3DLIGHT_DIRECTIONAL || n == kMaxGLLights)
                continue;
            const D3DLIGHT9 &L = slot.light;
            Store(s.u.lightDiffuse[n], L.Diffuse);
            Store(s.u.lightSpecular[n], L.Specular);
            Store(s.u.lightAmbient[n], L.Ambient);
            // Direction into camera space, normalised as Direct3D does.
            const D3DMATRIX &v = st.view;
            // The direction is a row vector multiplied by the view's upper 3x3. Example: with an
            // identity view, (0, 0, 2) becomes (0, 0, 1) after normalising.
            float x = L.Direction.x, y = L.Direction.y, z = L.Direction.z;
            float dx = x * v._11 + y * v._21 + z * v._31;
            float dy = x * v._12 + y * v._22 + z * v._32;
            float dz = x * v._13 + y * v._23 + z * v._33;
            float len = std::sqrt(dx * dx + dy * dy + dz * dz);
            // A zero-length direction stays zero rather than dividing by zero.
            if (len > 0) dx /= len, dy /= len, dz /= len;
            s.u.lightDir[n][0] = dx, s.u.lightDir[n][1] = dy, s.u.lightDir[n][2] = dz;
            ++n;
        }
        k.numLights = uint8_t(n);
        // A vertex colour is chosen only when COLORVERTEX is on and the layout really carries that
        // colour. Example: diffuse source COLOR1 on a layout without diffuse falls back to
        // MATERIAL, so the programs never read a missing attribute.
        auto source = [&](DWORD want) -> uint8_t {
            if (!rs[D3DRS_COLORVERTEX]) return D3DMCS_MATERIAL;
            if (want == D3DMCS_COLOR1 && lay.hasDiffuse) return D3DMCS_COLOR1;
            if (want == D3DMCS_COLOR2 && lay.hasSpecular) return D3DMCS_COLOR2;
            return D3DMCS_MATERIAL;
        };
        k.diffuseSrc = source(rs[D3DRS_DIFFUSEMATERIALSOURCE]);
        k.ambientSrc = source(rs[D3DRS_AMBIENTMATERIALSOURCE]);
        k.specularSrc = source(rs[D3DRS_SPECULARMATERIALSOURCE]);
        k.emissiveSrc = source(rs[D3DRS_EMISSIVEMATERIALSOURCE]);
        k.specularEnable = rs[D3DRS_SPECULARENABLE] != 0;
        k.localViewer = rs[D3DRS_LOCALVIEWER] != 0;
        StoreColor(s.u.globalAmbient, rs[D3DRS_AMBIENT]);
    }
    k.normalize = rs[D3DRS_NORMALIZENORMALS] != 0;
    // Table fog takes priority and is evaluated per pixel; otherwise the vertex mode is used,
    // evaluated per vertex.
    if (rs[D3DRS_FOGENABLE]) {
        DWORD table = rs[D3DRS_FOGTABLEMODE], vertex = rs[D3DRS_FOGVERTEXMODE];
        if (table != D3DFOG_NONE)
            k.fogMode = uint8_t(table), k.fogPerPixel = 1;
        else
            k.fogMode = uint8_t(vertex);
        // Modes above LINEAR are unknown and become 0, no fog.
        if (k.fogMode > D3DFOG_LINEAR) k.fogMode = 0;
        if (vs) k.fogPerPixel = 0; // a shader's fog comes from its oFog
        k.rangeFog = rs[D3DRS_RANGEFOGENABLE] != 0;
        // These render states hold float bit patterns, which AsFloat reads back as floats.
        s.u.fog[0] = AsFloat(rs[D3DRS_FOGDENSITY]);
        s.u.fog[1] = AsFloat(rs[D3DRS_FOGSTART]);
        s.u.fog[2] = AsFloat(rs[D3DRS_FOGEND]);
        StoreColor(s.u.fogColor, rs[D3DRS_FOGCOLOR]);
    }
    if (rs[D3DRS_ALPHATESTENABLE]) {
        // The function is clamped so that an out-of-range value acts as ALWAYS. The reference
        // keeps only its low byte and stays on the 0 to 255 scale: 0x80 gives 128.0.
        k.alphaFunc = uint8_t(std::min<DWORD>(rs[D3DRS_ALPHAFUNC], D3DCMP_ALWAYS));
        s.u.alphaRef = float(rs[D3DRS_ALPHAREF] & 0xFF);
    }
    StoreColor(s.u.tfactor, rs[D3DRS_TEXTUREFACTOR]);
    for (int i = 0; i < kGLStages; ++i) {
        const auto &t = st.tss[i];
        auto &g = k.stage[i];
        // Once a stage disables colour, every later stage is disabled too and keeps its zeroed
        // fields, so settings left on unused stages cannot split batches.
        if (i > 0 && k.stage[i - 1].colorOp == D3DTOP_DISABLE)
            g.colorOp = D3DTOP_DISABLE;
        else
            g.colorOp = uint8_t(t[D3DTSS_COLOROP]);
        if (g.colorOp == D3DTOP_DISABLE) continue;
        g.colorArg0 = uint8_t(t[D3DTSS_COLORARG0]), g.colorArg1 = uint8_t(t[D3DTSS_COLORARG1]);
        g.colorArg2 = uint8_t(t[D3DTSS_COLORARG2]), g.alphaOp = uint8_t(t[D3DTSS_ALPHAOP]);
        g.alphaArg0 = uint8_t(t[D3DTSS_ALPHAARG0]), g.alphaArg1 = uint8_t(t[D3DTSS_ALPHAARG1]);
        g.alphaArg2 = uint8_t(t[D3DTSS_ALPHAARG2]);
        g.resultTemp = (t[D3DTSS_RESULTARG] & D3DTA_SELECTMASK) == D3DTA_TEMP;
        DWORD tci = t[D3DTSS_TEXCOORDINDEX];
        // The low 16 bits pick the coordinate set, clamped to 7. The high bits pick generation,
        // clamped to 4; generation is dropped when a shader is bound.
        g.texIndex = uint8_t(std::min<DWORD>(tci & 0xFFFF, 7));
        g.texGen = vs ? 0 : uint8_t(std::min<DWORD>(tci >> 16, 4));
        if (g.texIndex >= 2 && g.texGen == 0) g.texIndex = 7; // never streamed
        // Texture transforms belong to the fixed vertex stage; a shader makes its own.
        DWORD ttff = vs ? 0 : t[D3DTSS_TEXTURETRANSFORMFLAGS];
        // The low byte counts the transformed coordinates, 0 to 4. Projection only applies when
        // there are at least two of them.
        g.ttff = uint8_t(std::min<DWORD>(ttff & 0xFF, 4));
        g.projected = (ttff & D3DTTFF_PROJECTED) && g.ttff > 1;
        StoreColor(s.u.stageConst[i], t[D3DTSS_CONSTANT]);
        auto *tex = static_cast<Texture *>(st.textures[i].Get());
        g.hasTexture = tex != nullptr;
        s.bind.tex[i] = tex;
        if (tex) {
            const auto &sp = st.samp[i];
            // The eight sampler words, in this order, form the key of the Sampler cache and are
            // decoded there by position.
            uint32_t *o = s.bind.sampler[i];
            o[0] = sp[D3DSAMP_MINFILTER], o[1] = sp[D3DSAMP_MAGFILTER];
            // A single-level texture gets no mip filter: a mipmapped GL filter on a texture with
            // only one level would leave it incomplete.
            o[2] = tex->levels > 1 ? sp[D3DSAMP_MIPFILTER] : D3DTEXF_NONE;
            o[3] = sp[D3DSAMP_ADDRESSU], o[4] = sp[D3DSAMP_ADDRESSV];
            o[5] = sp[D3DSAMP_BORDERCOLOR], o[6] = sp[D3DSAMP_MAXMIPLEVEL];
            o[7] = sp[D3DSAMP_MIPMAPLODBIAS];
        }
    }
    // Fixed-function drawing needs the matrices. With a shader they stay zero, and the constants
    // version decides when UploadUniforms resends the constants.
    if (!vs) {
        Store(s.u.view, st.view);
        Store(s.u.proj, st.projection);
        NormalMatrix(st.view, s.u.normalView);
        for (int i = 0; i < kGLStages; ++i)
            if (k.stage[i].ttff) Store(s.u.texMat[i], st.texture[i]);
    } else {
        s.bind.constVersion = st.constVersion;
    }
    // Stage 0's picture leaves the shared state: it goes to the batch's table instead.
    auto &g0 = k.stage[0];
    // Stage 0's texture, sampler, matrix and coordinate source move into pic and are cleared from
    // the shared part. Draws that differ only in stage 0's picture then agree up to
    // kSharedStateBytes, and PictureSlot gives each one a table slot.
    Picture &p = s.pic;
    p.tex = s.bind.tex[0];
    std::memcpy(p.sampler, s.bind.sampler[0], sizeof p.sampler);
    std::memcpy(p.texMat, s.u.texMat[0], sizeof p.texMat);
    p.hasTexture = g0.hasTexture, p.texGen = g0.texGen, p.ttff = g0.ttff, p.texIndex = g0.texIndex;
    s.bind.tex[0] = nullptr;
    std::memset(s.bind.sampler[0], 0, sizeof s.bind.sampler[0]);
    std::memset(s.u.texMat[0], 0, sizeof s.u.texMat[0]);
    g0.hasTexture = g0.texGen = g0.ttff = g0.texIndex = 0;
    // Only lit meshes mix pictures: every fragment of a mixed batch samples all of them,
    // which small meshes afford and screen-sized sprites would not.
    k.soloPicture = !k.lighting || g0.projected;
    const D3DVIEWPORT9 &vp = st.viewport;
    s.u.viewport[0] = float(vp.X), s.u.viewport[1] = float(vp.Y);
    s.u.viewport[2] = float(vp.Width), s.u.viewport[3] = float(vp.Height);

    FixedState &f = s.fixed;
    auto *target = static_cast<Surface *>(st.renderTarget.Get());
    auto *depth = static_cast<Surface *>(st.depthStencil.Get());
    s.bind.target = target;
    s.bind.depth = depth;
    // The game's viewport in the target's device pixels; the programs keep mapping
    // pre-transformed vertices through the game-sized one above, so both agree.
    const float px = ScaleOf(target);
    // Clamped to 1 to 64 game pixels, then scaled: a size of 2 at scale 2 gives 4 device pixels.
    s.u.pointSize = std::clamp(AsFloat(rs[D3DRS_POINTSIZE]), 1.0f, 64.0f) * px;
    // Pixel centres sit on whole device pixels, as on a device of that size: an edge the
    // game puts on a pixel centre still covers that pixel at every scale.
    s.u.halfPixel[0] = 1.0f / (float(std::max(1u, vp.Width)) * px);
    s.u.halfPixel[1] = 1.0f / (float(std::max(1u, vp.Height)) * px);
    // Each edge is rounded on its own and the size is taken as the difference, so viewports that
    // touch in game pixels also touch in device pixels. Example: X = 1, Width = 1 at scale 1.5
    // rounds to edges 2 and 3, a width of 1.
    f.vp[0] = Scaled(LONG(vp.X), px), f.vp[1] = Scaled(LONG(vp.Y), px);
    f.vp[2] = Scaled(LONG(vp.X + vp.Width), px) - f.vp[0];
    f.vp[3] = Scaled(LONG(vp.Y + vp.Height), px) - f.vp[1];
    f.depthRange[0] = vp.MinZ, f.depthRange[1] = vp.MaxZ;
    // Depth testing needs a depth surface. Writes are tied to the test, since GL drops depth
    // writes whenever the test is disabled.
    f.depthTest = depth && rs[D3DRS_ZENABLE] != D3DZB_FALSE;
    f.depthFunc = CompareFunc(rs[D3DRS_ZFUNC]);
    f.depthWrite = f.depthTest && rs[D3DRS_ZWRITEENABLE];
    f.blend = rs[D3DRS_ALPHABLENDENABLE] != 0;
    // With blending off, the factors stay zero so they cannot split batches.
    if (f.blend) {
        BlendPair(rs[D3DRS_SRCBLEND], rs[D3DRS_DESTBLEND], f.srcRGB, f.dstRGB);
        f.eqRGB = BlendEquation(rs[D3DRS_BLENDOP]);
        if (rs[D3DRS_SEPARATEALPHABLENDENABLE]) {
            BlendPair(rs[D3DRS_SRCBLENDALPHA], rs[D3DRS_DESTBLENDALPHA], f.srcA, f.dstA);
            f.eqA = BlendEquation(rs[D3DRS_BLENDOPALPHA]);
        } else {
            // Without separate alpha blending, alpha uses the colour factors and equation.
            f.srcA = f.srcRGB, f.dstA = f.dstRGB, f.eqA = f.eqRGB;
        }
        // The blend colour is stored packed and converted to floats in ApplyFixed.
        f.blendColor = rs[D3DRS_BLENDFACTOR];
    }
    f.cull = rs[D3DRS_CULLMODE];
    // Any cull value other than CW or CCW is treated as no culling.
    if (f.cull != D3DCULL_CW && f.cull != D3DCULL_CCW) f.cull = D3DCULL_NONE;
    f.colorMask = rs[D3DRS_COLORWRITEENABLE] & 0xF;
    // A target without alpha keeps alpha 1, so blending with its alpha behaves.
    if (target && target->format == D3DFMT_X8R8G8B8) f.colorMask &= 0x7;
    DWORD fill = rs[D3DRS_FILLMODE];
    // Solid fill and any unknown value draw filled polygons.
    f.polygonMode = fill == D3DFILL_POINT       ? GL_POINT
                    : fill == D3DFILL_WIREFRAME ? GL_LINE
                                                : GL_FILL;
    s.prim = uint32_t(d.prim);
}

// Finds or adds the material in the open batch's table and returns its slot. False means the table
// already holds kBatchMaterials different entries, so this draw's material cannot join the batch.
bool GLBackend::MaterialSlot(const D3DMATERIAL9 &m, uint8_t &slot) {
    MaterialEntry e;
    Store(e.v[0], m.Diffuse);
    Store(e.v[1], m.Ambient);
    Store(e.v[2], m.Specular);
    Store(e.v[3], m.Emissive);
    e.v[3][3] = m.Power;
    // A mesh's subsets come back every frame in the same order, so the last entry is the
    // likeliest match, then the others.
    for (int n = 0; n < materialCount_; ++n) {
        // The search starts at the last match and wraps around: with 3 entries and the last at 2,
        // it tries 2, 0, then 1. With no entries the loop does not run, so the modulo never
        // divides by zero.
        int i = (lastMaterial_ + n) % materialCount_;
        if (std::memcmp(&materials_[i], &e, sizeof e) == 0) {
            lastMaterial_ = i;
            slot = uint8_t(i);
            return true;
        }
    }
    if (materialCount_ == kBatchMaterials) return false;
    materials_[materialCount_] = e;
    lastMaterial_ = materialCount_;
    slot = uint8_t(materialCount_++);
    return true;
}

// Pictures are matched byte for byte. The table holds one picture under soloPicture and
// kBatchPictures otherwise, and false means it is full.
bool GLBackend::PictureSlot(const Picture &p, uint8_t &slot) {
    for (int i = 0; i < pictureCount_; ++i)
        if (std::memcmp(&pictures_[i], &p, sizeof p) == 0) {
            slot = uint8_t(i);
            return true;
        }
    if (pictureCount_ == (batch_.key.soloPicture ? 1 : kBatchPictures)) return false;
    pictures_[pictureCount_] = p;
    slot = uint8_t(pictureCount_++);
    return true;
}

// Does nothing without an open batch. A batch with no indices is dropped without drawing. All
// staging and both tables are emptied either way, keeping their memory.
void GLBackend::Flush() {
    if (!open_) return;
    open_ = false;
    if (!batchIndices_.empty()) Execute();
    batchRefs_.Clear();
    batchIndices_.Clear();
    batchStream_.Clear();
    batchRecordTexels_.Clear();
    materialCount_ = pictureCount_ = 0;
}

// Creates one GL sampler object for each distinct set of eight words and keeps it for reuse.
GLuint GLBackend::Sampler(const uint32_t *st) {
    std::array<uint32_t, 8> key;
    std::copy(st, st + 8, key.begin());
    auto it = samplers_.find(key);
    if (it != samplers_.end()) return it->second;
    GLuint s;
    glGenSamplers(1, &s);
    DWORD minF = st[0], magF = st[1], mipF = st[2];
    bool minLinear = minF == D3DTEXF_LINEAR || minF == D3DTEXF_ANISOTROPIC;
    GLenum minFilter;
    // Anisotropic counts as linear. Example: LINEAR minification with POINT mip filtering gives
    // GL_LINEAR_MIPMAP_NEAREST; with mip filtering NONE it gives plain GL_LINEAR.
    if (mipF == D3DTEXF_LINEAR)
        minFilter = minLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    else if (mipF == D3DTEXF_POINT)
        minFilter = minLinear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    else
        minFilter = minLinear ? GL_LINEAR : GL_NEAREST;
    bool magLinear = magF == D3DTEXF_LINEAR || magF == D3DTEXF_ANISOTROPIC;
    glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, GLint(minFilter));
    glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, magLinear ? GL_LINEAR : GL_NEAREST);
    glSamplerParameteri(s, GL_TEXTURE_WRAP_S, GLint(AddressMode(st[3])));
    glSamplerParameteri(s, GL_TEXTURE_WRAP_T, GLint(AddressMode(st[4])));
    float border[4];
    StoreColor(border, st[5]);
    glSamplerParameterfv(s, GL_TEXTURE_BORDER_COLOR, border);
    // MAXMIPLEVEL is the index of the most detailed level allowed, with 0 the largest, which is
    // GL's minimum LOD.
    glSamplerParameterf(s, GL_TEXTURE_MIN_LOD, float(st[6]));
    float bias;
    // The bias word holds a float's bits; a NaN or infinite bias is sent as 0.
    std::memcpy(&bias, &st[7], 4);
    glSamplerParameterf(s, GL_TEXTURE_LOD_BIAS, std::isfinite(bias) ? bias : 0.0f);
    samplers_[key] = s;
    return s;
}

// Issues GL calls only for the fields that differ from the last applied state. A force, or the
// first call, sets everything.
void GLBackend::ApplyFixed(const FixedState &f, bool force) {
    const FixedState &a = applied_;
    force = force || !appliedValid_;
    // changed takes a pointer to member, so each field is tested against its own counterpart in
    // applied_.
    auto changed = [&](auto member) { return force || f.*member != a.*member; };
    if (force || std::memcmp(f.vp, a.vp, sizeof f.vp) != 0)
        glViewport(f.vp[0], f.vp[1], f.vp[2], f.vp[3]);
    if (force || std::memcmp(f.depthRange, a.depthRange, sizeof f.depthRange) != 0)
        glDepthRange(f.depthRange[0], f.depthRange[1]);
    if (changed(&FixedState::depthTest)) {
        if (f.depthTest)
            glEnable(GL_DEPTH_TEST);
        else
            glDisable(GL_DEPTH_TEST);
    }
    if (changed(&FixedState::depthFunc)) glDepthFunc(f.depthFunc);
    if (changed(&FixedState::depthWrite)) glDepthMask(f.depthWrite ? GL_TRUE : GL_FALSE);
    if (changed(&FixedState::blend)) {
        if (f.blend)
            glEnable(GL_BLEND);
        else
            glDisable(GL_BLEND);
    }
    // The blend function, equation and colour are sent on every call while blending is on, without
    // comparing them.
    if (f.blend) {
        glBlendFuncSeparate(f.srcRGB, f.dstRGB, f.srcA, f.dstA);
        glBlendEquationSeparate(f.eqRGB, f.eqA);
        float c[4];
        StoreColor(c, f.blendColor);
        glBlendColor(c[0], c[1], c[2], c[3]);
    }
    if (changed(&FixedState::cull)) {
        if (f.cull == D3DCULL_NONE) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            // Direct3D names the winding that is dropped: CCW drops counter-clockwise
            // triangles, which are GL's back faces here (see the front-face note in Init).
            glCullFace(f.cull == D3DCULL_CCW ? GL_BACK : GL_FRONT);
        }
    }
    // Bit 0 is red, 1 green, 2 blue and 3 alpha: a mask of 0x7 keeps alpha from being written.
    if (changed(&FixedState::colorMask))
        glColorMask(f.colorMask & 1, (f.colorMask >> 1) & 1, (f.colorMask >> 2) & 1,
                    (f.colorMask >> 3) & 1);
    if (changed(&FixedState::polygonMode)) glPolygonMode(GL_FRONT_AND_BACK, f.polygonMode);
    // Recorded after the calls, so the next call compares against what GL now holds.
    applied_ = f;
    appliedValid_ = true;
}

// Each program remembers the uniforms it was last sent, and the full set is resent only when the
// bytes differ. Materials and shader constants follow their own rules below.
void GLBackend::UploadUniforms(Program &p, const Snapshot &s, const DeviceState *st) {
    const Uniforms &u = s.u;
    if (!p.uploaded || std::memcmp(&p.last, &u, sizeof u) != 0) {
        glUniformMatrix4fv(p.uView, 1, GL_TRUE, u.view);
        glUniformMatrix4fv(p.uProj, 1, GL_TRUE, u.proj);
        glUniformMatrix3fv(p.uNormalView, 1, GL_TRUE, u.normalView);
        glUniformMatrix4fv(p.uTexMat, 2, GL_TRUE, &u.texMat[0][0]);
        glUniform4fv(p.uGlobalAmbient, 1, u.globalAmbient);
        glUniform4fv(p.uLightDiffuse, kMaxGLLights, &u.lightDiffuse[0][0]);
        glUniform4fv(p.uLightSpecular, kMaxGLLights, &u.lightSpecular[0][0]);
        glUniform4fv(p.uLightAmbient, kMaxGLLights, &u.lightAmbient[0][0]);
        glUniform4fv(p.uLightDir, kMaxGLLights, &u.lightDir[0][0]);
        glUniform4fv(p.uFog, 1, u.fog);
        glUniform4fv(p.uFogColor, 1, u.fogColor);
        glUniform4fv(p.uTFactor, 1, u.tfactor);
        glUniform4fv(p.uConst, 2, &u.stageConst[0][0]);
        glUniform1f(p.uAlphaRef, u.alphaRef);
        glUniform1f(p.uPointSize, u.pointSize);
        glUniform4fv(p.uViewport, 1, u.viewport);
        glUniform2fv(p.uHalfPixel, 1, u.halfPixel);
        p.last = u;
        p.uploaded = true;
    }
    // Each material is four vec4s, and the table belongs to the open batch, so it is sent on every
    // execution that has materials.
    if (p.uMaterials >= 0 && materialCount_ > 0)
        glUniform4fv(p.uMaterials, GLsizei(4 * materialCount_), &materials_[0].v[0][0]);
    // Constants are sent only when their version changed since this program last received them,
    // and only when live state is given.
    if (p.uC >= 0 && st && p.constVersion != s.bind.constVersion) {
        glUniform4fv(p.uC, GLsizei(kVertexShaderConstants), st->vsConst[0].data());
        p.constVersion = s.bind.constVersion;
    }
}

// A batch with no target or no picture draws nothing.
void GLBackend::Execute() {
    if (!batch_.bind.target || pictureCount_ == 0) return;
    // The batch's first picture takes stage 0's own places; the others are extras.
    Snapshot s = batch_;
    const Picture &first = pictures_[0];
    auto &g0 = s.key.stage[0];
    g0.hasTexture = first.hasTexture, g0.texGen = first.texGen, g0.ttff = first.ttff;
    g0.texIndex = first.texIndex;
    s.bind.tex[0] = first.tex;
    std::memcpy(s.bind.sampler[0], first.sampler, sizeof first.sampler);
    std::memcpy(s.u.texMat[0], first.texMat, sizeof first.texMat);
    s.key.pictures = uint8_t(pictureCount_);
    s.key.blended = batchBlended_;
    // Zero-filled, so slots past the batch's pictures never carry old data.
    float extraMats[kBatchPictures - 1][16] = {};
    for (int i = 1; i < pictureCount_; ++i) {
        const Picture &e = pictures_[i];
        s.key.picture[i - 1] = {e.hasTexture, e.texGen, e.ttff, e.texIndex};
        std::memcpy(extraMats[i - 1], e.texMat, sizeof e.texMat);
    }
    Program *p = GetProgram(s.key);
    if (!p) return; // reported once when the program failed
    BindTarget(s.bind.target, s.bind.depth);
    if (p->id != currentProgram_) {
        glUseProgram(p->id);
        currentProgram_ = p->id;
        if (stats) ++stats->programSwitches;
    }
    // Shader constants are read from the live state: a change of them starts a new batch.
    UploadUniforms(*p, s, batchState_);
    // Stage i samples from unit i; stages without a texture leave their unit as it is.
    for (int i = 0; i < kGLStages; ++i) {
        Texture *t = s.bind.tex[i];
        if (!t || !s.key.stage[i].hasTexture) continue;
        // The upload binds on the active unit, so the unit is chosen first.
        glActiveTexture(GL_TEXTURE0 + i);
        UploadDirty(*t);
        glBindTexture(GL_TEXTURE_2D, t->glName);
        glBindSampler(GLuint(i), Sampler(s.bind.sampler[i]));
    }
    for (int i = 1; i < pictureCount_; ++i) {
        Texture *t = pictures_[i].tex;
        if (!t || !pictures_[i].hasTexture) continue;
        // Extra picture i uses unit i + 1, so the highest, kBatchPictures - 1, lands below
        // kStoreUnit.
        GLuint unit = GLuint(i + 1); // after stage 1's unit
        glActiveTexture(GL_TEXTURE0 + unit);
        UploadDirty(*t);
        glBindTexture(GL_TEXTURE_2D, t->glName);
        glBindSampler(unit, Sampler(pictures_[i].sampler));
    }
    if (pictureCount_ > 1 && p->uPicMat >= 0)
        glUniformMatrix4fv(p->uPicMat, GLsizei(pictureCount_ - 1), GL_TRUE, &extraMats[0][0]);
    // Makes unit 0 active again so later binds do not replace a picture's texture.
    glActiveTexture(GL_TEXTURE0);
    // With the pictures uploaded, their opacity is known: an opaque batch needs no blend.
    if (BlendKeepsOpaqueSource(s.fixed) && FragmentAlphaOne(s)) s.fixed.blend = 0;
    ApplyFixed(s.fixed, false);
    size_t refBase = 0, indexOffset = 0;
    // UploadBatch reports where the batch's references and indices landed in their rings. The base
    // vertex adds refBase to every index, so staged indices stay relative to the batch.
    UploadBatch(refBase, indexOffset);
    glBindVertexArray(vao_);
    // Anything other than points or lines is drawn as a triangle list.
    GLenum mode = s.prim == uint32_t(PrimClass::Points)  ? GL_POINTS
                  : s.prim == uint32_t(PrimClass::Lines) ? GL_LINES
                                                         : GL_TRIANGLES;
    // With noRaster_ set, everything is bound and uploaded but the draw call is skipped; it is
    // still counted as a GL draw.
    if (!noRaster_)
        glDrawElementsBaseVertex(mode, GLsizei(batchIndices_.size()), GL_UNSIGNED_INT,
                                 reinterpret_cast<void *>(indexOffset), GLint(refBase));
    if (stats) ++stats->glDraws;
}

} // namespace qm::d3d::gl
