// Opaque batches skip blending. The game leaves source-alpha blending on for nearly everything
// it draws, opaque meshes included; where every fragment leaves the texture stages with alpha
// 1, that blend gives the source colour itself, so the batch is drawn with blending off and
// the rasterizer neither reads nor mixes the target. Alpha 1 is proved from what the stages
// read: the draws' diffuse alpha (vertex colours or materials), the pictures' texels, the
// texture factor and the stage constants. Anything unknown counts as translucent.
#include "platform/d3d9/gl_internal.h"

namespace qm::d3d::gl {
namespace {

bool IsOneAlpha(const float *rgba) {
    return rgba[3] >= 1.0f;
}

// The alpha of one stage argument is 1: `known` gives the sources already worked out.
struct StageAlphas {
    bool diffuse, current, texture, tfactor, constant, temp;
    bool Arg(DWORD a) const {
        // A complement of 1 is 0, and the specular colour's alpha is unknown here.
        if (a & D3DTA_COMPLEMENT) return false;
        switch (a & D3DTA_SELECTMASK) {
        case D3DTA_DIFFUSE:
            return diffuse;
        case D3DTA_TEXTURE:
            return texture;
        case D3DTA_TFACTOR:
            return tfactor;
        case D3DTA_CONSTANT:
            return constant;
        case D3DTA_TEMP:
            return temp;
        case D3DTA_SPECULAR:
            return false;
        default:
            return current;
        }
    }
};

// The stage's alpha result is 1 for arguments in 0..1. Operations not listed may give less.
bool OpGivesOne(uint8_t op, bool a1, bool a2, bool current) {
    switch (op) {
    case D3DTOP_DISABLE:
        return current;
    case D3DTOP_SELECTARG1:
        return a1;
    case D3DTOP_SELECTARG2:
        return a2;
    case D3DTOP_MODULATE:
    case D3DTOP_MODULATE2X:
    case D3DTOP_MODULATE4X:
        return a1 && a2;
    case D3DTOP_ADD:
        return a1 || a2; // clamped to 1
    default:
        return false;
    }
}

} // namespace

uint8_t OpaqueColors(const UnifiedVertex *v, size_t count) {
    bool diffuse = true, specular = true;
    for (size_t i = 0; i < count && (diffuse || specular); ++i)
        diffuse &= v[i].diffuse[3] == 255, specular &= v[i].specular[3] == 255;
    return uint8_t((diffuse ? kDiffuseOpaque : 0) | (specular ? kSpecularOpaque : 0));
}

void NoteOpacity(Texture &t, UINT level) {
    if (level >= 32) return;
    bool opaque = true;
    // Formats without alpha read alpha 1; otherwise alpha is the fourth byte (B, G, R, A) or
    // the only one.
    if (t.format == D3DFMT_A8R8G8B8 || t.format == D3DFMT_A8) {
        const std::vector<uint8_t> &px = t.pixels[level];
        const size_t step = t.format == D3DFMT_A8 ? 1 : 4;
        for (size_t i = step - 1; i < px.size() && opaque; i += step)
            opaque = px[i] == 255;
    } else if (t.format != D3DFMT_X8R8G8B8 && t.format != D3DFMT_L8) {
        opaque = false;
    }
    if (opaque)
        t.opaqueLevels |= 1u << level;
    else
        t.opaqueLevels &= ~(1u << level);
}

bool OpaqueTexture(const Texture *t, const uint32_t *sampler) {
    if (!t) return true;
    if (t->IsRenderTarget()) {
        if (t->format != D3DFMT_X8R8G8B8) return false; // drawn into: alpha unknown
    } else {
        const uint32_t all = t->levels >= 32 ? ~0u : (1u << t->levels) - 1;
        if ((t->opaqueLevels & all) != all || t->dirtyLevels) return false;
    }
    const bool border = sampler[3] == D3DTADDRESS_BORDER || sampler[4] == D3DTADDRESS_BORDER;
    return !border || (sampler[5] >> 24) == 0xFF;
}

bool BlendKeepsOpaqueSource(const FixedState &f) {
    auto keeps = [](uint32_t src, uint32_t dst, uint32_t eq) {
        return (src == GL_SRC_ALPHA || src == GL_ONE) &&
               (dst == GL_ONE_MINUS_SRC_ALPHA || dst == GL_ZERO) && eq == GL_FUNC_ADD;
    };
    return f.blend && keeps(f.srcRGB, f.dstRGB, f.eqRGB) && keeps(f.srcA, f.dstA, f.eqA);
}

bool GLBackend::DiffuseAlphaOne(const DrawSubmission &d, uint8_t opaqueColors) const {
    const ProgramKey &k = batch_.key;
    if (k.vertexShaderId) return false;
    if (k.lighting) {
        // The lit colour's alpha is the diffuse material's (from the material or a colour).
        if (k.diffuseSrc == D3DMCS_COLOR1) return opaqueColors & kDiffuseOpaque;
        if (k.diffuseSrc == D3DMCS_COLOR2) return opaqueColors & kSpecularOpaque;
        return d.state->material.Diffuse.a >= 1.0f;
    }
    return opaqueColors & kDiffuseOpaque;
}

bool GLBackend::FragmentAlphaOne(const Snapshot &s) const {
    if (!batchDiffuseOne_) return false;
    StageAlphas in{true, true, true, IsOneAlpha(s.u.tfactor), false, false};
    for (int st = 0; st < kGLStages; ++st) {
        const auto &g = s.key.stage[st];
        if (g.colorOp == D3DTOP_DISABLE || g.colorOp == 0) break;
        in.constant = IsOneAlpha(s.u.stageConst[st]);
        if (st == 0) {
            // Each fragment reads its own picture: all of them must be opaque.
            in.texture = true;
            for (int i = 0; i < pictureCount_; ++i)
                in.texture &= !pictures_[i].hasTexture ||
                              OpaqueTexture(pictures_[i].tex, pictures_[i].sampler);
        } else {
            in.texture = !g.hasTexture || OpaqueTexture(s.bind.tex[st], s.bind.sampler[st]);
        }
        const bool one =
            OpGivesOne(g.alphaOp, in.Arg(g.alphaArg1), in.Arg(g.alphaArg2), in.current);
        (g.resultTemp ? in.temp : in.current) = one;
    }
    return in.current;
}

} // namespace qm::d3d::gl
