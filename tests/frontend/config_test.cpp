/*
 * Checks how the config file, two little-endian 16-bit values with full screen first and mode
 * second, is read, created and saved in the save folder. Load_Config fills only the values the
 * file wholly holds, makes a zeroed file when none exists, and gives zeroes when the file can
 * neither be read nor made. Save_Config writes through config.dat.tmp, so a save that cannot make
 * that file returns false and leaves the old config in place.
 */
#include "frontend/config.h"
#include "save_fixture.h"

#include <filesystem>

using Bytes = std::vector<unsigned char>;

class ConfigFile : public SaveFolderTest {};

TEST_F(ConfigFile, missing_file_is_created_as_window_and_normal_mode) {
    // Both outputs start at 7 so that a load which left them alone would show.
    int16_t full = 7, mode = 7;
    Load_Config(&full, &mode);
    EXPECT_EQ(full, 0);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(ReadBytes("config.dat"), (Bytes{0, 0, 0, 0}));
}

TEST_F(ConfigFile, missing_save_folder_is_created) {
    std::filesystem::remove_all(folder_);
    int16_t full = 7, mode = 7;
    Load_Config(&full, &mode);
    EXPECT_EQ(ReadBytes("config.dat"), (Bytes{0, 0, 0, 0}));
}

TEST_F(ConfigFile, reads_whole_values_and_keeps_what_the_file_does_not_hold) {
    struct Case {
        Bytes file;
        int16_t full, mode;
    } cases[] = {
        {{1, 0, 2, 0}, 1, 2}, // developer mode, full screen
        {{0, 0, 1, 0}, 0, 1}, // powerful hero
        {{0xFF, 0xFF, 0x01, 0x00}, -1, 1},
        {{1, 0, 1, 0, 9, 9, 9}, 1, 1}, // trailing bytes are ignored
        {{1, 0, 1}, 1, 7},             // half a value is not a value
        {{1, 0}, 1, 7},
        {{1}, 7, 7},
        {{}, 7, 7},
    };
    for (const Case &c : cases) {
        WriteBytes("config.dat", c.file);
        // Outputs start at 7, so a value the file only partly holds keeps its 7: three bytes give
        // one whole short and one byte of the next. 0xFF 0xFF reads as -1, so the values are
        // signed.
        int16_t full = 7, mode = 7;
        Load_Config(&full, &mode);
        EXPECT_EQ(full, c.full) << "file of " << c.file.size() << " bytes";
        EXPECT_EQ(mode, c.mode) << "file of " << c.file.size() << " bytes";
        EXPECT_EQ(ReadBytes("config.dat"), c.file) << "a present file is never rewritten";
    }
}

TEST_F(ConfigFile, save_writes_two_little_endian_shorts) {
    ASSERT_TRUE(Save_Config(1, 0));
    EXPECT_EQ(ReadBytes("config.dat"), (Bytes{1, 0, 0, 0}));
    ASSERT_TRUE(Save_Config(0, 2));
    EXPECT_EQ(ReadBytes("config.dat"), (Bytes{0, 0, 2, 0}));
    // The temporary file is gone after each successful save.
    EXPECT_FALSE(Exists("config.dat.tmp"));
}

TEST_F(ConfigFile, neither_readable_nor_creatable_gives_zeroes_and_returns) {
    // The temporary file cannot be made, so the file cannot be created either.
    std::filesystem::create_directory(Path("config.dat.tmp"));
    // Both outputs start at 1, so the zeroes can only come from the load.
    int16_t full = 1, mode = 1;
    Load_Config(&full, &mode);
    EXPECT_EQ(full, 0);
    EXPECT_EQ(mode, 0);
    EXPECT_FALSE(Exists("config.dat"));
}

TEST_F(ConfigFile, unreadable_file_is_not_replaced) {
    // A link to itself exists but can never be opened.
    std::filesystem::create_symlink("config.dat", Path("config.dat"));
    int16_t full = 1, mode = 1;
    Load_Config(&full, &mode);
    EXPECT_EQ(full, 0);
    EXPECT_EQ(mode, 0);
    EXPECT_TRUE(std::filesystem::is_symlink(Path("config.dat")));
}

TEST_F(ConfigFile, interrupted_save_leaves_the_old_file) {
    ASSERT_TRUE(Save_Config(1, 1));
    // A directory in the way of the temporary file makes the save fail before config.dat is
    // touched.
    std::filesystem::create_directory(Path("config.dat.tmp"));
    EXPECT_FALSE(Save_Config(0, 0));
    EXPECT_EQ(ReadBytes("config.dat"), (Bytes{1, 0, 1, 0}));
}
