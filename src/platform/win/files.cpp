/*
 * Turns the game's Windows-style paths into real paths on this machine. Asset paths are walked one
 * component at a time under the asset root, and each component is matched against the folder's
 * entries without regard to case. Paths under Data/Save are sent to the player's data folder
 * instead. The asset root is kept in one function-local string, filled on first use from the
 * executable's folder unless SetAssetRoot ran first. WriteFileAtomic writes through a temporary
 * file and reports each stage to an optional hook.
 */
#include "platform/win/files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace qm {

namespace {

// A function-local static, so the string exists whenever it is first used; empty means no root has
// been chosen yet.
std::string &RootStorage() {
    static std::string root;
    return root;
}

std::string ExecutableFolder() {
    std::error_code ec;
    // Without /proc the path cannot be read, so the working directory stands in.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return ".";
    return exe.parent_path().string();
}

std::vector<std::string> SplitWinPath(const char *winPath) {
    std::vector<std::string> parts;
    std::string cur;
    for (const char *p = winPath; *p; ++p) {
        if (*p == '\\' || *p == '/') {
            if (!cur.empty()) parts.push_back(cur);
            cur.clear();
        } else {
            cur += *p;
        }
    }
    if (!cur.empty()) parts.push_back(cur);
    return parts;
}

// Finds the entry of `dir` whose name equals `name` ignoring ASCII case. An exact match wins.
bool FindEntry(const std::string &dir, const std::string &name, std::string &found) {
    struct stat st;
    std::string exact = dir + "/" + name;
    // The stat costs one call when the case already matches and saves a scan of the whole folder.
    if (::stat(exact.c_str(), &st) == 0) {
        found = name;
        return true;
    }
    DIR *d = ::opendir(dir.c_str());
    if (!d) return false;
    bool ok = false;
    while (dirent *e = ::readdir(d)) {
        // When several entries differ only in case, the first one readdir returns wins.
        if (::strcasecmp(e->d_name, name.c_str()) == 0) {
            found = e->d_name;
            ok = true;
            break;
        }
    }
    ::closedir(d);
    return ok;
}

} // namespace

void SetAssetRoot(const std::string &dir) {
    RootStorage() = dir;
}

const std::string &AssetRoot() {
    std::string &r = RootStorage();
    // The filled-in value is stored, so later calls return the same root without looking again; a
    // later SetAssetRoot still replaces it.
    if (!r.empty()) return r;
    // Built or unpacked, Data sits next to the program; installed, it is in the game's
    // data folder, found by its path from the program's folder.
    r = ExecutableFolder();
#ifdef QM_DATA_FROM_BIN
    std::error_code ec;
    const std::string installed = r + "/" QM_DATA_FROM_BIN;
    // The installed folder is used only when the executable's folder has no Data and the installed
    // one has.
    if (!fs::is_directory(r + "/Data", ec) && fs::is_directory(installed + "/Data", ec))
        r = fs::path(installed).lexically_normal().string();
#endif
    return r;
}

std::string ResolveAssetPath(const char *winPath) {
    if (!winPath) return {};
    if (IsSavePath(winPath)) return ResolveSavePath(winPath);
    std::string dir = AssetRoot();
    std::string literal = dir;
    // After the first component with no match, searching stops and the remaining parts are only
    // appended to the literal path.
    bool matching = true;
    for (const std::string &part : SplitWinPath(winPath)) {
        literal += "/" + part;
        if (matching) {
            std::string found;
            if (FindEntry(dir, part, found)) {
                dir += "/" + found;
                continue;
            }
            matching = false;
        }
    }
    // On a miss the whole path keeps the caller's spelling, e.g. "Data\\x_file\\A.bmp" with no
    // A.bmp gives <root>/Data/x_file/A.bmp even if X_File exists.
    return matching ? dir : literal;
}

bool IsSavePath(const char *winPath) {
    if (!winPath) return false;
    std::vector<std::string> parts = SplitWinPath(winPath);
    // At least three parts are required, so the Data\\Save folder itself is not a save path.
    return parts.size() >= 3 && ::strcasecmp(parts[0].c_str(), "Data") == 0 &&
           ::strcasecmp(parts[1].c_str(), "Save") == 0;
}

namespace {
// $<xdgVariable>/quillmoor, or ~/<homeFallback>/quillmoor, created when missing; `what`
// names the folder in the one report of a failure.
std::string PlayerFolder(const char *xdgVariable, const char *homeFallback, const char *what,
                         bool &told) {
    std::string base;
    // An empty variable counts as unset.
    if (const char *x = std::getenv(xdgVariable); x && *x) {
        base = x;
    } else if (const char *h = std::getenv("HOME"); h && *h) {
        base = std::string(h) + "/" + homeFallback;
    } else {
        base = ".";
    }
    std::string folder = base + "/quillmoor";
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec)) {
        // Each caller passes its own static flag, so each folder's failure is printed once per
        // run.
        if (!told)
            std::fprintf(stderr, "quillmoor: cannot create the %s %s\n", what, folder.c_str());
        told = true;
        return {};
    }
    return folder;
}
} // namespace

std::string SaveFolder() {
    static bool told = false;
    return PlayerFolder("XDG_DATA_HOME", ".local/share", "save folder", told);
}

std::string ConfigFolder() {
    static bool told = false;
    return PlayerFolder("XDG_CONFIG_HOME", ".config", "settings folder", told);
}

std::string ResolveSavePath(const char *winPath) {
    std::vector<std::string> parts = SplitWinPath(winPath);
    std::string folder = SaveFolder();
    // When no folder can be made, save files go to the working directory.
    if (folder.empty()) folder = ".";
    std::string path = folder;
    // Parts from index 2 skip Data and Save: "Data\\Save\\sub\\a.sav" becomes <folder>/sub/a.sav.
    for (size_t i = 2; i < parts.size(); ++i)
        path += "/" + parts[i];
    return path;
}

namespace {
void (*g_writeStepHook)(const std::string &, WriteStep) = nullptr;
void Step(const std::string &realPath, WriteStep step) {
    if (g_writeStepHook) g_writeStepHook(realPath, step);
}
} // namespace

void SetWriteStepHook(void (*hook)(const std::string &realPath, WriteStep step)) {
    g_writeStepHook = hook;
}

bool WriteFileAtomic(const std::string &realPath, const void *data, size_t size) {
    std::string tmp = realPath + ".tmp";
    // O_TRUNC empties any .tmp left by an earlier interrupted write.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        std::fprintf(stderr, "quillmoor: cannot write %s: %s\n", tmp.c_str(), std::strerror(errno));
        return false;
    }
    Step(realPath, WriteStep::Opened);
    const char *p = static_cast<const char *>(data);
    size_t left = size;
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            // An interrupted call is retried; a short write advances the pointer and writes the
            // rest.
            if (errno == EINTR) continue;
            std::fprintf(stderr, "quillmoor: cannot write %s: %s\n", tmp.c_str(),
                         std::strerror(errno));
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        p += n;
        left -= size_t(n);
    }
    Step(realPath, WriteStep::Written);
    bool synced = ::fsync(fd) == 0;
    bool closed = ::close(fd) == 0;
    if (!synced || !closed) {
        std::fprintf(stderr, "quillmoor: cannot flush %s: %s\n", tmp.c_str(), std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    Step(realPath, WriteStep::Flushed);
    // The rename happens only after the data is flushed, so until then the old file stays whole.
    if (::rename(tmp.c_str(), realPath.c_str()) != 0) {
        std::fprintf(stderr, "quillmoor: cannot replace %s: %s\n", realPath.c_str(),
                     std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    Step(realPath, WriteStep::Renamed);
    return true;
}

} // namespace qm
