// Reads the game's sources the way the compiler would see their strings: comments skipped,
// adjacent literals and string macros joined, escapes decoded. Every "Data\..." path found is
// returned with the texture size the code asks for when it loads the path through LoadText.
#pragma once
#include <string>
#include <vector>

namespace manifest {

struct AssetUse {
    std::string path;          // as the game writes it, backslashes and all (format patterns kept)
    std::string where;         // file:line of the use
    int width = 0, height = 0; // from LoadText(&tex, "path", W, H, key); 0 when not stated
    long long key = 0;         // the colour key of that LoadText; 0 for none
};

// All asset paths used in one source text (`name` is only for messages).
std::vector<AssetUse> ScanSource(const std::string &text, const std::string &name);

} // namespace manifest
