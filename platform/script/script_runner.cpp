/*
 * Reads a script line by line, splits each line into words, finds the command in the table and
 * runs it against the stage and environment. An error in one line prints a JSON object, sets
 * failed_ for good and lets the next line run; only the end of input or an exit request stops the
 * loop.
 */
#include "platform/script/script_runner.h"

#include <nlohmann/json.hpp>
#include <string>

#include "platform/script/event_json.h"
#include "platform/script/script_commands.h"

namespace lp {

using nlohmann::json;

void ScriptRunner::run(std::istream& in) {
    std::string line;
    // Blank and comment lines count too, so the number in an error matches the line of the input.
    int n = 0;
    while (!env_.exiting() && std::getline(in, line)) runLine(line, ++n);
}

bool ScriptRunner::tokenize(std::string_view line, std::vector<ScriptWord>& out, std::string& error) const {
    std::size_t i = 0;
    while (i < line.size()) {
        char ch = line[i];
        if (ch == ' ' || ch == '\t' || ch == '\r') {
            ++i;
            continue;
        }
        if (ch == '#') break;  // a comment runs to the end of the line
        if (ch == '"') {
            // Finds the closing quote, stepping over a backslash together with the character after
            // it, so \" does not end the string. A backslash at the very end carries j past the
            // line, hence the >= below.
            std::size_t j = i + 1;
            while (j < line.size() && line[j] != '"') j += line[j] == '\\' ? 2 : 1;
            if (j >= line.size()) {
                error = "unterminated string";
                return false;
            }
            // The slice keeps its quotes, so the JSON parser decodes the escapes.
            json s = json::parse(line.substr(i, j - i + 1), nullptr, false);
            if (s.is_discarded() || !s.is_string()) {
                error = "malformed string " + std::string(line.substr(i, j - i + 1));
                return false;
            }
            out.push_back({s.get<std::string>(), true});
            i = j + 1;
            continue;
        }
        // Quotes and # are special only at the start of a word: {"rm":1} without spaces stays one
        // bare word.
        std::size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
        out.push_back({std::string(line.substr(i, j - i)), false});
        i = j;
    }
    return true;
}

void ScriptRunner::runLine(std::string_view line, int lineNo) {
    std::vector<ScriptWord> args;
    std::string error;
    if (tokenize(line, args, error)) {
        if (args.empty()) return;
        try {
            execute(args);
            env_.settle();
            return;
        } catch (const ScriptError& e) {
            error = e.what();
        }
        // A command may have changed the tree before it threw, so the player settles here as well;
        // a line that failed to tokenize ran nothing and skips this.
        env_.settle();
    }
    failed_ = true;
    env_.out(jsonLine(json{{"error", error}, {"line", lineNo}}));
}

void ScriptRunner::execute(const std::vector<ScriptWord>& words) {
    // A quoted first word is text, never a command name.
    const ScriptCommand* cmd = words[0].quoted ? nullptr : findScriptCommand(words[0].text);
    if (!cmd) throw ScriptError("unknown command " + words[0].text);
    std::size_t args = words.size() - 1;
    // Guards the indexing in the command functions, which read words[1] and up unchecked.
    if (args < cmd->minArgs || args > cmd->maxArgs) throw ScriptError("usage: " + std::string(cmd->usage));
    cmd->run(ScriptCall{stage_, env_, words});
}

}  // namespace lp
