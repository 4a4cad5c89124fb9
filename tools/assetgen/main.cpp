// assetgen: writes the game's whole Data folder from code.
//   assetgen --out DIR/Data [--only SUBSTRING] [--list] [--jobs N] [--contact-sheet FILE.png]
//            [--cell PIXELS] [--timings]
// A file is rewritten only when its bytes differ, so an unchanged asset keeps its time stamp
// and the build does not redo work that depends on it. Recipes run on up to --jobs threads
// (default 2); each recipe is independent, and the files written are the same whatever the
// order the recipes finish in.
#include "assetgen/core/contact_sheet.h"
#include "assetgen/core/registry.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool SameBytes(const fs::path &p, const assetgen::Bytes &b) {
    std::error_code ec;
    if (!fs::is_regular_file(p, ec) || fs::file_size(p, ec) != b.size() || ec) return false;
    std::ifstream in(p, std::ios::binary);
    assetgen::Bytes old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return old == b;
}

// A recipe path must stay inside the Data folder: "Data/..." with '/' separators, no empty,
// "." or ".." parts. Anything else is a typing error in a recipe, reported, never written.
bool ValidPath(const std::string &p, std::string &why) {
    if (p.rfind("Data/", 0) != 0) return why = "does not start with Data/", false;
    if (p.find('\\') != std::string::npos) return why = "uses a backslash", false;
    size_t start = 0;
    while (start <= p.size()) {
        size_t end = p.find('/', start);
        if (end == std::string::npos) end = p.size();
        std::string part = p.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return why = "has an empty, . or .. part", false;
        start = end + 1;
    }
    return true;
}

// The game's file layer ignores case, so two recipes differing only in case are one file.
std::string Folded(const std::string &p) {
    std::string f = p;
    for (auto &c : f)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return f;
}

struct Outcome {
    bool failed = false, written = false;
    double seconds = 0;
    std::string message;
    assetgen::Bytes bytes; // kept only for the contact sheet
};

Outcome Run(const assetgen::Recipe &r, const fs::path &out, bool keepPictures) {
    Outcome o;
    std::string why;
    if (!ValidPath(r.path, why)) {
        o.failed = true;
        o.message = "assetgen: " + r.path + ": path " + why;
        return o;
    }
    assetgen::Bytes bytes;
    auto start = std::chrono::steady_clock::now();
    try {
        bytes = r.make();
        o.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    } catch (const std::exception &e) {
        o.failed = true;
        o.message = "assetgen: " + r.path + ": " + e.what();
        return o;
    } catch (...) {
        o.failed = true;
        o.message = "assetgen: " + r.path + ": unknown failure";
        return o;
    }
    if (bytes.empty()) {
        o.failed = true;
        o.message = "assetgen: " + r.path + ": the recipe made no bytes";
        return o;
    }
    fs::path target = out / fs::u8path(r.path.substr(5));
    if (!SameBytes(target, bytes)) {
        std::error_code ec;
        fs::create_directories(target.parent_path(), ec);
        fs::path tmp = target;
        tmp += ".tmp";
        {
            std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
            f.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
            f.close();
            if (!f) {
                o.failed = true;
                o.message = "assetgen: cannot write " + tmp.string();
                fs::remove(tmp, ec);
                return o;
            }
        }
        // Rename over the old file, so an interrupted run never leaves half a picture behind.
        fs::rename(tmp, target, ec);
        if (ec) {
            o.failed = true;
            o.message = "assetgen: cannot replace " + target.string() + ": " + ec.message();
            fs::remove(tmp, ec);
            return o;
        }
        o.written = true;
    }
    if (keepPictures && assetgen::IsPicturePath(r.path)) o.bytes = std::move(bytes);
    return o;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: assetgen [--out DIR] [--only SUBSTRING] [--list] [--jobs N]\n"
                 "                [--contact-sheet FILE.png] [--cell PIXELS] [--timings]\n");
    return 2;
}

} // namespace

int main(int argc, char **argv) {
    fs::path out = "Data";
    std::string only, sheetFile;
    bool list = false, timings = false;
    int jobs = 2, cell = 256;
    for (int i = 1; i < argc; ++i) {
        auto next = [&]() -> const char * { return i + 1 < argc ? argv[++i] : nullptr; };
        const char *v = nullptr;
        if (!std::strcmp(argv[i], "--out") && (v = next()))
            out = v;
        else if (!std::strcmp(argv[i], "--only") && (v = next()))
            only = v;
        else if (!std::strcmp(argv[i], "--list"))
            list = true;
        else if (!std::strcmp(argv[i], "--timings"))
            timings = true;
        else if (!std::strcmp(argv[i], "--jobs") && (v = next()))
            jobs = std::atoi(v);
        else if (!std::strcmp(argv[i], "--contact-sheet") && (v = next()))
            sheetFile = v;
        else if (!std::strcmp(argv[i], "--cell") && (v = next()))
            cell = std::atoi(v);
        else
            return Usage();
    }
    if (jobs < 1 || jobs > 64 || cell < 16 || cell > 2048) return Usage();

    const auto &all = assetgen::Recipes();
    std::vector<size_t> chosen;
    std::map<std::string, std::string> seen;
    int failed = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        auto [it, fresh] = seen.emplace(Folded(all[i].path), all[i].path);
        if (!fresh) {
            // Two recipes for one file: neither would be sure to win, so it is a failure.
            std::fprintf(stderr, "assetgen: %s is registered twice (also as %s)\n",
                         all[i].path.c_str(), it->second.c_str());
            ++failed;
            continue;
        }
        if (only.empty() || all[i].path.find(only) != std::string::npos) chosen.push_back(i);
    }
    if (list) {
        for (size_t i : chosen)
            std::printf("%s\n", all[i].path.c_str());
        return failed ? 1 : 0;
    }

    std::vector<Outcome> outcomes(chosen.size());
    std::atomic<size_t> cursor{0};
    bool keep = !sheetFile.empty();
    // Music takes far longer than anything else: start it first so the two threads finish
    // together. The order of work changes no byte of the output.
    std::vector<size_t> work(chosen.size());
    for (size_t k = 0; k < work.size(); ++k)
        work[k] = k;
    std::stable_sort(work.begin(), work.end(), [&](size_t a, size_t b) {
        auto slow = [&](size_t k) {
            return Folded(all[chosen[k]].path).find(".mp3") != std::string::npos;
        };
        return slow(a) && !slow(b);
    });
    auto worker = [&] {
        for (size_t n; (n = cursor.fetch_add(1)) < work.size();) {
            size_t k = work[n];
            outcomes[k] = Run(all[chosen[k]], out, keep);
        }
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < jobs && size_t(t) < chosen.size(); ++t)
        pool.emplace_back(worker);
    worker();
    for (auto &t : pool)
        t.join();

    int written = 0;
    std::vector<assetgen::SheetEntry> pictures;
    for (size_t k = 0; k < chosen.size(); ++k) {
        auto &o = outcomes[k];
        if (o.failed) {
            std::fprintf(stderr, "%s\n", o.message.c_str());
            ++failed;
        }
        written += o.written;
        if (keep && !o.bytes.empty()) pictures.push_back({all[chosen[k]].path, std::move(o.bytes)});
    }
    std::printf("assetgen: %d of %zu file(s) written, %d failed\n", written, chosen.size(), failed);
    if (timings) {
        std::vector<size_t> order(chosen.size());
        for (size_t k = 0; k < order.size(); ++k)
            order[k] = k;
        std::sort(order.begin(), order.end(),
                  [&](size_t a, size_t b) { return outcomes[a].seconds > outcomes[b].seconds; });
        for (size_t k = 0; k < order.size() && k < 15; ++k)
            std::printf("%8.3f s  %s\n", outcomes[order[k]].seconds,
                        all[chosen[order[k]]].path.c_str());
    }
    if (keep) {
        assetgen::Bytes png = assetgen::ContactSheet(pictures, cell);
        std::ofstream f(sheetFile, std::ios::binary);
        f.write(reinterpret_cast<const char *>(png.data()), std::streamsize(png.size()));
        if (!f) {
            std::fprintf(stderr, "assetgen: cannot write %s\n", sheetFile.c_str());
            ++failed;
        } else {
            std::printf("assetgen: contact sheet of %zu picture(s) in %s\n", pictures.size(),
                        sheetFile.c_str());
        }
    }
    return failed ? 1 : 0;
}
