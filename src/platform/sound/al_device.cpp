#include "platform/sound/al_device.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <cstdio>
#include <mutex>

namespace qm::sound {

namespace {

std::mutex gLock;
int gUsers = 0;
ALCdevice *gDevice = nullptr;
ALCcontext *gContext = nullptr;
bool gToldSilent = false;

bool OpenLocked() {
    gDevice = alcOpenDevice(nullptr);
    if (gDevice) {
        gContext = alcCreateContext(gDevice, nullptr);
        if (gContext && alcMakeContextCurrent(gContext)) return true;
        if (gContext) alcDestroyContext(gContext);
        alcCloseDevice(gDevice);
        gContext = nullptr;
        gDevice = nullptr;
    }
    if (!gToldSilent) {
        std::fprintf(stderr, "quillmoor: no audio device could be opened; sound is off\n");
        gToldSilent = true;
    }
    return false;
}

} // namespace

bool AcquireDevice() {
    std::lock_guard<std::mutex> hold(gLock);
    if (gUsers == 0 && !gDevice && !OpenLocked()) return false;
    ++gUsers;
    return true;
}

void ReleaseDevice() {
    std::lock_guard<std::mutex> hold(gLock);
    if (gUsers == 0) return;
    if (--gUsers > 0) return;
    alcMakeContextCurrent(nullptr);
    if (gContext) alcDestroyContext(gContext);
    if (gDevice) alcCloseDevice(gDevice);
    gContext = nullptr;
    gDevice = nullptr;
}

} // namespace qm::sound
