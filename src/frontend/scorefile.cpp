#include "frontend/scorefile.h"

#include "platform/win/files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

SCOREDATA sdata[5];
SCOREDATA pdata;
int16_t SafeLoading = 0;

namespace {

const char kScorePath[] = "Data\\Save\\score.sav";
constexpr size_t kEntryBytes = 36;
constexpr size_t kFileBytes = 5 * kEntryBytes;

// Set when the file exists but could not be read this run: the scores in it are the
// player's, so the defaults in memory must never be written over it.
bool sUnreadableFile = false;

bool IsUpper(unsigned char c) {
    return c >= 'A' && c <= 'Z';
}

void TellOnce(const char *what) {
    static bool told = false;
    if (!told)
        std::fprintf(stderr, "quillmoor: %s %s; the ranking is kept in memory only\n", what,
                     qm::ResolveSavePath(kScorePath).c_str());
    told = true;
}

const SCOREDATA kDefaultTable[5] = {
    {"BOB", 12750}, {"JON", 11456}, {"FOO", 1024}, {"GUU", 512}, {"DON", 32},
};

} // namespace

void DecodeScoreName(char name[32]) {
    // The file holds alphabet indexes; the zero padding decodes to 'A' as well.
    for (int i = 0; i < 32; ++i) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        if (c > 25) break;
        name[i] = char(c + 'A');
    }
}

void EncodeScoreEntry(const SCOREDATA &entry, unsigned char out[36]) {
    std::memcpy(out, entry.name, 32);
    for (int i = 0; i < 32 && IsUpper(out[i]); ++i)
        out[i] = uint8_t(out[i] - 'A');
    uint32_t s = uint32_t(entry.score);
    for (int k = 0; k < 4; ++k)
        out[32 + k] = uint8_t(s >> (8 * k));
}

int16_t Data_Load() {
    std::string path = qm::ResolveSavePath(kScorePath);
    FILE *fp = std::fopen(path.c_str(), "rb");
    if (!fp) {
        sUnreadableFile = errno != ENOENT;
        return -1;
    }
    sUnreadableFile = false;
    unsigned char buf[kFileBytes];
    size_t n = std::fread(buf, 1, sizeof(buf), fp);
    std::fclose(fp);
    // A field is taken only when the file holds all of its bytes.
    for (size_t e = 0; e < 5; ++e) {
        const unsigned char *p = buf + e * kEntryBytes;
        if (n >= e * kEntryBytes + 32) {
            std::memcpy(sdata[e].name, p, 32);
            DecodeScoreName(sdata[e].name);
        }
        if (n >= (e + 1) * kEntryBytes)
            sdata[e].score = int32_t(uint32_t(p[32]) | uint32_t(p[33]) << 8 |
                                     uint32_t(p[34]) << 16 | uint32_t(p[35]) << 24);
    }
    return 1;
}

bool Data_Save() {
    if (sUnreadableFile) {
        TellOnce("will not replace the unreadable");
        return false;
    }
    unsigned char buf[kFileBytes];
    for (size_t e = 0; e < 5; ++e)
        EncodeScoreEntry(sdata[e], buf + e * kEntryBytes);
    return qm::WriteFileAtomic(qm::ResolveSavePath(kScorePath), buf, sizeof(buf));
}

void Data_Default() {
    std::memcpy(sdata, kDefaultTable, sizeof(sdata));
    Data_Save();
    SafeLoading = Data_Load();
    if (SafeLoading == -1) {
        // Neither read nor written: play on with the default table in memory.
        TellOnce("cannot read or create");
        std::memcpy(sdata, kDefaultTable, sizeof(sdata));
        SafeLoading = 1;
    }
}

int16_t Data_Check() {
    for (const SCOREDATA &e : sdata)
        if (pdata.score > e.score) return 1;
    return 0;
}

void Data_Sort() {
    int i = 0;
    while (i < 5 && sdata[i].score >= pdata.score)
        ++i;
    if (i == 5) return;
    for (int k = 4; k > i; --k)
        sdata[k] = sdata[k - 1];
    sdata[i] = pdata;
}

void Data_Change() {
    Data_Sort();
    Data_Save();
}
