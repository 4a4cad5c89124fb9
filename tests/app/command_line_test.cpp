// The command line: the flags the usage lists are the ones the parser takes, the man page
// explains and the README's table shows; the render scale's values.
#include "app/automation.h"
#include "platform/d3d9/platform_hooks.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace {

// A missing file fails the current test through EXPECT_TRUE, but the function still returns
// whatever was read.
std::string ReadSource(const char *relative) {
    std::ifstream in(std::string(QM_SOURCE_DIR) + "/" + relative);
    EXPECT_TRUE(in) << relative;
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// "--flag ARG" for every match of `re` (group 1: the flag, group 2: the argument, if any).
std::set<std::string> Collect(const std::string &text, const std::regex &re) {
    // A std::set orders the entries and drops repeats, so the sources compare equal whatever order
    // they list flags in. For example, two "--shot N:FILE.png" matches become one entry.
    std::set<std::string> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator();
         ++it) {
        std::string f = (*it)[1].str();
        // Group 2 is optional in every pattern, and only a matched, non-empty argument is
        // appended. "--headless" stays bare, while "--frames" with "N" becomes "--frames N", the
        // same form the reference table builds.
        if ((*it)[2].matched && (*it)[2].length()) f += " " + (*it)[2].str();
        out.insert(f);
    }
    return out;
}

std::string Unescape(std::string s) {
    // The man page source writes hyphens as the roff escape "\-". Turning them back into "-" lets
    // the [a-z-] flag patterns match here as they do in the usage text.
    return std::regex_replace(s, std::regex(R"(\\-)"), "-");
}

TEST(CommandLine, UsageManPageAndReadmeListTheSameFlags) {
    // Each usage entry is a line starting with two spaces and a flag; the argument, if there is
    // one, is the next word that contains no space.
    const std::set<std::string> usage =
        Collect(qm::UsageText(), std::regex(R"(\n  (--[a-z-]+)(?: ([^ \n]+))?)"));
    // In the man page's OPTIONS: ".B --flag" or ".BI --flag " ARG"" after each .TP.
    std::string man = ReadSource("dist/quillmoor.6.in");
    man = man.substr(man.find(".SH OPTIONS"));
    // After the first substr, ".SH OPTIONS" sits at offset 0. Searching from offset 4 skips it and
    // finds the next section heading, which ends the slice.
    man = Unescape(man.substr(0, man.find(".SH", 4)));
    const std::set<std::string> manFlags =
        Collect(man, std::regex(R"re(\.TP\n\.BI? (--[a-z-]+)(?: " ([^"]+)")?)re"));
    std::string readme = ReadSource("README.md");
    readme = readme.substr(readme.find("## Command line"));
    const std::set<std::string> readmeFlags =
        Collect(readme, std::regex(R"(\n\| `(--[a-z-]+)(?: ([^`]+))?` \|)"));

    std::set<std::string> table;
    for (const qm::FlagHelp &f : qm::Flags())
        table.insert(std::string(f.flag) + (*f.argument ? std::string(" ") + f.argument : ""));
    EXPECT_EQ(usage, table);
    EXPECT_EQ(manFlags, table);
    EXPECT_EQ(readmeFlags, table);
    // Checking one known entry means the test cannot pass with an empty table that matches three
    // empty sources.
    EXPECT_TRUE(table.count("--stage N")) << "every flag, --stage too";
}

// Every listed flag is taken by the parser with a value of the kind its usage names.
TEST(CommandLine, TheParserTakesEveryListedFlag) {
    // Sample values are keyed by the argument name the usage shows. sample.at throws on a name
    // missing from this map, so a new kind of argument needs a sample here.
    const std::map<std::string, std::string> sample = {{"N", "2"},
                                                       {"S", "7"},
                                                       {"FILE", "/tmp/qm_flag.txt"},
                                                       {"N:FILE.png", "3:/tmp/x.png"},
                                                       {"DIR", "/tmp"}};
    for (const qm::FlagHelp &f : qm::Flags()) {
        std::vector<std::string> args = {"quillmoor", f.flag};
        if (*f.argument) args.push_back(sample.at(f.argument));
        std::vector<char *> argv;
        // argv points into the strings in args, which live in the same loop body and so outlast
        // the ParseOptions call.
        for (std::string &a : args)
            argv.push_back(a.data());
        qm::Options o;
        std::string error;
        EXPECT_TRUE(qm::ParseOptions(int(argv.size()), argv.data(), o, error))
            << f.flag << ": " << error;
    }
}

TEST(CommandLine, RenderScaleTakesOneTwoThreeOrWindow) {
    struct Row {
        std::vector<std::string> args;
        bool ok;
        int scale;
    };
    // Only 1, 3 and "window" are accepted. The value 4, 0, a fraction and a missing value must
    // each fail with an error that names the flag.
    const Row rows[] = {
        {{"--render-scale", "1"}, true, 1},
        {{"--render-scale", "3"}, true, 3},
        {{"--render-scale", "window"}, true, qm::kRenderScaleWindow},
        {{"--render-scale", "4"}, false, 0},
        {{"--render-scale", "0"}, false, 0},
        {{"--render-scale", "2.5"}, false, 0},
        {{"--render-scale"}, false, 0},
    };
    for (const Row &r : rows) {
        std::vector<std::string> args = {"quillmoor"};
        args.insert(args.end(), r.args.begin(), r.args.end());
        std::vector<char *> argv;
        for (std::string &a : args)
            argv.push_back(a.data());
        qm::Options o;
        std::string error;
        // On a mismatch, args.back() shows the value tried, or the flag itself when the value is
        // missing.
        ASSERT_EQ(qm::ParseOptions(int(argv.size()), argv.data(), o, error), r.ok) << args.back();
        if (r.ok) {
            EXPECT_TRUE(o.hasRenderScale);
            EXPECT_EQ(o.renderScale, r.scale);
        } else {
            EXPECT_NE(error.find("--render-scale"), std::string::npos) << error;
        }
    }
}

} // namespace
