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
bool gNoDevice = false; // decided once: a run without a device stays silent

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
    // Trying again at every scene change would only repeat the audio system's complaints.
    gNoDevice = true;
    std::fprintf(stderr, "quillmoor: no audio device could be opened; sound is off\n");
    return false;
}

} // namespace

bool AcquireDevice() {
    std::lock_guard<std::mutex> hold(gLock);
    if (gNoDevice) return false;
    if (gUsers == 0 && !OpenLocked()) return false;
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
