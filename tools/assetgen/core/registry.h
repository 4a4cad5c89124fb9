// The generator's registry: every file of the Data folder is one recipe, registered by path.
// A recipe is a small function that returns the file's bytes; the driver writes them.
// The driver runs recipes on two threads at once: a recipe keeps no mutable state shared with
// another (caches behind a lock are fine; the painter's font cache is one).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace assetgen {

using Bytes = std::vector<uint8_t>;

struct Recipe {
    std::string path; // relative to the Data folder's parent, '/' separated: "Data/SOUND/jump.wav"
    std::function<Bytes()> make; // deterministic: the same bytes on every run
};

// All recipes registered so far, in registration order.
std::vector<Recipe> &Recipes();

// Registers at static-initialisation time: `static assetgen::Register r("Data/...", fn);`
struct Register {
    Register(std::string path, std::function<Bytes()> make);
};

} // namespace assetgen
