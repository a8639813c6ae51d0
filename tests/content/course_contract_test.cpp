// The course content rules: a small course that keeps every rule passes,
// and each deliberately broken copy of it gives the breach that names its
// fault.

#include "app/sections.h"
#include "vocabulary/voc_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace lp {
namespace {

Item textOn(int frame, std::string text = "A sentence.") {
    Item it;
    it.from = it.to = frame;
    it.keys = {Keyframe{frame}};
    it.graphic = TextGraphic{std::move(text), {}};
    return it;
}

Item pictureOn(int frame) {
    Item it;
    it.from = it.to = frame;
    it.keys = {Keyframe{frame}};
    it.graphic = ImageGraphic{"art/p.svg", 10, 10};
    return it;
}

Item child(const std::string& name, int from, int to) {
    Item it;
    it.from = from;
    it.to = to;
    it.keys = {Keyframe{from}};
    it.name = it.symbol = name;
    return it;
}

void label(SymbolDef& s, const std::string& l, int frame) {
    s.labels[l] = frame;
    s.labelsByFrame[frame] = l;
}

SymbolDef symbol(const std::string& name, int frames) {
    SymbolDef s;
    s.name = name;
    s.frames = frames;
    return s;
}

// A track whose sentences lie two frames apart: label on 2, cue on 3,
// label on 4, ..., then one more cue for the closing stretch.
SymbolDef track(const std::string& name, int first, int last) {
    const int count = last - first + 1;
    SymbolDef s = symbol(name, 2 * count + 6);
    s.sound = name;
    for (int i = 0; i < count; ++i) {
        label(s, "s" + std::to_string(first + i), 2 + 2 * i);
        s.marks["cue"].push_back(3 + 2 * i);
    }
    s.marks["cue"].push_back(2 * count + 4);
    return s;
}

PackDef validCourse() {
    PackDef p;
    p.root = "main";
    SymbolDef root = symbol("main", 203);
    for (const char* c : {"mysound", "mysound2", "mysound3", "lessontitel", "persons", "conver1"})
        root.items.push_back(child(c, 1, 203));
    root.items.push_back(child("txtcon", 150, 203));
    root.items.push_back(child("voc", 1, 203));
    root.items.push_back(child("lessonmovie", 1, 203));
    for (const char* c : {"a1",         "facebook", "about",   "playb",       "stopb",       "puseb",       "nextb",
                          "prevb",      "clock",    "pervl",   "nextl",       "exitb",       "orangecolor", "bluecolor",
                          "witecolor",  "color",    "timerr",  "movieClip_5", "movieClip_6", "quizee",      "s1a",
                          "vocabulary", "record",   "website", "lessonmenu",  "volumeslider"})
        root.items.push_back(child(c, 1, 203));
    p.symbols["main"] = root;

    SymbolDef pages = symbol("txtcon", 282);
    for (int f = 1; f <= 282; ++f) pages.items.push_back(textOn(f));
    const int firsts[] = {25, 53, 75, 117, 147, 169, 189, 227, 251};
    for (int i = 0; i < 9; ++i) label(pages, "l" + std::to_string(i + 2), firsts[i]);
    p.symbols["txtcon"] = pages;

    SymbolDef persons = symbol("persons", 20);
    const char* portraits[] = {"l1man1",   "l1woman1", "l2man1",   "l2man2",   "l3man1",   "l3woman1", "l4man1",
                               "l4woman1", "l5man1",   "l5woman1", "l6woman1", "l6woman2", "l7man1",   "l7woman1",
                               "l8man1",   "l8woman1", "l9man1",   "l9woman1", "l10man1",  "l10woman1"};
    for (int f = 1; f <= 20; ++f) {
        label(persons, portraits[f - 1], f);
        persons.items.push_back(pictureOn(f));
    }
    p.symbols["persons"] = persons;

    SymbolDef titles = symbol("lessontitel", 10);
    SymbolDef cards = symbol("conver1", 10);
    const char* cardLabels[] = {"L1", "L2", "L3", "L4", "L5", "L6", "l7", "l8", "l9", "l10"};
    for (int f = 1; f <= 10; ++f) {
        titles.items.push_back(textOn(f, "A Title"));
        label(cards, cardLabels[f - 1], f);
        cards.items.push_back(pictureOn(f));
    }
    p.symbols["lessontitel"] = titles;
    p.symbols["conver1"] = cards;

    // The pause selector with its timer, the lesson menu and the volume slider.
    SymbolDef selector = symbol("timerr", 4);
    for (int f = 1; f <= 4; ++f) label(selector, "t" + std::to_string(f), f);
    selector.items.push_back(child("delaytime", 1, 4));
    p.symbols["timerr"] = selector;
    SymbolDef delay = symbol("delaytime", 385);
    label(delay, "t1", 2);
    label(delay, "t2", 26);
    label(delay, "t3", 98);
    label(delay, "t4", 216);
    p.symbols["delaytime"] = delay;
    SymbolDef menu = symbol("lessonmenu", 1);
    for (int k = 1; k <= 10; ++k) {
        menu.items.push_back(child("lesson" + std::to_string(k), 1, 1));
        menu.items.back().symbol = "lessonButton";
    }
    p.symbols["lessonmenu"] = menu;
    p.symbols["lessonButton"] = symbol("lessonButton", 10);
    SymbolDef volume = symbol("volumeslider", 1);
    volume.items.push_back(child("sc", 1, 1));
    p.symbols["volumeslider"] = volume;
    SymbolDef sc = symbol("sc", 1);
    sc.kind = SymbolKind::Slider;
    p.symbols["sc"] = sc;

    // The vocabulary panel: ten segments, each page drawn on its open frame
    // with the close control.
    SymbolDef voc = symbol("voc", vocabulary::kVocFrames);
    for (std::size_t i = 0; i < vocabulary::kVocSegments.size(); ++i) {
        const vocabulary::VocSegment& seg = vocabulary::kVocSegments[i];
        label(voc, vocabulary::restLabel(static_cast<int>(i) + 1), seg.rest);
        voc.items.push_back(pictureOn(seg.open));
    }
    voc.items.push_back(child("exitt", 1, vocabulary::kVocFrames));
    p.symbols["voc"] = voc;

    p.symbols["mysound"] = track("mysound", 1, 92);
    p.symbols["mysound2"] = track("mysound2", 93, 188);
    p.symbols["mysound3"] = track("mysound3", 189, 282);
    return p;
}

std::string all(const std::vector<Breach>& bs) {
    std::string s;
    for (const Breach& b : bs) s += b.oneLine() + "\n";
    return s;
}

TEST(CourseContract, AWholeCoursePasses) {
    auto breaches = checkCourse(validCourse());
    EXPECT_TRUE(breaches.empty()) << all(breaches);
}

void moveLabel(SymbolDef& s, const std::string& l, int to) {
    s.labelsByFrame.erase(s.labels.at(l));
    label(s, l, to);
}

struct BrokenCourse {
    const char* fault;
    std::function<void(PackDef&)> breakIt;
    const char* clip;
    int frame;
    const char* rule;  // a part of the breach's rule
};

TEST(CourseContract, EachBrokenCourseGivesItsBreach) {
    auto rootItem = [](PackDef& p, const char* name) -> Item& {
        for (Item& it : p.symbols["main"].items)
            if (it.name == name) return it;
        throw std::logic_error(name);
    };
    const BrokenCourse cases[] = {
        {"a control that comes after its wiring frame", [&](PackDef& p) { rootItem(p, "s1a").from = 13; }, "s1a", 13,
         "must be there from frame 12 through frame 203"},
        {"a control hidden on frame 1 that is not there yet", [&](PackDef& p) { rootItem(p, "timerr").from = 2; },
         "timerr", 2, "must be there from frame 1"},
        {"a control that leaves before the main screen", [&](PackDef& p) { rootItem(p, "exitb").to = 202; }, "exitb", 1,
         "is on root frames 1 to 202"},
        {"a missing control",
         [&](PackDef& p) {
             std::erase_if(p.symbols["main"].items, [](const Item& it) { return it.name == "vocabulary"; });
         },
         "vocabulary", 0, "is not a child of the root scene"},
        {"a selector without a setting", [](PackDef& p) { p.symbols["timerr"].labels.erase("t3"); }, "timerr", 0,
         "has no setting label t3"},
        {"a pause label on an end frame", [](PackDef& p) { moveLabel(p.symbols["delaytime"], "t1", 25); },
         "timerr/delaytime", 25, "label t1 must lie on a frame from 2 to 24"},
        {"a pause label on the idle frame", [](PackDef& p) { moveLabel(p.symbols["delaytime"], "t4", 1); },
         "timerr/delaytime", 1, "label t4 must lie on a frame from 216 to 384"},
        {"a selector that drops its timer", [](PackDef& p) { p.symbols["timerr"].items.back().to = 3; }, "timerr", 0,
         "must hold delaytime on every one of its frames"},
        {"a lesson menu without lesson 7",
         [](PackDef& p) { p.symbols["lessonmenu"].items.erase(p.symbols["lessonmenu"].items.begin() + 6); },
         "lessonmenu", 1, "must hold lesson7 on its frame 1"},
        {"a volume slider whose sc is no slider", [](PackDef& p) { p.symbols["sc"].kind = SymbolKind::Clip; },
         "volumeslider", 1, "sc must be a slider"},
        {"a sentence label on a stop frame", [](PackDef& p) { p.symbols["mysound"].stopFrames = {2}; }, "mysound", 2,
         "label s1 lies on a stop frame"},
        {"a cue on the idle frame",
         [](PackDef& p) {
             auto& cues = p.symbols["mysound2"].marks["cue"];
             cues.insert(cues.begin(), 1);
             cues.pop_back();
         },
         "mysound2", 1, "a cue lies on the idle frame 1"},
        {"a root scene too short for the main screen", [](PackDef& p) { p.symbols["main"].frames = 150; }, "/", 0,
         "has 150 frames; the main screen is frame 203"},
        {"a sentence label on a cue frame", [](PackDef& p) { moveLabel(p.symbols["mysound"], "s5", 11); }, "mysound",
         11, "label s5 lies on a cue frame"},
        {"a sentence label on the idle frame", [](PackDef& p) { moveLabel(p.symbols["mysound2"], "s93", 1); },
         "mysound2", 1, "label s93 lies on the idle frame"},
        {"s1 not on frame 2",
         [](PackDef& p) {
             SymbolDef& t = p.symbols["mysound"];
             moveLabel(t, "s1", t.frames);  // past every cue, and out of order
         },
         "mysound", 190, "label s1 must lie on frame 2"},
        {"a missing portrait label", [](PackDef& p) { p.symbols["persons"].labels.erase("l6woman2"); }, "persons", 0,
         "has no portrait label l6woman2"},
        {"a portrait label on an empty frame", [](PackDef& p) { p.symbols["persons"].items.pop_back(); }, "persons", 20,
         "portrait label l10woman1 shows no picture"},
        {"a track with one cue too few", [](PackDef& p) { p.symbols["mysound2"].marks["cue"].pop_back(); }, "mysound2",
         0, "has 96 cue frames; it needs 97"},
        {"a cue too many that no label leads to",
         [](PackDef& p) {
             auto& cues = p.symbols["mysound3"].marks["cue"];
             cues.push_back(cues.back() + 1);
         },
         "mysound3", 192, "2 cue frames follow no sentence label (192, 193)"},
        {"two sentences with no cue between them",
         [](PackDef& p) {
             auto& cues = p.symbols["mysound"].marks["cue"];
             cues.erase(std::find(cues.begin(), cues.end(), 21));  // the cue of s10
         },
         "mysound", 20, "no cue frame lies between labels s10 and s11"},
        {"a sentence label on the wrong track", [](PackDef& p) { label(p.symbols["mysound"], "s93", 188); }, "mysound",
         188, "carries label s93, which belongs to mysound2"},
        {"a missing sentence label", [](PackDef& p) { p.symbols["mysound3"].labels.erase("s282"); }, "mysound3", 0,
         "has no sentence label s282"},
        {"a track with no sound", [](PackDef& p) { p.symbols["mysound2"].sound.clear(); }, "mysound2", 0,
         "has no sound"},
        {"a page too few", [](PackDef& p) { p.symbols["txtcon"].frames = 281; }, "txtcon", 0,
         "has 281 frames; it needs 282"},
        {"a page without its text", [](PackDef& p) { p.symbols["txtcon"].items[99] = textOn(100, ""); }, "txtcon", 100,
         "page 100 shows no sentence text"},
        {"a lesson label on the wrong page", [](PackDef& p) { moveLabel(p.symbols["txtcon"], "l5", 118); }, "txtcon",
         118, "label l5 must lie on page 117"},
        {"a missing lesson label", [](PackDef& p) { p.symbols["txtcon"].labels.erase("l10"); }, "txtcon", 251,
         "has no label l10"},
        {"nine titles", [](PackDef& p) { p.symbols["lessontitel"].frames = 9; }, "lessontitel", 0,
         "has 9 frames; it needs 10"},
        {"a card label in the wrong case",
         [](PackDef& p) {
             SymbolDef& c = p.symbols["conver1"];
             c.labels.erase("l7");
             label(c, "L7", 7);
         },
         "conver1", 7, "carries the label 'L7'"},
        {"the portraits come onto the root after the pages", [](PackDef& p) { p.symbols["main"].items[4].from = 160; },
         "persons", 160, "must be there on every frame txtcon is (150 to 203)"},
        {"a track missing from the root",
         [](PackDef& p) {
             auto& items = p.symbols["main"].items;
             items.erase(items.begin() + 2);
         },
         "mysound3", 0, "is not a child of the root scene"},
    };
    for (const BrokenCourse& c : cases) {
        PackDef p = validCourse();
        c.breakIt(p);
        auto breaches = checkCourse(p);
        bool found = false;
        for (const Breach& b : breaches)
            found = found || (b.clip == c.clip && b.frame == c.frame && b.rule.find(c.rule) != std::string::npos);
        EXPECT_TRUE(found) << c.fault << ": expected clip " << c.clip << ", frame " << c.frame << ": " << c.rule
                           << "\ngot:\n"
                           << all(breaches);
    }
}

TEST(CourseContract, ABreachReadsAsOneLine) {
    EXPECT_EQ((Breach{"mysound", 348, "label s5 lies on a cue frame"}.oneLine()),
              "clip mysound, frame 348: label s5 lies on a cue frame");
    EXPECT_EQ((Breach{"persons", 0, "has no portrait label l6woman2"}.oneLine()),
              "clip persons: has no portrait label l6woman2");
}

TEST(CourseContract, ALabelWithAHugeNumberIsJustALabel) {
    PackDef p = validCourse();
    label(p.symbols["mysound"], "s99999999999", p.symbols["mysound"].frames);
    auto breaches = checkCourse(p);
    EXPECT_TRUE(breaches.empty()) << all(breaches);
}

}  // namespace
}  // namespace lp
