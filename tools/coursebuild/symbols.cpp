#include "tools/coursebuild/symbols.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <set>
#include <stdexcept>

#include "lesson/page_table.h"
#include "tools/coursebuild/about_panel.h"
#include "tools/coursebuild/layout.h"
#include "tools/coursebuild/line_breaks.h"
#include "tools/coursebuild/recorder_panel.h"
#include "tools/coursebuild/shapes.h"
#include "vocabulary/voc_table.h"

namespace cb {
using namespace layout;

namespace {

// A picture from the course's art, or a plain panel where it is missing.
Json picture(const ArtLookup& art, const std::string& file, double w, double h, double x = 0, double y = 0) {
    if (art.exists(file)) return at(Json{{"image", {{"file", file}, {"width", w}, {"height", h}}}}, x, y);
    art.warn(file + " is missing; a plain panel stands in for it");
    return rect(w, h, 16, kSlate, x, y);
}

std::string lessonTag(int n) { return "Lesson " + std::to_string(n); }

// ---- txtcon, persons, lessontitel, conver1, lessonmovie --------------------

Json sentencePages(const Course& course) {
    Json labels = Json::object(), items = Json::array();
    int page = 0;
    for (const Lesson& l : course.lessons) {
        if (l.number > 1) labels["l" + std::to_string(l.number)] = page + 1;
        const int count = static_cast<int>(l.dialogue.size());
        for (int k = 0; k < count; ++k) {
            ++page;
            const std::vector<std::string> lines = balancedLines(l.dialogue[k].text, kPageTextSize, kPageTextWidth);
            std::string joined;
            for (const std::string& line : lines) joined += (joined.empty() ? "" : "\n") + line;
            // The block's ink centred between the top and the bottom of its room.
            const double n = static_cast<double>(lines.size());
            const double inkMiddle = ((n - 1) * kLineAdvance + kInkTop + kInkBottom) / 2 * kPageTextSize;
            const double y = (kPageTextTop + kPageTextBottom) / 2 - inkMiddle;
            const double height = ((n - 1) * kLineAdvance + kInkBottom + 0.2) * kPageTextSize;
            items.push_back(
                onFrames(text(lessonTag(l.number) + " · " + std::to_string(k + 1) + " of " + std::to_string(count),
                              kPageWhereSize, false, kPageTextColour, "left", kPageTextWidth,
                              kPageWhereSize * kLineHeight, kPageWhereX, kPageWhereY),
                         page, page));
            items.push_back(onFrames(
                text(joined, kPageTextSize, false, kPageTextColour, "centre", kPageTextWidth, height, kPageTextX, y),
                page, page));
        }
    }
    const double b = kPagePanelBorder;
    Json backdrop =
        onFrames(rect(kPagePanelWidth - 2 * b, kPagePanelHeight - 2 * b, kPagePanelRadius - b, kPageBackdrop, b, b), 1,
                 std::max(page, 1));
    items.insert(items.begin(), backdrop);
    return Json{{"frames", std::max(page, 1)}, {"labels", labels}, {"items", items}};
}

Json portraits(const Course& course, const ArtLookup& art) {
    Json labels = Json::object(), items = Json::array();
    int frame = 0;
    for (const Lesson& l : course.lessons) {
        // The lesson's speakers in the order they first speak, so that frame 1
        // shows whoever speaks the course's first sentence.
        std::vector<std::pair<std::string, std::string>> ordered;  // label -> the speaker's name
        auto add = [&](const std::string& code) {
            for (const Speaker& s : l.speakers) {
                const std::string label = lp::lesson::portraitLabel(l.number, s.code);
                if (s.code == code &&
                    std::none_of(ordered.begin(), ordered.end(), [&](const auto& o) { return o.first == label; }))
                    ordered.emplace_back(label, s.name);
            }
        };
        for (const Sentence& s : l.dialogue) add(s.code);
        for (const Speaker& s : l.speakers) add(s.code);
        for (const auto& [label, name] : ordered) {
            labels[label] = ++frame;
            items.push_back(onFrames(picture(art, portraitFile(label), kPortraitSize, kPortraitSize), frame, frame));
            // The speaker's name on a badge across the foot of the portrait.
            const double x = (kPortraitSize - kNameBadgeWidth) / 2, y = kPortraitSize - kNameBadgeHeight / 2;
            // Cream with a teal edge, like the ring it sits on, so that it reads
            // as part of the frame rather than a cut through it.
            Json badge = rect(kNameBadgeWidth, kNameBadgeHeight, kNameBadgeHeight / 2, kCream, x, y);
            badge["rect"]["stroke"] = kTeal;
            badge["rect"]["strokeWidth"] = kNameBadgeEdge;
            items.push_back(onFrames(badge, frame, frame));
            items.push_back(onFrames(text(name, kNameSize, true, kNavy, "centre", kNameBadgeWidth, kNameBadgeHeight, x,
                                          y + (kNameBadgeHeight - kNameSize * kLineHeight) / 2),
                                     frame, frame));
        }
    }
    return Json{{"frames", std::max(frame, 1)}, {"startsStopped", true}, {"labels", labels}, {"items", items}};
}

Json titles(const Course& course) {
    Json items = Json::array();
    for (const Lesson& l : course.lessons) {
        items.push_back(
            onFrames(text(lessonTag(l.number), kTitleLessonSize, true, kGold, "left", kTitleWidth, kTitleLessonHeight),
                     l.number, l.number));
        items.push_back(onFrames(text(l.title, kTitleSize, true, kCream, "left", kTitleWidth,
                                      kTitleHeight - kTitleLessonHeight, 0, kTitleLessonHeight),
                                 l.number, l.number));
        const double slot = kMenuY + (l.number - 1) * kMenuStep;
        items.push_back(
            onFrames(rect(kMenuButtonWidth + 2 * kMenuMark, kMenuButtonHeight + 2 * kMenuMark,
                          kControlRadius + kMenuMark, kTeal, kMenuX - kMenuMark - kTitleX, slot - kMenuMark - kTitleY),
                     l.number, l.number));
    }
    return Json{{"frames", std::max<int>(1, static_cast<int>(course.lessons.size()))},
                {"startsStopped", true},
                {"items", items}};
}

Json cards(const Course& course, const ArtLookup& art) {
    Json labels = Json::object(), items = Json::array();
    for (const Lesson& l : course.lessons) {
        const int f = l.number;
        if (f <= lp::lesson::kLessons) labels[lp::lesson::cardLabel(f)] = f;
        items.push_back(onFrames(rect(kCardWidth, kCardHeight, kCardRadius, kCream), f, f));
        items.push_back(onFrames(
            picture(art, sceneFile(l.number), kCardPictureWidth, kCardPictureHeight, kCardPictureX, kCardPictureY), f,
            f));
        items.push_back(onFrames(text(l.card, kCardTextSize, false, kNavy, "centre", kCardPictureWidth, kCardTextHeight,
                                      kCardPictureX, kCardTextY),
                                 f, f));
    }
    return Json{{"frames", std::max<int>(1, static_cast<int>(course.lessons.size()))},
                {"startsStopped", true},
                {"labels", labels},
                {"items", items}};
}

// How to use the player, one step a frame, each beside the control it
// names. It claims no lesson, so stepping through it never suggests that
// the lesson has changed.
struct HowToStep {
    const char* icon;
    const char* title;
    const char* body;
};
constexpr std::array<HowToStep, 4> kHowTo{{
    {"art/ui/howto_play.svg", "Listen", "Press play to hear each sentence."},
    {"art/ui/howto_clock.svg", "Repeat", "Say it aloud in the pause. The clock sets how long it is."},
    {"art/ui/howto_record.svg", "Record", "Record your voice, then play it back to compare."},
    {"art/ui/howto_vocabulary.svg", "Words", "Open Words for the new words of the lesson."},
}};

Json howToStrip(const ArtLookup& art) {
    Json items = Json::array();
    const int steps = static_cast<int>(kHowTo.size());
    items.push_back(onFrames(rect(kStripWidth, kStripHeight, kStripRadius, kCream), 1, steps));
    const double textX = kStripPadding + kStripIcon + kStripPadding;
    const double textW = kStripWidth - textX - kStripPadding;
    for (int f = 1; f <= steps; ++f) {
        const HowToStep& step = kHowTo[static_cast<std::size_t>(f - 1)];
        items.push_back(onFrames(picture(art, step.icon, kStripIcon, kStripIcon, kStripPadding, kStripPadding), f, f));
        items.push_back(onFrames(text(step.title, kStripTitleSize, true, kNavy, "left", textW,
                                      kStripTitleSize * kLineHeight, textX, kStripPadding),
                                 f, f));
        items.push_back(onFrames(text(step.body, kStripBodySize, false, kInk, "left", textW,
                                      kStripHeight - kStripDots - kStripPadding - kStripTitleSize * 1.5, textX,
                                      kStripPadding + kStripTitleSize * 1.5),
                                 f, f));
        // Which step of how many: a dot each, the shown one filled.
        for (int k = 1; k <= steps; ++k) {
            const double d = kStripDot, gap = kStripDot;
            const double x = (kStripWidth - steps * d - (steps - 1) * gap) / 2 + (k - 1) * (d + gap);
            items.push_back(onFrames(rect(d, d, d / 2, k == f ? kCoral : kMist, x, kStripHeight - kStripDots), f, f));
        }
    }
    return Json{{"frames", steps}, {"startsStopped", true}, {"items", items}};
}

Json track(const TrackLayout& t) {
    Json labels = Json::object();
    for (const auto& [label, frame] : t.labels) labels[label] = frame;
    return Json{{"frames", t.frames}, {"labels", labels}, {"marks", {{"cue", t.cues}}}, {"sound", t.name}};
}

// ---- voc ------------------------------------------------------------------

// One word's row: its headword on the left, its meaning and example on the
// right, each box as many lines tall as its text wraps to.
struct EntryBox {
    int wordLines = 1, meaningLines = 1, exampleLines = 1;
    double height = 0;  // the row, without the gap below it
};

constexpr double kDefWidth = kVocWidth - 2 * kVocPadding - kVocWordWidth - kVocColumnGap;
constexpr double kEntriesTop = kVocRuleY + 4 + kVocRuleGap;
constexpr double kEntriesRoom = kVocHeight - kVocBottom - kEntriesTop;
// The title row, from the right: the close control (placed by voc), the
// turn control, which words the side shows, and the title.
constexpr double kTurnX = kVocWidth - kCloseInset - kCloseSize - kTurnGap - kTurnWidth;
constexpr double kTurnY = kCloseInset + (kCloseSize - kTurnHeight) / 2;
constexpr double kSideX = kTurnX - kTurnGap - kVocSideWidth;
constexpr double kTitleWidthVoc = kSideX - kTurnGap - kVocPadding;

// The height of a box that holds `lines` lines of text at `size`, ink and all.
constexpr double boxHeight(int lines, double size) { return ((lines - 1) * kLineAdvance + kInkBottom) * size; }
// Where a one-line box at `size` goes so that its ink is centred on `middle`.
constexpr double centredOn(double middle, double size) { return middle - (kInkTop + kInkBottom) / 2 * size; }

EntryBox measure(const VocabEntry& e) {
    EntryBox b;
    b.wordLines = wrappedLines(e.word, kVocWordSize, kVocWordWidth);
    b.meaningLines = wrappedLines(e.meaning, kVocMeaningSize, kDefWidth);
    b.exampleLines = wrappedLines(e.example, kVocExampleSize, kDefWidth);
    b.height = std::max(boxHeight(b.wordLines, kVocWordSize),
                        boxHeight(b.meaningLines, kVocMeaningSize) + boxHeight(b.exampleLines, kVocExampleSize));
    return b;
}

double rowsHeight(const std::vector<EntryBox>& boxes, std::size_t from, std::size_t to) {
    double h = 0;
    for (std::size_t i = from; i < to; ++i) h += boxes[i].height + (i > from ? kVocEntryGap : 0);
    return h;
}

// Where each side's words start: one side when they all fit it, otherwise
// the split over two sides that keeps the fuller side as short as it can be.
std::vector<std::size_t> splitIntoSides(const Lesson& lesson, const std::vector<EntryBox>& boxes) {
    const std::size_t n = boxes.size();
    if (rowsHeight(boxes, 0, n) <= kEntriesRoom) return {0};
    static_assert(kVocMaxSides == 2, "the split below is for two sides");
    double best = 1e9;
    std::size_t split = 0;
    for (std::size_t m = 1; m < n; ++m) {
        const double fuller = std::max(rowsHeight(boxes, 0, m), rowsHeight(boxes, m, n));
        if (fuller <= best) best = fuller, split = m;  // on a tie, side 1 takes more
    }
    if (best > kEntriesRoom)
        throw std::runtime_error(lesson.file.string() + ": its " + std::to_string(n) +
                                 " words do not fit two sides of the vocabulary panel; shorten them or move some");
    return {0, split};
}

// One side of a page: the rows of words [from, to) and, where the page has
// two sides, which words these are.
Json vocabularySide(const Lesson& lesson, const std::vector<EntryBox>& boxes, std::size_t from, std::size_t to,
                    bool saySide) {
    const double defX = kVocPadding + kVocWordWidth + kVocColumnGap;
    Json items = Json::array();
    double y = kEntriesTop;
    for (std::size_t i = from; i < to; ++i) {
        const VocabEntry& e = lesson.vocabulary[i];
        const EntryBox& b = boxes[i];
        const double meaningH = boxHeight(b.meaningLines, kVocMeaningSize);
        items.push_back(text(e.word, kVocWordSize, true, kNavy, "left", kVocWordWidth,
                             boxHeight(b.wordLines, kVocWordSize), kVocPadding, y));
        items.push_back(text(e.meaning, kVocMeaningSize, false, kNavy, "left", kDefWidth, meaningH, defX, y));
        items.push_back(text(e.example, kVocExampleSize, false, kSlate, "left", kDefWidth,
                             boxHeight(b.exampleLines, kVocExampleSize), defX, y + meaningH));
        y += b.height + kVocEntryGap;
        // A fine gold line between rows.
        if (i + 1 < to)
            items.push_back(rect(kVocWidth - 2 * kVocPadding, 2, 1, kGold, kVocPadding, y - kVocEntryGap / 2 - 1));
    }
    if (saySide) {
        const std::string which =
            "Words " + std::to_string(from + 1) + "\u2013" + std::to_string(to) + " of " + std::to_string(boxes.size());
        items.push_back(text(which, kVocSideSize, false, kSlate, "right", kVocSideWidth, boxHeight(1, kVocSideSize),
                             kSideX, centredOn(kTurnY + kTurnHeight / 2, kVocSideSize)));
    }
    return Json{{"frames", 1}, {"startsStopped", true}, {"items", items}};
}

Json key(int frame, double x, double y, double alpha) {
    return Json{{"frame", frame}, {"x", x}, {"y", y}, {"alpha", alpha}};
}

// A side or a caption that takes no pointer events, so that the page's
// background and its turn control below it get them.
Json passThrough(Json item) {
    item["pointer"] = false;
    return item;
}

// A navy face whose coral hover look fades in on frames 1 to 6 and out on 7
// to 12; the panel's code plays it on every roll over and mouse out, and it
// halts at each end. `extra` is drawn on top of the face.
Json hoverFace(double w, double h, double radius, Json extra = Json::array()) {
    Json glow = rect(w, h, radius, kCoral);
    glow["frames"] = Json::array({1, kCloseFrames});
    glow["keys"] = Json::array({Json{{"frame", 1}, {"alpha", 0}}, Json{{"frame", kCloseFrames / 2}, {"alpha", 1}},
                                Json{{"frame", kCloseFrames}, {"alpha", 0}}});
    Json items = Json::array({rect(w, h, radius, kNavy), glow});
    for (auto& it : extra) items.push_back(it);
    return Json{{"frames", kCloseFrames},
                {"startsStopped", true},
                {"stops", Json::array({kCloseFrames / 2, kCloseFrames})},
                {"items", items}};
}

// Lesson k's page: the panel with the lesson's title and its words. Words
// that fill two sides show side 1 first; the turn control in the foot plays
// the page, which slides side 1 out and side 2 in over frames 1..8 and stops
// there, and turns back over frames 9..16.
Json vocabularyPage(const Lesson* lesson, int number, Json& symbols) {
    const double inner = kVocWidth - 2 * kVocPadding;
    Json items = Json::array();
    Json panel = rect(kVocWidth, kVocHeight, kVocRadius, kCream);
    panel["rect"]["stroke"] = kGold;
    panel["rect"]["strokeWidth"] = 3;
    items.push_back(panel);
    std::string title = lessonTag(number) + (lesson ? ": " + lesson->title : "");
    items.push_back(text(title, kVocTitleSize, true, kNavy, "left", kTitleWidthVoc, boxHeight(1, kVocTitleSize),
                         kVocPadding, kVocTitleTop));
    items.push_back(rect(inner, 4, 2, kGold, kVocPadding, kVocRuleY));
    if (!lesson || lesson->vocabulary.empty()) return Json{{"frames", 1}, {"startsStopped", true}, {"items", items}};

    std::vector<EntryBox> boxes;
    for (const VocabEntry& e : lesson->vocabulary) boxes.push_back(measure(e));
    const std::vector<std::size_t> starts = splitIntoSides(*lesson, boxes);
    const std::string page = "vocpage" + std::to_string(number);
    for (std::size_t s = 0; s < starts.size(); ++s) {
        const std::size_t to = s + 1 < starts.size() ? starts[s + 1] : boxes.size();
        symbols[page + "side" + std::to_string(s + 1)] =
            vocabularySide(*lesson, boxes, starts[s], to, starts.size() > 1);
    }
    if (starts.size() == 1) {
        items.push_back(passThrough(Json{{"child", "side1"}, {"symbol", page + "side1"}}));
        return Json{{"frames", 1}, {"startsStopped", true}, {"items", items}};
    }
    constexpr int T = kTurnFrames, last = 2 * kTurnFrames;
    for (auto& it : items) it["frames"] = Json::array({1, last});
    items.push_back(
        passThrough(Json{{"frames", Json::array({1, last})},
                         {"child", "side1"},
                         {"symbol", page + "side1"},
                         {"keys", Json::array({key(1, 0, 0, 1), key(T, -kTurnSlide, 0, 0), key(last, 0, 0, 1)})}}));
    items.push_back(passThrough(
        Json{{"frames", Json::array({2, last - 1})},
             {"child", "side2"},
             {"symbol", page + "side2"},
             {"keys", Json::array({key(2, kTurnSlide, 0, 0), key(T, 0, 0, 1), key(last - 1, kTurnSlide, 0, 0)})}}));
    // The turn control, its caption fading from "more" to "back" as the page
    // turns.
    const double tx = kTurnX, ty = kTurnY;
    items.push_back(Json{{"frames", Json::array({1, last})},
                         {"child", lp::vocabulary::kTurnControl},
                         {"symbol", "vocturn"},
                         {"x", tx},
                         {"y", ty}});
    const double cy = centredOn(ty + kTurnHeight / 2, kVocSideSize);
    Json more =
        text("More words  \u203a", kVocSideSize, true, kCream, "centre", kTurnWidth, boxHeight(1, kVocSideSize));
    more["frames"] = Json::array({1, last});
    more["keys"] = Json::array({key(1, tx, cy, 1), key(T, tx, cy, 0), key(last, tx, cy, 1)});
    Json back =
        text("\u2039  First words", kVocSideSize, true, kCream, "centre", kTurnWidth, boxHeight(1, kVocSideSize));
    back["frames"] = Json::array({2, last - 1});
    back["keys"] = Json::array({key(2, tx, cy, 0), key(T, tx, cy, 1), key(last - 1, tx, cy, 0)});
    items.push_back(passThrough(more));
    items.push_back(passThrough(back));
    return Json{{"frames", last}, {"startsStopped", true}, {"stops", Json::array({T, last})}, {"items", items}};
}

// The close control: a round face with a cross.
Json closeControl() {
    // The glyph sits low in its line; lift it to the middle of the face.
    return hoverFace(kCloseSize, kCloseSize, kCloseSize / 2,
                     Json::array({text("\u00d7", kCloseSize * 0.75, true, kCream, "centre", kCloseSize, kCloseSize, 0,
                                       (kCloseSize - kCloseSize * 0.75 * kLineHeight) / 2 - kCloseSize * 0.08)}));
}

void vocabularyPanel(const Course& course, Json& symbols) {
    Json labels = Json::object(), items = Json::array();
    const double cx = kVocX + kVocWidth - kCloseInset - kCloseSize, cy = kVocY + kCloseInset;
    Json closeKeys = Json::array();
    for (std::size_t k = 0; k < lp::vocabulary::kVocSegments.size(); ++k) {
        const int lesson = static_cast<int>(k) + 1;
        const auto [rest, open, end] = lp::vocabulary::kVocSegments[k];
        labels[lp::vocabulary::restLabel(lesson)] = rest;
        const Lesson* l = lesson <= static_cast<int>(course.lessons.size()) ? &course.lessons[k] : nullptr;
        const std::string page = "vocpage" + std::to_string(lesson);
        symbols[page] = vocabularyPage(l, lesson, symbols);
        // The page slides up into place while it fades in, rests on the open
        // frame, and slides back down as it fades out; the rest frame shows
        // nothing.
        Json item{{"frames", Json::array({rest + 1, end})},
                  {"child", lp::vocabulary::pageName(lesson)},
                  {"symbol", page},
                  {"keys", Json::array({key(rest + 1, kVocX, kVocY + kVocSlide, 0), key(open, kVocX, kVocY, 1),
                                        key(end, kVocX, kVocY + kVocSlide, 0)})}};
        items.push_back(item);
        // The close control moves with the page; on the rest frames it waits
        // off the stage, out of the pointer's reach.
        closeKeys.push_back(key(rest, -2 * kCloseSize, -2 * kCloseSize, 0));
        closeKeys.push_back(key(rest + 1, cx, cy + kVocSlide, 0));
        closeKeys.push_back(key(open, cx, cy, 1));
        closeKeys.push_back(key(end, cx, cy + kVocSlide, 0));
    }
    symbols["vocclose"] = closeControl();
    symbols["vocturn"] = hoverFace(kTurnWidth, kTurnHeight, kTurnHeight / 2);
    items.push_back(Json{{"frames", Json::array({1, lp::vocabulary::kVocFrames})},
                         {"child", lp::vocabulary::kCloseControl},
                         {"symbol", "vocclose"},
                         {"keys", closeKeys}});
    // The panel stands closed on lesson 1 from the start; its own frame
    // actions then move it.
    symbols["voc"] =
        Json{{"frames", lp::vocabulary::kVocFrames}, {"startsStopped", true}, {"labels", labels}, {"items", items}};
}

}  // namespace

std::string portraitFile(const std::string& label) { return "art/portraits/" + label + ".svg"; }

std::string sceneFile(int lesson) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "art/cards/lesson%02d.svg", lesson);
    return buf;
}

int wrappedLines(const std::string& s, double size, double width, bool bold) {
    return static_cast<int>(balancedLines(s, size, width, bold).size());
}

Json closeButton() { return closeControl(); }

Json lessonSymbols(const Course& course, const std::vector<TrackLayout>& tracks, const ArtLookup& art) {
    Json symbols = Json::object();
    symbols["txtcon"] = sentencePages(course);
    symbols["persons"] = portraits(course, art);
    symbols["lessontitel"] = titles(course);
    symbols["conver1"] = cards(course, art);
    symbols["lessonmovie"] = howToStrip(art);
    for (const TrackLayout& t : tracks) symbols[t.name] = track(t);
    vocabularyPanel(course, symbols);
    recorderPanel(art, symbols);
    aboutPanelSymbols(course, symbols);
    return Json{{"symbols", symbols}};
}

}  // namespace cb
