/*
 * Reads the quiz's question file and builds from it the symbols of the quiz panel and the settings
 * that hold the answers. readQuiz checks the file strictly against the frame tables in
 * quiz_table.h and gives each question its deck frame; the builders then index by those tables
 * without checking again. The deck is one long clip with a frame for each question or divider, and
 * the panel around it slides that deck and a close control in and out. Children refer to their
 * symbols by name, so the names used in deck() must match those that quizSymbols registers.
 */
#include "tools/coursebuild/quiz_panel.h"

#include <algorithm>
#include <fstream>

#include "quiz/answer_form.h"
#include "quiz/quiz_table.h"
#include "tools/coursebuild/course_sources.h"
#include "tools/coursebuild/layout.h"
#include "tools/coursebuild/shapes.h"
#include "tools/coursebuild/source_text.h"
#include "tools/coursebuild/symbols.h"

namespace cb {
using namespace layout;
namespace fs = std::filesystem;
namespace quiz = lp::quiz;

namespace {

// ---- Reading course/quiz.txt ----------------------------------------------

bool takeKey(const std::string& line, const char* key, std::string& rest) {
    // The colon belongs to the key and must follow it directly at the start of the line; `rest` is
    // left untouched when the key does not match.
    const std::string k = std::string(key) + ":";
    if (line.rfind(k, 0) != 0) return false;
    rest = trim(line.substr(k.size()));
    return true;
}

// The deck frames of the questions, in order.
std::vector<int> questionFrames() {
    // Frames count from 1. The position in this list is the question's place in the file, so its
    // order decides which question lands on which frame.
    std::vector<int> out;
    for (int f = 1; f <= quiz::kDeckFrames; ++f)
        if (quiz::isQuestion(f)) out.push_back(f);
    return out;
}

// ---- Building the symbols -------------------------------------------------

// The panel card and everything on it, in the card's coordinates; the card
// stands where the vocabulary panel does.
constexpr double kCardX = kVocX, kCardY = kVocY, kCardW = kVocWidth, kCardH = kVocHeight;
constexpr double kPad = kVocPadding;
constexpr double kSlide = kVocSlide;
constexpr double kOffStage = -4000;  // where the card waits at rest, out of the pointer's reach
constexpr double kRuleY = 112;
constexpr double kBodyX = 150, kBodyW = kCardW - 2 * kBodyX;
constexpr double kSentenceY = 186, kSentenceSize = 44, kSentenceH = 120;
constexpr double kWordY = 348, kWordSize = 30;
// The field is centred on the card, and the verdict badge, as tall as the field, stands 28 to the
// right of it.
constexpr double kFieldW = 560, kFieldH = 80, kFieldX = (kCardW - kFieldW) / 2, kFieldY = 418;
constexpr double kInputSize = 40;
constexpr double kButtonH = 68, kButtonY = 528, kButtonGap = 24;
constexpr double kCheckW = 220, kShowW = 316;
constexpr double kShownY = 620, kShownSize = 34;
constexpr double kVerdictW = 380, kVerdictH = 80, kVerdictX = kFieldX + kFieldW + 28;
// Measured up from the card's bottom edge, so the step buttons keep their margin if the card's
// height changes.
constexpr double kStepW = 210, kStepH = 68, kStepY = kCardH - kPad - kStepH;
constexpr double kButtonTextSize = 30;
constexpr const char* kRightColour = "#2A7548";  // the verdict "right": a green cream reads on at 5:1
constexpr const char* kFieldColour = "#FFFFFF";

// Gives only the look of a text box; the caller adds "kind", and "input" where the learner types.
Json style(double size, bool bold, const char* colour, const char* align, double w, double h) {
    return Json{{"font", "Andika"}, {"size", size}, {"bold", bold}, {"colour", colour},
                {"align", align},   {"width", w},   {"height", h}};
}

// Where a line of text of this size stands in a box h high to look centred:
// the glyphs sit low in their line, so it is lifted a little.
double centredY(double h, double size) { return (h - size * kLineHeight) / 2 - size * 0.08; }

// A rounded face with a centred label.
Json face(double w, double h, const char* fill, const std::string& label, const char* colour, double size) {
    // A corner radius of half the height makes the ends full half circles.
    return Json::array({rect(w, h, h / 2, fill),
                        text(label, size, true, colour, "centre", w, size * kLineHeight, 0, centredY(h, size))});
}

// Has a single face and stands stopped, unlike the step buttons, which carry separate faces for
// up, over and down.
Json clickable(double w, double h, const char* fill, const std::string& label, const char* colour) {
    return Json{{"startsStopped", true}, {"items", face(w, h, fill, label, colour, kButtonTextSize)}};
}

Json stepButton(const std::string& label) {
    return Json{{"kind", "button"},
                {"up", face(kStepW, kStepH, kNavy, label, kCream, kButtonTextSize)},
                {"over", face(kStepW, kStepH, kGold, label, kNavy, kButtonTextSize)},
                {"down", face(kStepW, kStepH, kSky, label, kNavy, kButtonTextSize)}};
}

// The feedback: nothing for "no verdict", a green and a coral badge.
Json verdict() {
    // No item covers frame 1, so the "no verdict" state is an empty picture. The labels let the
    // verdict be chosen by name; they must stay in step with the frames the badges are put on.
    Json items = Json::array();
    const double size = 32, lineH = size * kLineHeight, ty = centredY(kVerdictH, size);
    items.push_back(onFrames(rect(kVerdictW, kVerdictH, 20, kRightColour), 2, 2));
    items.push_back(onFrames(text("Correct!", size, true, kCream, "centre", kVerdictW, lineH, 0, ty), 2, 2));
    items.push_back(onFrames(rect(kVerdictW, kVerdictH, 20, kCoral), 3, 3));
    items.push_back(onFrames(text("Not yet. Try again!", size, true, kCream, "centre", kVerdictW, lineH, 0, ty), 3, 3));
    return Json{{"frames", 3},
                {"startsStopped", true},
                {"labels", {{quiz::kNoVerdict, 1}, {quiz::kRight, 2}, {quiz::kWrong, 3}}},
                {"items", items}};
}

// The child exists only on frames `from` to `to`, both included, which is how the deck gives each
// question its own controls.
Json child(const std::string& name, const std::string& symbol, int from, int to, double x, double y) {
    return onFrames(at(Json{{"child", name}, {"symbol", symbol}}, x, y), from, to);
}

// What the learner starts from: one word, two words to join, or a choice.
std::string clue(const std::string& word) {
    // The separators count only with a space on each side, and the choice is tested first. So "is
    // / are" becomes "Choose: is / are", "do + not" becomes "Words: do + not", and a plain "go"
    // becomes "Word: go".
    if (word.find(" / ") != std::string::npos) return "Choose: " + word;
    if (word.find(" + ") != std::string::npos) return "Words: " + word;
    return "Word: " + word;
}

std::string withGap(const std::string& sentence) {
    std::string s = sentence;
    // Widens the three underscores of the source to ten so that the gap shows as a blank to fill.
    // Replacing the first is enough, since readQuiz accepts one gap a sentence.
    const std::size_t g = s.find("___");
    return g == std::string::npos ? s : s.replace(g, 3, "__________");
}

// Items are listed from back to front: the card comes first, and each field's box comes before the
// input that lies on it. `quiz` must hold as many groups and dividers as the tables, because both
// are indexed by the tables' sizes.
Json deck(const Quiz& quiz) {
    // The deck draws its own card, so that the card and the question fade
    // in and out as one picture.
    Json card = rect(kCardW, kCardH, kVocRadius, kCream);
    card["rect"]["stroke"] = kGold;
    card["rect"]["strokeWidth"] = 3;
    Json items = Json::array({card});
    const double inner = kCardW - 2 * kPad;
    const int last = quiz::kDeckFrames;
    items.push_back(text("Quiz", 40, true, kNavy, "left", 160, 60, kPad, 36));
    items.push_back(rect(inner, 4, 2, kGold, kPad, kRuleY));
    // A group's title and instruction are laid once over its whole range of frames instead of once
    // a question. The title's width leaves out the close control's corner, which the panel draws
    // over the card.
    for (std::size_t g = 0; g < quiz::kGroups.size(); ++g) {
        const auto& range = quiz::kGroups[g];
        const QuizPage& page = quiz.groups[g];
        items.push_back(onFrames(text("Part " + std::to_string(g + 1) + ": " + page.title, 30, true, kSlate, "left",
                                      inner - 160 - kCloseSize - kCloseInset, 44, kPad + 160, 48),
                                 range.first, range.last));
        items.push_back(onFrames(text(page.text, 26, false, kSlate, "left", inner, 36, kPad, kRuleY + 20), range.first,
                                 range.last));
    }
    // A divider takes a single frame of its own, between two groups, with no field or answer
    // buttons on it.
    for (std::size_t d = 0; d < quiz::kDividers.size(); ++d) {
        const int f = quiz::kDividers[d];
        const QuizPage& page = quiz.dividers[d];
        items.push_back(onFrames(text(page.title, 56, true, kNavy, "centre", kBodyW, 80, kBodyX, 230), f, f));
        items.push_back(onFrames(rect(220, 6, 3, kGold, (kCardW - 220) / 2, 330), f, f));
        items.push_back(onFrames(text(page.text, 34, false, kNavy, "centre", kBodyW, 140, kBodyX, 370), f, f));
        items.push_back(
            onFrames(text("Press Next to go on.", 28, false, kSlate, "centre", kBodyW, 40, kBodyX, 560), f, f));
    }
    // Centres the two buttons as a pair: 220 + 24 + 316 makes 560, the width of the field, so
    // their outer edges line up with it. A change to one of these widths breaks that line.
    const double buttonsX = (kCardW - kCheckW - kButtonGap - kShowW) / 2;
    for (const QuizQuestion& q : quiz.questions) {
        // Everything below stands on this one frame, and the children's names are made from the
        // frame number, so each question has its own input, buttons and shown answer although they
        // share symbols.
        const int f = q.frame;
        items.push_back(
            onFrames(text("Question " + std::to_string(quiz::ordinalOf(f)) + " of " + std::to_string(quiz::kQuestions),
                          26, true, kSlate, "right", 300, 36, kCardW - kPad - 300, kRuleY + 20),
                     f, f));
        // A sentence of one line stands in the middle of the room for two.
        const std::string sentence = withGap(q.sentence);
        // One line gives a lift of half a line height, two give none. The cap at 2 keeps a longer
        // sentence from getting a negative lift, which would push it up towards the instruction.
        const int lines = std::min(2, wrappedLines(sentence, kSentenceSize, kBodyW));
        const double lift = (2 - lines) * kSentenceSize * kLineHeight / 2;
        items.push_back(onFrames(
            text(sentence, kSentenceSize, false, kNavy, "centre", kBodyW, kSentenceH, kBodyX, kSentenceY + lift), f,
            f));
        items.push_back(
            onFrames(text(clue(q.word), kWordSize, true, kSlate, "centre", kBodyW, 44, kBodyX, kWordY), f, f));
        Json box = rect(kFieldW, kFieldH, 14, kFieldColour, kFieldX, kFieldY);
        box["rect"]["stroke"] = kGold;
        box["rect"]["strokeWidth"] = 4;
        items.push_back(onFrames(box, f, f));
        // The offsets of 14 and 10 are half of the 28 and 20 that quizSymbols takes off the
        // field's size for the input, so the text sits evenly inside the border; change them
        // together.
        items.push_back(child(quiz::inputName(f), "quizinput", f, f, kFieldX + 14, kFieldY + 10));
        items.push_back(child(quiz::checkName(f), "quizcheck", f, f, buttonsX, kButtonY));
        items.push_back(child(quiz::showName(f), "quizshow", f, f, buttonsX + kCheckW + kButtonGap, kButtonY));
        items.push_back(child(quiz::displayName(f), "quizshown", f, f, kFieldX, kShownY));
    }
    // One verdict serves the whole deck, so it keeps its state from question to question until
    // something sets it to another frame.
    items.push_back(child(quiz::names::ansewer, "quizverdict", 1, last, kVerdictX, kFieldY));
    items.push_back(child(quiz::names::prevp, "quizprev", quiz::kPrevFrom, last, kPad, kStepY));
    // nextp serves every frame; on the last one it has nowhere to go, so it is dimmed.
    Json next = child(quiz::names::nextp, "quiznext", quiz::kNextFrom, last, kCardW - kPad - kStepW, kStepY);
    next["keys"] = Json::array({Json{{"frame", last - 1}, {"alpha", 1}}, Json{{"frame", last}, {"alpha", 0.35}}});
    items.push_back(next);
    // Stopped at the start, as each frame is a page to be stepped to and not a moment in an
    // animation.
    return Json{{"frames", last}, {"startsStopped", true}, {"items", items}};
}

// Where the card, the deck and the close control stand on each panel
// frame: off the stage at rest, sliding up and fading in while the panel
// opens, in place while it stands open, sliding down and fading out while
// it closes.
Json panelKeys(double x, double y) {
    // The card and the close control each bring their own x and y but share frames, slide and
    // alpha, which keeps them moving as one.
    auto key = [](int frame, double kx, double ky, double alpha) {
        return Json{{"frame", frame}, {"x", kx}, {"y", ky}, {"alpha", alpha}};
    };
    // The rest position is keyed at both ends of the rest, and the next frame already has the item
    // just below its place. The jump from off the stage thus happens at alpha 0, where it cannot
    // be seen; from there only y and alpha change.
    return Json::array({key(1, kOffStage, kOffStage, 0), key(quiz::kPanelRest, kOffStage, kOffStage, 0),
                        key(quiz::kPanelRest + 1, x, y + kSlide, 0), key(quiz::kPanelOpen, x, y, 1),
                        key(quiz::kCloseFrom, x, y, 1), key(quiz::kPanelFrames, x, y + kSlide, 0)});
}

Json placed(Json item, double x, double y) {
    item["keys"] = panelKeys(x, y);
    return item;
}

}  // namespace

// Progress is kept in the list sizes alone. Equal numbers of groups and dividers mean that a group
// is due; one group more than dividers means that a group is open. Each fault in a line is
// reported with the file and line number, and the first one ends the reading.
Quiz readQuiz(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw SourceError(file.string() + ": cannot be read (the quiz's questions)");
    auto fail = [&](int line, const std::string& what) {
        throw SourceError(file.string() + ":" + std::to_string(line) + ": " + what);
    };
    const std::vector<int> frames = questionFrames();
    Quiz quiz;
    std::size_t inGroup = 0;  // questions read in the current group
    std::string raw, rest;
    int n = 0;
    while (std::getline(in, raw)) {
        ++n;
        const std::string line = trim(raw);
        if (line.empty() || line[0] == '#') continue;
        // `rest` is shared by both tests, so the divider is tried only when the group did not
        // match and filled it.
        const bool group = takeKey(line, "group", rest), divider = !group && takeKey(line, "divider", rest);
        if (group || divider) {
            const std::vector<std::string> f = barFields(rest);
            if (f.size() != 2 || f[0].empty() || f[1].empty()) fail(n, "expected 'TITLE | TEXT'");
            if (group) {
                // At the start the counts are 0 and 0, so a group may come; then they are 1 and 0,
                // and a second group is refused until a divider makes them 1 and 1.
                if (quiz.groups.size() != quiz.dividers.size() || quiz.groups.size() == quiz::kGroups.size())
                    fail(n, "a group follows the divider of the group before it; there are " +
                                std::to_string(quiz::kGroups.size()) + " groups");
                quiz.groups.push_back({f[0], f[1]});
                inGroup = 0;
            } else {
                if (quiz.dividers.size() + 1 != quiz.groups.size() || quiz.dividers.size() == quiz::kDividers.size())
                    fail(n, "a divider comes after a group, before the second and the third group");
                // The open group is the last one read, hence the - 1; its frame range includes
                // both ends, so frames 2 to 6 would mean 5 questions.
                const auto& range = quiz::kGroups[quiz.groups.size() - 1];
                // Checked as the group ends, so that the message names the group that is short.
                // The last group has no divider after it; the count at the end of the file catches
                // that one.
                if (inGroup != static_cast<std::size_t>(range.last - range.first + 1))
                    fail(n, "group " + std::to_string(quiz.groups.size()) + " has " + std::to_string(inGroup) +
                                " questions before this divider; it has " +
                                std::to_string(range.last - range.first + 1));
                quiz.dividers.push_back({f[0], f[1]});
            }
            continue;
        }
        const std::vector<std::string> f = barFields(line);
        if (f.size() != 3) fail(n, "expected 'SENTENCE | WORD | ANSWER', 'group:' or 'divider:'");
        // Right after a divider the counts are equal, so a question there is refused until the
        // next group has its title.
        if (quiz.groups.empty() || quiz.dividers.size() == quiz.groups.size()) fail(n, "a question outside a group");
        const auto& range = quiz::kGroups[quiz.groups.size() - 1];
        // Refusing the extra question here, before it is stored, also stops it from taking a frame
        // that belongs to the next group.
        if (inGroup == static_cast<std::size_t>(range.last - range.first + 1))
            fail(n, "group " + std::to_string(quiz.groups.size()) + " already has its " +
                        std::to_string(range.last - range.first + 1) + " questions");
        // The second search starts behind the first gap's three underscores, so the gap does not
        // find itself again.
        const std::size_t gap = f[0].find("___");
        if (gap == std::string::npos || f[0].find("___", gap + 3) != std::string::npos)
            fail(n, "the sentence needs exactly one gap ___");
        if (f[1].empty()) fail(n, "the word to change is missing");
        // An empty string means that the answer is accepted; otherwise the text completes the
        // sentence of the message.
        const std::string fault = quiz::answerFault(f[2]);
        if (!fault.empty()) fail(n, "the answer \"" + f[2] + "\" " + fault);
        // The frame follows from the question's place in the file alone, so moving a line moves
        // the question to another frame, and its answer setting with it.
        quiz.questions.push_back({frames[quiz.questions.size()], f[0], f[1], f[2]});
        ++inGroup;
    }
    // Catches a file that stops early, which no single line can show: a short last group, or
    // dividers that never came.
    if (quiz.questions.size() != frames.size() || quiz.dividers.size() != quiz::kDividers.size())
        throw SourceError(file.string() + ": has " + std::to_string(quiz.questions.size()) + " questions and " +
                          std::to_string(quiz.dividers.size()) + " dividers; the quiz has " +
                          std::to_string(frames.size()) + " and " + std::to_string(quiz::kDividers.size()));
    return quiz;
}

// Adds to `symbols` and replaces entries of the same name. The check, show, input and shown
// symbols are defined once here and placed by the deck once a question.
void quizSymbols(const Quiz& quiz, Json& symbols) {
    symbols["quizdeck"] = deck(quiz);
    symbols["quizverdict"] = verdict();
    symbols["quizcheck"] = clickable(kCheckW, kButtonH, kNavy, "Check", kCream);
    symbols["quizshow"] = clickable(kShowW, kButtonH, kSky, "Show answer", kNavy);
    symbols["quiznext"] = stepButton("Next \u203a");
    symbols["quizprev"] = stepButton("\u2039 Back");
    // This symbol is what the learner types into; the shown answer below has the same kind but no
    // "input", so it only displays.
    Json input = style(kInputSize, false, kNavy, "left", kFieldW - 28, kFieldH - 20);
    input["kind"] = "text";
    input["input"] = true;
    symbols["quizinput"] = input;
    Json shown = style(kShownSize, true, kNavy, "centre", kFieldW, kShownSize * kLineHeight + 8);
    shown["kind"] = "text";
    symbols["quizshown"] = shown;
    symbols["quizclose"] = closeButton();

    // Stage coordinates, as the close control is the panel's child and not the deck's. It is set
    // in from the card's top right corner, and comes second in the list below so that it lies over
    // the card.
    const double closeX = kCardX + kCardW - kCloseInset - kCloseSize, closeY = kCardY + kCloseInset;
    // Frame 1 plays on into the rest frame, whose action stops the panel.
    symbols["quiz_panel"] = Json{
        {"frames", quiz::kPanelFrames},
        {"items",
         Json::array({placed(Json{{"child", quiz::names::levelqiz}, {"symbol", "quizdeck"}}, kCardX, kCardY),
                      placed(Json{{"child", quiz::paths::exitt3Name}, {"symbol", "quizclose"}}, closeX, closeY)})}};
}

// The answers leave the quiz only here, keyed by frame; the deck itself shows the sentence and the
// clue but carries no answer text.
void quizSettings(const Quiz& quiz, Json& settings) {
    for (const QuizQuestion& q : quiz.questions) settings[quiz::answerSetting(q.frame)] = q.answer;
}

}  // namespace cb
