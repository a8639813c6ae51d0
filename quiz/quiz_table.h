#pragma once
// The quiz panel quizehome and its question deck levelqiz: the panel's
// frames, the deck's frames with its two divider frames, the numbers of the
// thirty questions, the feedback labels, the names of the per-question
// controls and every path the quiz commands. Plain data, checked as it
// compiles; the course build lays the content out from it.

#include <array>
#include <string>

#include "content/clip_path.h"
#include "shell/root_scene.h"

namespace lp::quiz {

// The panel: frame 1 has no action and plays into the rest frame; the open
// frame wires the close control; the close click plays from kCloseFrom, and
// the panel plays past its last frame back to 1 and on to rest.
inline constexpr int kPanelRest = 2;
inline constexpr int kPanelOpen = 15;
inline constexpr int kCloseFrom = 17;
inline constexpr int kPanelFrames = 28;
static_assert(kPanelRest < kPanelOpen - 1 && kCloseFrom == kPanelOpen + 2 && kCloseFrom < kPanelFrames,
              "rest, opening frames, open, one skipped frame, closing frames");

// The deck: three groups of ten questions, one a frame, with a divider frame
// before the second and the third group.
struct QuestionGroup {
    int first, last;
    int twoWordAnswers;  // how many of its expected answers are two words
};
inline constexpr std::array<QuestionGroup, 3> kGroups{{{1, 10, 1}, {12, 21, 1}, {23, 32, 6}}};
inline constexpr std::array<int, 2> kDividers{11, 22};
inline constexpr int kDeckFrames = 32;
inline constexpr int kQuestions = 30;
// The expected answers: lower-case letters and single spaces, this long.
inline constexpr int kAnswerMin = 2, kAnswerMax = 14;

// nextp is wired on frame 1 and serves every frame; prevp is wired on
// frame 2 and serves frames 2 to the last.
inline constexpr int kNextFrom = 1, kPrevFrom = 2;

namespace detail {
constexpr bool deckTiles() {
    int next = 1, count = 0;
    for (std::size_t g = 0; g < kGroups.size(); ++g) {
        if (kGroups[g].first != next || kGroups[g].last < kGroups[g].first) return false;
        count += kGroups[g].last - kGroups[g].first + 1;
        next = kGroups[g].last + 1;
        if (g < kDividers.size()) {
            if (kDividers[g] != next) return false;
            ++next;
        }
    }
    return next == kDeckFrames + 1 && count == kQuestions;
}
}  // namespace detail
static_assert(detail::deckTiles(), "groups and dividers tile the deck's 32 frames with 30 questions");

constexpr bool isQuestion(int frame) {
    for (const QuestionGroup& g : kGroups)
        if (frame >= g.first && frame <= g.last) return true;
    return false;
}
// The group (0, 1, 2) of a question frame; -1 on a divider or outside.
constexpr int groupOf(int frame) {
    for (std::size_t g = 0; g < kGroups.size(); ++g)
        if (frame >= kGroups[g].first && frame <= kGroups[g].last) return static_cast<int>(g);
    return -1;
}
// The place of a question among the thirty (1 to 30).
constexpr int ordinalOf(int frame) {
    int n = 0;
    for (int f = 1; f <= frame; ++f) n += isQuestion(f) ? 1 : 0;
    return n;
}
static_assert(!isQuestion(11) && !isQuestion(22) && ordinalOf(32) == kQuestions && ordinalOf(12) == 11);

// The feedback clip's labels.
inline constexpr const char* kRight = "c";
inline constexpr const char* kWrong = "w";
inline constexpr const char* kNoVerdict = "n";

// The instance names, each written once; the paths are built from them.
namespace names {
inline constexpr char quizehome[] = "quizehome";
inline constexpr char exitt3[] = "exitt3";      // inside quizehome
inline constexpr char levelqiz[] = "levelqiz";  // inside quizehome
inline constexpr char ansewer[] = "ansewer";    // inside levelqiz, and the two below
inline constexpr char nextp[] = "nextp";
inline constexpr char prevp[] = "prevp";
inline constexpr auto exitt3Path = joinPath(quizehome, exitt3);
inline constexpr auto levelqizPath = joinPath(quizehome, levelqiz);
inline constexpr auto ansewerPath = joinPath(levelqizPath, ansewer);
inline constexpr auto nextpPath = joinPath(levelqizPath, nextp);
inline constexpr auto prevpPath = joinPath(levelqizPath, prevp);
}  // namespace names

namespace paths {
inline constexpr const char* quizee = "quizee";  // the opener on the root scene
inline constexpr const char* quizehome = names::quizehome;
inline constexpr const char* exitt3Name = names::exitt3;
inline constexpr const char* exitt3 = names::exitt3Path.data();
inline constexpr const char* levelqiz = names::levelqizPath.data();
inline constexpr const char* ansewer = names::ansewerPath.data();
inline constexpr const char* nextp = names::nextpPath.data();
inline constexpr const char* prevp = names::prevpPath.data();
}  // namespace paths

// The children of the deck that belong to question q: "s" + q and so on.
inline std::string checkName(int q) { return "s" + std::to_string(q); }
inline std::string showName(int q) { return "ca" + std::to_string(q); }
inline std::string inputName(int q) { return "input_txt" + std::to_string(q); }
inline std::string displayName(int q) { return "c" + std::to_string(q); }
inline std::string inDeck(const std::string& child) { return std::string(paths::levelqiz) + "/" + child; }

// The pack setting that holds the expected answer of the question on deck
// frame `frame`, keyed by the question's number: quizAnswer1 to quizAnswer30
// (deck frame 12 holds question 11).
inline std::string answerSetting(int frame) { return "quizAnswer" + std::to_string(ordinalOf(frame)); }

// The opener is wired when it appears in the intro.
inline constexpr shell::RootControl kOpener{paths::quizee, 4};

}  // namespace lp::quiz
