// The OpenGL 3.3 backend: a context on the game's SDL window, the 640 x 480 offscreen back
// buffer, generated fixed-function programs and merged draws.
#pragma once
#include "platform/d3d9/backend.h"

#include <memory>
#include <string>

namespace qm::d3d {

// How hard to try for a context, matching the three device requests of the game's start-up.
enum class GLAttempt {
    Core,      // OpenGL 3.3 core, forward compatible
    CorePlain, // OpenGL 3.3 core without optional extras
    Software,  // Mesa's software renderer
};

// Where Present puts the 640 x 480 back buffer in a drawable of w x h pixels: as large as
// fits with its shape kept, centred, the rest black (x, y from the top-left).
struct PresentRect {
    int x, y, w, h;
};
PresentRect LetterboxRect(int drawableW, int drawableH);

// Null (with the reason in *error) when no working context could be made. A null window,
// or one without an SDL window, gets a hidden window of the backend's own (tests).
std::unique_ptr<Backend> CreateGLBackend(HWND window, GLAttempt attempt,
                                         const D3DPRESENT_PARAMETERS &params, std::string *error);

} // namespace qm::d3d
