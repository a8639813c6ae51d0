/*
 * Implements the script's commands as functions and lists them in a table built at compile time,
 * which reads each command's argument counts from its usage text. The functions index the line's
 * words without checking, so the count must be tested against minArgs and maxArgs before run is
 * called. Pointer commands find the clip, ask whether the pointer can reach it, and only then act
 * on the stage. A line that cannot be run leaves as a ScriptError, while an unreachable clip just
 * prints a line and the command ends normally.
 */
#include "platform/script/script_commands.h"

#include <array>
#include <nlohmann/json.hpp>

#include "platform/script/clip_json.h"
#include "platform/script/event_json.h"
#include "runtime/playing_speed.h"

namespace lp {

using nlohmann::json;

namespace {

// A VALUE argument: a JSON value (an object such as a colour too, written
// without spaces), or a bare word read as a string.
json valueOf(const ScriptWord& w) {
    // Quotes force a string: "5" in quotes stays text, while a bare 5 becomes a number and a bare
    // true a boolean.
    if (w.quoted) return json(w.text);
    // The false turns off exceptions, so text that is not JSON comes back as a discarded value and
    // is then taken as a plain word.
    json v = json::parse(w.text, nullptr, false);
    if (v.is_discarded()) return json(w.text);
    return v;
}

// Takes JSON integers only: 3 passes, while 3.0, -1 and abc throw. A number too large for long
// long either turns negative in the conversion or was parsed as floating point, and is refused
// both ways.
long long countOf(const std::string& text, long long max) {
    json v = json::parse(text, nullptr, false);
    if (v.is_discarded() || !v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > max)
        throw ScriptError("expected a whole number from 0 to " + std::to_string(max) + ", got " + text);
    return v.get<long long>();
}

// Numbers compare as doubles, so 1 equals 1.0, and objects compare member by member under the same
// rule.
bool sameValue(const json& a, const json& b) {
    if (a.is_number() && b.is_number()) return a.get<double>() == b.get<double>();
    if (a.is_object() && b.is_object()) {
        if (a.size() != b.size()) return false;
        // With equal sizes, finding each key of a in b proves the key sets are the same. contains
        // comes first because operator[] on a const object needs the key to exist.
        for (auto it = a.begin(); it != a.end(); ++it)
            if (!b.contains(it.key()) || !sameValue(it.value(), b[it.key()])) return false;
        return true;
    }
    return a == b;
}

// i counts from the command's name at 0, so the first argument is 1. A missing clip throws here,
// which is why callers get a reference and need no null test.
Clip& control(const ScriptCall& c, std::size_t i) {
    Clip* clip = c.stage.find(c.words[i].text);
    if (!clip) throw ScriptError("no clip at " + c.words[i].text);
    return *clip;
}

// The pointer cannot reach a clip that is hidden or lies in something hidden
// or in something that takes no pointer events: that prints an "ignored" line.
bool reachable(const ScriptCall& call, const Clip& c, const char* what) {
    // Walks from the clip up to the root and stops at the first obstacle, so a visible button
    // inside a hidden panel is reported with the panel's path in the reason.
    for (const Clip* p = &c; p; p = p->parent()) {
        const char* reason = nullptr;
        if (!p->visible())
            reason = "hidden";
        else if (p->placement() && !p->placement()->pointer)
            reason = "takes no pointer events";
        if (reason) {
            call.env.out(
                jsonLine(json{{"ignored", what}, {"path", c.path()}, {"reason", p->path() + " is " + reason}}));
            return false;
        }
    }
    return true;
}

void tick(const ScriptCall& c) {
    // The size includes the command's name, so 2 means that N was given. The upper limit keeps the
    // count within int.
    c.env.ticks(static_cast<int>(c.words.size() == 2 ? countOf(c.words[1].text, 100000000) : 1));
}

// Tests before the first tick, so a condition that already holds reports 0 ticks, and a MAX of 0
// tests once without ticking. A value first seen after the third tick reports 3.
void until(const ScriptCall& c) {
    const std::string& path = c.words[1].text;
    const std::string& property = c.words[2].text;
    json want = valueOf(c.words[3]);
    long long max = c.words.size() == 5 ? countOf(c.words[4].text, 100000000) : 100000;
    // The path is looked up anew each time and a missing clip or property counts as not equal, so
    // a script can wait for a clip that does not exist yet.
    auto reads = [&] {
        std::optional<json> v = clipProperty(c.stage, path, property);
        return v && sameValue(*v, want);
    };
    long long n = 0;
    bool ok = reads();
    while (!ok && n < max && !c.env.exiting()) {
        // One tick at a time, so that a value which holds for a single tick is still seen.
        c.env.ticks(1);
        ++n;
        ok = reads();
    }
    c.env.out(jsonLine(json{{"until", path}, {"ticks", n}, {"ok", ok}}));
}

void click(const ScriptCall& c) {
    Clip& clip = control(c, 1);
    if (reachable(c, clip, "click")) c.stage.click(clip);
}

// Unlike mouseover, this also changes the button's state, and does so before the stage is told.
// rollout does the same with Up.
void rollover(const ScriptCall& c) {
    Clip& clip = control(c, 1);
    if (!reachable(c, clip, "rollover")) return;
    clip.setButtonState(ButtonState::Over);
    c.stage.rollOver(clip);
}

void rollout(const ScriptCall& c) {
    Clip& clip = control(c, 1);
    if (!reachable(c, clip, "rollout")) return;
    clip.setButtonState(ButtonState::Up);
    c.stage.rollOut(clip);
}

void mouseover(const ScriptCall& c) {
    Clip& clip = control(c, 1);
    if (reachable(c, clip, "mouseover")) c.stage.mouseOver(clip);
}

void mouseout(const ScriptCall& c) {
    Clip& clip = control(c, 1);
    if (reachable(c, clip, "mouseout")) c.stage.mouseOut(clip);
}

void key(const ScriptCall& c) {
    // Back that no handler takes does the platform's default: leave.
    if (!c.stage.keyDown(c.words[1].text) && c.words[1].text == "back") c.stage.host().exit(0);
}

void activate(const ScriptCall& c) {
    c.stage.activate();
    c.env.lifecycle(true);
}

void deactivate(const ScriptCall& c) {
    // The stage is told first, so it has dealt with the change before the player holds its clock
    // and sound.
    c.stage.deactivate();
    c.env.lifecycle(false);
}

// Replaces the field's whole text, and does not ask reachable, so it also works on a hidden field.
void type(const ScriptCall& c) {
    Clip& clip = control(c, 1);
    if (clip.def().kind != SymbolKind::TextField || !clip.def().field.input)
        throw ScriptError(c.words[1].text + " is not an input text field");
    clip.setText(c.words[2].text);
}

// A slider and the number it is to take.
double sliderValue(const ScriptCall& c, Clip& clip) {
    if (clip.def().kind != SymbolKind::Slider) throw ScriptError(c.words[1].text + " is not a slider");
    json v = valueOf(c.words[2]);
    if (!v.is_number()) throw ScriptError("expected a number, got " + c.words[2].text);
    return v.get<double>();
}

void drag(const ScriptCall& c) {
    Clip& clip = control(c, 1);
    // Read before the reachability test, so a bad number or a clip that is no slider is an error
    // even when the clip is hidden.
    double v = sliderValue(c, clip);
    if (reachable(c, clip, "drag")) clip.dragTo(v);
}

void setvalue(const ScriptCall& c) {
    Clip& clip = control(c, 1);
    clip.setValue(sliderValue(c, clip));
}

// Passes the path on without control, so a missing clip prints exists as false and is no error,
// unlike in timeline.
void print(const ScriptCall& c) { c.env.out(jsonLine(clipJson(c.stage, c.words[1].text))); }

void timeline(const ScriptCall& c) { c.env.out(jsonLine(timelineJson(c.stage, control(c, 1)))); }

void sound(const ScriptCall& c) {
    c.env.out(jsonLine(soundJson(c.stage, [&](const Clip& track) { return c.env.sounding(track); })));
}

void screenshot(const ScriptCall& c) {
    std::string error;
    if (!c.env.screenshot(c.words[1].text, error)) throw ScriptError(error);
}

void micpermission(const ScriptCall& c) {
    std::string error;
    if (!c.env.setMicPermission(c.words[1].text, error)) throw ScriptError(error);
}

void speed(const ScriptCall& c) {
    auto v = parsePlayingSpeed(c.words[1].text);
    if (!v) throw ScriptError("speed takes " + std::string(kPlayingSpeedChoices) + ", not " + c.words[1].text);
    c.stage.setPlayingSpeed(*v);
}

// A row from its usage: the name is the first word, each further word an
// argument, optional in []. A required argument after an optional one would
// make the line ambiguous and stops the build.
constexpr ScriptCommand row(std::string_view usage, std::string_view does, void (*run)(const ScriptCall&)) {
    // For "until PATH PROPERTY VALUE [MAX]" this gives the name until, minArgs 3 and maxArgs 4.
    ScriptCommand c{};
    std::size_t i = usage.find(' ');
    c.name = usage.substr(0, i);
    c.usage = usage;
    c.does = does;
    c.run = run;
    while (i != std::string_view::npos) {
        std::size_t j = usage.find(' ', i + 1);
        // i is the space before the word and j the one after it; for the last word j is npos,
        // which takes the rest of the text.
        std::string_view word = usage.substr(i + 1, j == std::string_view::npos ? j : j - i - 1);
        // Two spaces in a row or one at the end give an empty word. A throw cannot be part of a
        // constant expression, so it becomes a build error.
        if (word.empty()) throw "a usage has its words one space apart";
        ++c.maxArgs;
        if (word.front() != '[') {
            // maxArgs already counts this word, so the two differ by one as long as no optional
            // word came before. With "[A] B" they stand at 0 and 2 when B is reached, and the
            // build stops.
            if (c.minArgs + 1 != c.maxArgs) throw "a required argument follows an optional one";
            ++c.minArgs;
        }
        i = j;
    }
    return c;
}

// constexpr is what makes row run at compile time, and its throws with it.
constexpr std::array kCommands{
    row("tick [N]", "runs N ticks (default 1)", tick),
    row("until PATH PROPERTY VALUE [MAX]", "ticks until print PATH shows PROPERTY equal to VALUE, at most MAX", until),
    row("click PATH", "clicks the control and every clip that contains it", click),
    row("rollover PATH", "the pointer enters the control", rollover),
    row("rollout PATH", "the pointer leaves the control", rollout),
    row("mouseover PATH", "the pointer moves onto a part of the control", mouseover),
    row("mouseout PATH", "the pointer moves off a part of the control", mouseout),
    row("key NAME", "presses a key (back is the platform's Back key)", key),
    row("activate", "the application comes to the foreground", activate),
    row("deactivate", "the application goes to the background", deactivate),
    row("type PATH TEXT", "sets an input field's text", type),
    row("drag PATH VALUE", "drags a slider's thumb to VALUE", drag),
    row("setvalue PATH VALUE", "sets a slider's value without a drag", setvalue),
    row("print PATH", "prints the clip's state", print),
    row("timeline PATH", "prints the clip's frames, labels and action frames", timeline),
    row("sound", "prints the volume and the sounding tracks", sound),
    row("screenshot FILE", "writes the stage as a PNG", screenshot),
    row("speed SPEED", "plays the timeline at SPEED, one of the playing speeds, the speech stretched to it", speed),
    row("micpermission STATUS", "sets the answer a later microphone permission request gets", micpermission),
};

}  // namespace

// The table lives as long as the program, so the span and the pointers from findScriptCommand stay
// valid.
std::span<const ScriptCommand> scriptCommands() { return kCommands; }

const ScriptCommand* findScriptCommand(std::string_view name) {
    for (const ScriptCommand& c : kCommands)
        if (c.name == name) return &c;
    return nullptr;
}

}  // namespace lp
