// The command line: --help and --version, and the help text, the README's
// command line and the man page naming the same options.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <set>
#include <sstream>

#include "app/options.h"

namespace {

// A file that cannot be opened gives an empty string, not an error, so a missing file shows up
// later as an empty synopsis or option set.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The README's synopsis: the lines of the code block under "## Command line".
std::vector<std::string> readmeSynopsis() {
    std::string readme = readFile(std::string(LP_SOURCE_DIR) + "/README.md");
    auto at = readme.find("## Command line");
    if (at == std::string::npos) return {};
    // The opening fence is matched together with its newline, so a fence with a language tag is
    // passed over; those four characters are why the block starts at open + 4.
    auto open = readme.find("```\n", at);
    auto close = readme.find("```", open + 4);
    std::istringstream block(readme.substr(open + 4, close - open - 4));
    std::vector<std::string> lines;
    for (std::string line; std::getline(block, line);) lines.push_back(line);
    return lines;
}

// usage()'s lines, each continuation (a line of spaces and "[") joined to
// the line it goes on, and the "usage: " and its indent dropped.
std::vector<std::string> usageSynopsis() {
    std::istringstream in(lp::usage());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        auto first = line.find_first_not_of(' ');
        if (first == std::string::npos) continue;
        // A continuation is joined with a single space whatever its indent, so each command form
        // becomes one line, as the README must write it.
        if (line.compare(first, 1, "[") == 0 && !lines.empty())
            lines.back() += " " + line.substr(first);
        else
            lines.push_back(line.substr(line.rfind("usage: ", 0) == 0 ? 7 : first));
    }
    return lines;
}

// Every "--name" in a text; the man page's "\-\-name" counts too.
std::set<std::string> optionsIn(const std::string& text) {
    std::string plain;
    // Drops a backslash only when a hyphen follows, so \-\-help becomes --help and other escapes
    // stay as they are.
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '-')) plain += text[i];
    std::set<std::string> names;
    for (auto at = plain.find("--"); at != std::string::npos; at = plain.find("--", at + 2)) {
        // A name runs over lowercase letters and hyphens, so a space, a bracket or = ends it:
        // "[--audio-buffer N]" gives --audio-buffer. The cast is needed because islower is
        // undefined for negative char values.
        auto end = at + 2;
        while (end < plain.size() && (std::islower(static_cast<unsigned char>(plain[end])) || plain[end] == '-')) ++end;
        if (end > at + 2) names.insert(plain.substr(at, end - at));
        // The loop adds 2 again, so the next search starts exactly at the end of this name; a bare
        // -- adds no name and is stepped over.
        at = end - 2;
    }
    return names;
}

}  // namespace

TEST(CommandLine, HelpAndVersionParse) {
    std::string error;
    auto help = lp::parseOptions({"--help"}, error);
    ASSERT_TRUE(help);
    EXPECT_TRUE(help->help);
    auto version = lp::parseOptions({"--version"}, error);
    ASSERT_TRUE(version);
    EXPECT_TRUE(version->version);
    // One letter too many must be refused, so options match whole and not by prefix.
    EXPECT_FALSE(lp::parseOptions({"--versions"}, error));
    EXPECT_EQ(error, "unknown argument --versions");
}

TEST(CommandLine, UsageIsTheReadmesCommandLine) {
    auto readme = readmeSynopsis();
    ASSERT_FALSE(readme.empty()) << "README.md has no command line block";
    EXPECT_EQ(usageSynopsis(), readme);
}

TEST(CommandLine, HelpAndManPageDescribeEveryOption) {
    std::string help = lp::helpText();
    ASSERT_EQ(help.rfind(lp::usage(), 0), 0u) << "--help starts with the usage";
    // The usage is cut off first; otherwise an option named only there would count as described.
    std::string described = help.substr(std::string(lp::usage()).size());
    std::string man = readFile(std::string(LP_SOURCE_DIR) + "/packaging/lessonplayer.1.in");
    auto inHelp = optionsIn(described);
    auto inMan = optionsIn(man);
    for (const auto& name : optionsIn(lp::usage())) {
        EXPECT_TRUE(inHelp.count(name)) << name << " is not described in --help";
        EXPECT_TRUE(inMan.count(name)) << name << " is not in the man page";
    }
    // The loop names each option missing from the man page; comparing the whole sets also catches
    // an extra one there.
    EXPECT_EQ(optionsIn(lp::usage()), inMan) << "the man page names an option the player does not take";
}

TEST(CommandLine, AudioBufferTakesWholeFramesFrom256To8192) {
    struct Case {
        const char* value;
        int frames;  // 0: refused
    };
    // Both limits are accepted and the values one outside them, 255 and 8193, refused; the last
    // value is too large for a 32-bit int, so it must not wrap into the range.
    for (const Case& c : {Case{"256", 256}, Case{"4096", 4096}, Case{"8192", 8192}, Case{"255", 0}, Case{"8193", 0},
                          Case{"512.5", 0}, Case{"-512", 0}, Case{"lots", 0}, Case{"99999999999", 0}}) {
        std::string error;
        auto o = lp::parseOptions({"--audio-buffer", c.value}, error);
        if (c.frames) {
            ASSERT_TRUE(o) << c.value << ": " << error;
            EXPECT_EQ(o->audioBuffer, c.frames) << c.value;
        } else {
            EXPECT_FALSE(o) << c.value;
            // A refusal must name the option, so the user can tell which argument was wrong.
            EXPECT_NE(error.find("--audio-buffer"), std::string::npos) << error;
        }
    }
}
