// What every reader's fuzz target shares: a scratch asset folder the input is written into
// (the readers take paths, as the game gives them) and one headless device for the readers
// that create textures, meshes and shaders.
#pragma once
#include "platform/d3d9/d3d9.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// The scratch folder, made once; the asset root and the player's data folder point into it.
const std::string &ScratchRoot();
// Writes the input as the file the game path names ("Data\\X_File\\fuzz.x") and returns it.
const char *PutAsset(const char *winPath, const uint8_t *data, size_t size);
// Writes the input as a file of the player's data folder ("config.dat").
void PutSave(const char *name, const uint8_t *data, size_t size);
// The headless device, made on first use; null when it cannot be made.
IDirect3DDevice9 *Device();

} // namespace fuzz

// libFuzzer's entry point; the replay driver calls the same one for every stored input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);
