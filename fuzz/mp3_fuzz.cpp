// MP3 music through the music stream: open and check the piece, then decode its start the
// way a play request does. OpenAL's null output stands in for the sound card.
#include "fuzz_common.h"
#include "platform/sound/al_device.h"
#include "platform/sound/music_stream.h"
#include "platform/win/files.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static bool device = [] {
        ::setenv("ALSOFT_DRIVERS", "null", 1);
        // Held for the whole run, so each input does not open and close the device.
        return qm::sound::AcquireDevice();
    }();
    (void)device;
    const char *path = fuzz::PutAsset("Data\\SOUND\\fuzz.mp3", data, size);
    std::string error;
    auto stream = qm::sound::MusicStream::Open(qm::ResolveAssetPath(path), error);
    if (!stream) return 0;
    stream->PlayFrom(0);
    stream->PlayFrom(1000);
    stream->Stop();
    return 0;
}
