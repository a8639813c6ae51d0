#pragma once
// The script language's commands, one row each: the runner dispatches through
// this table, and the README's list of commands is checked against it.

#include <cstddef>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/script/script_env.h"
#include "runtime/stage.h"

namespace lp {

// One word of a script line; a quoted word was a JSON string.
struct ScriptWord {
    std::string text;
    bool quoted = false;
};

// Raised by a command for a line that cannot be run; the runner prints it.
struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What a command runs against: the stage, the player's environment and the
// line's words, the command's name first.
struct ScriptCall {
    Stage& stage;
    ScriptEnv& env;
    const std::vector<ScriptWord>& words;
};

struct ScriptCommand {
    std::string_view name;
    // The name and its arguments: upper-case words, optional ones in [].
    std::string_view usage;
    // How many arguments after the name the command takes, read from usage.
    std::size_t minArgs = 0;
    std::size_t maxArgs = 0;
    std::string_view does;  // one line
    // Runs a line whose argument count is in range; throws ScriptError.
    void (*run)(const ScriptCall&) = nullptr;
};

// Every command, in the order the README lists them.
std::span<const ScriptCommand> scriptCommands();
// The command of that name, or nullptr.
const ScriptCommand* findScriptCommand(std::string_view name);

}  // namespace lp
