// Without libFuzzer: runs every stored input (seed corpus and regression inputs) once through
// the target's entry point, so the sanitizer build catches a reader fault on known inputs.
//   replay_NAME [--ext=.a,.b] PATH...   folders are walked recursively; --ext keeps only
//                                       files with those endings (any case)
#include "fuzz_common.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string Lower(std::string s) {
    for (char &c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool Wanted(const std::filesystem::path &p, const std::vector<std::string> &exts) {
    if (exts.empty()) return true;
    std::string name = Lower(p.filename().string());
    for (const std::string &e : exts)
        if (name.size() >= e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0)
            return true;
    return false;
}

} // namespace

int main(int argc, char **argv) {
    namespace fs = std::filesystem;
    std::vector<std::string> exts;
    std::vector<fs::path> files;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg.rfind("--ext=", 0) == 0) {
            std::string list = Lower(arg.substr(6));
            for (size_t at = 0; at <= list.size();) {
                size_t comma = std::min(list.find(',', at), list.size());
                if (comma > at) exts.push_back(list.substr(at, comma - at));
                at = comma + 1;
            }
            continue;
        }
        std::error_code ec;
        if (fs::is_directory(arg, ec)) {
            std::vector<fs::path> found;
            for (const auto &e : fs::recursive_directory_iterator(arg, ec))
                if (e.is_regular_file() && Wanted(e.path(), exts)) found.push_back(e.path());
            std::sort(found.begin(), found.end());
            files.insert(files.end(), found.begin(), found.end());
        } else if (fs::is_regular_file(arg, ec)) {
            files.push_back(arg);
        } else {
            std::fprintf(stdout, "replay: no such input: %s\n", arg.c_str());
            return 1;
        }
    }
    for (const fs::path &p : files) {
        std::ifstream in(p, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
        std::fprintf(stdout, "replay: %s (%zu bytes)\n", p.string().c_str(), bytes.size());
        std::fflush(stdout);
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
    std::fprintf(stdout, "replay: %zu inputs\n", files.size());
    // No input at all means the seeds went missing, which must not pass as a clean replay.
    return files.empty() ? 1 : 0;
}
