// The game's device for a benchmark: made as start-up makes it (CreateGameDevice and
// CreateSharedObjects: start states, scene light, back buffer, font, sprite, depth surface),
// headless for logic or on the GL device for frames, over the build's Data folder. Frames never
// wait for the display, so a benchmark measures the work and not the refresh rate.
#pragma once
#include "core/device.h"
#include "platform/d3d9/platform_hooks.h"
#include "platform/win/files.h"
#include "platform/win/window.h"

namespace bench {

// Releases the device and the shared objects.
inline void CloseGameDevice() {
    ReleaseGameDevice();
}

// False when no device opens (the GL device needs a display: run under Xvfb).
inline bool OpenGameDevice(bool headless) {
    CloseGameDevice();
    qm::SetHeadless(headless);
    qm::SetVsyncAllowed(false);
    qm::SetAssetRoot(QM_DATA_DIR);
    if (CreateGameDevice(nullptr, false) != DeviceStart::Ok) return false;
    CreateSharedObjects();
    return true;
}

} // namespace bench
