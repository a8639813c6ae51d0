#pragma once
// The frame of the course check: each section states the rules that its
// clips must keep for its actions to work (it attaches actions to them and
// trusts the content to fit), and reports every place where a pack does not,
// through a CourseCheck. The sections' rule functions are listed with the
// sections themselves; lessonplayer --check-course runs them all.

#include <string>
#include <string_view>
#include <vector>

#include "runtime/defs.h"

namespace lp {

struct Breach {
    std::string clip;  // a path from the root scene, e.g. "mysound" or "timerr/delaytime"; "/" is the root
    int frame = 0;     // the frame of that clip (or of the root, where the rule says so); 0: the whole clip
    std::string rule;  // what is wrong, as one sentence

    // "clip mysound, frame 348: label s5 lies on a cue frame"
    std::string oneLine() const;
};

class CourseCheck {
public:
    explicit CourseCheck(const PackDef& pack);

    const PackDef& pack() const { return pack_; }
    // The root scene's symbol; nullptr (and one breach) when the pack lacks it.
    const SymbolDef* root() const { return root_; }
    const std::vector<Breach>& breaches() const { return out_; }

    void add(std::string clip, int frame, std::string rule);

    // The root scene's placement of a child, or nullptr.
    const Item* placement(std::string_view name) const;
    // The symbol of a child of the root scene; a missing child or symbol is
    // reported once, whoever asks.
    const SymbolDef* clip(std::string_view name);
    // The symbol that the content places at a path from the root scene
    // ("timerr/delaytime"), on any frame; nullptr when it names nothing.
    const SymbolDef* symbolAt(std::string_view path) const;

    // A child of the root scene that is wired on root frame `from` and used
    // through root frame `through` must be there all along, as one child.
    void onRootFrames(std::string_view name, int from, int through, std::string_view why);
    // `parent` (at path `where`) must hold the named child on frames `from`
    // through `to` (0: its last frame), as one placement; returns the
    // child's symbol when it does.
    const SymbolDef* holdsChild(std::string_view where, const SymbolDef& parent, std::string_view child, int from,
                                int to = 0);
    // Every path a section commands must name something in the content.
    void pathExists(std::string_view path);
    // A control a section wires for clicks must be a clip or a button: a
    // text field or a slider there would take none. A missing path is
    // pathExists's to report.
    void takesClicks(std::string_view path);

    // Helpers on timelines.
    static const Item* childItem(const SymbolDef& s, std::string_view name);
    // Whether frame f draws anything: a graphic or a child; with `textOnly`,
    // a text graphic that is not empty.
    static bool draws(const SymbolDef& s, int f, bool textOnly);
    // Whether the content stops the clip on frame f.
    static bool stopsOn(const SymbolDef& s, int f);
    // The first frame from `from` through `to` on which the content stops
    // the clip; 0: none.
    static int firstStopIn(const SymbolDef& s, int from, int to);
    // The frame on which a newly created clip comes to rest: frame 1 when it
    // starts stopped, else the first frame with a content stop (it plays
    // from frame 1); 0: it never rests and plays on for good.
    static int restFrame(const SymbolDef& s);
    // An image file's name without its folder and extension:
    // "art/portraits/l1man1.svg" gives "l1man1".
    static std::string fileStem(std::string_view file);
    // The image files drawn on frame f.
    static std::vector<std::string> imagesOn(const SymbolDef& s, int f);
    // The texts drawn on frame f, in display order.
    static std::vector<std::string> textsOn(const SymbolDef& s, int f);

private:
    const PackDef& pack_;
    const SymbolDef* root_ = nullptr;
    std::vector<std::string> reportedMissing_;
    std::vector<Breach> out_;
};

}  // namespace lp
