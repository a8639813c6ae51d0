// How a grammar slide's narration fills its stretch: the closing lines
// last, after the second round; no model sentence heard more than twice;
// explaining gaps like natural speech and the learner's turns in
// proportion to what is said; a script too long for its stretch stopped
// with its length. Clip lengths at 1000 samples a second read as
// milliseconds.

#include "tools/coursebuild/narration_layout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>

#include "tests/temp_dir.h"
#include "tools/coursebuild/course_sources.h"
#include "tools/coursebuild/grammar_sources.h"

namespace cb {
namespace {

constexpr int kRate = 1000;

SlideLine line(PieceKind k, std::size_t clip, long long ms, long long answer = 0) { return {k, clip, ms, answer}; }
const SlideLine kLeadIn = line(PieceKind::LeadIn, 99, 1500);

// A slide with an explanation, two model sentences, a prompt and a closing
// line, the closing line written first.
std::vector<SlideLine> slide() {
    return {line(PieceKind::Close, 9, 1000),  line(PieceKind::Say, 1, 3000),       line(PieceKind::Repeat, 2, 2000),
            line(PieceKind::Repeat, 3, 2500), line(PieceKind::Cue, 4, 1000, 1000), line(PieceKind::Answer, 5, 1000),
            line(PieceKind::Say, 6, 2000)};
}

std::map<std::size_t, int> hearings(const SlideFill& f) {
    std::map<std::size_t, int> n;
    for (const Piece& p : f.pieces)
        if (isModel(p.kind)) ++n[p.clip];
    return n;
}

TEST(NarrationLayout, TheClosingLineComesLastAfterTheSecondRound) {
    const SlideFill f = fillSlide(slide(), kLeadIn, 60000, kRate);
    ASSERT_FALSE(f.pieces.empty());
    EXPECT_EQ(f.pieces.back().kind, PieceKind::Close);
    EXPECT_EQ(f.pieces.back().clip, 9u);
    std::size_t leadIn = f.pieces.size();
    for (std::size_t i = 0; i < f.pieces.size(); ++i)
        if (f.pieces[i].kind == PieceKind::LeadIn) leadIn = i;
    ASSERT_LT(leadIn, f.pieces.size()) << "room for a second round";
    EXPECT_EQ(f.pieces[leadIn + 1].clip, 2u);
    EXPECT_EQ(f.pieces[leadIn + 2].clip, 3u);
    EXPECT_FALSE(f.pieces[leadIn + 1].first);
    EXPECT_EQ(hearings(f), (std::map<std::size_t, int>{{2, 2}, {3, 2}, {5, 1}}));
    EXPECT_GT(f.rest, 0) << "a third round would fit, and is not made";
}

TEST(NarrationLayout, NoModelSentenceIsHeardMoreThanTwice) {
    // Written twice, or as a model sentence and as an answer: no second round.
    std::vector<SlideLine> lines{line(PieceKind::Repeat, 2, 2000),    line(PieceKind::Repeat, 2, 2000),
                                 line(PieceKind::Cue, 4, 1000, 1500), line(PieceKind::Answer, 3, 1500),
                                 line(PieceKind::Repeat, 3, 1500),    line(PieceKind::Close, 9, 1000)};
    const SlideFill f = fillSlide(lines, kLeadIn, 100000, kRate);
    EXPECT_EQ(hearings(f), (std::map<std::size_t, int>{{2, 2}, {3, 2}}));
    for (const Piece& p : f.pieces) EXPECT_NE(p.kind, PieceKind::LeadIn) << "no round without a line to repeat";
    EXPECT_EQ(f.pieces.back().kind, PieceKind::Close);
}

// Whatever the room, each gap is in its range: 0.5 to 0.8 s after an
// explaining line, 1.4 to 1.8 times a model sentence after it, and after a
// prompt 2 s or 1.4 to 1.8 times its answer, the longer.
TEST(NarrationLayout, GapsStayInTheirRangesAsTheRoomGrows) {
    for (long long room : {23100LL, 26000LL, 30000LL, 45000LL, 200000LL}) {
        const SlideFill f = fillSlide(slide(), kLeadIn, room, kRate);
        long long total = f.rest;
        for (std::size_t i = 0; i < f.pieces.size(); ++i) {
            const Piece& p = f.pieces[i];
            total += p.samples + p.gap;
            const double gap = static_cast<double>(p.gap) / kRate, said = static_cast<double>(p.samples) / kRate;
            const std::string at = "room " + std::to_string(room) + ", piece " + std::to_string(i);
            if (p.kind == PieceKind::Repeat) {
                EXPECT_GE(gap, 1.4 * said) << at;
                EXPECT_LE(gap, 1.8 * said) << at;
            } else if (p.kind == PieceKind::Cue) {
                EXPECT_GE(gap, 2.0) << at;  // the answer is 1 s
                EXPECT_LE(gap, 2.0) << at;
            } else {
                EXPECT_GE(gap, 0.5) << at;
                EXPECT_LE(gap, 0.8) << at;
            }
        }
        EXPECT_GE(total, room) << "room " << room << ": the pieces and the rest fill the stretch";
        EXPECT_LE(total - f.rest, room + f.pieces.back().gap) << room;
    }
    // The tightest room the lines as written fit in: no rest, no second round.
    const SlideFill tight = fillSlide(slide(), kLeadIn, 23100, kRate);
    for (const Piece& p : tight.pieces) EXPECT_TRUE(p.first);
}

TEST(NarrationLayout, AScriptLongerThanItsStretchIsStoppedWithItsLength) {
    // 3 + 0.6 + 2 + 3 + 2.5 + 3.75 + 1 + 2 + 1 + 0.6 + 2 + 0.6 + 1 = 23.05 s
    // without the last gap.
    try {
        fillSlide(slide(), kLeadIn, 16000, kRate);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "speaks for 23 s, more than its stretch holds (16 s); shorten its narration");
    }
}

// The source: a closing line may only be followed by closing lines, and a
// topic's last slide needs one.
TEST(GrammarSources, AClosingLineEndsItsSlideAndEveryTopicHasOne) {
    namespace fs = std::filesystem;
    struct Case {
        const char* append;  // to topic 1 of the small course
        const char* error;   // the end of the message; empty: it reads
    };
    const Case cases[] = {
        {"", ""},
        {"close: Well done.\n", ""},
        {"repeat: Good, better, best.\n", ":9: 'repeat:' after the slide's closing line; the closing lines come last"},
        {"ask: Good. | Better.\n", ":9: 'ask:' after the slide's closing line; the closing lines come last"},
    };
    for (const Case& c : cases) {
        lp::test::TempDir dir("lp-grammar");
        fs::copy(LP_FIXTURES "/mini-course/grammar", dir.path());
        std::ofstream(dir.file("1.txt"), std::ios::app) << c.append;
        try {
            const std::vector<GrammarTopic> t = readGrammar(dir.path());
            EXPECT_STREQ(c.error, "") << c.append;
            EXPECT_EQ(t[0].slides.back().narration.back().kind, LineKind::Close);
        } catch (const SourceError& e) {
            EXPECT_TRUE(std::string(e.what()).ends_with(c.error)) << e.what();
            EXPECT_STRNE(c.error, "") << e.what();
        }
    }
    // A topic whose last slide does not close.
    lp::test::TempDir dir("lp-grammar");
    fs::copy(LP_FIXTURES "/mini-course/grammar", dir.path());
    std::ofstream(dir.file("2.txt")) << "title: Topic 2\nslide: S\nrepeat: A.\nslide: S\nrepeat: A.\nslide: S\nrepeat: "
                                        "A.\nslide: Last\nrepeat: A.\n";
    try {
        readGrammar(dir.path());
        ADD_FAILURE() << "no error";
    } catch (const SourceError& e) {
        EXPECT_TRUE(std::string(e.what()).ends_with(
            "2.txt:8: slide 'Last', the topic's last, needs a 'close:' line to end the topic"))
            << e.what();
    }
}

}  // namespace
}  // namespace cb
