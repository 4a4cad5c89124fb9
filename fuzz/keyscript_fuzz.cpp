// Key scripts given with --input: ranges, key names, comments and the recorded seed.
#include "app/automation.h"
#include "fuzz_common.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::vector<qm::KeyRange> ranges;
    std::string error;
    bool hasSeed = false;
    unsigned seed = 0;
    if (qm::ParseKeyScript(std::string(reinterpret_cast<const char *>(data), size), ranges, error,
                           &hasSeed, &seed)) {
        for (const qm::KeyRange &r : ranges)
            if (r.from < 0 || r.to < r.from) __builtin_trap();
    }
    return 0;
}
