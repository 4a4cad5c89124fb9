// The game's file paths are Windows-relative ("Data\X_File\...", "Data\Save\score.sav").
// These functions turn them into real paths on this machine:
//  - assets are looked up under the asset root (the folder holding Data), matching each
//    path component without regard to case, as Windows does;
//  - "Data\Save\..." lives in the player's data folder ($XDG_DATA_HOME/quillmoor/).
#pragma once
#include <cstddef>
#include <string>

namespace qm {

// The folder that holds "Data". Defaults to the executable's folder; set by --data DIR.
void SetAssetRoot(const std::string &dir);
const std::string &AssetRoot();

// Real path of an asset to read. When no file matches, returns the literal translation (so
// the caller's open fails and reports the path it looked for).
std::string ResolveAssetPath(const char *winPath);

// True for paths under "Data\Save\" (any case).
bool IsSavePath(const char *winPath);

// The player's data folder ($XDG_DATA_HOME/quillmoor, default ~/.local/share/quillmoor),
// created when missing. Empty when no folder can be made.
std::string SaveFolder();

// The player's settings folder ($XDG_CONFIG_HOME/quillmoor, default ~/.config/quillmoor),
// created when missing. Empty when no folder can be made.
std::string ConfigFolder();

// Real path of a save file ("Data\Save\config.dat" -> <SaveFolder>/config.dat).
std::string ResolveSavePath(const char *winPath);

// Writes the whole file atomically: a temporary file in the same folder, flushed, then
// renamed over the old one, so an interrupted write never destroys the previous file.
// Returns false (and reports once on stderr) when the file could not be written.
bool WriteFileAtomic(const std::string &realPath, const void *data, size_t size);

// The moments of an atomic write at which a crash leaves a different picture on disk, for
// tests that kill a writer there: the temporary file made (empty), its bytes written, flushed
// and closed, renamed over the old file.
enum class WriteStep { Opened, Written, Flushed, Renamed };
// Called at each step of every WriteFileAtomic; empty (the default) for none.
void SetWriteStepHook(void (*hook)(const std::string &realPath, WriteStep step));

} // namespace qm
