// The settings file: good, damaged and missing lines, and the first start that writes it.
#include "app/settings.h"
#include "platform/d3d9/platform_hooks.h"
#include "platform/win/hooks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Finds a bindable key's index by its name with a linear search; an unknown name fails the current
// test but still returns 0, so the caller goes on and checks the first key instead of crashing.
size_t KeyIndex(const std::string &name) {
    for (size_t i = 0; i < qm::kBindableKeys.size(); ++i)
        if (name == qm::kBindableKeys[i].name) return i;
    ADD_FAILURE() << "no key " << name;
    return 0;
}

struct Case {
    const char *name;
    const char *text;
    int scale;                                               // expected render scale
    // Only the bindings listed here are checked; every other key in the case is left unchecked.
    std::vector<std::pair<const char *, const char *>> keys; // key -> SDL name it reads
    std::vector<int> damagedLines;                           // line numbers reported, in order
};

const Case kCases[] = {
    {"empty_file_keeps_every_default", "", 1, {{"attack", "Z"}, {"pause", "Space"}}, {}},
    {"comments_blank_lines_and_crlf",
     "# a comment\r\n; another\r\n\r\nrender_scale = 2\r\nkey_attack = Left Shift\r\n",
     2,
     {{"attack", "Left Shift"}, {"boost", "X"}},
     {}},
    {"names_and_window_in_any_case",
     "RENDER_SCALE=Window\nKey_Pause =return\n",
     qm::kRenderScaleWindow,
     {{"pause", "Return"}},
     {}},
    {"every_key_moved_at_once",
     "key_up=W\nkey_down=S\nkey_left=A\nkey_right=D\nkey_attack=J\nkey_boost=K\n"
     "key_view=Tab\nkey_lock=L\nkey_prev=U\nkey_next=O\nkey_pause=P\n",
     1,
     {{"up", "W"}, {"left", "A"}, {"view", "Tab"}, {"pause", "P"}},
     {}},
    {"later_line_wins", "render_scale = 3\nrender_scale = 2\n", 2, {}, {}},
    // Damaged lines: each reported by its number, its setting at the default, the rest kept.
    {"scale_out_of_range", "render_scale = 4\nkey_attack = C\n", 1, {{"attack", "C"}}, {1}},
    {"scale_with_trailing_words",
     "key_lock = E\nrender_scale = 2 # crisp\n",
     1,
     {{"lock", "E"}},
     {2}},
    {"unknown_key_name",
     "render_scale = 2\nkey_attack = Banana\nkey_boost = V\n",
     2,
     {{"attack", "Z"}, {"boost", "V"}},
     {2}},
    {"empty_key_name", "key_attack =\n", 1, {{"attack", "Z"}}, {1}},
    {"unknown_setting_and_no_equals",
     "colour = red\nfullscreen\nkey_jump = J\nkey_next = N\n",
     1,
     {{"next", "N"}},
     {1, 2, 3}},
    {"damaged_line_falls_back_to_the_default_not_an_earlier_line",
     "key_attack = C\nkey_attack = ???\n",
     1,
     {{"attack", "Z"}},
     {2}},
};

class SettingsParse : public ::testing::TestWithParam<Case> {};

TEST_P(SettingsParse, ReadsGoodLinesAndReportsDamagedOnes) {
    const Case &c = GetParam();
    std::vector<std::string> problems;
    qm::Settings s = qm::ParseSettings(c.text, problems);
    EXPECT_EQ(s.renderScale, c.scale);
    for (auto [key, name] : c.keys) {
        const size_t i = KeyIndex(key);
        // The expected name must resolve to a nonzero keycode. Otherwise a misspelt name in the
        // table and an unbound key would both give 0 and compare equal.
        EXPECT_EQ(s.keycodes[i], qm::KeycodeOfName(name)) << key;
        EXPECT_NE(s.keycodes[i], 0) << key;
    }
    ASSERT_EQ(problems.size(), c.damagedLines.size());
    for (size_t i = 0; i < problems.size(); ++i)
        EXPECT_EQ(problems[i].rfind("line " + std::to_string(c.damagedLines[i]) + ":", 0), 0u)
            << problems[i];
}

// Each case's name becomes its test name, so the names must be unique and may use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, SettingsParse, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The written defaults read back as the defaults, with every key bound to a real key.
TEST(SettingsFile, DefaultTextReadsBackAsTheDefaults) {
    std::vector<std::string> problems;
    // A round trip: the text written on a first start must parse with no problems, and every key
    // must come back bound to its defaultKey.
    qm::Settings s = qm::ParseSettings(qm::DefaultSettingsText(), problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(s.renderScale, 1);
    for (size_t i = 0; i < qm::kBindableKeys.size(); ++i) {
        EXPECT_EQ(s.keycodes[i], qm::KeycodeOfName(qm::kBindableKeys[i].defaultKey));
        EXPECT_NE(s.keycodes[i], 0) << qm::kBindableKeys[i].name;
    }
}

class SettingsFolder : public ::testing::Test {
  protected:
    // XDG_CONFIG_HOME is pointed at a per-process temp folder, and any earlier value is kept in
    // old_. TearDown restores that value, or unsets the variable if it was absent, so LoadSettings
    // never touches the real config folder.
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("qm_settings_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        const char *old = std::getenv("XDG_CONFIG_HOME");
        had_ = old != nullptr;
        if (old) old_ = old;
        setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
    }
    void TearDown() override {
        if (had_)
            setenv("XDG_CONFIG_HOME", old_.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        fs::remove_all(dir_);
    }
    fs::path dir_;
    bool had_ = false;
    std::string old_;
};

// First start writes the explained defaults; a damaged file is reported line by line on
// stderr, once per load, and left as the player wrote it.
TEST_F(SettingsFolder, FirstStartWritesDefaultsAndDamageIsReportedNotRewritten) {
    testing::internal::CaptureStderr();
    qm::Settings first = qm::LoadSettings();
    // A first start with no file writes the defaults silently: no output on stderr.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    const fs::path file = dir_ / "quillmoor" / "settings.ini";
    ASSERT_TRUE(fs::exists(file));
    std::stringstream written;
    written << std::ifstream(file).rdbuf();
    EXPECT_EQ(written.str(), qm::DefaultSettingsText());
    EXPECT_EQ(first.renderScale, 1);

    const std::string damaged = "render_scale = 2\nkey_attack = Nope\n";
    std::ofstream(file) << damaged;
    testing::internal::CaptureStderr();
    qm::Settings s = qm::LoadSettings();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(s.renderScale, 2);
    EXPECT_EQ(s.keycodes[KeyIndex("attack")], qm::KeycodeOfName("Z"));
    // The report names the file path and the damaged line's number, and it quotes the bad value.
    EXPECT_NE(err.find(file.string() + " line 2:"), std::string::npos) << err;
    EXPECT_NE(err.find("Nope"), std::string::npos) << err;
    // One damaged line gives exactly one line on stderr, and each load reports it once.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    std::stringstream kept;
    kept << std::ifstream(file).rdbuf();
    // The damaged file is left as written; it is not replaced by the defaults.
    EXPECT_EQ(kept.str(), damaged);
    // Only the settings file: the save folder's config.dat is not the settings' business.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "quillmoor"), fs::directory_iterator()),
              1);
}

} // namespace
