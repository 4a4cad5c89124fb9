#include "frontend/config.h"

#include "platform/win/files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

const char kConfigPath[] = "Data\\Save\\config.dat";

// Opening is retried once after the file was created; the old loop retried without end when
// the file could be neither read nor created.
enum class ReadResult { Ok, Missing, Unreadable };

ReadResult ReadConfig(int16_t *FullScreen, int16_t *GameMode) {
    std::string path = qm::ResolveSavePath(kConfigPath);
    FILE *fp = std::fopen(path.c_str(), "rb");
    if (!fp) return errno == ENOENT ? ReadResult::Missing : ReadResult::Unreadable;
    unsigned char b[4];
    size_t n = std::fread(b, 1, sizeof(b), fp);
    std::fclose(fp);
    // A value is taken only when both of its bytes are there.
    if (n >= 2) *FullScreen = int16_t(uint16_t(b[0] | (b[1] << 8)));
    if (n >= 4) *GameMode = int16_t(uint16_t(b[2] | (b[3] << 8)));
    return ReadResult::Ok;
}

void FallBack(int16_t *FullScreen, int16_t *GameMode, const char *why) {
    static bool told = false;
    if (!told)
        std::fprintf(stderr, "quillmoor: %s %s; playing in a window in normal mode\n", why,
                     qm::ResolveSavePath(kConfigPath).c_str());
    told = true;
    *FullScreen = 0;
    *GameMode = 0;
}

} // namespace

void Load_Config(int16_t *FullScreen, int16_t *GameMode) {
    ReadResult r = ReadConfig(FullScreen, GameMode);
    if (r == ReadResult::Ok) return;
    // A file that exists but cannot be read is the player's: never replace it.
    if (r == ReadResult::Unreadable) {
        FallBack(FullScreen, GameMode, "cannot read");
        return;
    }
    if (!Save_Config(0, 0) || ReadConfig(FullScreen, GameMode) != ReadResult::Ok)
        FallBack(FullScreen, GameMode, "cannot create");
}

bool Save_Config(int16_t FullScreen, int16_t GameMode) {
    uint16_t f = uint16_t(FullScreen), g = uint16_t(GameMode);
    unsigned char b[4] = {uint8_t(f & 0xFF), uint8_t(f >> 8), uint8_t(g & 0xFF), uint8_t(g >> 8)};
    return qm::WriteFileAtomic(qm::ResolveSavePath(kConfigPath), b, sizeof(b));
}
