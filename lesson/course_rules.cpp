// The rules the lesson clips of a course keep: the pages, portraits, titles
// and cards of the lesson table, the tracks' labels and cues, the pause
// selector and its timer, and the lesson menu. Portraits, titles and cards
// are tied to their speakers and lessons by names: a portrait is the picture
// named after its label (l3woman1.svg), a title shows the line "Lesson 3",
// a card is the picture named after its lesson's number (lesson03.svg).

#include <algorithm>
#include <set>

#include "content/root_scene.h"
#include "lesson/page_table.h"
#include "lesson/paths.h"
#include "lesson/pause_table.h"
#include "lesson/section.h"

namespace lp::lesson {

namespace {

std::string n(int v) { return std::to_string(v); }

// Joins with a comma and a space, so {"a", "b"} gives "a, b". An empty vector gives an empty
// string, so the callers write "no image" themselves in that case.
std::string list(const std::vector<std::string>& items) {
    std::string s;
    for (const std::string& i : items) s += (s.empty() ? "" : ", ") + i;
    return s;
}

// Compares text, not pointers, because the label is a std::string. Case counts: "T1" is not a
// setting.
bool isSetting(const std::string& label) {
    return std::any_of(kPauseSettings.begin(), kPauseSettings.end(),
                       [&](const PauseSetting& p) { return label == p.label; });
}

// Whether an image is the conversation card of lesson k: its name is
// "lesson" and that number (leading zeros allowed).
bool isCardOf(const std::string& file, int k) {
    const std::string stem = CourseCheck::fileStem(file);
    // The start is clamped to the stem's length because string_view::substr throws when it lies
    // past the end. A stem shorter than six characters therefore leaves no digits and fails the
    // next test. The view points into stem, which must stay alive as long as digits is used.
    const std::string_view digits = std::string_view(stem).substr(std::min<std::size_t>(stem.size(), 6));
    // After this test the rest of the stem is one to six decimal digits, so the stoi below can
    // neither throw nor overflow an int.
    if (stem.rfind("lesson", 0) != 0 || digits.empty() || digits.size() > 6 ||
        digits.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
    // The whole number is compared, not a prefix: "lesson03" gives 3 and is the card of lesson 3,
    // while "lesson10" gives 10 and does not pass for lesson 1.
    return std::stoi(std::string(digits)) == k;
}

// Holds one method for each lesson clip, all reporting through the same CourseCheck. A finding
// does not end the run: each method adds what it finds and goes on where it still can, so one run
// gathers the faults of all clips. A finding carries the clip, a frame and a text; frame 0 stands
// for a fault that belongs to no single frame, such as a missing label or a wrong frame count. The
// methods pass nothing to each other.
class LessonRules {
public:
    explicit LessonRules(CourseCheck& check) : c_(check) {}

    void run() {
        // Without a root scene there is nothing to look the clips up in, so no lesson rule runs.
        if (!c_.root()) return;
        for (std::string_view p : paths::kRequired) c_.pathExists(p);
        rootScene();
        // A clip that is not found comes back as null and its rules are skipped, here and in the
        // lines below.
        if (const SymbolDef* s = c_.clip(paths::txtcon)) pages(*s);
        if (const SymbolDef* s = c_.clip(paths::persons)) portraits(*s);
        if (const SymbolDef* s = c_.clip(paths::lessontitel)) titles(*s);
        if (const SymbolDef* s = c_.clip(paths::conver1)) cards(*s);
        // The same rules run once for each track, each time with that track's own range of pages
        // from the table.
        for (const TrackSpan& t : kTrackSpans)
            if (const SymbolDef* s = c_.clip(t.name)) track(t, *s);
        if (const SymbolDef* s = c_.clip(paths::timerr)) pauseSelector(*s);
        if (const SymbolDef* s = c_.clip(paths::lessonmenu)) lessonMenu(*s);
    }

private:
    // The first page action addresses the tracks, the portraits and the
    // titles, so they must be on the root scene whenever txtcon is. The
    // selector is hidden on frame 1; the lesson menu wires itself when it
    // appears, so it need only be there on the main screen.
    void rootScene() {
        c_.onRootFrames(paths::timerr, 1, kMainScreen, "as frame 1 hides it");
        c_.onRootFrames(paths::lessonmenu, kMainScreen, kMainScreen, "the main screen");
        const Item* pages = c_.placement(paths::txtcon);
        // The rule below compares frame ranges with those of txtcon, so without its placement
        // there is nothing to measure against.
        if (!pages) return;
        for (const char* name :
             {paths::lessontitel, paths::persons, paths::mysound, paths::mysound2, paths::mysound3}) {
            // The clip's range must enclose that of txtcon; being there longer is fine. With
            // txtcon on frames 5 to 9, a clip on 3 to 12 passes and one on 6 to 9 is reported.
            const Item* it = c_.placement(name);
            if (it && (it->from > pages->from || it->to < pages->to))
                c_.add(name, it->from,
                       "is on root frames " + n(it->from) + " to " + n(it->to) +
                           " but must be there on every frame txtcon is (" + n(pages->from) + " to " + n(pages->to) +
                           ")");
        }
    }

    void pages(const SymbolDef& s) {
        if (s.frames != kPages)
            c_.add(paths::txtcon, 0, "has " + n(s.frames) + " frames; it needs " + n(kPages) + ", one page a sentence");
        // Stops at the smaller of the two counts, so missing pages are reported once by the count
        // above and not again one by one.
        for (int f = 1; f <= std::min(s.frames, kPages); ++f)
            if (!CourseCheck::draws(s, f, true)) c_.add(paths::txtcon, f, "page " + n(f) + " shows no sentence text");
        for (const Item& it : s.items)
            if (it.isChild())
                c_.add(paths::txtcon, it.from, "has a named child '" + it.name + "'; its pages hold only their text");
        // Starts at 2 because lesson 1 begins on frame 1 without a label. The menu's goToLesson
        // stops txtcon at these labels, so a shifted one would open the lesson on the wrong page.
        // Lesson 2 begins on page 25, for instance, so l2 must lie on frame 25.
        for (int k = 2; k <= kLessons; ++k) {
            const std::string label = lessonStartLabel(k);
            const int first = lessonInfo(k).firstPage;
            auto found = s.labels.find(label);
            if (found == s.labels.end())
                c_.add(paths::txtcon, first, "has no label " + label + " on the first page of lesson " + n(k));
            else if (found->second != first)
                c_.add(paths::txtcon, found->second,
                       "label " + label + " must lie on page " + n(first) + ", the first page of lesson " + n(k));
        }
    }

    void portraits(const SymbolDef& s) {
        std::set<std::string> seen;
        // The qualifier is needed: inside the class, the member pages hides the free function that
        // returns the page table.
        for (const Page& p : lesson::pages()) {
            // Many pages share a portrait, and each label is checked only once. Lesson 1 has 24
            // pages but only the speakers M1 and W1, so it asks for two labels.
            if (!seen.insert(p.portrait).second) continue;
            auto found = s.labels.find(p.portrait);
            if (found == s.labels.end()) {
                c_.add(paths::persons, 0, "has no portrait label " + p.portrait);
                continue;
            }
            if (!CourseCheck::draws(s, found->second, false)) {
                c_.add(paths::persons, found->second, "portrait label " + p.portrait + " shows no picture");
                continue;
            }
            // The picture carries its speaker's label as its name.
            const std::vector<std::string> images = CourseCheck::imagesOn(s, found->second);
            // One picture with the right name is enough, and others may stand beside it. With no
            // images at all none_of is true, so an empty frame is reported too.
            if (std::none_of(images.begin(), images.end(),
                             [&](const std::string& f) { return CourseCheck::fileStem(f) == p.portrait; }))
                c_.add(paths::persons, found->second,
                       "portrait label " + p.portrait + " shows " + (images.empty() ? "no image" : list(images)) +
                           ", not a picture named " + p.portrait);
        }
    }

    void titles(const SymbolDef& s) {
        if (s.frames != kLessons)
            c_.add(paths::lessontitel, 0,
                   "has " + n(s.frames) + " frames; it needs " + n(kLessons) + ", one title a lesson");
        // The frame number is the lesson number, since the menu stops lessontitel at frame k for
        // lesson k.
        for (int f = 1; f <= std::min(s.frames, kLessons); ++f) {
            if (!CourseCheck::draws(s, f, true)) {
                c_.add(paths::lessontitel, f, "frame " + n(f) + " shows no title");
                continue;
            }
            // Each title names its lesson in a line of its own.
            const std::string tag = "Lesson " + n(f);
            const std::vector<std::string> texts = CourseCheck::textsOn(s, f);
            // A text must equal the tag as a whole. A search for part of a text would let "Lesson
            // 10" pass as the title of lesson 1.
            if (std::find(texts.begin(), texts.end(), tag) == texts.end())
                c_.add(paths::lessontitel, f,
                       "frame " + n(f) + " shows no line \"" + tag + "\", so it is not the title of lesson " + n(f));
        }
    }

    void cards(const SymbolDef& s) {
        std::set<std::string> wanted(kCardLabels.begin(), kCardLabels.end());
        for (int k = 1; k <= kLessons; ++k) {
            const std::string label = cardLabel(k);
            auto found = s.labels.find(label);
            if (found == s.labels.end()) {
                c_.add(paths::conver1, 0, "has no card label " + label);
                continue;
            }
            if (!CourseCheck::draws(s, found->second, false)) {
                c_.add(paths::conver1, found->second, "card label " + label + " shows no card");
                continue;
            }
            // The card's picture carries its lesson's number: lesson03.
            const std::vector<std::string> images = CourseCheck::imagesOn(s, found->second);
            if (std::none_of(images.begin(), images.end(), [&](const std::string& f) { return isCardOf(f, k); }))
                c_.add(paths::conver1, found->second,
                       "card label " + label + " shows " + (images.empty() ? "no image" : list(images)) +
                           ", not the card of lesson " + n(k));
        }
        // The loop above finds labels that are missing; this one finds labels that do not belong.
        // Case counts: the table has L1 to L6 but l7 to l10, so a label "L7" is reported here.
        for (const auto& [label, frame] : s.labels)
            if (!wanted.count(label))
                c_.add(paths::conver1, frame,
                       "carries the label '" + label + "'; its labels are exactly " + kCardLabels.front() + " to " +
                           kCardLabels.back());
    }

    // The selector carries the four settings; the timer inside it, the same
    // child on every frame, counts each from its label to its end frame.
    void pauseSelector(const SymbolDef& s) {
        for (const PauseSetting& p : kPauseSettings)
            if (!s.labels.count(p.label)) c_.add(paths::timerr, 0, std::string("has no setting label ") + p.label);
        // The cue action reads the setting the selector stands on: the
        // content must bring it to rest on one, or it steps every tick.
        const int rest = CourseCheck::restFrame(s);
        if (rest == 0)
            c_.add(paths::timerr, 0,
                   "neither starts stopped nor has a content stop, so it never comes to rest and its setting changes "
                   "every tick");
        else if (!isSetting(s.labelOf(rest)))
            c_.add(paths::timerr, rest,
                   "comes to rest on frame " + n(rest) +
                       ", which carries no setting label, so no pause follows a sentence");
        // The checks below all read the timer's own labels and stops, so they end here when the
        // child is not found.
        const SymbolDef* d = c_.holdsChild(paths::timerr, s, paths::delaytimeName, 1);
        if (!d) return;
        const std::string where = paths::delaytime;
        const int lastEnd = kPauseSettings.back().endFrame;
        // The settings stand in rising order of their end frames, so the last one needs the most
        // frames: 385 for t4.
        if (d->frames < lastEnd)
            c_.add(where, 0, "has " + n(d->frames) + " frames; the last setting ends on frame " + n(lastEnd));
        // Holds the frame that the next label must lie after: first the idle frame, then the end
        // frame of the setting before. This gives t1 frames 2 to 24, t2 26 to 96, t3 98 to 214 and
        // t4 216 to 384.
        int start = kTimerIdleFrame;
        for (const PauseSetting& p : kPauseSettings) {
            auto found = d->labels.find(p.label);
            // The branches build on each other: stops are looked for only once the label is known
            // to lie in its range. The search runs from the label to the frame before the end
            // frame, and 0 means that no stop was found. A stop on the label itself gets its own
            // message.
            if (found == d->labels.end())
                c_.add(where, 0, std::string("has no label ") + p.label);
            else if (found->second <= start || found->second >= p.endFrame)
                c_.add(where, found->second,
                       std::string("label ") + p.label + " must lie on a frame from " + n(start + 1) + " to " +
                           n(p.endFrame - 1) + ", after frame " + n(start) + " and before its end frame " +
                           n(p.endFrame));
            else if (const int stop = CourseCheck::firstStopIn(*d, found->second, p.endFrame - 1);
                     stop == found->second)
                c_.add(where, stop, std::string("label ") + p.label + " lies on a stop frame, so the pause never ends");
            else if (stop != 0)
                c_.add(where, stop,
                       "stops on frame " + n(stop) + " inside the pause of " + p.label + " (frames " +
                           n(found->second) + " to " + n(p.endFrame) + "), so the pause never ends");
            // Taken from the table and not from the label found, so a missing or misplaced label
            // does not shift the range of the next setting.
            start = p.endFrame;
        }
    }

    // The menu's frame-1 action wires its ten buttons: they must be there
    // on its frame 1.
    void lessonMenu(const SymbolDef& s) {
        for (int k = 1; k <= kLessons; ++k) {
            const std::string name = "lesson" + n(k);
            const SymbolDef* b = c_.holdsChild(paths::lessonmenu, s, name, 1, 1);
            // installLessonMenu sets a hand cursor and handlers on each button as a Clip, so a
            // child of another kind will not do.
            if (b && b->kind != SymbolKind::Clip) c_.add(paths::lessonmenu, 1, name + " must be a clip");
        }
    }

    void track(const TrackSpan& t, const SymbolDef& s) {
        const std::string name = t.name;
        // Both ends count: mysound2 speaks pages 93 to 188, which is 96 pages.
        const int pageCount = t.lastPage - t.firstPage + 1;
        if (s.sound.empty()) c_.add(name, 0, "has no sound locked to its frames");
        auto marks = s.marks.find("cue");
        // A named empty vector lets cues be a plain reference in both cases, without a copy. It
        // must live as long as cues does.
        const std::vector<int> none;
        const std::vector<int>& cues = marks == s.marks.end() ? none : marks->second;
        const std::set<int> cueSet(cues.begin(), cues.end());
        // Gives the first cue strictly after frame f, or 0 if there is none. With cues on 40 and
        // 80, frame 2 gives 40, frame 40 gives 80 and frame 80 gives 0. The binary search needs
        // the cues in ascending order.
        auto firstCueAfter = [&](int f) {
            auto it = std::upper_bound(cues.begin(), cues.end(), f);
            return it == cues.end() ? 0 : *it;
        };

        // Labels of pages that another track speaks.
        for (const auto& [label, frame] : s.labels) {
            // Only "s" followed by digits alone counts as a sentence label; labels of other forms
            // are passed over.
            if (label.size() < 2 || label.size() > 7 || label[0] != 's' ||
                label.find_first_not_of("0123456789", 1) != std::string::npos)
                continue;  // at most six digits: no page number overflows an int
            const char* owner = trackOf(std::stoi(label.substr(1)));
            // The null test must come first, because a std::string may not be compared with a null
            // pointer. The comparison is by text: "s93" on mysound is reported, since page 93
            // belongs to mysound2.
            if (!owner || owner != name)
                c_.add(name, frame,
                       "carries label " + label + ", which belongs to " + (owner ? std::string(owner) : "no track"));
        }

        // A set, so a cue that two sentences run into counts once. What is left over at the end is
        // the cues that no sentence leads to.
        std::set<int> ending;  // the cue frames that end a sentence
        int previous = 0;      // the label frame of the page before, 0: none
        for (int p = t.firstPage; p <= t.lastPage; ++p) {
            const std::string label = sentenceLabel(p);
            auto found = s.labels.find(label);
            if (found == s.labels.end()) {
                c_.add(name, 0, "has no sentence label " + label);
                // The order check below compares neighbouring pages only. If s5 is missing, s6 is
                // not measured against s4, and no message blames the wrong sentence.
                previous = 0;
                continue;
            }
            const int f = found->second;
            if (p == 1 && f != kFirstSentenceFrame)
                c_.add(name, f,
                       "label " + label + " must lie on frame " + n(kFirstSentenceFrame) +
                           ", the first frame after the idle frame");
            // At most one of these three findings is made for a label.
            if (f == kTrackIdleFrame)
                c_.add(name, f, "label " + label + " lies on the idle frame, whose action stops the track");
            else if (cueSet.count(f))
                c_.add(name, f, "label " + label + " lies on a cue frame, which would end the sentence at once");
            else if (CourseCheck::stopsOn(s, f))
                c_.add(name, f, "label " + label + " lies on a stop frame, which would halt the sentence at once");
            // This is the cue that ends sentence p. It is looked for strictly after the label, as
            // a cue on the label itself has been reported above.
            const int cue = firstCueAfter(f);
            if (cue == 0)
                c_.add(name, f, "no cue frame follows label " + label + ", so sentence " + n(p) + " never ends");
            else
                ending.insert(cue);
            // Looks only between the label and its cue: with a label on 2 and its cue on 40,
            // frames 3 to 39. A stop on the label has its own finding above, and without a cue the
            // sentence has no end to search up to.
            if (const int stop = cue ? CourseCheck::firstStopIn(s, f + 1, cue - 1) : 0)
                c_.add(name, stop,
                       "stops on frame " + n(stop) + " inside sentence " + n(p) + " (label " + label + " on frame " +
                           n(f) + ", its cue on frame " + n(cue) + "), so the lesson stalls on page " + n(p));
            if (previous != 0) {
                // The sentence before must meet its cue no later than this label. With the earlier
                // label on 2 and its cue on 40, a label on 41 passes, while one on 30 is reported
                // because sentence p - 1 would play on into it.
                const int cueBefore = firstCueAfter(previous);
                if (f <= previous)
                    c_.add(name, f, "label " + label + " lies before the label of the page before it");
                else if (cueBefore == 0 || cueBefore > f)
                    c_.add(name, previous,
                           "no cue frame lies between labels s" + n(p - 1) + " and " + label + ", so sentence " +
                               n(p - 1) + " runs into the next");
            }
            // Moves on even after a finding, so the next label is measured against its direct
            // neighbour.
            previous = f;
        }

        if (cueSet.count(kTrackIdleFrame))
            c_.add(name, kTrackIdleFrame, "a cue lies on the idle frame 1, whose action only stops the track");
        // For mysound with its 92 pages this asks for 93 cues.
        if (static_cast<int>(cues.size()) != pageCount + 1)
            c_.add(name, 0,
                   "has " + n(static_cast<int>(cues.size())) + " cue frames; it needs " + n(pageCount + 1) +
                       ", one a page and one more");
        // The count alone is not enough. Take two pages with labels on 2 and 41: cues on 40, 80
        // and 90 leave only 90 over, as they should. Cues on 80, 90 and 100 are also three, but
        // both sentences run to 80, and 90 and 100 are left over.
        std::vector<int> unled;
        for (int cue : cues)
            if (!ending.count(cue)) unled.push_back(cue);
        // Reports none as well as several. With none left over there is no frame to point at, so
        // the finding goes to frame 0.
        if (unled.size() != 1) {
            std::string frames;
            for (int cue : unled) frames += (frames.empty() ? "" : ", ") + n(cue);
            c_.add(name, unled.empty() ? 0 : unled.front(),
                   n(static_cast<int>(unled.size())) + " cue frames follow no sentence label" +
                       (frames.empty() ? "" : " (" + frames + ")") + "; exactly one must, reached only on resuming");
        }
    }

    // Held by reference and not owned: the CourseCheck must outlive this object, which checkCourse
    // ensures by using a temporary for a single call.
    CourseCheck& c_;
};

}  // namespace

void checkCourse(CourseCheck& check) { LessonRules(check).run(); }

}  // namespace lp::lesson
