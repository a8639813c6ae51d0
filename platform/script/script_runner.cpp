#include "platform/script/script_runner.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/script/clip_json.h"
#include "platform/script/event_json.h"

namespace lp {

using nlohmann::json;

namespace {

// Raised for a line that cannot be run; caught by runLine.
struct LineError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A VALUE argument: a JSON value (an object such as a colour too, written
// without spaces), or a bare word read as a string.
json valueOf(const std::string& text, bool quoted) {
    if (quoted) return json(text);
    json v = json::parse(text, nullptr, false);
    if (v.is_discarded()) return json(text);
    return v;
}

long long countOf(const std::string& text, long long max) {
    json v = json::parse(text, nullptr, false);
    if (v.is_discarded() || !v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > max)
        throw LineError("expected a whole number from 0 to " + std::to_string(max) + ", got " + text);
    return v.get<long long>();
}

bool sameValue(const json& a, const json& b) {
    if (a.is_number() && b.is_number()) return a.get<double>() == b.get<double>();
    if (a.is_object() && b.is_object()) {
        if (a.size() != b.size()) return false;
        for (auto it = a.begin(); it != a.end(); ++it)
            if (!b.contains(it.key()) || !sameValue(it.value(), b[it.key()])) return false;
        return true;
    }
    return a == b;
}

void arity(const std::vector<std::string>& words, std::size_t lo, std::size_t hi, const char* usage) {
    if (words.size() < lo || words.size() > hi) throw LineError(std::string("usage: ") + usage);
}

}  // namespace

void ScriptRunner::run(std::istream& in) {
    std::string line;
    int n = 0;
    while (!env_.exiting() && std::getline(in, line)) runLine(line, ++n);
}

bool ScriptRunner::tokenize(std::string_view line, std::vector<Token>& out, std::string& error) const {
    std::size_t i = 0;
    while (i < line.size()) {
        char ch = line[i];
        if (ch == ' ' || ch == '\t' || ch == '\r') {
            ++i;
            continue;
        }
        if (ch == '#') break;  // a comment runs to the end of the line
        if (ch == '"') {
            std::size_t j = i + 1;
            while (j < line.size() && line[j] != '"') j += line[j] == '\\' ? 2 : 1;
            if (j >= line.size()) {
                error = "unterminated string";
                return false;
            }
            json s = json::parse(line.substr(i, j - i + 1), nullptr, false);
            if (s.is_discarded() || !s.is_string()) {
                error = "malformed string " + std::string(line.substr(i, j - i + 1));
                return false;
            }
            out.push_back({s.get<std::string>(), true});
            i = j + 1;
            continue;
        }
        std::size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
        out.push_back({std::string(line.substr(i, j - i)), false});
        i = j;
    }
    return true;
}

void ScriptRunner::runLine(std::string_view line, int lineNo) {
    std::vector<Token> args;
    std::string error;
    if (tokenize(line, args, error)) {
        if (args.empty()) return;
        try {
            execute(args);
            env_.settle();
            return;
        } catch (const LineError& e) {
            error = e.what();
        }
        env_.settle();
    }
    failed_ = true;
    env_.out(jsonLine(json{{"error", error}, {"line", lineNo}}));
}

Clip& ScriptRunner::control(const Token& path) {
    Clip* c = stage_.find(path.text);
    if (!c) throw LineError("no clip at " + path.text);
    return *c;
}

// The pointer cannot reach a clip that is hidden or lies in something hidden
// or in something that takes no pointer events.
bool ScriptRunner::reachable(const Clip& c, const char* what) {
    for (const Clip* p = &c; p; p = p->parent()) {
        const char* reason = nullptr;
        if (!p->visible())
            reason = "hidden";
        else if (p->placement() && !p->placement()->pointer)
            reason = "takes no pointer events";
        if (reason) {
            env_.out(jsonLine(json{{"ignored", what}, {"path", c.path()}, {"reason", p->path() + " is " + reason}}));
            return false;
        }
    }
    return true;
}

void ScriptRunner::execute(const std::vector<Token>& args) {
    std::vector<std::string> w;
    for (const auto& t : args) w.push_back(t.text);
    const std::string& cmd = args[0].quoted ? std::string() : w[0];

    if (cmd == "tick") {
        arity(w, 1, 2, "tick [N]");
        env_.ticks(static_cast<int>(w.size() == 2 ? countOf(w[1], 100000000) : 1));
    } else if (cmd == "until") {
        arity(w, 4, 5, "until PATH PROPERTY VALUE [MAX]");
        json want = valueOf(w[3], args[3].quoted);
        long long max = w.size() == 5 ? countOf(w[4], 100000000) : 100000;
        auto reads = [&] {
            json j = clipJson(stage_, w[1]);
            return j.contains(w[2]) && sameValue(j[w[2]], want);
        };
        long long n = 0;
        bool ok = reads();
        while (!ok && n < max && !env_.exiting()) {
            env_.ticks(1);
            ++n;
            ok = reads();
        }
        env_.out(jsonLine(json{{"until", w[1]}, {"ticks", n}, {"ok", ok}}));
    } else if (cmd == "click" || cmd == "rollover" || cmd == "rollout" || cmd == "mouseover" || cmd == "mouseout") {
        arity(w, 2, 2, "click|rollover|rollout|mouseover|mouseout PATH");
        Clip& c = control(args[1]);
        if (!reachable(c, cmd.c_str())) return;
        if (cmd == "click")
            stage_.click(c);
        else if (cmd == "rollover") {
            c.setButtonState(ButtonState::Over);
            stage_.rollOver(c);
        } else if (cmd == "rollout") {
            c.setButtonState(ButtonState::Up);
            stage_.rollOut(c);
        } else if (cmd == "mouseover")
            stage_.mouseOver(c);
        else
            stage_.mouseOut(c);
    } else if (cmd == "key") {
        arity(w, 2, 2, "key NAME");
        if (!stage_.keyDown(w[1]) && w[1] == "back") stage_.host().exit(0);  // the platform's default: leave
    } else if (cmd == "activate") {
        arity(w, 1, 1, "activate");
        stage_.activate();
        env_.lifecycle(true);
    } else if (cmd == "deactivate") {
        arity(w, 1, 1, "deactivate");
        stage_.deactivate();
        env_.lifecycle(false);
    } else if (cmd == "type") {
        arity(w, 3, 3, "type PATH TEXT");
        Clip& c = control(args[1]);
        if (c.def().kind != SymbolKind::TextField || !c.def().field.input)
            throw LineError(w[1] + " is not an input text field");
        c.setText(w[2]);
    } else if (cmd == "drag" || cmd == "setvalue") {
        arity(w, 3, 3, "drag|setvalue PATH VALUE");
        Clip& c = control(args[1]);
        if (c.def().kind != SymbolKind::Slider) throw LineError(w[1] + " is not a slider");
        json v = valueOf(w[2], args[2].quoted);
        if (!v.is_number()) throw LineError("expected a number, got " + w[2]);
        if (cmd == "drag") {
            if (reachable(c, "drag")) c.dragTo(v.get<double>());
        } else {
            c.setValue(v.get<double>());
        }
    } else if (cmd == "print") {
        arity(w, 2, 2, "print PATH");
        env_.out(jsonLine(clipJson(stage_, w[1])));
    } else if (cmd == "timeline") {
        arity(w, 2, 2, "timeline PATH");
        env_.out(jsonLine(timelineJson(stage_, control(args[1]))));
    } else if (cmd == "sound") {
        arity(w, 1, 1, "sound");
        env_.out(jsonLine(soundJson(stage_)));
    } else if (cmd == "screenshot") {
        arity(w, 2, 2, "screenshot FILE");
        std::string error;
        if (!env_.screenshot(w[1], error)) throw LineError(error);
    } else if (cmd == "micpermission") {
        arity(w, 2, 2, "micpermission granted|denied|undetermined");
        std::string error;
        if (!env_.setMicPermission(w[1], error)) throw LineError(error);
    } else {
        throw LineError("unknown command " + (cmd.empty() ? w[0] : cmd));
    }
}

}  // namespace lp
