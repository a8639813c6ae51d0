// The course content rules: a small course that keeps every rule passes,
// and each deliberately broken copy of it gives the breach that names its
// fault.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/sections.h"
#include "grammar/board_table.h"
#include "grammar/deck_table.h"
#include "grammar/narration_table.h"
#include "quiz/quiz_table.h"
#include "recorder/recorder_table.h"
#include "shadowing/shadow_table.h"
#include "shell/about_table.h"
#include "tests/content/breach_lines.h"
#include "vocabulary/voc_table.h"

namespace lp {
namespace {

// Builds a course as a PackDef in memory, runs checkCourse on it and compares the breaches that
// come back. Small helpers make single items, symbols and labels, and validCourse assembles them,
// taking many of its names and frame numbers from the tables of the app's sections, so that the
// fixture follows those tables. A test that checks a course starts from a fresh validCourse, may
// edit it in place, and then runs the check. Several edits reach items by position, so the order
// in which validCourse adds items matters to the tests.
Item textOn(int frame, std::string text = "A sentence.") {
    Item it;
    it.from = it.to = frame;
    it.keys = {Keyframe{frame}};
    it.graphic = TextGraphic{std::move(text), {}};
    return it;
}

// The item lives on one frame, so removing it empties just that frame. The file name is a
// parameter because the portrait and card rules compare it with the label on the frame.
Item pictureOn(int frame, std::string file = "art/p.svg") {
    Item it;
    it.from = it.to = frame;
    it.keys = {Keyframe{frame}};
    it.graphic = ImageGraphic{std::move(file), 10, 10};
    return it;
}

// Name and symbol start out equal, so the child is drawn from the entry of that name in the pack's
// symbol map. Callers that let many children share one definition overwrite symbol afterwards, as
// the lesson menu and the quiz fields do.
Item child(const std::string& name, int from, int to) {
    Item it;
    it.from = from;
    it.to = to;
    it.keys = {Keyframe{from}};
    it.name = it.symbol = name;
    return it;
}

// Writes both maps, label to frame and frame to label, which must agree. It does not clear an
// older entry: giving a label a second frame leaves the first frame still carrying it in
// labelsByFrame, which is why moveLabel erases that entry first. A second label on the same frame
// replaces the first in labelsByFrame, while labels keeps both.
void label(SymbolDef& s, const std::string& l, int frame) {
    s.labels[l] = frame;
    s.labelsByFrame[frame] = l;
}

// The result is not yet part of any pack; the caller fills it and stores it under the same name.
// Its kind stays at the default unless the caller sets another.
SymbolDef symbol(const std::string& name, int frames) {
    SymbolDef s;
    s.name = name;
    s.frames = frames;
    return s;
}

// A track whose sentences lie two frames apart: label on 2, cue on 3,
// label on 4, ..., then one more cue for the closing stretch.
SymbolDef track(const std::string& name, int first, int last) {
    // For mysound, sentences 1 to 92 give a count of 92 and 190 frames: s1 lies on 2 with its cue
    // on 3, s92 on 184 with its cue on 185, and the closing cue on 188. That makes 93 cues, one
    // more than there are sentences.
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

// Symbols lie in one flat map keyed by name, so children of the same name share one definition, as
// the word slots share txt and the grammar decks share startg. The course is returned by value,
// which lets a test break its copy without touching the next one.
PackDef validCourse() {
    PackDef p;
    p.root = "main";
    SymbolDef root = symbol("main", 203);
    // The order counts: one broken case reaches mysound3 as the third item of the root and another
    // reaches persons as items[4]. Add new children further down.
    for (const char* c : {"mysound", "mysound2", "mysound3", "lessontitel", "persons", "conver1"})
        root.items.push_back(child(c, 1, 203));
    // The pages come onto the root only at frame 150, which leaves room for the rule that the
    // portraits must be there on every frame the pages are. A case that moves persons to 160
    // breaks it for frames 150 to 159.
    root.items.push_back(child("txtcon", 150, 203));
    root.items.push_back(child("voc", 1, 203));
    root.items.push_back(child("lessonmovie", 1, 203));
    for (const char* c :
         {"a1",         "facebook", "about",   "playb",       "stopb",        "puseb",       "nextb",
          "prevb",      "clock",    "pervl",   "nextl",       "exitb",        "orangecolor", "bluecolor",
          "witecolor",  "color",    "timerr",  "movieClip_5", "movieClip_6",  "quizee",      "s1a",
          "vocabulary", "record",   "website", "lessonmenu",  "volumeslider", "replayb",     "speedb"})
        root.items.push_back(child(c, 1, 203));
    p.symbols["main"] = root;

    SymbolDef pages = symbol("txtcon", 282);
    // One item a page, in page order, so page f is items[f - 1]; the case that empties page 100
    // relies on this and replaces items[99].
    for (int f = 1; f <= 282; ++f) pages.items.push_back(textOn(f));
    const int firsts[] = {25, 53, 75, 117, 147, 169, 189, 227, 251};
    // Labels start at l2, as the first lesson has none here. The index is two behind the lesson: i
    // = 3 puts l5 on page 117, the page the check demands for it.
    for (int i = 0; i < 9; ++i) label(pages, "l" + std::to_string(i + 2), firsts[i]);
    p.symbols["txtcon"] = pages;

    SymbolDef persons = symbol("persons", 20);
    // In frame order, so the entry at f - 1 is both the label of frame f and the stem of its
    // picture's file name. The check compares the two, so that l1man1 on a picture named l1woman1
    // is a breach.
    const char* portraits[] = {"l1man1",   "l1woman1", "l2man1",   "l2man2",   "l3man1",   "l3woman1", "l4man1",
                               "l4woman1", "l5man1",   "l5woman1", "l6woman1", "l6woman2", "l7man1",   "l7woman1",
                               "l8man1",   "l8woman1", "l9man1",   "l9woman1", "l10man1",  "l10woman1"};
    for (int f = 1; f <= 20; ++f) {
        label(persons, portraits[f - 1], f);
        persons.items.push_back(pictureOn(f, "art/portraits/" + std::string(portraits[f - 1]) + ".svg"));
    }
    p.symbols["persons"] = persons;

    SymbolDef titles = symbol("lessontitel", 10);
    SymbolDef cards = symbol("conver1", 10);
    // The mix of capital and small letters is deliberate and must stay: labels are compared by
    // case, and a case below expects L7 in place of l7 to be a breach.
    const char* cardLabels[] = {"L1", "L2", "L3", "L4", "L5", "L6", "l7", "l8", "l9", "l10"};
    for (int f = 1; f <= 10; ++f) {
        // Two items go onto each frame, the numbered line first, so the numbered line of frame f
        // is items[2 * (f - 1)]. Frame 3 has its own at index 4 and frame 4 at index 6, the two
        // that the swapped titles case exchanges.
        titles.items.push_back(textOn(f, "Lesson " + std::to_string(f)));
        titles.items.push_back(textOn(f, "A Title"));
        label(cards, cardLabels[f - 1], f);
        // The lesson number in the file name has two digits, so frames 1 to 9 need a leading zero
        // and frame 10 does not. The number must match the frame, or the card rule reports the
        // picture.
        cards.items.push_back(
            pictureOn(f, f < 10 ? "art/cards/lesson0" + std::to_string(f) + ".svg" : "art/cards/lesson10.svg"));
    }
    p.symbols["lessontitel"] = titles;
    p.symbols["conver1"] = cards;

    // The pause selector with its timer, the lesson menu and the volume slider.
    SymbolDef selector = symbol("timerr", 4);
    for (int f = 1; f <= 4; ++f) label(selector, "t" + std::to_string(f), f);
    selector.stopFrames = {2};  // it comes to rest on t2 one frame after it appears
    // The timer must be held on all four frames of the selector. It is the only item, so the case
    // that drops it early can shorten it through items.back().
    selector.items.push_back(child("delaytime", 1, 4));
    p.symbols["timerr"] = selector;
    // Frame 1 is the idle frame, so the first pause label lies on 2. Each label must come before
    // the end of its own pause: t1 may lie on 2 to 24 and is refused on 25, and t4 may lie on 216
    // to 384 in this clip of 385 frames.
    SymbolDef delay = symbol("delaytime", 385);
    label(delay, "t1", 2);
    label(delay, "t2", 26);
    label(delay, "t3", 98);
    label(delay, "t4", 216);
    p.symbols["delaytime"] = delay;
    SymbolDef menu = symbol("lessonmenu", 1);
    for (int k = 1; k <= 10; ++k) {
        menu.items.push_back(child("lesson" + std::to_string(k), 1, 1));
        // All ten buttons share one definition while keeping their own names, which are what the
        // menu rule looks for. They are added in order, so lesson7 is at index 6, where a case
        // below erases it.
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
    p.symbols["speedb"] = symbol("speedb", 3);

    // The vocabulary panel: ten segments, each page drawn on its open frame
    // with the close control.
    SymbolDef voc = symbol("voc", vocabulary::kVocFrames);
    // The index counts from 0 while restLabel and pageName count from 1, hence the added one. The
    // rest label goes on the segment's rest frame, but the picture and the page exist on its open
    // frame only.
    for (std::size_t i = 0; i < vocabulary::kVocSegments.size(); ++i) {
        const vocabulary::VocSegment& seg = vocabulary::kVocSegments[i];
        label(voc, vocabulary::restLabel(static_cast<int>(i) + 1), seg.rest);
        voc.items.push_back(pictureOn(seg.open));
        voc.items.push_back(child(vocabulary::pageName(static_cast<int>(i) + 1), seg.open, seg.open));
    }
    voc.items.push_back(child("exitt", 1, vocabulary::kVocFrames));
    p.symbols["voc"] = voc;

    // The recorder panel: its children on every frame, with their frames.
    root.items.push_back(child("Recordd", 1, 203));
    SymbolDef recordd = symbol("Recordd", recorder::kPanelFrames);
    for (const char* c : recorder::kChildren) recordd.items.push_back(child(c, 1, recorder::kPanelFrames));
    p.symbols["Recordd"] = recordd;
    // Gives each child a plain one-frame symbol first; the lines after it then change the kind or
    // replace the symbol for the children that need more. Moved below them, this loop would wipe
    // out those frame counts and the button kind.
    for (const char* c : recorder::kChildren) p.symbols[c] = symbol(c, 1);
    p.symbols["play_btn"].kind = SymbolKind::Button;
    for (const char* c : {"rec_lab", "play_lab"}) p.symbols[c] = symbol(c, recorder::kActiveFrame);
    p.symbols["rec_mesg"] = symbol("rec_mesg", recorder::kRecMessageFrames);
    p.symbols["play_mesg"] = symbol("play_mesg", recorder::kMessageFrames);
    p.symbols["rec_meter"] = symbol("rec_meter", recorder::kMeterFrames);
    // The root was stored once before Recordd was added to the local copy, so it is stored again
    // here. This replaces the whole symbol: a child added straight to p.symbols["main"] before
    // this line would be lost, and one added to the local root after it would never reach the
    // pack.
    p.symbols["main"] = root;
    // The about panel: its page and close control on the open frame, and
    // the addresses of the two outside links.
    p.symbols["main"].items.push_back(child("aboutt", 1, 203));
    SymbolDef about = symbol("aboutt", shell::about::kFrames);
    // The page is the first item and the close control the last. The cases that empty the open
    // frame and that end the close control early rely on these places.
    about.items.push_back(pictureOn(shell::about::kOpen));
    about.items.push_back(child("exitt3", 1, shell::about::kFrames));
    p.symbols["aboutt"] = about;
    // The assignment replaces the whole settings map, so it has to run before the quiz part adds
    // its expected answers.
    p.settings = {{"socialUrl", "https://example.org/social"}, {"websiteUrl", "http://example.org"}};
    // The shadowing toggles and the melody strip: its message, again
    // control, dots and word slots on its shown frame.
    {
        namespace sh = shadowing;
        for (const char* c : {sh::paths::shadowb, sh::paths::loopb, sh::paths::shadow})
            p.symbols["main"].items.push_back(child(c, 203, 203));
        p.symbols["shadowb"] = symbol("shadowb", sh::kOnFrame + 1);
        p.symbols["loopb"] = symbol("loopb", sh::kOnFrame);
        SymbolDef strip = symbol("shadow", sh::kOnFrame);
        // Adds a child to the strip on its shown frame and registers a symbol for it, named by the
        // part of the path after the first slash: shadow/m7 becomes m7. The returned reference is
        // to the entry in the pack, so the caller can set its kind or add items to it in the same
        // statement.
        auto onStrip = [&](const std::string& path, int frames) -> SymbolDef& {
            const std::string name = path.substr(path.find('/') + 1);
            strip.items.push_back(child(name, sh::kOnFrame, sh::kOnFrame));
            return p.symbols[name] = symbol(name, frames);
        };
        onStrip(sh::paths::mesg, 1).kind = SymbolKind::TextField;
        onStrip(sh::paths::again, 1).kind = SymbolKind::Button;
        for (int c = 0; c < sh::kColumns; ++c) {
            onStrip(sh::paths::modelDot(c), sh::kDotFrames);
            onStrip(sh::paths::takeDot(c), sh::kDotFrames);
        }
        // The text field starts on frame 2, so frame 1 of a word slot shows no text. All the slots
        // use the one txt symbol defined after the loop.
        for (int w = 0; w < sh::kWords; ++w)
            onStrip(sh::paths::word(w), sh::kWordFrames).items.push_back(child("txt", 2, sh::kWordFrames));
        p.symbols["txt"] = symbol("txt", 1);
        p.symbols["txt"].kind = SymbolKind::TextField;
        // Stored only after all the onStrip calls, since those append to the local strip and a
        // copy made earlier would lack their children.
        p.symbols["shadow"] = strip;
    }
    // The quiz panel with its deck: each question's controls and fields on
    // its frame, and thirty answers with each group's two-word answers.
    p.symbols["main"].items.push_back(child("quizehome", 1, 203));
    SymbolDef quiz = symbol("quizehome", quiz::kPanelFrames);
    quiz.items.push_back(child("levelqiz", 1, quiz::kPanelFrames));
    quiz.items.push_back(child("exitt3", 1, quiz::kPanelFrames));
    p.symbols["quizehome"] = quiz;
    SymbolDef deck = symbol("levelqiz", quiz::kDeckFrames);
    deck.items.push_back(child("ansewer", 1, quiz::kDeckFrames));
    deck.items.push_back(child("nextp", 1, quiz::kDeckFrames));
    // Starts on frame 2, because the first question has none before it to go back to.
    deck.items.push_back(child("prevp", 2, quiz::kDeckFrames));
    SymbolDef feedback = symbol("ansewer", 3);
    // The frame is worked out from the labels already there, before the new one is added: n gets
    // 1, c gets 2 and w gets 3.
    for (const char* l : {"n", "c", "w"}) label(feedback, l, static_cast<int>(feedback.labels.size()) + 1);
    p.symbols["ansewer"] = feedback;
    p.symbols["quizInput"].kind = p.symbols["quizShown"].kind = SymbolKind::TextField;
    p.symbols["quizInput"].field.input = true;
    // Groups run from first to last with both ends included, and a question's number is also its
    // frame in the deck, so each control and field lives on the single frame q.
    for (const quiz::QuestionGroup& g : quiz::kGroups)
        for (int q = g.first; q <= g.last; ++q) {
            for (const std::string& c : {quiz::checkName(q), quiz::showName(q)}) deck.items.push_back(child(c, q, q));
            deck.items.push_back(child(quiz::inputName(q), q, q));
            // The children keep a name of their own for each question but share the two text field
            // symbols, of which only quizInput accepts input.
            deck.items.back().symbol = "quizInput";
            deck.items.push_back(child(quiz::displayName(q), q, q));
            deck.items.back().symbol = "quizShown";
            // The first twoWordAnswers questions of a group get the answer of two words. In a
            // group that starts at 11 with two such answers, questions 11 and 12 would get "much
            // older" and 13 would get "older".
            p.settings[quiz::answerSetting(q)] = q - g.first < g.twoWordAnswers ? "much older" : "older";
        }
    p.symbols["levelqiz"] = deck;

    // The grammar section: the board with its panels, exit clip and stages,
    // each stage's deck, and the eight narration clips.
    {
        namespace gr = grammar;
        p.symbols["main"].items.push_back(child("grammar", 1, 203));
        SymbolDef g = symbol("grammar", 1);
        for (const char* c : {"grammarbackground", "grammer", "Gsoundg"}) g.items.push_back(child(c, 1, 1));
        p.symbols["grammar"] = g;
        p.symbols["grammarbackground"] = symbol("grammarbackground", 2);
        SymbolDef board = symbol("grammer", gr::kBoardFrames);
        for (const gr::TopicPanel& tp : gr::kTopicPanels) {
            // The board's children start on frame 2 because frame 1 is the closed board, which
            // must hold none of the section's clips.
            board.items.push_back(child(tp.name, 2, gr::kBoardFrames));
            SymbolDef panel = symbol(tp.name, tp.lastAction);
            label(panel, "g1", 141);
            label(panel, "g2", 150);
            label(panel, "g3", 152);
            for (const char* c : {tp.closeControl, tp.hoverClip}) panel.items.push_back(child(c, 1, tp.lastAction));
            p.symbols[tp.closeControl] = symbol(tp.closeControl, 1);
            SymbolDef hover = symbol(tp.hoverClip, tp.hoverRest);
            // The nesting is board, panel, hover clip, and then the face and the button side by
            // side. The face carries the two hover labels, on frames 1 and 7, and the button only
            // needs its kind.
            for (const char* c : {tp.face, tp.button}) hover.items.push_back(child(c, 1, tp.hoverRest));
            p.symbols[tp.hoverClip] = hover;
            SymbolDef face = symbol(tp.face, 12);
            label(face, tp.hoverIn, 1);
            label(face, tp.hoverOut, 7);
            p.symbols[tp.face] = face;
            p.symbols[tp.button].kind = SymbolKind::Button;
            p.symbols[tp.name] = panel;
        }
        // The loop above assigns each panel's symbol whole, so a child added to a panel before the
        // loop would be lost.
        p.symbols["movieClip_5"].items.push_back(child("movieClip_8", 1, 160));
        p.symbols["movieClip_8"] = symbol("movieClip_8", 1);
        // Has to follow directly on the panels: the case that puts the exit clip on the closed
        // board reaches it as items[6], after six panels at 0 to 5.
        board.items.push_back(child("grammarexit", 2, gr::kBoardFrames));
        SymbolDef exitClip = symbol("grammarexit", gr::kExitFrames);
        exitClip.items.push_back(child("exitg", 1, gr::kExitFrames));
        p.symbols["grammarexit"] = exitClip;
        p.symbols["exitg"] = symbol("exitg", 12);
        board.items.push_back(child("stageg", 2, gr::kBoardFrames));
        SymbolDef stages = symbol("stageg", 1);
        for (int n = 1; n <= gr::kDecks; ++n) {
            // Decks are numbered from 1. Each becomes a stage clip that holds its deck for the
            // whole length of the stage, with the closing label g2 on frame 12; a case that moves
            // it to 14 must be reported.
            const gr::Deck& d = gr::deck(n);
            stages.items.push_back(child(d.stage, 1, 1));
            SymbolDef st = symbol(d.stage, gr::kStageFrames);
            label(st, "g1", 2);
            label(st, "g2", 12);
            st.items.push_back(child(d.deck, 1, gr::kStageFrames));
            p.symbols[d.stage] = st;
            SymbolDef deck = symbol(d.deck, d.slides);
            // Every slide needs a text. The start control exists on the first slide only, and the
            // next and previous controls from the second slide to the last.
            for (int f = 1; f <= d.slides; ++f) deck.items.push_back(textOn(f));
            deck.items.push_back(child("startg", 1, 1));
            for (const char* c : {"nextgarmar6", "Prevgarmar6"}) deck.items.push_back(child(c, 2, d.slides));
            p.symbols[d.deck] = deck;
        }
        for (const char* c : {"startg", "nextgarmar6", "Prevgarmar6", "z2", "d1", "s2"}) p.symbols[c] = symbol(c, 1);
        // The additions for single decks come after the deck loop for the same reason as with the
        // panels: the loop stores each deck whole.
        for (const char* c : {"z2"}) p.symbols["gramar4"].items.push_back(child(c, 1, 1));
        for (const char* c : {"d1", "s2"}) p.symbols["gramar5"].items.push_back(child(c, 1, 1));
        p.symbols["stageg"] = stages;
        p.symbols["grammer"] = board;
        SymbolDef sounds = symbol("Gsoundg", 1);
        for (const gr::NarrationClip& c : gr::kNarration) {
            sounds.items.push_back(child(c.name, 1, 1));
            // The length is the stop frame itself, since a narration clip must end exactly there:
            // l6 has to end on 9964, and cutting it to 9000 is a breach.
            SymbolDef clip = symbol(c.name, c.stop);
            clip.sound = c.name;
            for (int i = 0; i < c.cueCount; ++i) {
                clip.marks["cue"].push_back(c.cues[static_cast<std::size_t>(i)]);
                // A null entry means that the cue has no label. Where there is one, labelFrame
                // gives a frame after the cue and not past the next one: in clip l5, label l2 may
                // lie on 11511 to 15625, and the cue frame 11510 itself is refused.
                if (const char* l = c.labels[static_cast<std::size_t>(i)]) label(clip, l, gr::labelFrame(c, i));
            }
            p.symbols[c.name] = clip;
        }
        p.symbols["Gsoundg"] = sounds;
    }

    // The ranges join without gap or overlap and cover the 282 pages: 92, 96 and 94 sentences. A
    // label outside a track's range belongs to another track, as s93 on mysound does.
    p.symbols["mysound"] = track("mysound", 1, 92);
    p.symbols["mysound2"] = track("mysound2", 93, 188);
    p.symbols["mysound3"] = track("mysound3", 189, 282);
    return p;
}

// The cases below only look for one expected breach and ignore others, so this test is what shows
// that the unbroken course has none of its own.
TEST(CourseContract, AWholeCoursePasses) {
    auto breaches = checkCourse(validCourse());
    EXPECT_TRUE(breaches.empty()) << test::breachLines(breaches);
}

// The old frame is freed before the label is set, so that both maps agree again. The label must
// exist, or at() throws.
void moveLabel(SymbolDef& s, const std::string& l, int to) {
    s.labelsByFrame.erase(s.labels.at(l));
    label(s, l, to);
}

struct BrokenCourse {
    const char* fault;
    std::function<void(PackDef&)> breakIt;
    // The path of the clip below the root scene, with slashes between nested clips, or "/" for the
    // root scene itself.
    const char* clip;
    // Frame 0 stands for a breach of the clip as a whole, such as a missing label or a wrong
    // length.
    int frame;
    std::string rule;  // a part of the breach's rule
};

TEST(CourseContract, EachBrokenCourseGivesItsBreach) {
    // Throws when the name is not on the root, so a misspelt name in a case fails the test instead
    // of leaving the course unbroken.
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
        {"a narration label on its slide cue", [](PackDef& p) { moveLabel(p.symbols["l5"], "l2", 11510); },
         "grammar/Gsoundg/l5", 11510, "label l2 must lie within frames 11511 to 15625"},
        {"a narration label past the next cue", [](PackDef& p) { moveLabel(p.symbols["l1"], "l1", 3800); },
         "grammar/Gsoundg/l1", 3800, "label l1 must lie within frames 2301 to 3790"},
        {"a narration clip that ends before its stop frame", [](PackDef& p) { p.symbols["l6"].frames = 9000; },
         "grammar/Gsoundg/l6", 0, "it must end on its stop frame 9964"},
        {"a narration clip with a cue off the table", [](PackDef& p) { p.symbols["l2"].marks["cue"][0] = 5770; },
         "grammar/Gsoundg/l2", 0, "its cue frames must be the slide cues"},
        {"a panel whose open label moved", [](PackDef& p) { moveLabel(p.symbols["movieClip_3"], "g2", 149); },
         "grammar/grammer/movieClip_3", 149, "label g2 must lie on frame 150"},
        {"a deck a slide short", [](PackDef& p) { p.symbols["gramar2"].frames = 6; },
         "grammar/grammer/stageg/stageg2/gramar2", 0, "has 6 slides; the deck needs 7"},
        {"a stage whose closing label comes after its reset",
         [](PackDef& p) { moveLabel(p.symbols["stageg1"], "g2", 14); }, "grammar/grammer/stageg/stageg1", 14,
         "label g2 must lie on frame 12"},
        {"the exit clip on the closed board", [](PackDef& p) { p.symbols["grammer"].items[6].from = 1; },
         "grammar/grammer", 1, "the closed board must hold none of the section's clips, but holds grammarexit"},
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
        {"a speed control short of a speed", [](PackDef& p) { p.symbols["speedb"].frames = 2; }, "speedb", 1,
         "needs a frame for each of the 3 speeds"},
        {"a sentence label on a stop frame", [](PackDef& p) { p.symbols["mysound"].stopFrames = {2}; }, "mysound", 2,
         "label s1 lies on a stop frame"},
        {"a cue on the idle frame",
         [](PackDef& p) {
             auto& cues = p.symbols["mysound2"].marks["cue"];
             // A cue goes in at the front and the closing cue 196 comes off the end, so the count
             // stays at 97 and the order stays ascending. The only fault meant is the cue on frame
             // 1.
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
             // The last sentence, s282, has its label on 188 and its cue on 189, and 192 is the
             // closing cue. Adding 193 leaves two cues that follow no label, where one is allowed;
             // the breach names the first of them as its frame.
             cues.push_back(cues.back() + 1);
         },
         "mysound3", 192, "2 cue frames follow no sentence label (192, 193)"},
        {"two sentences with no cue between them",
         [](PackDef& p) {
             auto& cues = p.symbols["mysound"].marks["cue"];
             // The label s10 lies on 20 and s11 on 22, so 21 is the only cue between them.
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
             // Only the first map needs the erase, as label() then overwrites the entry for frame
             // 7 in the other.
             c.labels.erase("l7");
             label(c, "L7", 7);
         },
         "conver1", 7, "carries the label 'L7'"},
        {"the portraits come onto the root after the pages", [](PackDef& p) { p.symbols["main"].items[4].from = 160; },
         "persons", 160, "must be there on every frame txtcon is (150 to 203)"},
        {"a content stop inside a sentence",
         [](PackDef& p) {
             SymbolDef& t = p.symbols["mysound"];
             // Label and cue normally lie on neighbouring frames, which leaves no frame inside a
             // sentence to stop on. Moving the cue makes 185 such a frame, neither label nor cue.
             std::replace(t.marks["cue"].begin(), t.marks["cue"].end(), 185, 186);  // s92 runs 184 to 186
             t.stopFrames = {185};
         },
         "mysound", 185, "stops on frame 185 inside sentence 92"},
        {"a content stop inside a pause", [](PackDef& p) { p.symbols["delaytime"].stopFrames = {50}; },
         "timerr/delaytime", 50, "stops on frame 50 inside the pause of t2"},
        {"a content stop on a pause label", [](PackDef& p) { p.symbols["delaytime"].stopFrames = {98}; },
         "timerr/delaytime", 98, "label t3 lies on a stop frame"},
        {"a selector without its stop", [](PackDef& p) { p.symbols["timerr"].stopFrames.clear(); }, "timerr", 0,
         "never comes to rest"},
        {"a selector that rests on a frame without a setting",
         [](PackDef& p) {
             SymbolDef& t = p.symbols["timerr"];
             t.labels.erase("t2");
             // Both maps must forget t2, so that the rest frame 2 really carries no label. The
             // stop on frame 2 stays, and the selector still comes to rest there.
             t.labelsByFrame.erase(2);
         },
         "timerr", 2, "comes to rest on frame 2, which carries no setting label"},
        {"a vocabulary panel without a rest label", [](PackDef& p) { p.symbols["voc"].labels.erase("textls3"); }, "voc",
         0, "has no rest label textls3"},
        {"a missing vocabulary panel",
         [](PackDef& p) { std::erase_if(p.symbols["main"].items, [](const Item& it) { return it.name == "voc"; }); },
         "voc", 0, "is not a child of the root scene"},
        {"swapped portraits",
         [](PackDef& p) {
             auto& items = p.symbols["persons"].items;
             // Only the graphics change places; the items keep their frames, so both frames still
             // show a picture, but each the wrong one.
             std::swap(items[0].graphic, items[1].graphic);
         },
         "persons", 1, "portrait label l1man1 shows art/portraits/l1woman1.svg, not a picture named l1man1"},
        {"swapped titles",
         [](PackDef& p) {
             auto& items = p.symbols["lessontitel"].items;  // two lines a frame: "Lesson n", then the title
             std::swap(items[4].graphic, items[6].graphic);
         },
         "lessontitel", 3, "frame 3 shows no line \"Lesson 3\""},
        {"swapped cards",
         [](PackDef& p) {
             auto& items = p.symbols["conver1"].items;
             std::swap(items[1].graphic, items[2].graphic);
         },
         "conver1", 2, "card label L2 shows art/cards/lesson03.svg, not the card of lesson 2"},
        {"a recorder toggle that is gone while the panel rests",
         [](PackDef& p) { p.symbols["Recordd"].items.front().from = 2; }, "Recordd", 0,
         "must hold rec_btn on every one of its frames"},
        {"a play toggle that is no button", [](PackDef& p) { p.symbols["play_btn"].kind = SymbolKind::Clip; },
         "Recordd/play_btn", 0, "must be a button"},
        {"a level meter without a frame for every bar", [](PackDef& p) { p.symbols["rec_meter"].frames = 5; },
         "Recordd/rec_meter", 0, "must be a clip of 11 frames"},
        {"a melody dot without a frame for every row", [](PackDef& p) { p.symbols["m7"].frames = 5; }, "shadow/m7", 0,
         "must be a clip of 18 frames"},
        {"a link without its address", [](PackDef& p) { p.settings.erase("socialUrl"); }, "facebook", 0,
         "opens the setting socialUrl, which the pack lacks"},
        {"a link to an address that is no web page",
         [](PackDef& p) { p.settings["websiteUrl"] = "file:///etc/passwd"; }, "website", 0,
         "websiteUrl = 'file:///etc/passwd', which the player does not open: only http and https addresses"},
        {"a link to an address with a space, which the player refuses",
         [](PackDef& p) { p.settings["websiteUrl"] = "https://example.org/a b"; }, "website", 0,
         "which the player does not open: an address holds no spaces"},
        {"a link to an address too long to hand to the browser",
         [](PackDef& p) { p.settings["websiteUrl"] = "https://example.org/" + std::string(200000, 'a'); }, "website", 0,
         "aaa...', which the player does not open: an address of 200020 bytes; one holds at most 4096"},
        {"an expected answer of 10,000 letters, quoted by its start",
         [](PackDef& p) { p.settings["quizAnswer1"] = std::string(10000, 'y'); }, "quizehome/levelqiz", 1,
         "expected answer \"" + std::string(80, 'y') + "...\" is 10000 characters long"},
        {"an about button that comes after frame 1", [&](PackDef& p) { rootItem(p, "about").from = 2; }, "about", 2,
         "must be there from frame 1 through frame 203"},
        {"an about panel that ends before its open frame", [](PackDef& p) { p.symbols["aboutt"].frames = 16; },
         "aboutt", 0, "has 16 frames; its open and closing frames need 17"},
        {"an about panel whose close control leaves before the open frame",
         [](PackDef& p) { p.symbols["aboutt"].items.back().to = 16; }, "aboutt", 17,
         "must hold its close control exitt3 on its open frame"},
        {"an about panel with nothing on its open frame",
         [](PackDef& p) { p.symbols["aboutt"].items.erase(p.symbols["aboutt"].items.begin()); }, "aboutt", 17,
         "open frame shows no page"},
        {"an about panel that the content stops while it opens",
         [](PackDef& p) { p.symbols["aboutt"].stopFrames = {9}; }, "aboutt", 9,
         "stops on an opening frame, before its open frame 17"},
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
        // Clip and frame must match exactly, while the rule need only contain the expected text.
        // Further breaches are accepted, because one edit can break several rules at once.
        for (const Breach& b : breaches)
            found = found || (b.clip == c.clip && b.frame == c.frame && b.rule.find(c.rule) != std::string::npos);
        EXPECT_TRUE(found) << c.fault << ": expected clip " << c.clip << ", frame " << c.frame << ": " << c.rule
                           << "\ngot:\n"
                           << test::breachLines(breaches);
    }
}

// The other side of the broken cases: these changes must give no breach at all, which keeps the
// rules from growing stricter than the player needs.
TEST(CourseContract, CoursesThatDifferOnlyWhereNothingDependsOnItPass) {
    const std::pair<const char*, std::function<void(PackDef&)>> variants[] = {
        {"a lesson menu that appears on the main screen and wires itself there",
         [](PackDef& p) {
             for (Item& it : p.symbols["main"].items)
                 if (it.name == "lessonmenu") it.from = 203;
         }},
        {"a selector that starts stopped on a setting frame",
         [](PackDef& p) {
             p.symbols["timerr"].stopFrames.clear();
             // With no stop frame left, the selector rests on frame 1 from the start. That is
             // allowed because frame 1 carries the setting label t1.
             p.symbols["timerr"].startsStopped = true;
         }},
        {"a selector that stops on the frame it appears on", [](PackDef& p) { p.symbols["timerr"].stopFrames = {1}; }},
        {"a link written in capitals, which the player opens",
         [](PackDef& p) { p.settings["websiteUrl"] = "HTTPS://EXAMPLE.ORG/"; }},
    };
    for (const auto& [what, change] : variants) {
        PackDef p = validCourse();
        change(p);
        auto breaches = checkCourse(p);
        EXPECT_TRUE(breaches.empty()) << what << ":\n" << test::breachLines(breaches);
    }
}

TEST(CourseContract, ABreachReadsAsOneLine) {
    EXPECT_EQ((Breach{"mysound", 348, "label s5 lies on a cue frame"}.oneLine()),
              "clip mysound, frame 348: label s5 lies on a cue frame");
    // Frame 0 is left out of the line, as the breach then concerns the whole clip.
    EXPECT_EQ((Breach{"persons", 0, "has no portrait label l6woman2"}.oneLine()),
              "clip persons: has no portrait label l6woman2");
}

TEST(CourseContract, ALabelWithAHugeNumberIsJustALabel) {
    PackDef p = validCourse();
    // The number is too large for a 32-bit int, and the check must neither fail on it nor take it
    // for a sentence. It goes on the last frame, 190, which has no cue or other label, so that no
    // other rule is touched.
    label(p.symbols["mysound"], "s99999999999", p.symbols["mysound"].frames);
    auto breaches = checkCourse(p);
    EXPECT_TRUE(breaches.empty()) << test::breachLines(breaches);
}

}  // namespace
}  // namespace lp
