// One line of the game's state per frame for --trace: space-separated key=value pairs.
// Keys are only ever added, never renamed; tests and tools read them by name.
#pragma once
#include <string>

namespace qm {
std::string TraceLine(long frame);
} // namespace qm
