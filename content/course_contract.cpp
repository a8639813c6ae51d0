/*
 * Compares a pack with the fixed layout of one course and collects each mismatch as a Breach.
 * checkCourse makes a Checker for the call; its run looks up the root symbol first, since the
 * later steps find their clips among the root's children. It then checks the root scene, the clips
 * placed there by name and the sound tracks, against the tables at the top. The checks share root_
 * and append to out_, so the order of the calls in run is the order of the breaches. A failed
 * check does not end the run, except that a missing root symbol leaves nothing more to look at.
 */
#include "content/course_contract.h"

#include <algorithm>
#include <array>
#include <set>

namespace lp {

namespace {

// Both tables below end on this page: the last lesson gives 251 + 32 - 1 = 282, and mysound3 runs
// through 282. Change them together.
constexpr int kPages = 282;

// The rows follow one another without a gap: 1 + 24 = 25 starts the second, 25 + 28 = 53 the
// third. A row's index plus one is its lesson number, from which pages() builds the label it looks
// for, so the order of the rows matters.
struct LessonRow {
    int firstPage;
    int pages;
    std::array<const char*, 2> portraits;
};

// The ten lessons: the page each starts on, its number of pages and its two
// speakers' portrait labels.
constexpr std::array<LessonRow, 10> kLessons{{
    {1, 24, {"l1man1", "l1woman1"}},
    {25, 28, {"l2man1", "l2man2"}},
    {53, 22, {"l3man1", "l3woman1"}},
    {75, 42, {"l4man1", "l4woman1"}},
    {117, 30, {"l5man1", "l5woman1"}},
    {147, 22, {"l6woman1", "l6woman2"}},
    {169, 20, {"l7man1", "l7woman1"}},
    {189, 38, {"l8man1", "l8woman1"}},
    {227, 24, {"l9man1", "l9woman1"}},
    {251, 32, {"l10man1", "l10woman1"}},
}};

// Both ends belong to the track, so it has lastPage - firstPage + 1 pages: 92, 96 and 94 for the
// three rows.
struct TrackRow {
    const char* name;
    int firstPage, lastPage;
};
constexpr std::array<TrackRow, 3> kTracks{{{"mysound", 1, 92}, {"mysound2", 93, 188}, {"mysound3", 189, 282}}};

// The change from capital L to small l after the sixth is part of the contract, since cards()
// compares the labels exactly: a pack with L7 in place of l7 gets one breach for the missing l7
// and one for the extra L7.
constexpr std::array<const char*, 10> kCardLabels{"L1", "L2", "L3", "L4", "L5", "L6", "l7", "l8", "l9", "l10"};

// The ranges in kTracks do not overlap, so the first match is the only one. Page 93 gives
// mysound2; a page outside 1 to 282 gives nullptr.
const char* trackOfPage(int page) {
    for (const TrackRow& t : kTracks)
        if (page >= t.firstPage && page <= t.lastPage) return t.name;
    return nullptr;
}

// Whether frame f of the symbol draws anything: a graphic or a child; with
// `textOnly`, a text graphic that is not empty.
bool draws(const SymbolDef& s, int f, bool textOnly) {
    // Both ends of an item's range count as shown. A child is enough for the plain test, whatever
    // it holds, but it never counts as text, because its own timeline is not searched here.
    for (const Item& it : s.items) {
        if (f < it.from || f > it.to) continue;
        if (!textOnly) return true;
        if (it.isChild()) continue;
        if (const auto* t = std::get_if<TextGraphic>(&it.graphic); t && !t->text.empty()) return true;
    }
    return false;
}

std::string n(int v) { return std::to_string(v); }

// The root scene stops on its main screen, and its frame actions wire or
// hide these controls on these frames.
constexpr int kMainScreen = 203;
// The frame is the latest one on which the control may first appear, not the exact one: it may be
// there earlier.
struct WiredControl {
    const char* name;
    int frame;
};
// The end frames of the four pause settings.
constexpr std::array<int, 4> kPauseEnds{25, 97, 215, 385};
// For example, record must start on root frame 43 or before and last through frame 203, while
// website need only be there on 203 itself. A control added to the root scene's actions needs its
// row here.
constexpr WiredControl kWired[] = {
    {"a1", 1},          {"facebook", 1},     {"about", 1},     {"playb", 1},       {"stopb", 1},   {"puseb", 1},
    {"nextb", 1},       {"prevb", 1},        {"clock", 1},     {"pervl", 1},       {"nextl", 1},   {"exitb", 1},
    {"orangecolor", 1}, {"bluecolor", 1},    {"witecolor", 1}, {"color", 1},       {"timerr", 1},  {"movieClip_5", 1},
    {"movieClip_6", 1}, {"quizee", 4},       {"s1a", 12},      {"vocabulary", 37}, {"record", 43}, {"website", 203},
    {"lessonmenu", 1},  {"volumeslider", 1},
};

// Serves one run: out_ is never cleared, so a second run on the same object would list the
// breaches twice. It keeps a reference to the pack, which must outlive it.
class Checker {
public:
    explicit Checker(const PackDef& pack) : pack_(pack) {}

    std::vector<Breach> run() {
        // placement() and the root checks use root_ without testing it, so a missing root must end
        // the run here. The clips below are checked only when clip() finds their symbol; otherwise
        // it has already recorded why not.
        root_ = pack_.symbol(pack_.root);
        if (!root_) {
            add(pack_.root, 0, "the root symbol is missing");
            return out_;
        }
        rootScene();
        if (const SymbolDef* s = clip("txtcon")) pages(*s);
        if (const SymbolDef* s = clip("persons")) portraits(*s);
        if (const SymbolDef* s = clip("lessontitel")) titles(*s);
        if (const SymbolDef* s = clip("conver1")) cards(*s);
        for (const TrackRow& t : kTracks)
            if (const SymbolDef* s = clip(t.name)) track(t, *s);
        if (const SymbolDef* s = clip("timerr")) pauseSelector(*s);
        if (const SymbolDef* s = clip("lessonmenu")) holds("lessonmenu", *s, "lesson", 10, SymbolKind::Clip);
        if (const SymbolDef* s = clip("volumeslider")) holds("volumeslider", *s, "sc", 0, SymbolKind::Slider);
        return out_;
    }

private:
    void add(std::string clip, int frame, std::string rule) {
        out_.push_back({std::move(clip), frame, std::move(rule)});
    }

    // Takes the first item with the name and ignores later ones. A control cut into two items, on
    // frames 1 to 100 and 101 to 203, is therefore judged by 1 to 100 alone and reported, although
    // some item shows it on each frame. Needs root_ to be set.
    const Item* placement(const std::string& name) const {
        for (const Item& it : root_->items)
            if (it.isChild() && it.name == name) return &it;
        return nullptr;
    }

    // The symbol of a child of the root scene; reports a missing one.
    const SymbolDef* clip(const std::string& name) {
        const Item* it = placement(name);
        if (!it) {
            add(name, 0, "is not a child of the root scene");
            return nullptr;
        }
        const SymbolDef* s = pack_.symbol(it->symbol);
        if (!s) add(name, 0, "names the symbol '" + it->symbol + "', which the pack does not have");
        return s;
    }

    // The root scene wires each control once, on the frame it names, and
    // hides some on frame 1: those controls must be there from that frame
    // through the main screen, as one child all along.
    void wiring() {
        if (root_->frames < kMainScreen)
            add("/", 0, "has " + n(root_->frames) + " frames; the main screen is frame " + n(kMainScreen));
        // Reads the placements only; whether their symbols exist is not asked here. The breach
        // carries the frame where the control now begins, to help find it in the content.
        for (const WiredControl& w : kWired) {
            const Item* it = placement(w.name);
            if (!it)
                add(w.name, 0, "is not a child of the root scene");
            else if (it->from > w.frame || it->to < kMainScreen)
                add(w.name, it->from,
                    "is on root frames " + n(it->from) + " to " + n(it->to) + " but must be there from frame " +
                        n(w.frame) + " through frame " + n(kMainScreen));
        }
    }

    // The first page action addresses the tracks, the portraits and the
    // titles, so they must be on the root scene whenever txtcon is.
    void rootScene() {
        wiring();
        // A missing txtcon is not reported here, as run asks clip() for it next and that records
        // the breach. The same goes for the five clips below, hence the silent test of it.
        const Item* pages = placement("txtcon");
        if (!pages) return;
        for (const char* name : {"lessontitel", "persons", "mysound", "mysound2", "mysound3"}) {
            const Item* it = placement(name);
            if (it && (it->from > pages->from || it->to < pages->to))
                add(name, it->from,
                    "is on root frames " + n(it->from) + " to " + n(it->to) +
                        " but must be there on every frame txtcon is (" + n(pages->from) + " to " + n(pages->to) + ")");
        }
    }

    void pages(const SymbolDef& s) {
        if (s.frames != kPages)
            add("txtcon", 0, "has " + n(s.frames) + " frames; it needs " + n(kPages) + ", one page a sentence");
        // Stops at the shorter of the two lengths, so a clip of 280 frames gets one breach for its
        // length and none for pages 281 and 282, which it does not have.
        for (int f = 1; f <= std::min(s.frames, kPages); ++f)
            if (!draws(s, f, true)) add("txtcon", f, "page " + n(f) + " shows no sentence text");
        for (const Item& it : s.items)
            if (it.isChild())
                add("txtcon", it.from, "has a named child '" + it.name + "'; its pages hold only their text");
        // Begins with the second lesson, as the first opens on page 1 and no label is asked for
        // it. Index 1 gives label l2 and page 25, index 9 gives l10 and page 251.
        for (std::size_t i = 1; i < kLessons.size(); ++i) {
            const std::string label = "l" + n(static_cast<int>(i) + 1);
            const int first = kLessons[i].firstPage;
            auto found = s.labels.find(label);
            if (found == s.labels.end())
                add("txtcon", first,
                    "has no label " + label + " on the first page of lesson " + n(static_cast<int>(i) + 1));
            else if (found->second != first)
                add("txtcon", found->second,
                    "label " + label + " must lie on page " + n(first) + ", the first page of lesson " +
                        n(static_cast<int>(i) + 1));
        }
    }

    void portraits(const SymbolDef& s) {
        for (const LessonRow& l : kLessons)
            for (const char* label : l.portraits) {
                // The label only has to exist and lead to a frame with some item on it; neither
                // its place nor the order of the portraits is checked.
                auto found = s.labels.find(label);
                if (found == s.labels.end())
                    add("persons", 0, "has no portrait label " + std::string(label));
                else if (!draws(s, found->second, false))
                    add("persons", found->second, "portrait label " + std::string(label) + " shows no picture");
            }
    }

    void titles(const SymbolDef& s) {
        if (s.frames != static_cast<int>(kLessons.size()))
            add("lessontitel", 0, "has " + n(s.frames) + " frames; it needs 10, one title a lesson");
        for (int f = 1; f <= std::min<int>(s.frames, static_cast<int>(kLessons.size())); ++f)
            if (!draws(s, f, true)) add("lessontitel", f, "frame " + n(f) + " shows no title");
    }

    void cards(const SymbolDef& s) {
        // Holds the same labels as the table, for the second loop: the first finds labels that are
        // missing, the second those that are too many.
        std::set<std::string> wanted(kCardLabels.begin(), kCardLabels.end());
        for (const char* label : kCardLabels) {
            auto found = s.labels.find(label);
            if (found == s.labels.end())
                add("conver1", 0, "has no card label " + std::string(label));
            else if (!draws(s, found->second, false))
                add("conver1", found->second, "card label " + std::string(label) + " shows no card");
        }
        for (const auto& [label, frame] : s.labels)
            if (!wanted.count(label))
                add("conver1", frame,
                    "carries the label '" + label + "'; its labels are exactly L1 to L6 and l7 to l10");
    }

    // The item of a timeline that places the named child, or nullptr.
    static const Item* childItem(const SymbolDef& s, const std::string& name) {
        for (const Item& it : s.items)
            if (it.isChild() && it.name == name) return &it;
        return nullptr;
    }

    // The selector carries the four settings; the timer inside it, the same
    // child on every frame, counts each from its label to its end frame.
    void pauseSelector(const SymbolDef& s) {
        for (const char* t : {"t1", "t2", "t3", "t4"})
            if (!s.labels.count(t)) add("timerr", 0, std::string("has no setting label ") + t);
        // childItem returns the first placement, so a timer placed anew partway through fails even
        // if the two items cover all frames. A new placement is another child, and the count would
        // not carry on from one setting to the next.
        const Item* it = childItem(s, "delaytime");
        if (!it || it->from != 1 || it->to != s.frames) {
            add("timerr", 0, "must hold delaytime on every one of its frames");
            return;
        }
        const SymbolDef* d = pack_.symbol(it->symbol);
        if (!d) return;  // the loader reports a missing symbol
        const std::string where = "timerr/delaytime";
        if (d->frames < kPauseEnds.back())
            add(where, 0, "has " + n(d->frames) + " frames; the last setting ends on frame " + n(kPauseEnds.back()));
        // The last frame of the setting before; the label must lie strictly between it and its own
        // end. With ends 25, 97, 215 and 385, t1 may lie on 2 to 24, t2 on 26 to 96, t3 on 98 to
        // 214 and t4 on 216 to 384.
        int start = 1;
        for (std::size_t i = 0; i < kPauseEnds.size(); ++i) {
            const std::string label = "t" + n(static_cast<int>(i) + 1);
            auto found = d->labels.find(label);
            if (found == d->labels.end())
                add(where, 0, "has no label " + label);
            else if (found->second <= start || found->second >= kPauseEnds[i])
                add(where, found->second,
                    "label " + label + " must lie on a frame from " + n(start + 1) + " to " + n(kPauseEnds[i] - 1) +
                        ", after frame " + n(start) + " and before its end frame " + n(kPauseEnds[i]));
            // Moves on from the fixed end, not from the label found, so a missing or misplaced
            // label does not shift the range of the next one.
            start = kPauseEnds[i];
        }
    }

    // A clip whose frame-1 action addresses its children: they must be
    // there on frame 1 (named prefix1..prefixN, or just prefix).
    void holds(const std::string& clipName, const SymbolDef& s, const std::string& prefix, int count, SymbolKind kind) {
        // With a count of 10 this looks for lesson1 to lesson10. A count of 0 means a single child
        // with the bare prefix, such as sc: k starts at 0 and the loop runs once.
        for (int k = count ? 1 : 0; k <= count; ++k) {
            const std::string name = count ? prefix + n(k) : prefix;
            const Item* it = childItem(s, name);
            // Stays null when the pack lacks the symbol; the kind is then not judged, and only the
            // placement counts.
            const SymbolDef* sym = it ? pack_.symbol(it->symbol) : nullptr;
            if (!it || it->from != 1)
                add(clipName, 1, "must hold " + name + " on its frame 1");
            else if (sym && sym->kind != kind)
                add(clipName, 1, name + " must be a " + (kind == SymbolKind::Slider ? "slider" : "clip"));
            if (!count) break;
        }
    }

    void track(const TrackRow& t, const SymbolDef& s) {
        const std::string name = t.name;
        const int pageCount = t.lastPage - t.firstPage + 1;
        if (s.sound.empty()) add(name, 0, "has no sound locked to its frames");
        auto marks = s.marks.find("cue");
        // Stands in for the cue list of a track without cue marks, so the checks below run
        // unchanged and report the missing cues one by one.
        const std::vector<int> none;
        const std::vector<int>& cues = marks == s.marks.end() ? none : marks->second;
        const std::set<int> cueSet(cues.begin(), cues.end());
        // Looks strictly after f and needs the cues in ascending order. With cues on 40 and 80,
        // frame 39 gives 40 and frame 40 gives 80. As frames count from 1, 0 can mean that none
        // follows.
        auto firstCueAfter = [&](int f) {
            auto it = std::upper_bound(cues.begin(), cues.end(), f);
            return it == cues.end() ? 0 : *it;
        };

        // Labels of pages that another track speaks.
        for (const auto& [label, frame] : s.labels) {
            if (label.size() < 2 || label.size() > 7 || label[0] != 's' ||
                label.find_first_not_of("0123456789", 1) != std::string::npos)
                continue;  // at most six digits: no page number overflows an int
            // Skips the s and reads the rest as the page. Label s93 on mysound gives 93, which
            // belongs to mysound2, and is reported.
            const int page = std::stoi(label.substr(1));
            const char* owner = trackOfPage(page);
            if (owner != name)
                add(name, frame,
                    "carries label " + label + ", which belongs to " + (owner ? std::string(owner) : "no track"));
        }

        // A set, because two labels with no cue between them lead to the same cue. It then counts
        // once, and the cue that one of them should have had shows up among the unled ones below.
        std::set<int> ending;  // the cue frames that end a sentence
        int previous = 0;      // the label frame of the page before, 0: none
        for (int p = t.firstPage; p <= t.lastPage; ++p) {
            const std::string label = "s" + n(p);
            auto found = s.labels.find(label);
            if (found == s.labels.end()) {
                add(name, 0, "has no sentence label " + label);
                // Without this the next page would be compared with a page two or more back, and
                // the breach would name the wrong pair of sentences.
                previous = 0;
                continue;
            }
            const int f = found->second;
            if (p == 1 && f != 2) add(name, f, "label s1 must lie on frame 2, the first frame after the idle frame");
            // One breach at most for the label's own frame, the idle frame being tested first. The
            // binary search relies on stopFrames being in ascending order.
            if (f == 1)
                add(name, f, "label " + label + " lies on the idle frame, whose action stops the track");
            else if (cueSet.count(f))
                add(name, f, "label " + label + " lies on a cue frame, which would end the sentence at once");
            else if (std::binary_search(s.stopFrames.begin(), s.stopFrames.end(), f))
                add(name, f, "label " + label + " lies on a stop frame, which would halt the sentence at once");
            const int cue = firstCueAfter(f);
            if (cue == 0)
                add(name, f, "no cue frame follows label " + label + ", so sentence " + n(p) + " never ends");
            else
                ending.insert(cue);
            if (previous != 0) {
                // With s1 on frame 2 and s2 on 50, a cue on 49 passes, while a first cue on 60
                // lets sentence 1 run on into sentence 2. A cue exactly on 50 is not reported
                // here, since the label lying on a cue was reported above.
                const int cueBefore = firstCueAfter(previous);
                if (f <= previous)
                    add(name, f, "label " + label + " lies before the label of the page before it");
                else if (cueBefore == 0 || cueBefore > f)
                    add(name, previous,
                        "no cue frame lies between labels s" + n(p - 1) + " and " + label + ", so sentence " +
                            n(p - 1) + " runs into the next");
            }
            previous = f;
        }

        if (cueSet.count(1)) add(name, 1, "a cue lies on the idle frame 1, whose action only stops the track");
        // One cue ends each page and one more is reached only on resuming: 93 for mysound, 97 for
        // mysound2 and 95 for mysound3.
        if (static_cast<int>(cues.size()) != pageCount + 1)
            add(name, 0,
                "has " + n(static_cast<int>(cues.size())) + " cue frames; it needs " + n(pageCount + 1) +
                    ", one a page and one more");
        // The cues that are not the first after any label. The count above cannot replace this
        // test: the right number of cues may still be badly spread, as when two sentences share
        // one and leave two over.
        std::vector<int> unled;
        for (int c : cues)
            if (!ending.count(c)) unled.push_back(c);
        if (unled.size() != 1) {
            std::string frames;
            for (int c : unled) frames += (frames.empty() ? "" : ", ") + n(c);
            // Points at the first such cue, or at the whole clip when there is none, and lists
            // them all in the text so that the surplus one can be picked out.
            add(name, unled.empty() ? 0 : unled.front(),
                n(static_cast<int>(unled.size())) + " cue frames follow no sentence label" +
                    (frames.empty() ? "" : " (" + frames + ")") + "; exactly one must, reached only on resuming");
        }
    }

    const PackDef& pack_;
    const SymbolDef* root_ = nullptr;
    std::vector<Breach> out_;
};

}  // namespace

// Frame 0 stands for the whole clip and is left out, as in "clip persons: has no portrait label
// l3man1".
std::string Breach::oneLine() const {
    std::string s = "clip " + clip;
    if (frame > 0) s += ", frame " + std::to_string(frame);
    return s + ": " + rule;
}

std::vector<Breach> checkCourse(const PackDef& pack) { return Checker(pack).run(); }

}  // namespace lp
