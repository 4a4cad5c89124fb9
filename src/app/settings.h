// The player's settings file, $XDG_CONFIG_HOME/quillmoor/settings.ini: the render scale and
// the keyboard keys of the game's logical keys, as plain "name = value" lines. The file is
// written with its defaults and their explanations the first time the game starts. A line
// that cannot be used is reported once, by its number, and its setting keeps the default;
// the rest of the file still applies. The screen and game modes stay in config.dat.
#pragma once
#include <array>
#include <string>
#include <vector>

namespace qm {

// The logical keys a player can move, in the order the file lists them, with the virtual
// key the game reads for each and its default key by SDL name.
struct BindableKey {
    const char *name; // the setting's name, as the key scripts name the key
    int vkey;
    const char *defaultKey;
};
extern const std::array<BindableKey, 11> kBindableKeys;

struct Settings {
    int renderScale = 1;                    // 1..3, or kRenderScaleWindow
    std::array<int, 11> keycodes{};         // SDL key codes, in kBindableKeys order
    std::array<std::string, 11> keyNames{}; // as written in the file (or the default)
};

Settings DefaultSettings();
// The file a first start writes: every setting at its default, each explained.
std::string DefaultSettingsText();

// Reads the text of a settings file. Each line that cannot be used adds one message naming
// its line number to `problems` and leaves its setting at the default.
Settings ParseSettings(const std::string &text, std::vector<std::string> &problems);

// The settings file's path (empty when the settings folder cannot be made).
std::string SettingsPath();
// Reads the settings file, writing the defaults first when there is none; problems go to
// stderr, one line each. A file that cannot be read gives the defaults.
Settings LoadSettings();
// Hands the keys to the keyboard and the render scale to the device.
void ApplySettings(const Settings &settings);

} // namespace qm
