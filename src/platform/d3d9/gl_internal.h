// Inside the GL backend: the state one batch is drawn with, the program cache entries and
// the backend class, shared by its two source files.
#pragma once
#include "platform/d3d9/gl_backend.h"
#include "platform/d3d9/gl_programs.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace qm::d3d::gl {

// A batch is flushed before it grows past this many vertices.
constexpr size_t kMaxBatchVertices = 65536;

// Packed ARGB to r, g, b, a floats.
inline void StoreColor(float *dst, D3DCOLOR c) {
    dst[0] = ((c >> 16) & 0xff) / 255.0f, dst[1] = ((c >> 8) & 0xff) / 255.0f;
    dst[2] = (c & 0xff) / 255.0f, dst[3] = (c >> 24) / 255.0f;
}

// --- the state of one batch: everything that changes the pixels a draw makes ---------------

struct Uniforms {
    float view[16], proj[16], normalView[9], texMat[2][16];
    float globalAmbient[4];
    float lightDiffuse[kMaxGLLights][4], lightSpecular[kMaxGLLights][4];
    float lightAmbient[kMaxGLLights][4], lightDir[kMaxGLLights][4];
    float fog[4], fogColor[4], tfactor[4], stageConst[2][4];
    float alphaRef, pointSize;
    float viewport[4], halfPixel[2];
};

struct FixedState {
    uint32_t depthTest, depthFunc, depthWrite;
    uint32_t blend, srcRGB, dstRGB, srcA, dstA, eqRGB, eqA, blendColor;
    uint32_t cull, colorMask, polygonMode;
    int32_t vp[4];
    float depthRange[2];
};

struct Bindings {
    Surface *target;
    Surface *depth;
    Texture *tex[kGLStages];
    uint32_t sampler[kGLStages][8];
    uint64_t constVersion;
};

// One material as the lighting code reads it: diffuse, ambient, specular, then emissive with
// the power in the fourth place.
struct MaterialEntry {
    float v[4][4];
};

// Stage 0's picture: its texture, how it is sampled and where its coordinates come from.
struct Picture {
    Texture *tex;
    uint32_t sampler[8];
    float texMat[16];
    uint8_t hasTexture, texGen, ttff, texIndex;
};

// Draws whose snapshots agree up to `pic` share a batch; their pictures go to its table.
struct Snapshot {
    ProgramKey key;
    FixedState fixed;
    Bindings bind;
    Uniforms u;
    uint32_t prim; // PrimClass
    Picture pic;   // kept out of the comparison (see kSharedStateBytes)
};
constexpr size_t kSharedStateBytes = offsetof(Snapshot, pic);

struct Program {
    GLuint id = 0;
    bool failed = false;
    GLint uView, uProj, uNormalView, uTexMat, uMaterials, uPicMat, uGlobalAmbient, uLightDiffuse,
        uLightSpecular, uLightAmbient, uLightDir, uFog, uViewport, uHalfPixel, uPointSize, uTex0,
        uTex1, uTFactor, uConst, uFogColor, uAlphaRef, uC;
    Uniforms last{};
    bool uploaded = false;
    uint64_t constVersion = ~0ull;
};

struct KeyHash {
    size_t operator()(const ProgramKey &k) const {
        const auto *p = reinterpret_cast<const unsigned char *>(&k);
        size_t h = 1469598103934665603ull;
        for (size_t i = 0; i < sizeof k; ++i)
            h = (h ^ p[i]) * 1099511628211ull;
        return h;
    }
};
struct KeyEq {
    bool operator()(const ProgramKey &a, const ProgramKey &b) const {
        return std::memcmp(&a, &b, sizeof a) == 0;
    }
};

GLuint Compile(GLenum type, const std::string &src, std::string *log);

class GLBackend final : public Backend {
  public:
    ~GLBackend() override;
    bool Init(HWND hwnd, GLAttempt attempt, std::string *error);

    bool IsHeadless() const override { return false; }
    bool WantsVertices() const override { return true; }
    void ApplyPresentParameters(const D3DPRESENT_PARAMETERS &p) override;
    bool Present() override;
    bool CreateSurfaceStorage(Surface &s) override;
    bool CreateTextureStorage(Texture &t) override;
    void TextureWillChange(Texture &t) override;
    void TextureChanged(Texture &) override {}
    void ShaderConstantsWillChange() override {
        if (open_ && batch_.key.vertexShaderId) Flush();
    }
    void TextureDestroyed(Texture &t) override;
    void SurfaceDestroyed(Surface &s) override;
    bool PrepareVertexShader(VertexShader &vs) override;
    bool ReadSurface(Surface &s, std::vector<uint8_t> &out) override;
    void WriteSurface(Surface &s, const std::vector<uint8_t> &in) override;
    void Clear(const DeviceState &st, DWORD count, const D3DRECT *rects, DWORD flags,
               D3DCOLOR color, float z, DWORD stencil) override;
    void Draw(const DrawSubmission &d) override;
    void ColorFill(Surface &s, const RECT *r, D3DCOLOR color) override;
    void StretchRect(Surface &src, const RECT *sr, Surface &dst, const RECT *dr,
                     bool linear) override;
    void Flush() override;
    bool ReadBackBuffer(std::vector<uint8_t> &rgba, int &w, int &h) override;
    void SetRenderScale(int setting) override;
    float PixelScale() const override { return scale_; }

  private:
    void BuildSnapshot(const DrawSubmission &d, Snapshot &s);
    Program *GetProgram(const ProgramKey &key);
    void Execute();
    void ApplyFixed(const FixedState &f, bool force);
    void BindTarget(Surface *color, Surface *depth);
    GLuint Framebuffer(Surface *color, Surface *depth);
    void Attachment(Surface *s, GLuint &tex, GLint &level) const;
    void UploadDirty(Texture &t);
    GLuint Sampler(const uint32_t *st);
    void DropFramebuffersUsing(GLuint name);
    void ForgetPending();
    void UploadUniforms(Program &p, const Snapshot &s, const DeviceState *st);
    bool MaterialSlot(const D3DMATERIAL9 &m, uint8_t &slot);
    bool PictureSlot(const Picture &p, uint8_t &slot);
    bool BatchUses(const Texture &t) const;

    // Render scale: targets (the back buffer, depth surfaces, render-target textures) hold
    // scale_ device pixels per game pixel; everything else keeps its own size.
    float ScaleOf(const Surface *s) const;
    static GLint Scaled(LONG n, float scale) { return GLint(std::lround(double(n) * scale)); }
    void AllocateSurface(Surface &s);
    void AllocateTexture(Texture &t);
    float WantedScale() const;
    void Rescale(float scale);
    // Copies between a scaled target and a game-sized picture, through a scratch texture.
    void BlitScratch(Surface &s, bool toScratch);

    SDL_Window *window_ = nullptr;
    bool ownWindow_ = false;
    SDL_GLContext context_ = nullptr;
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    Surface *backBuffer_ = nullptr;
    int scaleSetting_ = 1;
    float scale_ = 1.0f;
    float maxScale_ = float(kMaxRenderScale);
    std::vector<Surface *> scaledSurfaces_;
    std::vector<Texture *> scaledTextures_;
    GLuint scratchTex_ = 0, scratchFbo_ = 0;
    LONG scratchW_ = 0, scratchH_ = 0;

    std::unordered_map<ProgramKey, Program, KeyHash, KeyEq> programs_;
    std::map<uint32_t, std::string> shaderSources_; // vertex shader id -> wrapped source
    std::map<std::tuple<GLuint, GLint, GLuint>, GLuint> framebuffers_;
    std::map<std::vector<uint32_t>, GLuint> samplers_;

    Snapshot pending_{}; // state of the latest draw
    uint64_t pendingVersion_ = 0;
    const VertexLayout *pendingLayout_ = nullptr;
    PrimClass pendingPrim_ = PrimClass::Triangles;
    Snapshot batch_{}; // state of the open batch
    bool open_ = false;
    MaterialEntry materials_[kBatchMaterials]; // the open batch's material table
    int materialCount_ = 0;
    int lastMaterial_ = 0;
    Picture pictures_[kBatchPictures]; // the open batch's stage 0 pictures
    int pictureCount_ = 0;
    const DeviceState *batchState_ = nullptr;
    std::vector<StreamVertex> verts_;
    std::vector<uint32_t> indices_;

    GLuint currentProgram_ = 0;
    FixedState applied_{};
    bool appliedValid_ = false;
    GLuint boundFbo_ = ~0u;
};

} // namespace qm::d3d::gl
