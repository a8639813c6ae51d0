/*
 * Drives the stage from a script and writes what happens as lines on an output stream. run()
 * starts the stage, then passes the player itself to the script runner as its environment; ticks
 * go to the stage, and the remaining requests to optional hooks. The host's exit flag links the
 * two classes: once set, it silences the host's later lines, stops further ticks and decides the
 * status that run() returns.
 */
#include "platform/headless/headless_player.h"

#include <iostream>

#include "platform/script/event_json.h"
#include "platform/script/script_runner.h"

namespace lp {

HeadlessHost::HeadlessHost(std::ostream& out, ExpectedWarning expected)
    : out_(out), warnings_(std::cerr, std::move(expected), false) {}

void HeadlessHost::line(const std::string& s) {
    if (exiting_) return;
    out_ << s << '\n';
}

void HeadlessHost::enterFullScreen() { line(events::fullscreen()); }
void HeadlessHost::toggleFullScreen() { line(events::toggleFullScreen()); }
void HeadlessHost::openUrl(std::string_view url, std::string_view target) { line(events::openUrl(url, target)); }
// The debug log: a line on standard error, and the event on the output.
void HeadlessHost::log(std::string_view text) {
    // This copy does not go through line(), so it still appears after an exit, when the event is
    // dropped.
    std::cerr << text << '\n';
    line(events::log(text));
}
void HeadlessHost::requestMicPermission() { line(events::micPermissionRequest()); }
void HeadlessHost::contentWarning(std::string_view text) { warnings_.print(text); }

void HeadlessHost::exit(int code) {
    if (exiting_) return;
    // The event must be written before exiting_ is set, since line() drops everything afterwards.
    // A second exit returns above, so the first code stands.
    line(events::exit(code));
    out_.flush();
    exiting_ = true;
    code_ = code;
}

HeadlessPlayer::HeadlessPlayer(Stage& stage, HeadlessHost& host, std::ostream& out, HeadlessHooks hooks)
    : stage_(stage), host_(host), out_(out), hooks_(std::move(hooks)) {}

int HeadlessPlayer::run(std::istream& script) {
    stage_.start();
    settle();
    ScriptRunner runner(stage_, *this);
    runner.run(script);
    out_.flush();
    // An exit outranks failed lines: a script with a failed line whose system exits with 0 returns
    // 0, not 2.
    if (host_.exiting()) return host_.exitCode();
    return runner.failed() ? 2 : 0;
}

void HeadlessPlayer::ticks(int n) {
    // In the background the whole player holds still: no ticks, no sound.
    for (int i = 0; i < n && !held_ && !host_.exiting(); ++i) {
        // The tick itself may cause an exit, so the loop checks before each one: with n = 10 and
        // an exit in the third, afterTick still runs for that tick and the other seven are
        // skipped.
        stage_.tick();
        if (hooks_.afterTick) hooks_.afterTick();
    }
}

void HeadlessPlayer::settle() {
    if (hooks_.settle) hooks_.settle();
}

bool HeadlessPlayer::screenshot(const std::string& file, std::string& error) {
    if (!hooks_.screenshot) {
        error = "screenshots are not available in this build";
        return false;
    }
    return hooks_.screenshot(file, error);
}

bool HeadlessPlayer::setMicPermission(const std::string& status, std::string& error) {
    if (!hooks_.micPermission) {
        error = "the microphone is not available in this build";
        return false;
    }
    return hooks_.micPermission(status, error);
}

void HeadlessPlayer::lifecycle(bool active) {
    held_ = !active;
    if (hooks_.lifecycle) hooks_.lifecycle(active);
}

void HeadlessPlayer::out(const std::string& line) { out_ << line << '\n'; }

}  // namespace lp
