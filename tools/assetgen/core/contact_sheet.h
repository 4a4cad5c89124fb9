// A contact sheet: every generated picture as a labelled thumbnail on one PNG, for looking at
// the whole Data folder at once.
#pragma once
#include "assetgen/core/registry.h"

#include <string>
#include <utility>
#include <vector>

namespace assetgen {

struct SheetEntry {
    std::string path;
    Bytes bytes;
};

// Pictures that do not decode are skipped. Colour-keyed pixels (0xFF00FF and 0xFD05FF) show as
// a checkerboard, the way the game will see them. `cell` is the thumbnail size in pixels.
Bytes ContactSheet(const std::vector<SheetEntry> &pictures, int cell = 256, int columns = 6);

// True for the file names the painter writes.
bool IsPicturePath(const std::string &path);

} // namespace assetgen
