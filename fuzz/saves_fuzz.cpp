// The two files the game writes and reads back: the configuration and the ranking table.
#include "frontend/config.h"
#include "frontend/scorefile.h"
#include "fuzz_common.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz::PutSave("config.dat", data, size);
    int16_t full = 0, mode = 0;
    Load_Config(&full, &mode);

    fuzz::PutSave("score.sav", data, size);
    std::memset(sdata, 0, sizeof sdata);
    Data_Load();
    return 0;
}
