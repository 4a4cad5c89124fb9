// The OpenGL 3.3 backend: the context on the game's window, surfaces and textures as GL
// objects, clears, read-backs and presentation of the 640 x 480 back buffer.
#include "platform/d3d9/gl_internal.h"

#include "platform/win/window.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>

namespace qm::d3d {
namespace gl {

// Compiles one shader stage. It returns the shader name, or 0 on failure, in which case the shader
// is deleted and, when log is given, it receives the driver's message, cut to the 4096-byte
// buffer.
GLuint Compile(GLenum type, const std::string &src, std::string *log) {
    GLuint sh = glCreateShader(type);
    const char *p = src.c_str();
    glShaderSource(sh, 1, &p, nullptr);
    glCompileShader(sh);
    GLint ok = 0;
    glGetShaderiv(sh, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buf[4096];
        glGetShaderInfoLog(sh, sizeof buf, nullptr, buf);
        if (log) *log = buf;
        glDeleteShader(sh);
        return 0;
    }
    return sh;
}

GLBackend::~GLBackend() {
    if (context_) {
        // Deleting GL objects needs this context current, even if another context was current when
        // the backend is destroyed.
        SDL_GL_MakeCurrent(window_, context_);
        // Objects exist only once Init got past the version check.
        if (vao_) {
            for (auto &[k, p] : programs_)
                if (p.id) glDeleteProgram(p.id);
            for (auto &[k, f] : framebuffers_)
                glDeleteFramebuffers(1, &f);
            for (auto &[k, s] : samplers_)
                glDeleteSamplers(1, &s);
            // Zero names in these lists, such as a ring that was never made, are silently skipped
            // by glDelete*.
            const GLuint buffers[] = {refs_.buffer, indexRing_.buffer, records_.buffer, store_};
            glDeleteBuffers(4, buffers);
            const GLuint textures[] = {storeTex_, recordTex_};
            glDeleteTextures(2, textures);
            glDeleteVertexArrays(1, &vao_);
            if (scratchFbo_) glDeleteFramebuffers(1, &scratchFbo_);
            if (scratchTex_) glDeleteTextures(1, &scratchTex_);
        }
        SDL_GL_DeleteContext(context_);
    }
    // The game's window belongs to the game; only the hidden window made in Init is destroyed
    // here.
    if (ownWindow_ && window_) SDL_DestroyWindow(window_);
}

bool GLBackend::Init(HWND hwnd, GLAttempt attempt, std::string *error) {
    // Every failure stores its reason and returns false. Any context or window made so far stays
    // in members, so the destructor can free it.
    auto fail = [&](const std::string &why) {
        if (error) *error = why;
        return false;
    };
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return fail(std::string("SDL video: ") + SDL_GetError());
    // The software renderer allocates vertex storage the size of a batch for every GL draw
    // and frees it after; glibc would give blocks that large back to the kernel and fault
    // them in again a few frames later. Large blocks stay in the heap and the heap keeps its
    // free top, so a steady frame touches no new page.
    mallopt(M_MMAP_THRESHOLD, 16 << 20);
    mallopt(M_TRIM_THRESHOLD, 8 << 20);
    const char *noRaster = std::getenv("QM_GL_NO_RASTER");
    // QM_GL_NO_RASTER counts as set when it is non-empty and not "0".
    noRaster_ = noRaster && *noRaster && std::strcmp(noRaster, "0") != 0;
    if (attempt == GLAttempt::Software) {
        // Mesa picks its software rasterizer from the environment; this reaches drivers
        // that are still to be loaded for this display.
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    // Only the Core attempt adds the forward-compatible flag; CorePlain and Software ask for a
    // core profile with no flags.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS,
                        attempt == GLAttempt::Core ? SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG : 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The game's window carries its SDL window, and the context is created on it.
    if (hwnd && hwnd->sdl) {
        window_ = hwnd->sdl;
    } else {
        // No game window (tests): a hidden one of our own carries the context.
        window_ = SDL_CreateWindow("quillmoor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                   kBackBufferWidth, kBackBufferHeight,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window_) return fail(std::string("window: ") + SDL_GetError());
        ownWindow_ = true;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) return fail(std::string("context: ") + SDL_GetError());
    if (SDL_GL_MakeCurrent(window_, context_) != 0)
        return fail(std::string("make current: ") + SDL_GetError());
    // libepoxy reports the version times ten, so 33 means 3.3.
    if (epoxy_gl_version() < 33) return fail("OpenGL 3.3 is not available");

    if (!CreateVertexStore()) return fail("the vertex store could not be made");
    // Front faces are the ones Direct3D calls clockwise: with rows stored top first, a
    // triangle clockwise on screen is counter-clockwise in GL's window coordinates.
    glFrontFace(GL_CCW);
    // One-byte alignment lets rows of any width move tightly packed, such as a 30-pixel L8 level
    // (30 bytes per row), in uploads, glGetTexImage and glReadPixels.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);

    // The largest targets the game makes are the 1024 x 512 screen texture and its depth
    // surface: the scale stops where those would no longer fit the driver's limits.
    GLint maxTex = 0, maxRb = 0, maxVp[2] = {0, 0};
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTex);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxRb);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, maxVp);
    const GLint limit = std::min({maxTex, maxRb, maxVp[0], maxVp[1]});
    // The scale is capped so that 1024 scaled stays within the smallest limit: a limit of 16384
    // allows 16, 2048 allows 2, and limits under 1024 still give 1.
    maxScale_ = std::max(1.0f, float(limit) / 1024.0f);
    scaleSetting_ = qm::RenderScaleSetting();
    // The first scale is fixed here, before any surface exists, so the first allocations already
    // use it.
    scale_ = WantedScale();
    return true;
}

float GLBackend::WantedScale() const {
    // A fixed setting is used as is, capped at maxScale_.
    if (scaleSetting_ != kRenderScaleWindow) return std::min(float(scaleSetting_), maxScale_);
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    // As large as the window shows the picture, never below the game's own size.
    float fit = std::min(float(dw) / kBackBufferWidth, float(dh) / kBackBufferHeight);
    // With a 640 x 480 back buffer, a 1920 x 1080 drawable gives min(3, 2.25) = 2.25; the scale
    // need not be a whole number.
    return std::clamp(fit, 1.0f, maxScale_);
}

void GLBackend::SetRenderScale(int setting) {
    scaleSetting_ = setting;
    // Rescale does nothing if the wanted scale equals the current one.
    Rescale(WantedScale());
}

float GLBackend::ScaleOf(const Surface *s) const {
    if (!s) return 1.0f;
    // Stand-alone surfaces are all targets or depth surfaces; texture levels only scale
    // when their texture is drawn into.
    if (s->container) return s->container->IsRenderTarget() ? scale_ : 1.0f;
    return scale_;
}

void GLBackend::Rescale(float scale) {
    // A difference under 1e-4 counts as equal, so float noise from the window size does not
    // rebuild every target.
    if (std::fabs(scale - scale_) < 1e-4f) return;
    // Queued draws must land in the old storage before it is re-specified at the new size.
    Flush();
    scale_ = scale;
    // New storage for every target; what they held is drawn again by the next frame.
    for (auto &[key, fbo] : framebuffers_)
        glDeleteFramebuffers(1, &fbo);
    framebuffers_.clear();
    // ~0u names no framebuffer, so the next BindTarget always binds again.
    boundFbo_ = ~0u;
    for (Surface *s : scaledSurfaces_)
        AllocateSurface(*s);
    for (Texture *t : scaledTextures_)
        AllocateTexture(*t);
    // Clearing appliedValid_ makes the next batch set its GL state again from scratch.
    appliedValid_ = false;
    ForgetPending(); // its viewport was mapped with the old scale
}

void GLBackend::ApplyPresentParameters(const D3DPRESENT_PARAMETERS &p) {
    // Full screen is the desktop's own mode, scaled; the display mode never changes.
    if (!ownWindow_) {
        Uint32 flags = SDL_GetWindowFlags(window_);
        bool isFull = flags & SDL_WINDOW_FULLSCREEN_DESKTOP;
        if (!p.Windowed && !isFull)
            SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        else if (p.Windowed && isFull)
            SDL_SetWindowFullscreen(window_, 0);
    }
    // Vsync is on only when the game does not ask for immediate presentation and the setting
    // allows it.
    bool wait = p.PresentationInterval != D3DPRESENT_INTERVAL_IMMEDIATE && qm::VsyncAllowed();
    SDL_GL_SetSwapInterval(wait ? 1 : 0);
}

// Gives the GL texture and mip level that hold a surface: a texture level's texture and level, a
// stand-alone surface's own name at level 0, or 0 and 0 for null.
void GLBackend::Attachment(Surface *s, GLuint &tex, GLint &level) const {
    tex = 0, level = 0;
    if (!s) return;
    if (s->container)
        tex = s->container->glName, level = GLint(s->level);
    else
        tex = s->glName;
}

// Framebuffers are cached by (color texture, level, depth renderbuffer), so each pairing is made
// once until Rescale or a destroyed object drops it.
GLuint GLBackend::Framebuffer(Surface *color, Surface *depth) {
    GLuint tex;
    GLint level;
    Attachment(color, tex, level);
    GLuint rb = depth ? depth->glName : 0;
    auto key = std::make_tuple(tex, level, rb);
    auto it = framebuffers_.find(key);
    if (it != framebuffers_.end()) return it->second;
    GLuint fbo;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    // Attaching texture 0 for a null color surface leaves the color attachment empty.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, level);
    if (rb) {
        // Depth formats that carry stencil bits attach as depth-stencil; the rest attach as depth
        // only.
        GLenum attach = (depth->format == D3DFMT_D24S8 || depth->format == D3DFMT_D24X4S4 ||
                         depth->format == D3DFMT_D15S1)
                            ? GL_DEPTH_STENCIL_ATTACHMENT
                            : GL_DEPTH_ATTACHMENT;
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, attach, GL_RENDERBUFFER, rb);
    }
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // An incomplete framebuffer is only logged; it is still cached and returned.
    if (status != GL_FRAMEBUFFER_COMPLETE)
        std::fprintf(stderr, "d3d9: render target incomplete (0x%x)\n", status);
    // Making the framebuffer leaves it bound, and recording that lets BindTarget skip binding it
    // again.
    boundFbo_ = fbo;
    framebuffers_[key] = fbo;
    return fbo;
}

void GLBackend::BindTarget(Surface *color, Surface *depth) {
    GLuint fbo = Framebuffer(color, depth);
    if (fbo != boundFbo_) {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        boundFbo_ = fbo;
    }
}

// Drops every cached framebuffer whose color texture or depth renderbuffer has this name. It must
// run before the name is deleted, while the cache still holds the framebuffers that use it.
void GLBackend::DropFramebuffersUsing(GLuint name) {
    for (auto it = framebuffers_.begin(); it != framebuffers_.end();) {
        if (std::get<0>(it->first) == name || std::get<2>(it->first) == name) {
            if (boundFbo_ == it->second) boundFbo_ = ~0u;
            glDeleteFramebuffers(1, &it->second);
            it = framebuffers_.erase(it);
        } else {
            ++it;
        }
    }
}

void GLBackend::AllocateSurface(Surface &s) {
    const float k = ScaleOf(&s);
    // The GL storage is the game's size times the surface's scale; lock, fill and blit rectangles
    // are scaled with the same factor.
    const GLsizei w = Scaled(LONG(s.width), k), h = Scaled(LONG(s.height), k);
    if (IsDepthFormat(s.format)) {
        glBindRenderbuffer(GL_RENDERBUFFER, s.glName);
        // D16 formats map to 16-bit depth, D24X8 and D32 to 24-bit depth, and every other depth
        // format to 24-bit depth with 8-bit stencil.
        GLenum fmt = s.format == D3DFMT_D16 || s.format == D3DFMT_D16_LOCKABLE
                         ? GL_DEPTH_COMPONENT16
                     : (s.format == D3DFMT_D24X8 || s.format == D3DFMT_D32) ? GL_DEPTH_COMPONENT24
                                                                            : GL_DEPTH24_STENCIL8;
        glRenderbufferStorage(GL_RENDERBUFFER, fmt, w, h);
    } else {
        glBindTexture(GL_TEXTURE_2D, s.glName);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
        // With a single level, the texture is complete for sampling under the default filters.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    }
}

bool GLBackend::CreateSurfaceStorage(Surface &s) {
    // Resources can be created while no context is current, so this context is made current first.
    SDL_GL_MakeCurrent(window_, context_);
    if (IsDepthFormat(s.format)) {
        glGenRenderbuffers(1, &s.glName);
    } else {
        glGenTextures(1, &s.glName);
        // The back buffer is remembered for Present and ReadBackBuffer.
        if (s.kind == Surface::Kind::BackBuffer) backBuffer_ = &s;
    }
    AllocateSurface(s);
    // Every stand-alone surface is listed here, so Rescale gives it new storage when the scale
    // changes.
    scaledSurfaces_.push_back(&s);
    // glGetError reports whether any GL error is pending, so a failure in the calls above makes
    // the creation fail.
    return glGetError() == GL_NO_ERROR;
}

void GLBackend::AllocateTexture(Texture &t) {
    // Only textures that are drawn into scale; their levels all use the same factor.
    const float k = t.IsRenderTarget() ? scale_ : 1.0f;
    glBindTexture(GL_TEXTURE_2D, t.glName);
    // Four-byte formats are stored as RGBA8 with BGRA uploads; one-byte formats such as A8 and L8
    // get a single red channel.
    bool wide = BytesPerPixel(t.format) == 4;
    for (UINT l = 0; l < t.levels; ++l)
        glTexImage2D(GL_TEXTURE_2D, GLint(l), wide ? GL_RGBA8 : GL_R8,
                     Scaled(LONG(t.LevelWidth(l)), k), Scaled(LONG(t.LevelHeight(l)), k), 0,
                     wide ? GL_BGRA : GL_RED, GL_UNSIGNED_BYTE, nullptr);
}

bool GLBackend::CreateTextureStorage(Texture &t) {
    glGenTextures(1, &t.glName);
    AllocateTexture(t);
    // Only textures that are drawn into are listed for Rescale, because their size depends on the
    // scale.
    if (t.IsRenderTarget()) scaledTextures_.push_back(&t);
    glBindTexture(GL_TEXTURE_2D, t.glName);
    // Capping the level range at the declared levels keeps a texture complete without a full mip
    // chain.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(t.levels - 1));
    // Formats without alpha read alpha 1; eight-bit formats spread their one channel.
    GLint swz[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
    if (t.format == D3DFMT_X8R8G8B8) swz[3] = GL_ONE;
    // With these swizzles an A8 texel reads as (0,0,0,a) and an L8 texel reads as (l,l,l,1).
    if (t.format == D3DFMT_A8) swz[0] = swz[1] = swz[2] = GL_ZERO, swz[3] = GL_RED;
    if (t.format == D3DFMT_L8) swz[0] = swz[1] = swz[2] = GL_RED, swz[3] = GL_ONE;
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swz);
    return glGetError() == GL_NO_ERROR;
}

void GLBackend::UploadDirty(Texture &t) {
    // GL holds the only contents of a texture that is drawn into, so CPU copies are never uploaded
    // over it.
    if (!t.dirtyLevels || t.IsRenderTarget()) return;
    UploadLevels(t, t.dirtyLevels);
}

void GLBackend::UploadLevels(Texture &t, uint32_t levels) {
    glBindTexture(GL_TEXTURE_2D, t.glName);
    bool wide = BytesPerPixel(t.format) == 4;
    // Levels are one bit each in a 32-bit mask, so levels past 31 are never uploaded.
    for (UINT l = 0; l < t.levels && l < 32; ++l) {
        // A level with no CPU pixels is skipped, and its dirty bit stays set.
        if (!(levels & (1u << l)) || t.pixels[l].empty()) continue;
        NoteOpacity(t, l);
        glTexSubImage2D(GL_TEXTURE_2D, GLint(l), 0, 0, GLsizei(t.LevelWidth(l)),
                        GLsizei(t.LevelHeight(l)), wide ? GL_BGRA : GL_RED, GL_UNSIGNED_BYTE,
                        t.pixels[l].data());
        t.dirtyLevels &= ~(1u << l);
        // A level written at most once is a loaded picture: GL's copy is the only one kept.
        if (t.writes[l] <= 1 && !t.Locked(l)) std::vector<uint8_t>().swap(t.pixels[l]);
    }
}

void GLBackend::TextureChanged(Texture &t) {
    // A picture just loaded goes to GL at once, so its copy here is freed before the next
    // picture loads; levels written again and again keep theirs and upload when drawn.
    uint32_t loaded = 0;
    for (UINT l = 0; l < t.levels && l < 32; ++l)
        if ((t.dirtyLevels & (1u << l)) && t.writes[l] == 1 && !t.Locked(l)) loaded |= 1u << l;
    if (loaded && !t.IsRenderTarget()) UploadLevels(t, loaded);
}

void GLBackend::ReadTexture(Texture &t, UINT level, std::vector<uint8_t> &out) {
    const bool wide = BytesPerPixel(t.format) == 4;
    // Bytes are width x height x 1 or 4, packed tightly because Init set pack alignment to 1.
    out.resize(size_t(t.LevelWidth(level)) * t.LevelHeight(level) * (wide ? 4 : 1));
    glBindTexture(GL_TEXTURE_2D, t.glName);
    glGetTexImage(GL_TEXTURE_2D, GLint(level), wide ? GL_BGRA : GL_RED, GL_UNSIGNED_BYTE,
                  out.data());
}

bool GLBackend::BatchUses(const Texture &t) const {
    if (!open_) return false;
    // A texture is in use by the open batch if it is stage 1's texture, owns the batch's target,
    // or is one of the batch's pictures.
    if (batch_.bind.tex[1] == &t || (batch_.bind.target && batch_.bind.target->container == &t))
        return true;
    for (int i = 0; i < pictureCount_; ++i)
        if (pictures_[i].tex == &t) return true;
    return false;
}

void GLBackend::TextureWillChange(Texture &t) {
    // Queued draws that use the texture are drawn before its contents change, so they see the old
    // contents.
    if (BatchUses(t)) Flush();
}

void GLBackend::ForgetPending() {
    // The next draw rebuilds its state; nothing may point at a freed object meanwhile.
    std::memset(&pending_, 0, sizeof pending_);
    pendingVersion_ = 0;
}

void GLBackend::TextureDestroyed(Texture &t) {
    // The batch is drawn first, while the texture still exists, and only then are pending
    // references dropped and GL names deleted.
    if (BatchUses(t)) Flush();
    if (pending_.pic.tex == &t || pending_.bind.tex[1] == &t ||
        (pending_.bind.target && pending_.bind.target->container == &t))
        ForgetPending();
    std::erase(scaledTextures_, &t);
    // glName is zeroed after deletion, so a second call does no GL work.
    if (t.glName) {
        DropFramebuffersUsing(t.glName);
        glDeleteTextures(1, &t.glName);
        t.glName = 0;
    }
}

void GLBackend::SurfaceDestroyed(Surface &s) {
    // As with textures, a batch drawing into or depth-testing against this surface is flushed
    // before it goes away.
    if (open_ && (batch_.bind.target == &s || batch_.bind.depth == &s)) Flush();
    if (pending_.bind.target == &s || pending_.bind.depth == &s) ForgetPending();
    if (backBuffer_ == &s) backBuffer_ = nullptr;
    std::erase(scaledSurfaces_, &s);
    if (!s.glName) return;
    DropFramebuffersUsing(s.glName);
    // Depth surfaces were made as renderbuffers and others as textures, so each is deleted the
    // same way it was created.
    if (IsDepthFormat(s.format))
        glDeleteRenderbuffers(1, &s.glName);
    else
        glDeleteTextures(1, &s.glName);
    s.glName = 0;
}

bool GLBackend::PrepareVertexShader(VertexShader &vs) {
    // Compiling here only checks the source; GetProgram compiles it again, with or without
    // indicesAsColor, each time it links a program.
    std::string src = CustomVertexSource(vs.source, false);
    std::string log;
    GLuint sh = Compile(GL_VERTEX_SHADER, src, &log);
    if (!sh) {
        std::fprintf(stderr, "d3d9: CreateVertexShader: the shader does not compile:\n%s\n",
                     log.c_str());
        return false;
    }
    glDeleteShader(sh);
    // The source is kept by shader id; GetProgram fails for any id that has no entry here.
    shaderSources_[vs.id] = vs.source;
    return true;
}

Program *GLBackend::GetProgram(const ProgramKey &key) {
    auto it = programs_.find(key);
    // Failures are cached too: a key that once failed returns null at once and is never compiled
    // again.
    if (it != programs_.end()) return it->second.failed ? nullptr : &it->second;
    Program &p = programs_[key];
    std::string vsrc;
    if (key.vertexShaderId) {
        auto s = shaderSources_.find(key.vertexShaderId);
        if (s == shaderSources_.end()) {
            p.failed = true;
            return nullptr;
        }
        vsrc = CustomVertexSource(s->second, key.indicesAsColor);
    } else {
        vsrc = FixedVertexSource(key);
    }
    std::string log;
    GLuint vs = Compile(GL_VERTEX_SHADER, vsrc, &log);
    // The fragment stage is compiled only if the vertex stage compiled, so log holds the first
    // error.
    GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, FragmentSource(key), &log) : 0;
    if (!vs || !fs) {
        std::fprintf(stderr, "d3d9: generated program does not compile:\n%s\n", log.c_str());
        if (vs) glDeleteShader(vs);
        p.failed = true;
        return nullptr;
    }
    p.id = glCreateProgram();
    glAttachShader(p.id, vs);
    glAttachShader(p.id, fs);
    // The output binding must be set before linking to take effect.
    glBindFragDataLocation(p.id, 0, "oColor");
    glLinkProgram(p.id);
    // The linked program keeps the compiled code, so the shader objects can be deleted now.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char buf[4096];
        glGetProgramInfoLog(p.id, sizeof buf, nullptr, buf);
        std::fprintf(stderr, "d3d9: program does not link:\n%s\n", buf);
        glDeleteProgram(p.id);
        p.id = 0;
        p.failed = true;
        return nullptr;
    }
    // Uniforms a generated program lacks get -1, and GL ignores glUniform calls on -1, so every
    // program sets the same list.
    auto loc = [&](const char *n) { return glGetUniformLocation(p.id, n); };
    p.uView = loc("uView"), p.uProj = loc("uProj"), p.uNormalView = loc("uNormalView");
    p.uTexMat = loc("uTexMat"), p.uMaterials = loc("uMaterials"), p.uPicMat = loc("uPicMat");
    p.uGlobalAmbient = loc("uGlobalAmbient"), p.uLightDiffuse = loc("uLightDiffuse");
    p.uLightSpecular = loc("uLightSpecular"), p.uLightAmbient = loc("uLightAmbient");
    p.uLightDir = loc("uLightDir"), p.uFog = loc("uFog"), p.uViewport = loc("uViewport");
    p.uHalfPixel = loc("uHalfPixel"), p.uPointSize = loc("uPointSize");
    p.uTex0 = loc("uTex0"), p.uTex1 = loc("uTex1"), p.uTFactor = loc("uTFactor");
    p.uConst = loc("uConst"), p.uFogColor = loc("uFogColor"), p.uAlphaRef = loc("uAlphaRef");
    p.uC = loc("c");
    glUseProgram(p.id);
    // glUniform writes to the bound program, so this one is bound, and currentProgram_ is updated
    // so later binds can see it is already current.
    currentProgram_ = p.id;
    glUniform1i(p.uTex0, 0);
    glUniform1i(p.uTex1, 1);
    glUniform1i(loc("uVertexStore"), GLint(kStoreUnit));
    glUniform1i(loc("uRecords"), GLint(kRecordUnit));
    // A batch's further stage 0 pictures sit on the units after stage 1's.
    const GLint units[kBatchPictures - 1] = {2, 3, 4};
    GLint pics = loc("uPic");
    if (pics >= 0) glUniform1iv(pics, kBatchPictures - 1, units);
    return &p;
}

void GLBackend::Clear(const DeviceState &st, DWORD count, const D3DRECT *rects, DWORD flags,
                      D3DCOLOR color, float z, DWORD stencil) {
    // Queued draws are drawn before the clear, keeping Direct3D's order of operations.
    Flush();
    auto *target = static_cast<Surface *>(st.renderTarget.Get());
    auto *depth = static_cast<Surface *>(st.depthStencil.Get());
    if (!target) return;
    BindTarget(target, depth);
    // Clearing ignores the write masks, as on Direct3D; the next batch sets them again.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    appliedValid_ = false;
    float c[4];
    StoreColor(c, color);
    if (target->format == D3DFMT_X8R8G8B8) c[3] = 1.0f;
    glClearColor(c[0], c[1], c[2], c[3]);
    glClearDepth(z);
    glClearStencil(GLint(stencil));
    GLbitfield bits = 0;
    if (flags & D3DCLEAR_TARGET) bits |= GL_COLOR_BUFFER_BIT;
    // Depth and stencil are cleared only when a depth surface is bound.
    if (depth && (flags & D3DCLEAR_ZBUFFER)) bits |= GL_DEPTH_BUFFER_BIT;
    if (depth && (flags & D3DCLEAR_STENCIL)) bits |= GL_STENCIL_BUFFER_BIT;
    // Only the viewport is cleared (and within it, the given rectangles).
    const D3DVIEWPORT9 &vp = st.viewport;
    LONG vx0 = LONG(vp.X), vy0 = LONG(vp.Y), vx1 = LONG(vp.X + vp.Width),
         vy1 = LONG(vp.Y + vp.Height);
    const float k = ScaleOf(target);
    // The scissor uses top-down rows without flipping, because targets store their top row first.
    glEnable(GL_SCISSOR_TEST);
    auto clearRect = [&](LONG x0, LONG y0, LONG x1, LONG y1) {
        x0 = std::max(x0, vx0), y0 = std::max(y0, vy0);
        x1 = std::min(x1, vx1), y1 = std::min(y1, vy1);
        // Each rectangle is clipped to the viewport, and one left empty is skipped. With a 640 x
        // 480 viewport at 0,0, the rectangle (600,400)-(700,500) clears (600,400)-(640,480).
        if (x0 >= x1 || y0 >= y1) return;
        const GLint sx = Scaled(x0, k), sy = Scaled(y0, k);
        glScissor(sx, sy, Scaled(x1, k) - sx, Scaled(y1, k) - sy);
        glClear(bits);
    };
    // With no rectangles, the whole viewport is cleared.
    if (count == 0) clearRect(vx0, vy0, vx1, vy1);
    for (DWORD i = 0; i < count; ++i)
        clearRect(rects[i].x1, rects[i].y1, rects[i].x2, rects[i].y2);
    glDisable(GL_SCISSOR_TEST);
}

void GLBackend::ColorFill(Surface &s, const RECT *r, D3DCOLOR color) {
    Flush();
    BindTarget(&s, nullptr);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    appliedValid_ = false;
    float c[4];
    StoreColor(c, color);
    // Unlike Clear, this ignores the viewport and any depth surface, and a null rectangle fills
    // the whole surface.
    if (s.format == D3DFMT_X8R8G8B8) c[3] = 1.0f;
    glClearColor(c[0], c[1], c[2], c[3]);
    const float k = ScaleOf(&s);
    RECT full{0, 0, LONG(s.width), LONG(s.height)};
    const RECT &f = r ? *r : full;
    glEnable(GL_SCISSOR_TEST);
    glScissor(Scaled(f.left, k), Scaled(f.top, k), Scaled(f.right, k) - Scaled(f.left, k),
              Scaled(f.bottom, k) - Scaled(f.top, k));
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

void GLBackend::StretchRect(Surface &src, const RECT *sr, Surface &dst, const RECT *dr,
                            bool linear) {
    Flush();
    // A texture level written by a blit is no longer known to be opaque, so its bit is cleared.
    if (dst.container && dst.level < 32) dst.container->opaqueLevels &= ~(1u << dst.level);
    RECT s = sr ? *sr : RECT{0, 0, LONG(src.width), LONG(src.height)};
    RECT d = dr ? *dr : RECT{0, 0, LONG(dst.width), LONG(dst.height)};
    GLuint readFbo = Framebuffer(&src, nullptr);
    GLuint drawFbo = Framebuffer(&dst, nullptr);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, readFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, drawFbo);
    // Both are stored top row first, so no flip is needed.
    const float ks = ScaleOf(&src), kd = ScaleOf(&dst);
    glBlitFramebuffer(Scaled(s.left, ks), Scaled(s.top, ks), Scaled(s.right, ks),
                      Scaled(s.bottom, ks), Scaled(d.left, kd), Scaled(d.top, kd),
                      Scaled(d.right, kd), Scaled(d.bottom, kd), GL_COLOR_BUFFER_BIT,
                      linear ? GL_LINEAR : GL_NEAREST);
    // The blit changes both bindings, so the default framebuffer is bound and the cached binding
    // is forgotten.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    boundFbo_ = ~0u;
}

// A picture at the game's own size stands between a scaled surface and the CPU: toScratch copies
// the surface down into it, otherwise it is copied back up.
void GLBackend::BlitScratch(Surface &s, bool toScratch) {
    const LONG w = LONG(s.width), h = LONG(s.height);
    if (!scratchTex_) {
        glGenTextures(1, &scratchTex_);
        glGenFramebuffers(1, &scratchFbo_);
    }
    // The scratch picture is re-specified only when the size changes, so repeated locks of one
    // surface reuse it.
    if (scratchW_ != w || scratchH_ != h) {
        glBindTexture(GL_TEXTURE_2D, scratchTex_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, scratchFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, scratchTex_, 0);
        scratchW_ = w, scratchH_ = h;
    }
    const GLuint target = Framebuffer(&s, nullptr);
    const float k = ScaleOf(&s);
    const GLint sw = Scaled(w, k), sh = Scaled(h, k);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, toScratch ? target : scratchFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, toScratch ? scratchFbo_ : target);
    glDisable(GL_SCISSOR_TEST);
    // Down: each game pixel is the mean of the device pixels it covers (exact at scale 2).
    if (toScratch)
        glBlitFramebuffer(0, 0, sw, sh, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    else
        glBlitFramebuffer(0, 0, w, h, 0, 0, sw, sh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // After a copy down, the scratch framebuffer stays bound, so the caller's glReadPixels or
    // upload works at the game's size.
    glBindFramebuffer(GL_FRAMEBUFFER, toScratch ? scratchFbo_ : 0);
    boundFbo_ = ~0u;
}

bool GLBackend::ReadSurface(Surface &s, std::vector<uint8_t> &out) {
    if (IsDepthFormat(s.format)) return false;
    Flush();
    // A lock sees the game's own size; a finer target is averaged down to it.
    if (ScaleOf(&s) != 1.0f)
        BlitScratch(s, true);
    else
        BindTarget(&s, nullptr);
    // Four bytes per pixel in BGRA order, read from whichever framebuffer the step above left
    // bound.
    out.resize(size_t(s.width) * s.height * 4);
    glReadPixels(0, 0, GLsizei(s.width), GLsizei(s.height), GL_BGRA, GL_UNSIGNED_BYTE, out.data());
    return glGetError() == GL_NO_ERROR;
}

void GLBackend::WriteSurface(Surface &s, const std::vector<uint8_t> &in) {
    // Input too small for a full 32-bit image is ignored, and so is any depth surface.
    if (IsDepthFormat(s.format) || in.size() < size_t(s.width) * s.height * 4) return;
    Flush();
    if (ScaleOf(&s) != 1.0f) {
        // The copy down also brings the current contents into scratch, but the upload below covers
        // them fully.
        BlitScratch(s, true); // sizes the scratch picture
        glBindTexture(GL_TEXTURE_2D, scratchTex_);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GLsizei(s.width), GLsizei(s.height), GL_BGRA,
                        GL_UNSIGNED_BYTE, in.data());
        BlitScratch(s, false);
        return;
    }
    GLuint tex;
    GLint level;
    Attachment(&s, tex, level);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, GLsizei(s.width), GLsizei(s.height), GL_BGRA,
                    GL_UNSIGNED_BYTE, in.data());
}

bool GLBackend::ReadBackBuffer(std::vector<uint8_t> &rgba, int &w, int &h) {
    if (!backBuffer_) return false;
    Flush();
    BindTarget(backBuffer_, nullptr);
    // The back buffer is read at device size, in RGBA rather than the BGRA used elsewhere.
    w = Scaled(LONG(backBuffer_->width), scale_), h = Scaled(LONG(backBuffer_->height), scale_);
    rgba.resize(size_t(w) * size_t(h) * 4);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // The back buffer has no alpha channel to show.
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
    return glGetError() == GL_NO_ERROR;
}

bool GLBackend::Present() {
    Flush();
    if (!backBuffer_) return false;
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    // A window reporting no size is treated as the back buffer's own size.
    if (dw <= 0 || dh <= 0) dw = kBackBufferWidth, dh = kBackBufferHeight;
    PresentRect r = LetterboxRect(dw, dh);
    GLuint readFbo = Framebuffer(backBuffer_, nullptr);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, readFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    appliedValid_ = false;
    glViewport(0, 0, dw, dh);
    // Only bars beside a letterboxed picture need clearing: a picture filling the window
    // covers every pixel of it.
    if (r.x > 0 || r.y > 0 || r.w < dw || r.h < dh) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // The window's rows run bottom up; the back buffer's top row goes to the top.
    int bottom = dh - r.y - r.h;
    const GLint bw = Scaled(LONG(backBuffer_->width), scale_);
    const GLint bh = Scaled(LONG(backBuffer_->height), scale_);
    // The destination's y runs from top to bottom, which flips the picture. With dh 1080, r.y 0
    // and r.h 1080, bottom is 0 and the blit goes from y 1080 down to 0.
    glBlitFramebuffer(0, 0, bw, bh, r.x, bottom + r.h, r.x + r.w, bottom, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    boundFbo_ = ~0u;
    SDL_GL_SwapWindow(window_);
    // At the window's scale the next frame is drawn at the size the window shows now.
    if (scaleSetting_ == kRenderScaleWindow) Rescale(WantedScale());
    return true;
}

} // namespace gl

// Largest picture with the back buffer's shape that fits the window, centred. A 1920 x 1080 window
// with a 640 x 480 buffer gives scale 2.25, size 1440 x 1080, at x 240, y 0.
PresentRect LetterboxRect(int dw, int dh) {
    double scale = std::min(double(dw) / kBackBufferWidth, double(dh) / kBackBufferHeight);
    int w = std::max(1, int(kBackBufferWidth * scale + 0.5));
    int h = std::max(1, int(kBackBufferHeight * scale + 0.5));
    return {(dw - w) / 2, (dh - h) / 2, w, h};
}

std::unique_ptr<Backend> CreateGLBackend(HWND window, GLAttempt attempt,
                                         const D3DPRESENT_PARAMETERS &, std::string *error) {
    auto be = std::make_unique<gl::GLBackend>();
    // On failure the unique_ptr destroys the partly made backend, and its destructor frees only
    // what Init got to create.
    if (!be->Init(window, attempt, error)) return nullptr;
    return be;
}

} // namespace qm::d3d
