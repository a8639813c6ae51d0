// The root scene's wiring table, written out here as numbers: every control
// the root scene wires and the root frame that wires it. Each row is held
// against the table the code reads and against the built course, where the
// control takes no click before its frame and takes it from that frame on.

#include <string>
#include <vector>

#include "grammar/board_table.h"
#include "quiz/quiz_table.h"
#include "recorder/recorder_table.h"
#include "shell/about_table.h"
#include "shell/root_wiring.h"
#include "tests/lesson/course_player.h"
#include "vocabulary/voc_table.h"

namespace lp::test {
namespace {

struct Wired {
    const char* control;
    int frame;
};

// The wiring table, in the order of wiring.
constexpr Wired kWiringTable[] = {
    {"a1", 1},          {"facebook", 1},  {"about", 1},        {"playb", 1},        {"stopb", 1},     {"puseb", 1},
    {"nextb", 1},       {"prevb", 1},     {"clock", 1},        {"pervl", 1},        {"nextl", 1},     {"exitb", 1},
    {"orangecolor", 1}, {"bluecolor", 1}, {"witecolor", 1},    {"color", 1},        {"quizee", 4},    {"s1a", 12},
    {"vocabulary", 37}, {"record", 43},   {"movieClip_5", 83}, {"movieClip_6", 83}, {"website", 203},
};

// Every root control the sections' tables wire, whatever table holds it.
std::vector<shell::RootControl> tabledControls() {
    std::vector<shell::RootControl> out{grammar::kOpener, quiz::kOpener, vocabulary::kOpener, recorder::kOpener,
                                        shell::about::kOpener};
    for (const shell::about::Link& l : shell::about::kLinks) out.push_back(l.control);
    for (const shell::WiredClick& w : shell::kRootClicks) out.push_back(w.control);
    return out;
}

TEST(WiringTable, EveryRowIsTheFrameTheSectionTablesWire) {
    const std::vector<shell::RootControl> tabled = tabledControls();
    for (const Wired& row : kWiringTable) {
        int found = 0;
        for (const shell::RootControl& c : tabled)
            if (std::string(c.name) == row.control) {
                ++found;
                EXPECT_EQ(c.frame, row.frame) << "the wiring table wires " << row.control << " on root frame "
                                              << row.frame << "; the section's table says " << c.frame;
            }
        EXPECT_EQ(found, 1) << row.control << " from the wiring table is in no section table, or in several";
    }
    EXPECT_EQ(shell::kMainScreen, 203) << "the root scene stops on frame 203, the main screen";
}

TEST(WiringTable, EachControlTakesClicksFromItsWiringFrameOnAndNotBefore) {
    CoursePlayer p;
    Clip& root = p.stage.root();
    for (int frame = 1; frame <= 203; ++frame) {
        ASSERT_EQ(root.currentFrame(), frame) << "the intro plays one root frame a tick";
        for (const Wired& row : kWiringTable) {
            const Clip* c = root.find(row.control);
            const bool wired = c && c->hasHandlers(Event::Click);
            if (frame < row.frame) {
                EXPECT_FALSE(wired) << row.control << " takes clicks on root frame " << frame
                                    << ", before its wiring frame " << row.frame << " in the wiring table";
            } else if (frame == row.frame || frame == 203) {
                EXPECT_TRUE(wired) << row.control << " takes no click on root frame " << frame
                                   << "; the wiring table wires it on " << row.frame;
            }
        }
        if (frame < 203) p.stage.tick();
    }
    p.ticks(3);
    EXPECT_EQ(root.currentFrame(), 203) << "the root scene stays on the main screen, frame 203";
    EXPECT_FALSE(root.isPlaying());
}

}  // namespace
}  // namespace lp::test
