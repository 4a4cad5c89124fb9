/*
 * Exercises the high-score table kept in score.sav: Data_Load reads the file into the five sdata
 * entries, Data_Default fills in the built-in table and writes it, Data_Check tells whether pdata
 * enters, Data_Sort places it, and Data_Change and Data_Save write the table back. Each record is
 * 36 bytes, with letter codes from byte 0 and a little-endian score at bytes 32 to 35, so a full
 * file is 180 bytes. Tests build files byte by byte with Entry and compare what the game writes
 * through ReadBytes, each in its own save folder.
 */
#include "frontend/scorefile.h"
#include "save_fixture.h"

#include <cstring>
#include <filesystem>
#include <string>

using Bytes = std::vector<unsigned char>;

namespace {

// Stops at the first byte outside 'A'..'Z' or after three letters, so a name whose second byte is
// a raw 30 yields "D", and one starting with byte 200 yields an empty string.
std::string Initials(const SCOREDATA &e) {
    std::string s;
    for (int i = 0; i < 3 && e.name[i] >= 'A' && e.name[i] <= 'Z'; ++i)
        s += e.name[i];
    return s;
}

// Builds one 36-byte record: the given codes from byte 0, zeros through byte 31, then the score
// low byte first. 12750 is 0x31CE, so bytes 32..35 are CE 31 00 00. Codes count from 0 for 'A', as
// "AAA" is expected saved as {0, 0, 0}.
Bytes Entry(std::initializer_list<unsigned char> letters, int32_t score) {
    Bytes b(36, 0);
    size_t i = 0;
    for (unsigned char c : letters)
        b[i++] = c;
    uint32_t s = uint32_t(score);
    for (int k = 0; k < 4; ++k)
        b[32 + k] = uint8_t(s >> (8 * k));
    return b;
}

// Clears all of pdata before setting name and score, so nothing left from an earlier case reaches
// Data_Check; the name must fit in pdata.name with its terminator.
void SetPdata(const char *name, int32_t score) {
    std::memset(&pdata, 0, sizeof(pdata));
    std::strcpy(pdata.name, name);
    pdata.score = score;
}

} // namespace

class ScoreFile : public SaveFolderTest {
  protected:
    void SetUp() override {
        SaveFolderTest::SetUp();
        // Cleared so that any value seen later was set by the code under test, not left over from
        // an earlier test in the same process.
        std::memset(sdata, 0, sizeof(sdata));
        SafeLoading = 0;
    }
    // With no score.sav yet Data_Load returns -1, and Data_Default then writes the built-in table
    // and sets SafeLoading; a failed ASSERT here only leaves this helper.
    void LoadDefaults() {
        ASSERT_EQ(Data_Load(), -1);
        Data_Default();
        ASSERT_EQ(SafeLoading, 1);
    }
};

TEST_F(ScoreFile, default_table_is_written_and_read_back) {
    LoadDefaults();
    Bytes file = ReadBytes("score.sav");
    ASSERT_EQ(file.size(), 180u);
    Bytes place1(file.begin(), file.begin() + 36);
    EXPECT_EQ(place1, Entry({0x01, 0x0E, 0x01}, 12750));
    EXPECT_EQ(file[32], 0xCE);
    EXPECT_EQ(file[33], 0x31);

    const char *names[] = {"BOB", "JON", "FOO", "GUU", "DON"};
    const int32_t scores[] = {12750, 11456, 1024, 512, 32};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Initials(sdata[i]), names[i]);
        EXPECT_EQ(sdata[i].score, scores[i]);
        // The zero padding decodes to letters too: three initials, then 29 'A'.
        EXPECT_EQ(std::string(sdata[i].name + 3, 29), std::string(29, 'A'));
    }
}

TEST_F(ScoreFile, a_loaded_table_saves_back_byte_for_byte) {
    Bytes file;
    // Codes 25 decode to "ZZZ" and 9, 10, 11 to "JKL", so the first and last records are easy to
    // tell apart after loading.
    for (auto e : {Entry({25, 25, 25}, 9999999), Entry({0, 1, 2}, 700), Entry({3, 4, 5}, 600),
                   Entry({6, 7, 8}, 500), Entry({9, 10, 11}, 400)})
        file.insert(file.end(), e.begin(), e.end());
    WriteBytes("score.sav", file);
    // 1 means the file was read.
    ASSERT_EQ(Data_Load(), 1);
    EXPECT_EQ(Initials(sdata[0]), "ZZZ");
    EXPECT_EQ(Initials(sdata[4]), "JKL");
    ASSERT_TRUE(Data_Save());
    EXPECT_EQ(ReadBytes("score.sav"), file);
}

TEST_F(ScoreFile, ranking_rules_against_the_default_table) {
    struct Case {
        int32_t score;
        int16_t ranks;
        int place; // 0-based place it lands on, -1 when it does not enter
    } cases[] = {
        {32, 0, -1},                              // equal to the last place is not enough
        {33, 1, 4},    {513, 1, 3}, {1024, 1, 3}, // a tie goes below: place 4
        {12750, 1, 1},                            // a tie with place 1 goes to place 2
        {12751, 1, 0}, {0, 0, -1},  {-5, 0, -1},
    };
    for (const Case &c : cases) {
        // Each case reloads the defaults, because Data_Sort changes sdata.
        LoadDefaults();
        SetPdata("ZZZ", c.score);
        EXPECT_EQ(Data_Check(), c.ranks) << c.score;
        SCOREDATA before[5];
        std::memcpy(before, sdata, sizeof(sdata));
        Data_Sort();
        for (int i = 0; i < 5; ++i) {
            // Places above the landing one, or every place when the score does not enter, stay
            // byte for byte as they were.
            if (c.place < 0 || i < c.place) {
                EXPECT_EQ(std::memcmp(&sdata[i], &before[i], sizeof(SCOREDATA)), 0) << c.score;
            } else if (i == c.place) {
                EXPECT_EQ(sdata[i].score, c.score);
                EXPECT_EQ(Initials(sdata[i]), "ZZZ");
            } else {
                // Each place below the new entry holds the score from one place higher, so the old
                // last place drops out.
                EXPECT_EQ(sdata[i].score, before[i - 1].score) << c.score << " place " << i;
            }
        }
        // Without the file, the next LoadDefaults sees -1 again; with it, its ASSERT on Data_Load
        // would fail.
        std::filesystem::remove(Path("score.sav"));
    }
}

TEST_F(ScoreFile, new_entry_is_saved_with_its_initials_and_zero_padding) {
    LoadDefaults();
    SetPdata("AAA", 20000);
    // Data_Change places pdata and writes the file. 20000 beats 12750, so AAA takes place 1 and
    // the rest move down one.
    Data_Change();
    Bytes file = ReadBytes("score.sav");
    ASSERT_EQ(file.size(), 180u);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 36), Entry({0, 0, 0}, 20000));
    EXPECT_EQ(Bytes(file.begin() + 36, file.begin() + 72), Entry({1, 14, 1}, 12750));
    // "DON" dropped out.
    EXPECT_EQ(Bytes(file.begin() + 144, file.end()), Entry({6, 20, 20}, 512));
}

TEST_F(ScoreFile, short_or_damaged_files_never_read_past_what_they_hold) {
    Bytes full;
    for (int i = 0; i < 5; ++i) {
        // Record i holds codes i, i, i, read back as 'A' + i three times, and score 100 * (5 - i),
        // so every field taken from the file differs from the QQQ / -1 filler.
        Bytes e = Entry({uint8_t(i), uint8_t(i), uint8_t(i)}, 100 * (5 - i));
        full.insert(full.end(), e.begin(), e.end());
    }
    struct Case {
        size_t size;
        int names, scores; // entries whose name / score come from the file
    } cases[] = {{0, 0, 0},  {31, 0, 0}, {32, 1, 0}, {35, 1, 0},  {36, 1, 1},
                 {68, 2, 1}, {70, 2, 1}, {71, 2, 1}, {179, 5, 4}, {180, 5, 5}};
    for (const Case &c : cases) {
        for (SCOREDATA &e : sdata) {
            std::memset(e.name, 0, 32);
            std::strcpy(e.name, "QQQ");
            e.score = -1;
        }
        WriteBytes("score.sav", Bytes(full.begin(), full.begin() + long(c.size)));
        // Even an empty file counts as read.
        ASSERT_EQ(Data_Load(), 1);
        for (int i = 0; i < 5; ++i) {
            std::string want = i < c.names ? std::string(3, char('A' + i)) : "QQQ";
            EXPECT_EQ(Initials(sdata[i]), want) << c.size << " bytes, entry " << i;
            EXPECT_EQ(sdata[i].score, i < c.scores ? 100 * (5 - i) : -1)
                << c.size << " bytes, entry " << i;
        }
    }
}

TEST_F(ScoreFile, names_decode_up_to_the_first_byte_that_is_not_a_letter) {
    Bytes file = Entry({3, 30, 2}, 77);
    file.resize(180, 0);
    // Byte 30 lies past the 26 letters, so the first name decodes as "D" and stops; 200 leaves the
    // second name with no letters.
    file[36 + 0] = 200; // no letter at all
    WriteBytes("score.sav", file);
    ASSERT_EQ(Data_Load(), 1);
    EXPECT_EQ(Initials(sdata[0]), "D");
    EXPECT_EQ(static_cast<unsigned char>(sdata[0].name[1]), 30);
    EXPECT_EQ(Initials(sdata[1]), "");
    ASSERT_TRUE(Data_Save());
    EXPECT_EQ(ReadBytes("score.sav"), file)
        << "bytes that are not letters are written back as read";
}

TEST_F(ScoreFile, interrupted_save_leaves_the_old_table) {
    LoadDefaults();
    Bytes before = ReadBytes("score.sav");
    // A crash between the write and the rename leaves a stray temporary file behind; the
    // table itself is the old one, and the next load reads it.
    WriteBytes("score.sav.tmp", {1, 2, 3});
    ASSERT_EQ(Data_Load(), 1);
    EXPECT_EQ(sdata[0].score, 12750);
    // A save that cannot complete leaves the old file as it was.
    std::filesystem::remove(Path("score.sav.tmp"));
    std::filesystem::create_directory(Path("score.sav.tmp"));
    SetPdata("ZZZ", 99999);
    Data_Change();
    EXPECT_EQ(ReadBytes("score.sav"), before);
}

TEST_F(ScoreFile, unreadable_file_is_kept_and_the_defaults_play_from_memory) {
    // The relative target is the link's own name in the same folder, so the link points at itself
    // and cannot be opened.
    std::filesystem::create_symlink("score.sav", Path("score.sav"));
    EXPECT_EQ(Data_Load(), -1);
    Data_Default();
    EXPECT_EQ(SafeLoading, 1);
    EXPECT_EQ(sdata[0].score, 12750);
    EXPECT_EQ(Initials(sdata[0]), "BOB");
    SetPdata("ZZZ", 99999);
    Data_Change();
    // Data_Change leaves the link in place rather than writing a file over it.
    EXPECT_TRUE(std::filesystem::is_symlink(Path("score.sav")));
}

TEST_F(ScoreFile, no_folder_to_write_in_gives_the_defaults_in_memory) {
    // A folder at score.sav.tmp keeps the default table from being written, yet the defaults still
    // land in memory.
    std::filesystem::create_directory(Path("score.sav.tmp"));
    EXPECT_EQ(Data_Load(), -1);
    Data_Default();
    EXPECT_EQ(SafeLoading, 1);
    EXPECT_EQ(sdata[4].score, 32);
    EXPECT_FALSE(Exists("score.sav"));
}
