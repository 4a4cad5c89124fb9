// WAV files through the multimedia file functions and the wave reader, read the way the
// sound loader reads them: open, then the whole data chunk in buffer-sized pieces.
#include "audio/wave_read.h"
#include "fuzz_common.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const char *path = fuzz::PutAsset("Data\\SOUND\\fuzz.wav", data, size);
    CWaveSoundRead reader;
    if (FAILED(reader.Open(path))) return 0;
    // The data count must never exceed what the file holds: the loader sizes its buffer by it.
    if (reader.DataChunk.cksize > size) __builtin_trap();
    static std::vector<BYTE> piece(4096);
    for (int round = 0; round < 2; ++round) {
        UINT got = 0;
        while (SUCCEEDED(reader.Read(UINT(piece.size()), piece.data(), &got)) && got > 0) {
        }
        reader.Reset();
    }
    return 0;
}
