// Inside the GL backend: the state one batch is drawn with, the program cache entries and
// the backend class, shared by its two source files.
#pragma once
#include "platform/d3d9/gl_backend.h"
#include "platform/d3d9/gl_programs.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace qm::d3d::gl {

// A batch is flushed before it grows past this many vertices (references to the vertex
// store), indices or record texels.
constexpr size_t kMaxBatchVertices = 65536;
constexpr size_t kMaxBatchIndices = 3 * 65536;
constexpr size_t kMaxBatchRecordTexels = 16384;
// Texels of a draw's record: the batch-table slots and blending, the normal matrix, then the
// world matrix (or the blended palette).
constexpr int kRecordHead = 4;

// Staging memory for batches: grows by doubling, never shrinks and never fills what it hands
// out, so once the largest batch has been seen a frame allocates and touches nothing new.
template <class T> class Staging {
  public:
    T *Append(size_t n) {
        if (size_ + n > capacity_) Grow(size_ + n);
        T *p = data_.get() + size_;
        size_ += n;
        return p;
    }
    void Resize(size_t n) { // only ever to a smaller size
        size_ = n;
    }
    void Clear() { size_ = 0; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T *data() { return data_.get(); }
    T &operator[](size_t i) { return data_[i]; }

  private:
    void Grow(size_t need) {
        size_t c = std::max(need, 2 * capacity_ + 256);
        std::unique_ptr<T[]> d(new T[c]);
        if (size_) std::memcpy(d.get(), data_.get(), size_ * sizeof(T));
        data_ = std::move(d);
        capacity_ = c;
    }
    std::unique_ptr<T[]> data_;
    size_t size_ = 0, capacity_ = 0;
};

// One reference per vertex of a batch: the vertex's place in the vertex store and the first
// texel of its draw's record.
struct VertexRef {
    uint32_t vertex;
    uint32_t record;
};

// A GL buffer written front to back, batch after batch, and from the start again when the
// next batch does not fit. GL orders each write after the draws that read the old contents,
// and the buffer keeps its storage, so a steady frame allocates nothing.
struct StreamRing {
    GLuint buffer = 0;
    size_t elementBytes = 0;
    size_t capacity = 0; // elements
    size_t cursor = 0;
    void Create(size_t elementBytes, size_t capacity);
    // Writes n elements and returns the index of the first.
    size_t Write(const void *data, size_t n);
    // The place the next batch's (at most maxN) elements will go, for references made before
    // they are written with WriteAt.
    size_t Reserve(size_t maxN);
    void WriteAt(size_t first, const void *data, size_t n);
};

// The converted vertices of one vertex buffer as one layout reads them.
struct Resident {
    uint32_t layoutSerial = 0, stride = 0, phase = 0; // phase: first vertex's byte offset
    uint64_t version = 0;
    uint32_t start = 0, count = 0; // place in the vertex store
    uint32_t maxIndex = 0;         // highest blend index of its vertices
    uint8_t opaqueColors = 0;      // kDiffuseOpaque, kSpecularOpaque: every vertex's alpha 255
    uint64_t batch = 0;            // the last batch that drew from it
};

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

// Which vertex colours of a run of vertices have alpha 255 throughout.
constexpr uint8_t kDiffuseOpaque = 1, kSpecularOpaque = 2;
uint8_t OpaqueColors(const UnifiedVertex *v, size_t count);
// Whether every texel a sampler can read from the texture has alpha 255 (no texture: white).
bool OpaqueTexture(const Texture *t, const uint32_t *sampler);
// Records in t.opaqueLevels whether the level about to be uploaded is fully opaque.
void NoteOpacity(Texture &t, UINT level);
// Whether the blend gives the source colour itself wherever the source alpha is 1.
bool BlendKeepsOpaqueSource(const FixedState &f);

// Texture units past the stage pictures: the vertex store and the draw records.
constexpr GLuint kStoreUnit = kBatchPictures + 2;
constexpr GLuint kRecordUnit = kStoreUnit + 1;

GLuint Compile(GLenum type, const std::string &src, std::string *log);
// Inverse transpose of the upper 3x3 for row vectors (normals), rows first; an uninvertible
// matrix gives its own upper 3x3.
void NormalMatrix(const D3DMATRIX &m, float out[9]);

class GLBackend final : public Backend {
  public:
    ~GLBackend() override;
    bool Init(HWND hwnd, GLAttempt attempt, std::string *error);

    bool IsHeadless() const override { return false; }
    bool WantsVertices() const override { return true; }
    void ApplyPresentParameters(const D3DPRESENT_PARAMETERS &p) override;
    void VertexBufferWillChange(VertexBuffer &vb) override;
    void VertexBufferDestroyed(VertexBuffer &vb) override;
    bool Present() override;
    bool CreateSurfaceStorage(Surface &s) override;
    bool CreateTextureStorage(Texture &t) override;
    void TextureWillChange(Texture &t) override;
    void TextureChanged(Texture &t) override;
    void ReadTexture(Texture &t, UINT level, std::vector<uint8_t> &out) override;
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
    // The vertex store (gl_vertices.cpp): resident buffers and this batch's streamed vertices.
    bool CreateVertexStore();
    Resident &ResidentFor(VertexBuffer &vb, const DrawSubmission &d);
    bool ArenaAllocate(uint32_t count, uint32_t &start);
    void ArenaFree(uint32_t start, uint32_t count);
    void GrowVertexStore(uint32_t streamVertices, uint32_t arenaVertices);
    uint32_t AppendRecord(const DrawSubmission &d, uint8_t material, uint8_t picture,
                          uint32_t maxIndex);
    void BeginBatch(const DrawSubmission &d);
    // Whether the draw's diffuse colour, as the stages read it, has alpha 1 throughout.
    bool DiffuseAlphaOne(const DrawSubmission &d, uint8_t opaqueColors) const;
    // Whether every fragment of the executing batch leaves the stages with alpha 1.
    bool FragmentAlphaOne(const Snapshot &s) const;
    void UploadBatch(size_t &refBase, size_t &indexOffset);

    void BuildSnapshot(const DrawSubmission &d, Snapshot &s);
    Program *GetProgram(const ProgramKey &key);
    void Execute();
    void ApplyFixed(const FixedState &f, bool force);
    void BindTarget(Surface *color, Surface *depth);
    GLuint Framebuffer(Surface *color, Surface *depth);
    void Attachment(Surface *s, GLuint &tex, GLint &level) const;
    void UploadDirty(Texture &t);
    void UploadLevels(Texture &t, uint32_t levels);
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
    GLuint vao_ = 0;
    StreamRing refs_, indexRing_, records_;
    // The vertex store: a ring of streamed vertices, then the resident arena.
    GLuint store_ = 0, storeTex_ = 0, recordTex_ = 0;
    uint32_t streamCapacity_ = 0, arenaCapacity_ = 0, streamCursor_ = 0;
    std::vector<std::pair<uint32_t, uint32_t>> arenaFree_; // (start, count), by start
    std::unordered_map<const VertexBuffer *, std::vector<Resident>> residents_;
    Staging<UnifiedVertex> convertScratch_;
    Staging<uint32_t> visibleChunks_; // the draw's chunks inside the view
    Surface *backBuffer_ = nullptr;
    int scaleSetting_ = 1;
    float scale_ = 1.0f;
    float maxScale_ = float(kMaxRenderScale);
    std::vector<Surface *> scaledSurfaces_;
    std::vector<Texture *> scaledTextures_;
    GLuint scratchTex_ = 0, scratchFbo_ = 0;
    LONG scratchW_ = 0, scratchH_ = 0;

    std::unordered_map<ProgramKey, Program, KeyHash, KeyEq> programs_;
    std::map<uint32_t, std::string> shaderSources_; // vertex shader id -> its source
    std::map<std::tuple<GLuint, GLint, GLuint>, GLuint> framebuffers_;
    std::map<std::array<uint32_t, 8>, GLuint> samplers_;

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
    uint64_t batchSerial_ = 1;    // the open batch's number
    bool batchDiffuseOne_ = true; // every draw so far has diffuse alpha 1
    bool batchBlended_ = false;   // some draw blends world matrices
    // The open batch, staged: vertex references, list indices into them, streamed vertices
    // (bound for the store's ring at batchStreamBase_) and draw records (bound for the record
    // ring at batchRecordBase_).
    Staging<VertexRef> batchRefs_;
    Staging<uint32_t> batchIndices_;
    Staging<UnifiedVertex> batchStream_;
    Staging<float> batchRecordTexels_; // four floats a texel
    uint32_t batchStreamBase_ = 0, batchRecordBase_ = 0;
    size_t lastRecord_ = SIZE_MAX, lastRecordTexels_ = 0; // for reuse by the next draw

    GLuint currentProgram_ = 0;
    FixedState applied_{};
    bool appliedValid_ = false;
    GLuint boundFbo_ = ~0u;
    // QM_GL_NO_RASTER: batches are built, uploaded and bound as ever but not drawn, so a
    // benchmark can tell the frame's own cost from the rasterizer's work on its draws.
    bool noRaster_ = false;
};

} // namespace qm::d3d::gl
