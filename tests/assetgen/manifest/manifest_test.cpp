// Every asset the game's code opens exists in the generated Data folder, at the size the code
// creates its texture at. The list is read from the sources themselves, so it grows with the
// game and nothing is typed twice.
#include "source_scan.h"

#include "assetgen/paint/paint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

namespace fs = std::filesystem;
using manifest::AssetUse;
using manifest::ScanSource;

namespace {

// Each byte is cast to unsigned char before std::tolower, so the bytes of non-ASCII names (the
// Japanese file names) are never passed in as negative values.
std::string Lower(std::string s) {
    for (auto &c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The file is read in binary mode, so its bytes compare exactly; a file that cannot be opened
// yields an empty string.
std::string ReadAll(const fs::path &p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Numbered file names the code formats at run time, with the numbers it formats them with.
struct Pattern {
    // A printf format holding one %d, matched as a whole, case-insensitively, against a path found
    // in the sources.
    const char *pattern;
    // Both bounds are inclusive: CollectFromSources formats the pattern once for each n from first
    // to last.
    int first, last;
};
// A scanned path containing '%' must equal one of these entries once both are lower-cased;
// otherwise CollectFromSources records it as a problem instead of a use.
const Pattern kPatterns[] = {
    {"Data\\Graphic\\Loading\\Loading%d.jpg", 1, 6},   // rand() % 6 + 1
    {"Data\\Graphic\\Others\\StageClear%d.jpg", 1, 2}, // the stage just cleared
    {"Data\\Graphic\\Sky\\sky%d.jpg", 0, 2},           // rand() % 3
    {"Data\\Graphic\\Sky\\light%d.bmp", 0, 2},
    {"Data\\Shader\\skinmesh%d.vsh", 1, 4}, // one to four bone influences
};

// Pictures loaded from computed names, by folder: the full-screen backgrounds are created at
// 512 x 512 whatever the file holds, so the file must hold exactly that.
struct FolderSize {
    const char *folder;
    int w, h;
};
// Folders are lower-case and end in a backslash because they are tested as prefixes of the
// lower-cased path; a match replaces any size read from a LoadText call.
const FolderSize kFolderSizes[] = {
    {"data\\graphic\\others\\", 512, 512},
    {"data\\graphic\\loading\\", 512, 512},
};

// uses may hold the same path many times, once per place in the code; problems are ready-made
// messages that the missing-asset test reports with the missing files.
struct Collected {
    std::vector<AssetUse> uses;
    std::vector<std::string> problems;
};

// The file list is sorted before scanning, so the order of uses, and of every failure message
// built from them, is the same on every run.
Collected CollectFromSources() {
    Collected c;
    fs::path src = fs::path(QM_SOURCE_DIR) / "src";
    std::vector<fs::path> files;
    for (const auto &e : fs::recursive_directory_iterator(src)) {
        auto ext = e.path().extension().string();
        if (e.is_regular_file() && (ext == ".cpp" || ext == ".h" || ext == ".c"))
            files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    for (const auto &f : files) {
        for (auto &u : ScanSource(ReadAll(f), fs::relative(f, QM_SOURCE_DIR).string())) {
            std::string low = Lower(u.path);
            // rfind with position 0 only matches at the start, which makes it a prefix test.
            if (low.rfind("data\\save\\", 0) == 0) continue;  // written by the game, not shipped
            // A path ending in a backslash is only the front of a name the code completes
            // elsewhere, so it names no file by itself.
            if (!low.empty() && low.back() == '\\') continue; // a folder prefix joined later
            if (u.path.find('%') == std::string::npos) {
                c.uses.push_back(u);
                continue;
            }
            const Pattern *p = nullptr;
            for (const auto &k : kPatterns)
                if (Lower(k.pattern) == low) p = &k;
            if (!p) {
                c.problems.push_back(u.where + ": " + u.path +
                                     " is formatted at run time; add its numbers to kPatterns");
                continue;
            }
            // For example, the sky pattern with 0 to 2 gives sky0.jpg, sky1.jpg and sky2.jpg, each
            // copying the original use's location, size and key.
            for (int n = p->first; n <= p->last; ++n) {
                char buf[512];
                // The path is used as the format itself; it equals a kPatterns entry, so its one
                // %d takes n.
                std::snprintf(buf, sizeof buf, u.path.c_str(), n);
                AssetUse e = u;
                e.path = buf;
                c.uses.push_back(e);
            }
        }
    }
    return c;
}

// The generated files by lower-cased relative path ("data/graphic/..."), as the game's file
// layer matches names without regard to case.
std::map<std::string, fs::path> GeneratedFiles() {
    // Keys are relative to QM_DATA_DIR, so they start with "data/"; generic_string gives forward
    // slashes on every platform. With no Data folder the map is empty.
    std::map<std::string, fs::path> files;
    fs::path data = fs::path(QM_DATA_DIR) / "Data";
    if (!fs::exists(data)) return files;
    for (const auto &e : fs::recursive_directory_iterator(data))
        if (e.is_regular_file())
            files[Lower(fs::relative(e.path(), QM_DATA_DIR).generic_string())] = e.path();
    return files;
}

// Turns a game path into the form of GeneratedFiles' keys: "Data\\Graphic\\Sky\\sky0.jpg" becomes
// "data/graphic/sky/sky0.jpg".
std::string Key(const std::string &gamePath) {
    std::string k = Lower(gamePath);
    std::replace(k.begin(), k.end(), '\\', '/');
    return k;
}

// Each line is put on its own indented line, for the failure messages.
std::string Join(const std::vector<std::string> &lines) {
    std::ostringstream o;
    for (const auto &l : lines)
        o << "\n  " << l;
    return o.str();
}

} // namespace

TEST(ManifestScan, FindsPathsAsTheCompilerSeesThem) {
    struct Case {
        const char *name;
        const char *source;
        std::vector<std::string> paths;
        // key defaults to 0, the value ScanSource leaves when a use has no colour key.
        int w, h; // size of the first use
        long long key = 0;
    } cases[] = {
        {"plain literal", R"(LoadMesh(&x, "Data\\X_File\\a.x");)", {"Data\\X_File\\a.x"}, 0, 0},
        {"LoadText size",
         R"(LoadText(&lpNum, "Data\\Graphic\\Sprite\\number.bmp", 512, 64, 0xFFFF00FF);)",
         {"Data\\Graphic\\Sprite\\number.bmp"},
         512,
         64,
         0xFFFF00FF},
        {"size only for LoadText",
         R"(Other(&t, "Data\\G\\b.bmp", 32, 32);)",
         {"Data\\G\\b.bmp"},
         0,
         0},
        {"macro prefix",
         "#define SE_DIR \"Data\\\\SOUND\\\\fx\\\\\"\nLoadWAVE(&s, SE_DIR \"jump.wav\");",
         {"Data\\SOUND\\fx\\jump.wav"},
         0,
         0},
        {"adjacent literals",
         R"(f("Data\\Graphic\\" "Sky\\sun.bmp");)",
         {"Data\\Graphic\\Sky\\sun.bmp"},
         0,
         0},
        {"inside a command",
         R"(mci("open Data\\Sound\\BGM\\Title.mp3 alias bgm");)",
         {"Data\\Sound\\BGM\\Title.mp3"},
         0,
         0},
        {"comments are not code",
         "// \"Data\\\\old.bmp\"\n/* \"Data\\\\older.bmp\" */ g(\"Data\\\\new.bmp\");",
         {"Data\\new.bmp"},
         0,
         0},
        {"japanese name",
         "LoadText(&t, \"Data\\\\Graphic\\\\Sprite\\\\アルファベット.bmp\", 1024, 128, 0);",
         {"Data\\Graphic\\Sprite\\アルファベット.bmp"},
         1024,
         128},
        {"not a data path", R"(puts("MyData\\x"); puts("escaped \" quote Data"); )", {}, 0, 0},
    };
    for (const auto &c : cases) {
        auto uses = ScanSource(c.source, c.name);
        std::vector<std::string> got;
        for (const auto &u : uses)
            got.push_back(u.path);
        EXPECT_EQ(got, c.paths) << c.name;
        // Width, height and key are only compared for the first use of each case; a case expecting
        // no paths skips them.
        if (!uses.empty()) {
            EXPECT_EQ(uses[0].width, c.w) << c.name;
            EXPECT_EQ(uses[0].height, c.h) << c.name;
            EXPECT_EQ(uses[0].key, c.key) << c.name;
        }
    }
}

TEST(Manifest, EveryAssetTheCodeOpensIsGenerated) {
    Collected c = CollectFromSources();
    ASSERT_FALSE(c.uses.empty()) << "no asset paths found under " << QM_SOURCE_DIR << "/src";
    auto files = GeneratedFiles();
    ASSERT_FALSE(files.empty()) << "no generated Data folder under " << QM_DATA_DIR;
    // The problems go in first, so a formatted name with no kPatterns entry fails this test as
    // well.
    std::vector<std::string> missing = c.problems;
    std::set<std::string> seen;
    // seen holds the normalised key, so each missing file is reported once, at the first place the
    // code uses it.
    for (const auto &u : c.uses)
        if (seen.insert(Key(u.path)).second && !files.count(Key(u.path)))
            missing.push_back(u.where + ": " + u.path);
    EXPECT_TRUE(missing.empty()) << missing.size() << " asset(s) missing:" << Join(missing);
}

TEST(Manifest, TexturesHaveTheSizeTheCodeCreatesThemAt) {
    Collected c = CollectFromSources();
    auto files = GeneratedFiles();
    std::vector<std::string> wrong;
    int checked = 0;
    for (const auto &u : c.uses) {
        int w = u.width, h = u.height;
        // A folder size overrides the LoadText size, for names computed at run time that carry no
        // size of their own.
        for (const auto &f : kFolderSizes)
            if (Lower(u.path).rfind(f.folder, 0) == 0) w = f.w, h = f.h;
        auto it = files.find(Key(u.path));
        // Uses with no known size are skipped, and so are files that were not generated, which the
        // missing-asset test reports.
        if (w <= 0 || h <= 0 || it == files.end()) continue;
        std::string bytes = ReadAll(it->second);
        assetgen::Bytes b(bytes.begin(), bytes.end());
        int fw = 0, fh = 0;
        if (!assetgen::paint::ImageSize(b, fw, fh))
            wrong.push_back(u.where + ": " + u.path + " is not a picture");
        else if (fw != w || fh != h)
            wrong.push_back(u.where + ": " + u.path + " is " + std::to_string(fw) + "x" +
                            std::to_string(fh) + ", the code asks for " + std::to_string(w) + "x" +
                            std::to_string(h));
        ++checked;
    }
    EXPECT_TRUE(wrong.empty()) << Join(wrong);
    // checked counts every sized picture compared, right or wrong, so zero means nothing was there
    // to compare.
    if (checked == 0) GTEST_SKIP() << "no sized texture generated yet";
}

// Meshes name their textures by path from the game's working folder; each must exist too.
TEST(Manifest, TexturesNamedByMeshesExist) {
    auto files = GeneratedFiles();
    std::vector<std::string> missing;
    for (const auto &[key, path] : files) {
        if (path.extension() != ".x") continue;
        std::string text = ReadAll(path);
        // Each search starts one past the last hit, so every TextureFilename in the mesh is
        // visited.
        for (size_t at = text.find("TextureFilename"); at != std::string::npos;
             at = text.find("TextureFilename", at + 1)) {
            // If no opening quote follows, q1 is npos as well, and the loop stops.
            size_t q0 = text.find('"', at),
                   q1 = q0 == std::string::npos ? q0 : text.find('"', q0 + 1);
            if (q1 == std::string::npos) break;
            std::string name = text.substr(q0 + 1, q1 - q0 - 1);
            // The text format may double its backslashes; either spelling names one file.
            for (size_t k; (k = name.find("\\\\")) != std::string::npos;)
                name.erase(k, 1);
            // The name goes through Key as a path from the game's working folder, so it only
            // matches if it starts with the Data folder.
            if (!files.count(Key(name))) missing.push_back(path.filename().string() + ": " + name);
        }
    }
    EXPECT_TRUE(missing.empty()) << Join(missing);
}

// A keyed sheet must hold the exact key where nothing is painted, and no colour close to it:
// edges blended towards magenta would show as a pink fringe once the key is cut out.
TEST(Manifest, KeyedSheetsHaveExactKeysAndNoFringe) {
    Collected c = CollectFromSources();
    auto files = GeneratedFiles();
    std::vector<std::string> wrong;
    std::set<std::string> done;
    for (const auto &u : c.uses) {
        auto it = files.find(Key(u.path));
        // Unkeyed uses and missing files are skipped, and a sheet used in several places is
        // checked only once, tracked by its generated-file key.
        if (u.key == 0 || it == files.end() || !done.insert(it->first).second) continue;
        std::string bytes = ReadAll(it->second);
        assetgen::paint::Image img;
        if (!assetgen::paint::DecodeImage(assetgen::Bytes(bytes.begin(), bytes.end()), img)) {
            wrong.push_back(u.path + " does not decode");
            continue;
        }
        // Alpha is dropped, so only the colour is compared: 0xFFFF00FF gives 0xFF00FF.
        uint32_t key = uint32_t(u.key) & 0xFFFFFF;
        int exact = 0, near = 0;
        for (const auto &p : img.Pixels()) {
            uint32_t v = assetgen::paint::ToArgb(p) & 0xFFFFFF;
            if (v == key) {
                ++exact;
                continue;
            }
            // dist is the largest single-channel difference: 0xF010E8 against 0xFF00FF gives
            // max(15, 16, 23) = 23, which counts as near.
            int dist = 0;
            for (int sh : {0, 8, 16})
                dist = std::max(dist, std::abs(int((v >> sh) & 255) - int((key >> sh) & 255)));
            near += dist <= 40;
        }
        // A sheet with no exact key pixel has nothing the key would cut out.
        if (exact == 0)
            wrong.push_back(u.path + ": no pixel holds the key, the whole sheet is opaque");
        if (near > 0)
            wrong.push_back(u.path + ": " + std::to_string(near) +
                            " pixel(s) nearly the key colour");
    }
    EXPECT_TRUE(wrong.empty()) << Join(wrong);
}
