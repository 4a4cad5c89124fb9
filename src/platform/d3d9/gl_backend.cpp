#include "platform/d3d9/gl_backend.h"

namespace qm::d3d {
std::unique_ptr<Backend> CreateGLBackend(HWND, GLAttempt, const D3DPRESENT_PARAMETERS &,
                                         std::string *error) {
    if (error) *error = "not built yet";
    return nullptr;
}
} // namespace qm::d3d
