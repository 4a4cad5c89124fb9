// The configuration file "Data\Save\config.dat": screen mode and game mode, two signed 16-bit
// little-endian values, 4 bytes, no header.
#pragma once
#include <cstdint>

// Reads both values. A missing file is created with 0, 0 first. A file that cannot be read
// or created leaves 0, 0 (said once on stderr); a short file leaves the values it does not
// hold unchanged.
void Load_Config(int16_t *FullScreen, int16_t *GameMode);
// Writes both values atomically (temporary file, flush, rename); false when it failed.
bool Save_Config(int16_t FullScreen, int16_t GameMode);
