// Direct3DCreate9 and the IDirect3D9 object: the display mode and device creation.
#include "platform/d3d9/device.h"
#include "platform/d3d9/gl_backend.h"
#include "platform/d3d9/headless_backend.h"
#include "platform/win/window.h"

#include <SDL.h>

#include <cstdio>

namespace qm::d3d {
namespace {

// Number of upcoming CreateDevice calls that still fail with D3DERR_NOTAVAILABLE; each call that
// gets past the argument checks uses up one.
int gFailuresToSimulate = 0;

class Direct3D final : public RefCounted<IDirect3D9> {
  public:
    // There is one adapter, and every method that takes an adapter index refuses anything but 0.
    UINT GetAdapterCount() override { return 1; }

    HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE *mode) override {
        if (adapter != 0 || !mode) return D3DERR_INVALIDCALL;
        // Headless runs have no display; they answer a fixed, common desktop.
        *mode = D3DDISPLAYMODE{1920, 1080, 60, D3DFMT_X8R8G8B8};
        // The fixed mode above is also what the caller gets on every path below where SDL cannot
        // report the desktop.
        if (qm::IsHeadless()) return D3D_OK;
        // If SDL video cannot be started, the call still succeeds with the fixed mode.
        if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return D3D_OK;
        SDL_DisplayMode dm;
        // Only size and refresh rate come from SDL; the format always stays X8R8G8B8, and if the
        // query fails all fields keep the fixed values.
        if (SDL_GetDesktopDisplayMode(0, &dm) == 0) {
            mode->Width = UINT(dm.w);
            mode->Height = UINT(dm.h);
            mode->RefreshRate = UINT(dm.refresh_rate);
        }
        return D3D_OK;
    }

    HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9 *caps) override {
        if (adapter != 0 || !caps) return D3DERR_INVALIDCALL;
        FillCaps(type, caps);
        return D3D_OK;
    }

    HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focus, DWORD behavior,
                         D3DPRESENT_PARAMETERS *params, IDirect3DDevice9 **out) override {
        if (!out) return D3DERR_INVALIDCALL;
        *out = nullptr;
        if (adapter != 0 || !params) return D3DERR_INVALIDCALL;
        // Simulated failures are counted only after the arguments pass, so a call with bad
        // arguments does not use one up.
        if (gFailuresToSimulate > 0) {
            --gFailuresToSimulate;
            return D3DERR_NOTAVAILABLE;
        }
        // The presentation window wins over the focus window when both are given.
        HWND window = params->hDeviceWindow ? params->hDeviceWindow : focus;
        std::unique_ptr<Backend> backend;
        if (qm::IsHeadless()) {
            backend = std::make_unique<HeadlessBackend>();
        } else {
            GLAttempt attempt;
            // HAL with hardware vertex processing asks for a forward-compatible 3.3 core context,
            // HAL without it asks for a plain 3.3 core context, REF asks for Mesa's software
            // rasterizer, and any other device type is not available.
            if (type == D3DDEVTYPE_HAL)
                attempt = (behavior & D3DCREATE_HARDWARE_VERTEXPROCESSING) ? GLAttempt::Core
                                                                           : GLAttempt::CorePlain;
            else if (type == D3DDEVTYPE_REF)
                attempt = GLAttempt::Software;
            else
                return D3DERR_NOTAVAILABLE;
            std::string error;
            backend = CreateGLBackend(window, attempt, *params, &error);
            // The backend fills error with the reason, which is logged together with the kind of
            // context that was tried.
            if (!backend) {
                std::fprintf(stderr, "d3d9: CreateDevice (%s) failed: %s\n",
                             attempt == GLAttempt::Core        ? "OpenGL 3.3 core"
                             : attempt == GLAttempt::CorePlain ? "OpenGL 3.3 core, no extras"
                                                               : "software OpenGL",
                             error.c_str());
                return D3DERR_NOTAVAILABLE;
            }
        }
        // Core is shared because resources are built with the device's core_, so each one can
        // reach the backend.
        auto core = std::make_shared<Core>();
        core->backend = std::move(backend);
        *out = new Device(this, std::move(core), window, type, behavior, *params);
        return D3D_OK;
    }
};

} // namespace

// A count of 0 or less turns simulated failures off.
void SimulateDeviceFailures(int count) {
    gFailuresToSimulate = count;
}

} // namespace qm::d3d

IDirect3D9 *Direct3DCreate9(UINT version) {
    // Only the SDK version this code was built against is accepted; any other version returns
    // null.
    if (version != D3D_SDK_VERSION) return nullptr;
    return new qm::d3d::Direct3D();
}
