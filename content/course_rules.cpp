/*
 * Collects the places where a pack breaks a course's content rules, and answers questions about
 * its timelines. The constructor looks up the root symbol, and the checks find children from there
 * by instance name. Where a rule fails they append a breach through add and carry on, so one run
 * can gather many, in the order of the calls. Without a root symbol the constructor's breach
 * stands alone for these checks: lookups give nullptr and the path checks return silently. The
 * static helpers read a symbol's items and stop frames and report nothing.
 */
#include "content/course_rules.h"

#include <algorithm>

#include "runtime/printable.h"

namespace lp {

namespace {
std::string n(int v) { return std::to_string(v); }
}  // namespace

std::string Breach::oneLine() const {
    std::string s = "clip " + clip;
    if (frame > 0) s += ", frame " + std::to_string(frame);
    return printable(s + ": " + rule);  // pack text can hold control characters
}

// Keeps a reference to the pack and pointers into it, so the pack must outlive the check.
CourseCheck::CourseCheck(const PackDef& pack) : pack_(pack) {
    root_ = pack_.symbol(pack_.root);
    if (!root_) add(pack_.root, 0, "the root symbol is missing");
}

void CourseCheck::add(std::string clip, int frame, std::string rule) {
    out_.push_back({std::move(clip), frame, std::move(rule)});
}

// The first match in item order wins. A name placed twice, say on frames 1 to 10 and 11 to 20, is
// judged by its first placement alone, so range checks do not join the two.
const Item* CourseCheck::childItem(const SymbolDef& s, std::string_view name) {
    for (const Item& it : s.items)
        if (it.isChild() && it.name == name) return &it;
    return nullptr;
}

const Item* CourseCheck::placement(std::string_view name) const { return root_ ? childItem(*root_, name) : nullptr; }

const SymbolDef* CourseCheck::clip(std::string_view name) {
    if (!root_) return nullptr;
    const Item* it = placement(name);
    const SymbolDef* s = it ? pack_.symbol(it->symbol) : nullptr;
    if (s) return s;
    const std::string key(name);
    // Only failures are remembered: several rules may ask for the same clip, and the first to ask
    // adds the breach.
    if (std::find(reportedMissing_.begin(), reportedMissing_.end(), key) != reportedMissing_.end()) return nullptr;
    reportedMissing_.push_back(key);
    if (!it)
        add(key, 0, "is not a child of the root scene");
    else
        add(key, 0, "names the symbol '" + it->symbol + "', which the pack does not have");
    return nullptr;
}

const SymbolDef* CourseCheck::symbolAt(std::string_view path) const {
    const SymbolDef* s = root_;
    while (s && !path.empty()) {
        // Skipping slashes one at a time lets "/timerr/delaytime" and "timerr/delaytime" reach the
        // same symbol, and makes "/" or an empty path the root itself.
        if (path.front() == '/') {
            path.remove_prefix(1);
            continue;
        }
        const std::size_t slash = path.find('/');
        const Item* it = childItem(*s, path.substr(0, slash));
        s = it ? pack_.symbol(it->symbol) : nullptr;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return s;
}

void CourseCheck::onRootFrames(std::string_view name, int from, int through, std::string_view why) {
    if (!root_) return;
    const Item* it = placement(name);
    if (!it) {
        clip(name);  // reports the missing child once
        return;
    }
    // Both ends are inclusive. A child on frames 5 to 20 that is needed from 3 through 20 fails
    // since 5 > 3, and the breach carries frame 5, where the placement starts.
    if (it->from > from || it->to < through)
        add(std::string(name), it->from,
            "is on root frames " + n(it->from) + " to " + n(it->to) + " but must be there from frame " + n(from) +
                " through frame " + n(through) + std::string(why.empty() ? "" : ", ") + std::string(why));
}

const SymbolDef* CourseCheck::holdsChild(std::string_view where, const SymbolDef& parent, std::string_view child,
                                         int from, int to) {
    if (to == 0) to = parent.frames;
    const Item* it = childItem(parent, child);
    if (!it || it->from > from || it->to < to) {
        // With 24 frames, from 1 and to 0, the range becomes 1 to 24 and the breach names the
        // whole clip (frame 0). A one-frame parent is reported on frame 1 instead.
        const bool everyFrame = from == 1 && to == parent.frames && to > 1;
        const std::string frames = everyFrame   ? " on every one of its frames"
                                   : from == to ? " on its frame " + n(from)
                                                : " on its frames " + n(from) + " to " + n(to);
        add(std::string(where), everyFrame ? 0 : from, "must hold " + std::string(child) + frames);
        return nullptr;
    }
    // Can still be nullptr without a breach, when the placement fits but the pack lacks its
    // symbol, so callers must test the result.
    return pack_.symbol(it->symbol);
}

void CourseCheck::takesClicks(std::string_view path) {
    const SymbolDef* s = symbolAt(path);
    if (!s || s->kind == SymbolKind::Clip || s->kind == SymbolKind::Button) return;
    add(std::string(path), 0,
        std::string("must be a clip or a button that takes clicks, not a ") +
            (s->kind == SymbolKind::TextField ? "text field" : "slider"));
}

void CourseCheck::pathExists(std::string_view path) {
    if (!root_) return;
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    const std::size_t slash = path.find('/');
    if (slash == std::string_view::npos) {
        if (!placement(path)) clip(path);  // a missing child of the root scene is reported once
        return;
    }
    // Deeper paths go by the names of the placements; a missing symbol on
    // the way is the loader's to report.
    const SymbolDef* s = root_;
    std::string_view rest = path;
    while (s && !rest.empty()) {
        const std::size_t cut = rest.find('/');
        const Item* it = childItem(*s, rest.substr(0, cut));
        if (!it) {
            // Added on each call, unlike a missing child of the root, which clip reports once.
            add(std::string(path), 0, "names no clip of the content, but the player commands it");
            return;
        }
        s = pack_.symbol(it->symbol);
        rest = cut == std::string_view::npos ? std::string_view{} : rest.substr(cut + 1);
    }
}

bool CourseCheck::draws(const SymbolDef& s, int f, bool textOnly) {
    for (const Item& it : s.items) {
        if (f < it.from || f > it.to) continue;
        if (!textOnly) return true;
        // Text inside a child does not count, as the search stays on this symbol's own items.
        if (it.isChild()) continue;
        if (const auto* t = std::get_if<TextGraphic>(&it.graphic); t && !t->text.empty()) return true;
    }
    return false;
}

bool CourseCheck::stopsOn(const SymbolDef& s, int f) {
    // The binary searches here and below need stopFrames in ascending order.
    return std::binary_search(s.stopFrames.begin(), s.stopFrames.end(), f);
}

int CourseCheck::firstStopIn(const SymbolDef& s, int from, int to) {
    auto it = std::lower_bound(s.stopFrames.begin(), s.stopFrames.end(), from);
    // With stops on 5 and 12, the range 6 to 12 gives 12 and the range 6 to 11 gives 0.
    return it != s.stopFrames.end() && *it <= to ? *it : 0;
}

int CourseCheck::restFrame(const SymbolDef& s) {
    // A new clip stands on its start frame, stopped there when it starts
    // stopped or when the content stops it on that frame; otherwise it plays
    // on to its first content stop.
    if (s.startsStopped || stopsOn(s, s.startFrame)) return s.startFrame;
    auto next = std::upper_bound(s.stopFrames.begin(), s.stopFrames.end(), s.startFrame);
    if (next != s.stopFrames.end()) return *next;
    // No stop lies after the start frame, so the clip runs past its end and round to its earliest
    // stop: starting on 10 with a single stop on 5, it rests on 5.
    return s.stopFrames.empty() ? 0 : s.stopFrames.front();
}

std::string CourseCheck::fileStem(std::string_view file) {
    const std::size_t slash = file.find_last_of('/');
    if (slash != std::string_view::npos) file.remove_prefix(slash + 1);
    // The folder is cut off first, so a dot in a folder's name cannot shorten the result. Without
    // a dot the whole name stays, and of several only the last one cuts.
    return std::string(file.substr(0, file.find_last_of('.')));
}

std::vector<std::string> CourseCheck::imagesOn(const SymbolDef& s, int f) {
    std::vector<std::string> out;
    for (const Item& it : s.items)
        if (f >= it.from && f <= it.to && !it.isChild())
            if (const auto* im = std::get_if<ImageGraphic>(&it.graphic)) out.push_back(im->file);
    return out;
}

std::vector<std::string> CourseCheck::textsOn(const SymbolDef& s, int f) {
    std::vector<std::string> out;
    for (const Item& it : s.items)
        if (f >= it.from && f <= it.to && !it.isChild())
            if (const auto* t = std::get_if<TextGraphic>(&it.graphic)) out.push_back(t->text);
    return out;
}

}  // namespace lp
