/*
 * These tests check two parsers from automation. ParseKeyScript turns lines of the form "FROM[-TO]
 * names..." into frame ranges of virtual keys, reads an optional "# seed" line, and rejects a bad
 * line with its number. ParseOptions fills qm::Options from argv, or returns false with a
 * non-empty error text.
 */
#include "app/automation.h"
#include "platform/win/wintypes.h"

#include <gtest/gtest.h>

TEST(KeyScript, ParsesRangesKeysAndComments) {
    std::vector<qm::KeyRange> ranges;
    std::string error;
    bool hasSeed = false;
    unsigned seed = 0;
    // "10 attack" gives from = to = 10. The names map as attack → 'Z', boost → 'X', esc, enter, g,
    // and pause → VK_SPACE. Trailing "#" comments and blank lines are skipped, but a "# seed 42"
    // line also sets the seed.
    ASSERT_TRUE(qm::ParseKeyScript("# seed 42\n"
                                   "10 attack\n"
                                   "20-30 up boost   # run and jump\n"
                                   "\n"
                                   "31-31 esc enter g pause\n",
                                   ranges, error, &hasSeed, &seed))
        << error;
    EXPECT_TRUE(hasSeed);
    EXPECT_EQ(seed, 42u);
    ASSERT_EQ(ranges.size(), 3u);
    EXPECT_EQ(ranges[0].from, 10);
    EXPECT_EQ(ranges[0].to, 10);
    EXPECT_EQ(ranges[0].vkeys, std::vector<int>{'Z'});
    EXPECT_EQ(ranges[1].from, 20);
    EXPECT_EQ(ranges[1].to, 30);
    EXPECT_EQ(ranges[1].vkeys, (std::vector<int>{VK_UP, 'X'}));
    EXPECT_EQ(ranges[2].vkeys, (std::vector<int>{VK_ESCAPE, VK_RETURN, 'G', VK_SPACE}));
}

TEST(KeyScript, RejectsMalformedLinesWithTheirNumber) {
    const char *bad[] = {"5 jump\n", "x attack\n", "9-3 attack\n", "7\n", "-4 up\n", "3-x up\n"};
    for (const char *text : bad) {
        std::vector<qm::KeyRange> ranges;
        std::string error;
        EXPECT_FALSE(qm::ParseKeyScript(std::string("1 up\n") + text, ranges, error)) << text;
        EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    }
}

TEST(Options, ParseFlagsAndRejectMistakes) {
    const char *good[] = {"quillmoor", "--headless", "--frames", "600",      "--seed",  "7",
                          "--shot",    "60:out.png", "--shot",   "61:b.png", "--trace", "t.txt",
                          "--data",    "/d",         "--stage",  "3"};
    qm::Options o;
    std::string error;
    // ParseOptions takes char**, hence the const_cast; std::size counts all 16 entries, including
    // the program name.
    ASSERT_TRUE(qm::ParseOptions(int(std::size(good)), const_cast<char **>(good), o, error))
        << error;
    EXPECT_TRUE(o.headless);
    // --unpaced is not given: headless mode turns it on by itself.
    EXPECT_TRUE(o.unpaced); // the headless default
    EXPECT_EQ(o.frames, 600);
    EXPECT_TRUE(o.hasSeed);
    EXPECT_EQ(o.seed, 7u);
    ASSERT_EQ(o.shots.size(), 2u);
    EXPECT_EQ(o.shots[0].frame, 60);
    EXPECT_EQ(o.shots[0].path, "out.png");
    EXPECT_EQ(o.dataDir, "/d");
    EXPECT_EQ(o.stage, 3);

    // Each entry must fail with a message: a missing value, non-numeric or negative frames, --shot
    // without "N:" or with an empty path, an unknown flag, and --stage given 0, 4 or no value.
    const std::vector<std::vector<const char *>> bad = {
        {"q", "--frames"},     {"q", "--frames", "ten"}, {"q", "--shot", "out.png"},
        {"q", "--shot", "5:"}, {"q", "--bogus"},         {"q", "--frames", "-1"},
        {"q", "--stage", "0"}, {"q", "--stage", "4"},    {"q", "--stage"}};
    for (const auto &args : bad) {
        qm::Options x;
        std::string e;
        EXPECT_FALSE(qm::ParseOptions(int(args.size()), const_cast<char **>(args.data()), x, e))
            << args.back();
        EXPECT_FALSE(e.empty());
    }
}
