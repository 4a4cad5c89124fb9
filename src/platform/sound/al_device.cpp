#include "platform/sound/al_device.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <mutex>

namespace qm::sound {

namespace {

std::mutex gLock;
int gUsers = 0;
ALCdevice *gDevice = nullptr;
ALCcontext *gContext = nullptr;
bool gNoDevice = false; // decided once: a run without a device stays silent

// ALSA's error handler: the form libasound calls it with.
using AlsaErrorHandler = void (*)(const char *file, int line, const char *function, int err,
                                  const char *fmt, ...);
void DropAlsaMessage(const char *, int, const char *, int, const char *, ...) {}

// On a machine without a sound card, opening the default device makes ALSA and OpenAL Soft
// print a dozen lines of their own before our one-line notice. Both are hushed before the
// first OpenAL call reads its settings, unless the player asked for OpenAL Soft's log
// (ALSOFT_LOGLEVEL set), in which case both libraries keep talking.
void QuietAudioLibraries() {
    static bool done = false;
    if (done) return;
    done = true;
    if (std::getenv("ALSOFT_LOGLEVEL")) return;
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    // OpenAL Soft loads libasound itself; loading it first hands both the same library, so
    // the quiet handler set here is the one its errors reach. No libasound: nothing to hush.
    void *alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return;
    using SetHandler = int (*)(AlsaErrorHandler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(DropAlsaMessage);
}

bool OpenLocked() {
    QuietAudioLibraries();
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
