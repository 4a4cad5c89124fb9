/*
 * Recipes live in a function-local static that is built on first use, so Register objects may
 * construct in any order.
 */
#include "assetgen/core/registry.h"

namespace assetgen {

std::vector<Recipe> &Recipes() {
    static std::vector<Recipe> all;
    return all;
}

Register::Register(std::string path, std::function<Bytes()> make) {
    Recipes().push_back({std::move(path), std::move(make)});
}

} // namespace assetgen
