// The script's table of commands: how a line reaches its command, and the
// README's list of commands, which must match the table.

#include "platform/script/script_commands.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/script/script_runner.h"
#include "tests/platform/pack_builder.h"

namespace lp::test {
namespace {

// The usages in the first column of the README's "| Command | Does |" table,
// one per code span (a row may list several), with "\|" read as "|".
std::vector<std::string> readmeUsages() {
    std::ifstream in(std::string(LP_SOURCE_DIR) + "/README.md");
    std::string line;
    // Passing 0 to rfind allows a match only at the start of the line, so this is a prefix test.
    // If the header is never found, the stream is at its end, the reads below fail too and the
    // result is empty, which the caller asserts against.
    while (std::getline(in, line) && line.rfind("| Command | Does |", 0) != 0) {
    }
    std::getline(in, line);  // the |---|---| line
    std::vector<std::string> usages;
    // The table ends at the first line that does not begin with "|", such as a blank one.
    while (std::getline(in, line) && line.rfind("|", 0) == 0) {
        std::string cell;
        // Starts at 1 to skip the row's leading "|". At "\|" the extra step drops the backslash
        // and adds the bar as text, so the loop condition never takes it for the end of the cell.
        for (std::size_t i = 1; i < line.size() && line[i] != '|'; ++i) {
            if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '|') ++i;
            cell += line[i];
        }
        // The body leaves open just past the closing backtick, and the loop's own step looks for
        // the next span from there: "`a` or `b c`" gives "a", then "b c". A backtick without a
        // partner ends the row.
        for (std::size_t open = cell.find('`'); open != std::string::npos; open = cell.find('`', open)) {
            std::size_t close = cell.find('`', open + 1);
            if (close == std::string::npos) break;
            usages.push_back(cell.substr(open + 1, close - open - 1));
            open = close + 1;
        }
    }
    return usages;
}

TEST(ScriptCommands, ReadmeListsEachCommandOnceWithItsUsage) {
    std::vector<std::string> usages = readmeUsages();
    ASSERT_FALSE(usages.empty()) << "no \"| Command | Does |\" table in README.md";
    std::map<std::string, std::string> readme;  // name -> usage
    for (const std::string& u : usages) {
        // A usage without arguments has no space; find then returns npos and substr takes the
        // whole string.
        std::string name = u.substr(0, u.find(' '));
        // On a repeated name emplace keeps the first usage and reports false.
        EXPECT_TRUE(readme.emplace(name, u).second) << "README lists " << name << " twice";
        EXPECT_NE(findScriptCommand(name), nullptr) << "README lists " << u << ", which the script does not have";
    }
    // The loop above goes from README to table, this one from table to README; both are needed to
    // show that the two lists hold the same commands.
    for (const ScriptCommand& c : scriptCommands()) {
        auto it = readme.find(std::string(c.name));
        if (it == readme.end())
            ADD_FAILURE() << "README does not list " << c.usage;
        else
            EXPECT_EQ(it->second, c.usage) << "README's usage of " << c.name;
    }
}

TEST(ScriptCommands, ArgumentCountsComeFromTheUsage) {
    struct Case {
        const char* name;
        std::size_t min, max;
    } cases[] = {
        {"tick", 0, 1},      // one optional
        {"until", 3, 4},     // required ones, then an optional
        {"activate", 0, 0},  // none
        {"type", 2, 2},
    };
    for (const Case& k : cases) {
        const ScriptCommand* c = findScriptCommand(k.name);
        ASSERT_NE(c, nullptr) << k.name;
        EXPECT_EQ(c->minArgs, k.min) << k.name;
        EXPECT_EQ(c->maxArgs, k.max) << k.name;
    }
}

// Records what a script prints and how many ticks it runs.
struct RecordingEnv : ScriptEnv {
    std::vector<std::string> lines;
    int ticked = 0;
    // Ticks are only added up; the stage does not advance.
    void ticks(int n) override { ticked += n; }
    void settle() override {}
    bool screenshot(const std::string&, std::string&) override { return true; }
    bool setMicPermission(const std::string&, std::string&) override { return true; }
    void out(const std::string& line) override { lines.push_back(line); }
    void lifecycle(bool) override {}
    bool exiting() const override { return false; }
};

struct ScriptLines : ::testing::Test {
    // The runner is built from the stage and env, and members are constructed in declaration
    // order, so it must stay below both. Each TEST_F gets a new fixture, so ticked starts at 0 and
    // no earlier failure carries over.
    Running r{pack({clip("main", {})})};
    RecordingEnv env;
    ScriptRunner runner{*r.stage, env};

    // The one line that running `line` prints.
    std::string run(const std::string& line) {
        env.lines.clear();
        runner.runLine(line, 7);
        // This check does not stop the test, so the next line must still guard against calling
        // back() on an empty vector.
        EXPECT_EQ(env.lines.size(), 1u) << line;
        return env.lines.empty() ? "" : env.lines.back();
    }
};

TEST_F(ScriptLines, WrongArgumentCountNamesTheUsageAndRunsNothing) {
    for (const ScriptCommand& c : scriptCommands()) {
        std::string want = R"({"error":"usage: )" + std::string(c.usage) + R"(","line":7})";
        std::string tooMany(c.name);
        // Running up to and including maxArgs adds one argument too many: "tick", which takes at
        // most one, becomes "tick x x".
        for (std::size_t i = 0; i <= c.maxArgs; ++i) tooMany += " x";
        EXPECT_EQ(run(tooMany), want);
        // A command with no required argument is valid as a bare name and would really run, so it
        // is left out here.
        if (c.minArgs > 0) {
            EXPECT_EQ(run(std::string(c.name)), want);
        }
    }
    EXPECT_EQ(env.ticked, 0);
    EXPECT_TRUE(runner.failed());
}

TEST_F(ScriptLines, UnknownOrQuotedCommandIsAnError) {
    EXPECT_EQ(run("jump / 3"), R"({"error":"unknown command jump","line":7})");
    // "tick" is a real command, yet in quotes it is not recognised; the error shows the name
    // without them.
    EXPECT_EQ(run(R"("tick" 3)"), R"({"error":"unknown command tick","line":7})");
    EXPECT_EQ(run("Tick"), R"({"error":"unknown command Tick","line":7})");
    EXPECT_EQ(env.ticked, 0);
}

TEST_F(ScriptLines, ALineReachesItsCommand) {
    // Were the comment not dropped, its words would count as arguments and exceed the single one
    // that tick allows.
    runner.runLine("tick 3  # a comment", 1);
    EXPECT_EQ(env.ticked, 3);
    // The main clip is already on frame 1, so the condition holds at once and no ticks are spent.
    EXPECT_EQ(run("until / frame 1"), R"({"ok":true,"ticks":0,"until":"/"})");
    EXPECT_FALSE(runner.failed());
}

}  // namespace
}  // namespace lp::test
