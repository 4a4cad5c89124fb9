/*
 * Sets up one scratch folder per process that stands in for the game's asset root and the player's
 * data folder, writes each fuzz input into it as a file, and makes a single headless device.
 * ScratchRoot runs first in every other function, so the folders, XDG_DATA_HOME and the asset root
 * exist before any game path is resolved. The folder is removed at exit, and the device is made
 * once and reused by every input.
 */
#include "fuzz_common.h"

#include "core/device.h"
#include "platform/d3d9/platform_hooks.h"
#include "platform/win/files.h"
#include "platform/win/window.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace fuzz {

const std::string &ScratchRoot() {
    // Never destroyed: the clean-up at exit still needs it.
    static const std::string *root = [] {
        namespace fs = std::filesystem;
        auto *dir = new std::string(
            (fs::temp_directory_path() / ("qm_fuzz_" + std::to_string(::getpid()))).string());
        fs::create_directories(*dir + "/Data/X_File");
        fs::create_directories(*dir + "/Data/Graphic");
        fs::create_directories(*dir + "/Data/SOUND");
        fs::create_directories(*dir + "/Data/Shader");
        // With XDG_DATA_HOME pointed at home, the player's data folder is home/quillmoor, the
        // folder PutSave writes into.
        fs::create_directories(*dir + "/home/quillmoor");
        ::setenv("XDG_DATA_HOME", (*dir + "/home").c_str(), 1);
        qm::SetAssetRoot(*dir);
        // The handler calls ScratchRoot again; by then the static is set, so it gets the same path
        // back rather than making a new folder.
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(ScratchRoot(), ignored);
        });
        return dir;
    }();
    return *root;
}

namespace {
void Write(const std::string &path, const uint8_t *data, size_t size) {
    // An input whose file cannot be opened is dropped silently; an empty input still leaves an
    // empty file.
    if (FILE *f = std::fopen(path.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
}
} // namespace

const char *PutAsset(const char *winPath, const uint8_t *data, size_t size) {
    ScratchRoot();
    // The path resolves into the scratch folder only because ScratchRoot has already made it the
    // asset root.
    Write(qm::ResolveAssetPath(winPath), data, size);
    // The game-style path goes back unchanged, so the reader resolves it the way the game does.
    return winPath;
}

void PutSave(const char *name, const uint8_t *data, size_t size) {
    Write(ScratchRoot() + "/home/quillmoor/" + name, data, size);
}

IDirect3DDevice9 *Device() {
    static IDirect3DDevice9 *device = [] {
        ScratchRoot();
        qm::SetHeadless(true);
        // The device is read from lpD3DDevice once; if creation fails, null is kept for every
        // later call.
        CreateGameDevice(nullptr, false);
        return lpD3DDevice;
    }();
    return device;
}

} // namespace fuzz
