// assetgen: writes the game's whole Data folder from code.
//   assetgen --out DIR/Data [--only SUBSTRING] [--list]
// A file is rewritten only when its bytes differ, so an unchanged asset keeps its time stamp.
#include "assetgen/core/registry.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

static bool SameBytes(const fs::path& p, const assetgen::Bytes& b) {
    std::error_code ec;
    if (!fs::exists(p, ec) || fs::file_size(p, ec) != b.size()) return false;
    std::ifstream in(p, std::ios::binary);
    assetgen::Bytes old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return old == b;
}

int main(int argc, char** argv) {
    fs::path out = "Data";
    std::string only;
    bool list = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--out") && i + 1 < argc) out = argv[++i];
        else if (!std::strcmp(argv[i], "--only") && i + 1 < argc) only = argv[++i];
        else if (!std::strcmp(argv[i], "--list")) list = true;
        else {
            std::fprintf(stderr, "usage: assetgen [--out DIR] [--only SUBSTRING] [--list]\n");
            return 2;
        }
    }
    int written = 0, failed = 0;
    for (const auto& r : assetgen::Recipes()) {
        if (!only.empty() && r.path.find(only) == std::string::npos) continue;
        if (list) {
            std::printf("%s\n", r.path.c_str());
            continue;
        }
        // Recipe paths start with "Data/"; --out names the Data folder itself.
        std::string rel = r.path.rfind("Data/", 0) == 0 ? r.path.substr(5) : r.path;
        fs::path target = out / fs::u8path(rel);
        assetgen::Bytes bytes;
        try {
            bytes = r.make();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "assetgen: %s: %s\n", r.path.c_str(), e.what());
            ++failed;
            continue;
        }
        if (SameBytes(target, bytes)) continue;
        fs::create_directories(target.parent_path());
        fs::path tmp = target;
        tmp += ".tmp";
        {
            std::ofstream f(tmp, std::ios::binary);
            f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
            if (!f) {
                std::fprintf(stderr, "assetgen: cannot write %s\n", tmp.string().c_str());
                ++failed;
                continue;
            }
        }
        fs::rename(tmp, target);
        ++written;
    }
    if (!list) std::printf("assetgen: %d file(s) written, %zu recipes\n", written, assetgen::Recipes().size());
    return failed ? 1 : 0;
}
