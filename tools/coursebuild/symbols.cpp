#include "tools/coursebuild/symbols.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "lesson/page_table.h"
#include "tools/coursebuild/layout.h"
#include "vocabulary/voc_table.h"

namespace cb {
using namespace layout;

namespace {

Json at(Json item, double x, double y) {
    if (x != 0) item["x"] = x;
    if (y != 0) item["y"] = y;
    return item;
}

Json text(const std::string& s, double size, bool bold, const char* colour, const char* align, double w, double h,
          double x = 0, double y = 0) {
    Json t{{"text", s},        {"font", "Andika"}, {"size", size}, {"bold", bold},
           {"colour", colour}, {"align", align},   {"width", w},   {"height", h}};
    return at(Json{{"text", t}}, x, y);
}

Json rect(double w, double h, double radius, const char* fill, double x = 0, double y = 0) {
    return at(Json{{"rect", {{"width", w}, {"height", h}, {"radius", radius}, {"fill", fill}}}}, x, y);
}

Json onFrames(Json item, int from, int to) {
    Json out{{"frames", from == to ? Json(from) : Json::array({from, to})}};
    for (auto& [k, v] : item.items()) out[k] = v;
    return out;
}

// A picture from the course's art, or a plain panel where it is missing.
Json picture(const ArtLookup& art, const std::string& file, double w, double h, double x = 0, double y = 0) {
    if (art.exists(file)) return at(Json{{"image", {{"file", file}, {"width", w}, {"height", h}}}}, x, y);
    art.warn(file + " is missing; a plain panel stands in for it");
    return rect(w, h, 16, kSlate, x, y);
}

int codePoints(const std::string& s) {
    int n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

std::string lessonTag(int n) { return "Lesson " + std::to_string(n); }

// ---- txtcon, persons, lessontitel, conver1, lessonmovie --------------------

Json sentencePages(const Course& course) {
    Json labels = Json::object(), items = Json::array();
    int page = 0;
    for (const Lesson& l : course.lessons) {
        if (l.number > 1) labels["l" + std::to_string(l.number)] = page + 1;
        for (const Sentence& s : l.dialogue) {
            ++page;
            items.push_back(
                onFrames(text(s.text, kPageTextSize, false, kPageTextColour, "left", kPageTextWidth, kPageTextHeight),
                         page, page));
        }
    }
    return Json{{"frames", std::max(page, 1)}, {"labels", labels}, {"items", items}};
}

Json portraits(const Course& course, const ArtLookup& art) {
    Json labels = Json::object(), items = Json::array();
    int frame = 0;
    for (const Lesson& l : course.lessons) {
        std::map<std::string, std::string> ordered;  // man1, man2, woman1, woman2 -> the speaker's name
        for (const Speaker& s : l.speakers) ordered[lp::lesson::portraitLabel(l.number, s.code)] = s.name;
        for (const auto& [label, name] : ordered) {
            labels[label] = ++frame;
            items.push_back(onFrames(picture(art, portraitFile(label), kPortraitSize, kPortraitSize), frame, frame));
            // The speaker's name on a badge across the foot of the portrait.
            const double x = (kPortraitSize - kNameBadgeWidth) / 2, y = kPortraitSize - kNameBadgeHeight / 2;
            items.push_back(
                onFrames(rect(kNameBadgeWidth, kNameBadgeHeight, kNameBadgeHeight / 2, kNavy, x, y), frame, frame));
            items.push_back(onFrames(text(name, kNameSize, true, kCream, "centre", kNameBadgeWidth, kNameBadgeHeight, x,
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

Json lessonStrip(const Course& course, const ArtLookup& art) {
    Json items = Json::array();
    for (const Lesson& l : course.lessons) {
        const int f = l.number;
        const double inset = 8;
        items.push_back(onFrames(picture(art, sceneFile(l.number), kStripWidth, kStripHeight), f, f));
        items.push_back(onFrames(rect(kStripBadge, kStripBadge, kStripBadge / 2, kGold, inset, inset), f, f));
        items.push_back(
            onFrames(text(std::to_string(l.number), kStripBadgeTextSize, true, kNavy, "centre", kStripBadge,
                          kStripBadge, inset, inset + (kStripBadge - kStripBadgeTextSize * kLineHeight) / 2),
                     f, f));
    }
    return Json{{"frames", std::max<int>(1, static_cast<int>(course.lessons.size()))},
                {"startsStopped", true},
                {"items", items}};
}

Json track(const TrackLayout& t) {
    Json labels = Json::object();
    for (const auto& [label, frame] : t.labels) labels[label] = frame;
    return Json{{"frames", t.frames}, {"labels", labels}, {"marks", {{"cue", t.cues}}}, {"sound", t.name}};
}

// ---- voc ------------------------------------------------------------------

struct EntryBox {
    double height = 0;
    int wordLines = 1, meaningLines = 1, exampleLines = 1;
};

EntryBox measure(const VocabEntry& e, double scale, double width) {
    const double ws = kVocWordSize * scale, ls = kVocLineSize * scale;
    EntryBox b;
    b.wordLines = wrappedLines(e.word, ws, width);
    b.meaningLines = wrappedLines(e.meaning, ls, width);
    b.exampleLines = wrappedLines(e.example, ls, width);
    b.height = (b.wordLines * ws + (b.meaningLines + b.exampleLines) * ls) * kLineHeight + kVocEntryGap * scale;
    return b;
}

// The words of one lesson's page laid out in one column or two, shrunk as
// little as it takes to fit the panel.
Json vocabularyPage(const Lesson* lesson, int number, const ArtLookup& art) {
    const double inner = kVocWidth - 2 * kVocPadding;
    const double top = kVocPadding + kVocTitleHeight + 20;
    const double room = kVocHeight - top - kVocPadding;
    Json items = Json::array();
    Json panel = rect(kVocWidth, kVocHeight, kVocRadius, kCream);
    panel["rect"]["stroke"] = kGold;
    panel["rect"]["strokeWidth"] = 3;
    items.push_back(panel);
    std::string title = lessonTag(number) + (lesson ? ": " + lesson->title : "");
    items.push_back(text(title, kVocTitleSize, true, kNavy, "left", inner - kCloseSize - kCloseInset, kVocTitleHeight,
                         kVocPadding, kVocPadding - 8));
    items.push_back(rect(inner, 4, 2, kGold, kVocPadding, kVocPadding + kVocTitleHeight));
    if (!lesson) return Json{{"frames", 1}, {"startsStopped", true}, {"items", items}};

    const auto& words = lesson->vocabulary;
    const std::size_t n = words.size();
    const int columns = n > 6 ? 2 : 1;
    const double colWidth = columns == 2 ? (inner - kVocColumnGap) / 2 : inner;
    double scale = 1.0;
    std::vector<EntryBox> boxes;
    std::size_t split = n;  // the first entry of the second column
    for (;; scale -= 0.05) {
        boxes.clear();
        for (const VocabEntry& e : words) boxes.push_back(measure(e, scale, colWidth));
        double worst = 0;
        if (columns == 1) {
            for (const EntryBox& b : boxes) worst += b.height;
        } else {
            // The split that makes the taller column as short as it can be.
            worst = 1e9;
            for (std::size_t m = 1; m < n; ++m) {
                double left = 0, right = 0;
                for (std::size_t i = 0; i < n; ++i) (i < m ? left : right) += boxes[i].height;
                if (std::max(left, right) < worst) {
                    worst = std::max(left, right);
                    split = m;
                }
            }
        }
        if (worst <= room) break;
        if (scale - 0.05 < kVocMinScale) {
            art.warn(lesson->file.string() + ": the vocabulary page is too full to fit its panel");
            break;
        }
    }
    const double ws = kVocWordSize * scale, ls = kVocLineSize * scale;
    double y = top;
    for (std::size_t i = 0; i < n; ++i) {
        if (i == split) y = top;
        const double x = kVocPadding + (i >= split ? colWidth + kVocColumnGap : 0);
        const EntryBox& b = boxes[i];
        const VocabEntry& e = words[i];
        items.push_back(text(e.word, ws, true, kNavy, "left", colWidth, b.wordLines * ws * kLineHeight, x, y));
        y += b.wordLines * ws * kLineHeight;
        items.push_back(text(e.meaning, ls, false, kNavy, "left", colWidth, b.meaningLines * ls * kLineHeight, x, y));
        y += b.meaningLines * ls * kLineHeight;
        items.push_back(text(e.example, ls, false, kSlate, "left", colWidth, b.exampleLines * ls * kLineHeight, x, y));
        y += b.exampleLines * ls * kLineHeight + kVocEntryGap * scale;
    }
    return Json{{"frames", 1}, {"startsStopped", true}, {"items", items}};
}

}  // namespace

// The close control: a round button face whose hover look fades in on
// frames 1 to 6 and out on 7 to 12; the panel's code plays it on every roll
// over and mouse out, and it halts at each end.
Json closeControl() {
    Json glow = rect(kCloseSize, kCloseSize, kCloseSize / 2, kCoral);
    glow["frames"] = Json::array({1, kCloseFrames});
    glow["keys"] = Json::array({Json{{"frame", 1}, {"alpha", 0}}, Json{{"frame", kCloseFrames / 2}, {"alpha", 1}},
                                Json{{"frame", kCloseFrames}, {"alpha", 0}}});
    Json items = Json::array({rect(kCloseSize, kCloseSize, kCloseSize / 2, kNavy), glow,
                              // The glyph sits low in its line; lift it to the middle of the face.
                              text("\u00d7", kCloseSize * 0.75, true, kCream, "centre", kCloseSize, kCloseSize, 0,
                                   (kCloseSize - kCloseSize * 0.75 * kLineHeight) / 2 - kCloseSize * 0.08)});
    return Json{{"frames", kCloseFrames},
                {"startsStopped", true},
                {"stops", Json::array({kCloseFrames / 2, kCloseFrames})},
                {"items", items}};
}

namespace {

Json key(int frame, double x, double y, double alpha) {
    return Json{{"frame", frame}, {"x", x}, {"y", y}, {"alpha", alpha}};
}

void vocabularyPanel(const Course& course, const ArtLookup& art, Json& symbols) {
    Json labels = Json::object(), items = Json::array();
    const double cx = kVocX + kVocWidth - kCloseInset - kCloseSize, cy = kVocY + kCloseInset;
    Json closeKeys = Json::array();
    for (std::size_t k = 0; k < lp::vocabulary::kVocSegments.size(); ++k) {
        const int lesson = static_cast<int>(k) + 1;
        const auto [rest, open, end] = lp::vocabulary::kVocSegments[k];
        labels[lp::vocabulary::restLabel(lesson)] = rest;
        const Lesson* l = lesson <= static_cast<int>(course.lessons.size()) ? &course.lessons[k] : nullptr;
        const std::string page = "vocpage" + std::to_string(lesson);
        symbols[page] = vocabularyPage(l, lesson, art);
        // The page slides up into place while it fades in, rests on the open
        // frame, and slides back down as it fades out; the rest frame shows
        // nothing.
        Json item{{"frames", Json::array({rest + 1, end})},
                  {"child", "page" + std::to_string(lesson)},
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
    items.push_back(Json{
        {"frames", Json::array({1, lp::vocabulary::kVocFrames})}, {"child", "exitt"}, {"symbol", "vocclose"}, {"keys", closeKeys}});
    // The panel stands closed on lesson 1 from the start; its own frame
    // actions then move it.
    symbols["voc"] = Json{{"frames", lp::vocabulary::kVocFrames}, {"startsStopped", true}, {"labels", labels}, {"items", items}};
}

}  // namespace

std::string portraitFile(const std::string& label) { return "art/portraits/" + label + ".svg"; }

std::string sceneFile(int lesson) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "art/cards/lesson%02d.svg", lesson);
    return buf;
}

int wrappedLines(const std::string& s, double size, double width) {
    const double advance = kAdvance * size;
    int lines = 1;
    double used = 0;
    std::size_t at = 0;
    while (at < s.size()) {
        std::size_t sp = s.find(' ', at);
        if (sp == std::string::npos) sp = s.size();
        const double w = codePoints(s.substr(at, sp - at)) * advance;
        if (used > 0 && used + advance + w > width) {
            ++lines;
            used = w;
        } else {
            used += (used > 0 ? advance : 0) + w;
        }
        at = sp + 1;
    }
    return lines;
}

Json lessonSymbols(const Course& course, const std::vector<TrackLayout>& tracks, const ArtLookup& art) {
    Json symbols = Json::object();
    symbols["txtcon"] = sentencePages(course);
    symbols["persons"] = portraits(course, art);
    symbols["lessontitel"] = titles(course);
    symbols["conver1"] = cards(course, art);
    symbols["lessonmovie"] = lessonStrip(course, art);
    for (const TrackLayout& t : tracks) symbols[t.name] = track(t);
    vocabularyPanel(course, art, symbols);
    return Json{{"symbols", symbols}};
}

}  // namespace cb
