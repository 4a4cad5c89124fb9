/*
 * Reads and writes the player's settings file. kBindableKeys fixes the order of the logical keys,
 * and the same index picks a key's use text, file name, keycode and key name in Settings.
 * DefaultSettings builds the fallback that DefaultSettingsText writes out and that ParseSettings
 * starts from before overriding it line by line. LoadSettings ties path, first-start writing and
 * parsing together, and ApplySettings hands the result to the keyboard and the device.
 */
#include "app/settings.h"

#include "platform/d3d9/platform_hooks.h"
#include "platform/win/files.h"
#include "platform/win/hooks.h"
#include "platform/win/winapi.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace qm {

// The index order is shared with kKeyUses and with Settings' keycodes and keyNames arrays, so an
// entry can only move together with its use text.
const std::array<BindableKey, 11> kBindableKeys = {{
    {"up", VK_UP, "Up"},
    {"down", VK_DOWN, "Down"},
    {"left", VK_LEFT, "Left"},
    {"right", VK_RIGHT, "Right"},
    {"attack", 'Z', "Z"},
    {"boost", 'X', "X"},
    {"view", 'Q', "Q"},
    {"lock", 'W', "W"},
    {"prev", 'A', "A"},
    {"next", 'S', "S"},
    {"pause", VK_SPACE, "Space"},
}};

namespace {

constexpr const char *kKeyPrefix = "key_";

// What each key does, for the comment above its line.
const char *const kKeyUses[] = {
    "run forward, dive while boosting; menu up",
    "quick turn, climb while boosting; menu down",
    "turn left; menu left",
    "turn right; menu right",
    "attack; confirm in menus",
    "jump (tap) and boost (hold); back in menus",
    "overhead view on/off",
    "lock on to the boss",
    "previous weapon",
    "next weapon",
    "pause (boost while paused returns to the title)",
};
// Stops a use text being added or dropped without its key.
static_assert(std::size(kKeyUses) == std::tuple_size_v<decltype(kBindableKeys)>);

// Strips leading and trailing whitespace, which also removes the '\r' of a CRLF line read in
// binary mode.
std::string Trim(const std::string &s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    return s.substr(b, e - b);
}

// The unsigned char cast keeps tolower defined for bytes above 127.
std::string Lower(std::string s) {
    for (char &c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// "1", "2", "3" or "window" (any case); false for anything else.
bool ParseScale(const std::string &v, int &out) {
    // Only the exact digits, so 0, 4 or " 2" are refused; callers trim before calling.
    if (v == "1" || v == "2" || v == "3") {
        out = v[0] - '0';
        return true;
    }
    if (Lower(v) == "window") {
        out = kRenderScaleWindow;
        return true;
    }
    return false;
}

std::string ScaleName(int scale) {
    return scale == kRenderScaleWindow ? "window" : std::to_string(scale);
}

} // namespace

// Each keycode comes from KeycodeOfName of the default name, so the defaults carry the same codes
// that a file naming those keys would give.
Settings DefaultSettings() {
    Settings s;
    for (size_t i = 0; i < kBindableKeys.size(); ++i) {
        s.keyNames[i] = kBindableKeys[i].defaultKey;
        s.keycodes[i] = KeycodeOfName(s.keyNames[i]);
    }
    return s;
}

std::string DefaultSettingsText() {
    const Settings d = DefaultSettings();
    std::ostringstream out;
    out << "# Quillmoor settings. The game wrote this file with its defaults; edit it freely.\n"
           "# A line the game cannot use is reported when the game starts and that setting\n"
           "# keeps its default. Delete the file to have the defaults written again. The\n"
           "# screen mode and the game mode are chosen on the options screen instead.\n"
           "\n"
           "# How finely the 3D picture is drawn: 1 (640 x 480), 2 (1280 x 960), 3 (1920 x\n"
           "# 1440), or window (as large as the window shows it). The game itself always\n"
           "# plays the same. The --render-scale flag overrides this line.\n"
        << "render_scale = " << ScaleName(d.renderScale) << "\n"
        << "\n"
           "# Keyboard keys, one line per action, by SDL key name: Z, Up, Space, Return,\n"
           "# Left Shift, Right Ctrl, Keypad 8, F1 ... A connected game controller plays\n"
           "# instead of these keys.\n";
    // Each key is written as its use in a comment, then key_<name> = <default>, e.g. key_attack =
    // Z.
    for (size_t i = 0; i < kBindableKeys.size(); ++i)
        out << "# " << kKeyUses[i] << "\n"
            << kKeyPrefix << kBindableKeys[i].name << " = " << d.keyNames[i] << "\n";
    return out.str();
}

// Starts from the defaults, so a setting missing from the text keeps its default. A later line for
// the same setting replaces an earlier one, and a bad later line resets it: render_scale = 2 then
// render_scale = 5 leaves 1.
Settings ParseSettings(const std::string &text, std::vector<std::string> &problems) {
    Settings s = DefaultSettings();
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        // Line numbers count every line, blank and comment lines too, so they match the file as an
        // editor shows it.
        ++lineNo;
        const std::string line = Trim(raw);
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        auto report = [&](const std::string &what) {
            problems.push_back("line " + std::to_string(lineNo) + ": " + what);
        };
        const size_t eq = line.find('=');
        if (eq == std::string::npos) {
            report("'" + line + "' is not a 'name = value' line; it is skipped");
            continue;
        }
        // Names compare in lower case; values keep their case for KeycodeOfName.
        const std::string name = Lower(Trim(line.substr(0, eq)));
        const std::string value = Trim(line.substr(eq + 1));
        if (name == "render_scale") {
            if (!ParseScale(value, s.renderScale)) {
                s.renderScale = DefaultSettings().renderScale;
                report("render_scale must be 1, 2, 3 or window, not '" + value + "'; using " +
                       ScaleName(s.renderScale));
            }
            continue;
        }
        size_t key = kBindableKeys.size();
        // key_ followed by a key name picks that key, so key_attack gives index 4; any other name
        // leaves key at size() and is reported.
        if (name.rfind(kKeyPrefix, 0) == 0)
            for (size_t i = 0; i < kBindableKeys.size(); ++i)
                if (name.substr(std::char_traits<char>::length(kKeyPrefix)) ==
                    kBindableKeys[i].name)
                    key = i;
        if (key == kBindableKeys.size()) {
            report("there is no setting '" + name + "'; the line is skipped");
            continue;
        }
        const int code = KeycodeOfName(value);
        // KeycodeOfName gives 0 for an unknown name; the key then falls back to its default, not
        // to an earlier line's key.
        if (code == 0) {
            s.keyNames[key] = kBindableKeys[key].defaultKey;
            s.keycodes[key] = KeycodeOfName(s.keyNames[key]);
            report("'" + value + "' is not an SDL key name; " + name + " stays " + s.keyNames[key]);
            continue;
        }
        s.keyNames[key] = value;
        s.keycodes[key] = code;
    }
    return s;
}

std::string SettingsPath() {
    const std::string folder = ConfigFolder();
    return folder.empty() ? std::string() : folder + "/settings.ini";
}

Settings LoadSettings() {
    const std::string path = SettingsPath();
    // Without a settings folder nothing is read or written.
    if (path.empty()) return DefaultSettings();
    struct stat st;
    // Any stat failure counts as no file; the defaults are returned directly rather than read back
    // from the file just written.
    if (::stat(path.c_str(), &st) != 0) {
        // The first start: the player gets a file to edit, with every setting explained.
        const std::string text = DefaultSettingsText();
        WriteFileAtomic(path, text.data(), text.size());
        return DefaultSettings();
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "quillmoor: cannot read %s; using the default settings\n",
                     path.c_str());
        return DefaultSettings();
    }
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> problems;
    Settings s = ParseSettings(text.str(), problems);
    for (const std::string &p : problems)
        std::fprintf(stderr, "quillmoor: %s %s\n", path.c_str(), p.c_str());
    return s;
}

void ApplySettings(const Settings &settings) {
    // Binds each logical key's virtual key to its keycode, in kBindableKeys order, before the
    // render scale is set.
    for (size_t i = 0; i < kBindableKeys.size(); ++i)
        BindVirtualKey(kBindableKeys[i].vkey, settings.keycodes[i]);
    SetRenderScale(settings.renderScale);
}

} // namespace qm
