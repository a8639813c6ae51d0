// The closable panels' table and the vocabulary panel's segments, written
// out as numbers and names: each row is held against the section's table
// and driven on the built course, from rest to open and back to rest.

#include <string>

#include "quiz/quiz_table.h"
#include "recorder/recorder_table.h"
#include "shell/about_table.h"
#include "tests/lesson/course_player.h"
#include "vocabulary/voc_table.h"

namespace lp::test {
namespace {

// One closable panel's facts twice over: first as literals, then as the constants of the section
// that drives it. A wrong constant fails the table test, and a panel that moves differently from
// the literals fails the driven test.
struct PanelRow {
    const char* panel;
    int rest;
    const char* opener;
    // May equal the rest frame: quizehome rests on 2 and is also played from 2, whereas aboutt
    // rests on 1 and is played from 2.
    int openFrom;  // the opener plays the panel from this frame
    int open;
    const char* closeControl;
    // May equal the open frame: aboutt stands open on 17 and closes by playing on from 17, while
    // quizehome skips from 15 to 17 and Recordd from 18 to 19.
    int closeFrom;  // the close click plays the panel from this frame
    // The same facts as the section's table has them.
    int tableRest, tableOpenFrom, tableOpen, tableCloseFrom;
    // A std::string, so that EXPECT_EQ against the literal compares the text. The opener below
    // stays a plain pointer and therefore needs EXPECT_STREQ.
    std::string tableCloseControl;
    const char* tableOpener;
};

const PanelRow kPanelTable[] = {
    {"aboutt", 1, "about", 2, 17, "exitt3", 17, shell::about::kRest, shell::about::kOpenFrom, shell::about::kOpen,
     shell::about::kOpen, shell::about::paths::closeControl, shell::about::kOpener.name},
    {"quizehome", 2, "quizee", 2, 15, "exitt3", 17, quiz::kPanelRest, quiz::kPanelRest, quiz::kPanelOpen,
     quiz::kCloseFrom, quiz::paths::exitt3Name, quiz::kOpener.name},
    {"Recordd", 1, "record", 2, 18, "exitt2", 19, recorder::kRestFrame, recorder::kOpeningFrom, recorder::kOpenFrame,
     recorder::kClosingFrom, recorder::kCloseControl, recorder::kOpener.name},
};

TEST(ClosablePanelTable, EveryRowIsTheSectionTable) {
    for (const PanelRow& r : kPanelTable) {
        const std::string in = std::string(" in the closable panels' table, row ") + r.panel;
        EXPECT_EQ(r.tableRest, r.rest) << "rest frame " << r.rest << in;
        EXPECT_EQ(r.tableOpenFrom, r.openFrom) << "the opener plays from " << r.openFrom << in;
        EXPECT_EQ(r.tableOpen, r.open) << "open frame " << r.open << in;
        EXPECT_EQ(r.tableCloseFrom, r.closeFrom) << "the close click plays from " << r.closeFrom << in;
        EXPECT_EQ(r.tableCloseControl, r.closeControl) << "close control " << r.closeControl << in;
        EXPECT_STREQ(r.tableOpener, r.opener) << "opener " << r.opener << in;
    }
}

TEST(ClosablePanelTable, EachPanelRestsOpensAndClosesOnItsFrames) {
    for (const PanelRow& r : kPanelTable) {
        const std::string in = std::string(" (closable panels' table, row ") + r.panel + ")";
        // A new player for each row, so that no panel starts from what an earlier row left behind.
        CoursePlayer p;
        p.toMainScreen();
        Clip& panel = p.at(r.panel);
        EXPECT_EQ(panel.currentFrame(), r.rest) << "rests on frame " << r.rest << in;
        EXPECT_FALSE(panel.isPlaying()) << in;
        p.click(r.opener);
        // Read straight after the click, before any tick. For quizehome this is also the rest
        // frame, so only the later check on frame 15 shows that the panel moved.
        EXPECT_EQ(panel.currentFrame(), r.openFrom) << "the opener plays it from " << r.openFrom << in;
        // tickUntil gives the number of ticks it took; a negative result means the panel was still
        // playing after 200.
        ASSERT_GE(p.tickUntil([&] { return !panel.isPlaying(); }, 200), 0) << in;
        EXPECT_EQ(panel.currentFrame(), r.open) << "stands open on frame " << r.open << in;
        const std::string close = std::string(r.panel) + "/" + r.closeControl;
        EXPECT_TRUE(p.at(close).handCursor()) << close << " is wired on the open frame " << r.open << in;
        p.click(close);
        EXPECT_EQ(panel.currentFrame(), r.closeFrom) << "the close click plays it from " << r.closeFrom << in;
        // Must hold before the wait below, since a panel that never started would satisfy that
        // wait at once.
        EXPECT_TRUE(panel.isPlaying()) << in;
        ASSERT_GE(p.tickUntil([&] { return !panel.isPlaying(); }, 200), 0) << "it comes to rest" << in;
        EXPECT_EQ(panel.currentFrame(), r.rest) << "back to rest on frame " << r.rest << in;
        // Runs on after the stop, so that a panel that starts again by itself is caught.
        p.ticks(30);
        EXPECT_EQ(panel.currentFrame(), r.rest) << "and stays there" << in;
    }
}

// One lesson's stretch of the voc clip. The stretches follow each other without a gap: lesson 1
// closes on frame 27 and lesson 2 rests on 28. Changing the length of one therefore shifts every
// row after it.
struct Segment {
    int lesson, rest;
    const char* label;
    int open, closeEnd;
};
constexpr Segment kVocTable[] = {
    {1, 1, "textls1", 15, 27},       {2, 28, "textls2", 42, 54},    {3, 55, "textls3", 70, 82},
    {4, 83, "textls4", 98, 110},     {5, 111, "textls5", 126, 138}, {6, 139, "textls6", 154, 167},
    {7, 168, "textls7", 182, 195},   {8, 196, "textls8", 210, 223}, {9, 224, "textls9", 238, 251},
    {10, 252, "textls10", 266, 278},
};

TEST(VocabularyTable, EverySegmentIsTheSectionTableAndTheBuiltPanel) {
    // An assertion rather than an expectation, because the loop indexes the section's table by
    // lesson number less one.
    ASSERT_EQ(vocabulary::kVocSegments.size(), std::size(kVocTable));
    // One player serves all ten lessons, so each pass has to leave the panel closed before the
    // next lesson button is clicked.
    CoursePlayer p;
    p.toMainScreen();
    Clip& voc = p.at("voc");
    for (const Segment& s : kVocTable) {
        const std::string in = " (vocabulary table, lesson " + std::to_string(s.lesson) + ")";
        const vocabulary::VocSegment& t = vocabulary::kVocSegments[static_cast<std::size_t>(s.lesson - 1)];
        EXPECT_EQ(t.rest, s.rest) << "rest frame " << s.rest << in;
        EXPECT_EQ(t.open, s.open) << "open frame " << s.open << in;
        EXPECT_EQ(t.closeEnd, s.closeEnd) << "close-end frame " << s.closeEnd << in;
        EXPECT_EQ(vocabulary::restLabel(s.lesson), s.label) << in;
        EXPECT_EQ(p.labelFrame("voc", s.label), s.rest) << s.label << " lies on frame " << s.rest << in;

        p.click("lessonmenu/lesson" + std::to_string(s.lesson));
        EXPECT_EQ(voc.currentFrame(), s.rest) << "the lesson button puts voc on " << s.rest << in;
        p.click("vocabulary");
        ASSERT_GE(p.tickUntil([&] { return !voc.isPlaying(); }, 100), 0) << in;
        EXPECT_EQ(voc.currentFrame(), s.open) << "stands open on frame " << s.open << in;
        p.click("voc/exitt");
        // The click leaves voc on its open frame, and the count runs to the close-end frame: 27 -
        // 15 = 12 ticks for lesson 1, 167 - 154 = 13 for lesson 6.
        EXPECT_EQ(p.tickUntil([&] { return !voc.isPlaying(); }, 100), s.closeEnd - s.open)
            << "it closes over the frames up to " << s.closeEnd << in;
        // The close-end frame itself is not seen here: the tick that reaches it also sends the
        // clip back to rest, so lesson 1 reads 1 and not 27.
        EXPECT_EQ(voc.currentFrame(), s.rest) << "frame " << s.closeEnd << " stops it at " << s.label << in;
    }
}

}  // namespace
}  // namespace lp::test
