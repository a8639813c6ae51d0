#pragma once
// Runs the player's script language: one command a line, against a stage and
// the player's environment. Shared by the headless and the windowed player.

#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/script/script_commands.h"
#include "platform/script/script_env.h"
#include "runtime/stage.h"

namespace lp {

class ScriptRunner {
public:
    ScriptRunner(Stage& stage, ScriptEnv& env) : stage_(stage), env_(env) {}

    // Runs every line of the stream until its end or until the system exits.
    void run(std::istream& in);
    // Runs one line (lineNo counts from 1); a line that cannot be run prints
    // an error object and marks the script as failed.
    void runLine(std::string_view line, int lineNo);
    bool failed() const { return failed_; }

private:
    bool tokenize(std::string_view line, std::vector<ScriptWord>& out, std::string& error) const;
    // Looks the command up in the table, checks its argument count and runs it.
    void execute(const std::vector<ScriptWord>& words);

    Stage& stage_;
    ScriptEnv& env_;
    bool failed_ = false;
};

}  // namespace lp
