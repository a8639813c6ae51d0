#pragma once
// The headless player: the same stage and sections as the windowed player,
// driven by a script on a virtual clock, with no window, audio device or
// microphone. Every outside effect is printed as one JSON line.

#include <functional>
#include <iosfwd>
#include <string>

#include "platform/content_warnings.h"
#include "platform/script/script_env.h"
#include "runtime/host.h"
#include "runtime/stage.h"

namespace lp {

// Prints the system's outside effects; after an exit it ignores the rest.
// Content warnings go to standard error, each time they occur, the expected
// ones under their own name.
class HeadlessHost : public Host {
public:
    explicit HeadlessHost(std::ostream& out, ExpectedWarning expected = {});
    void enterFullScreen() override;
    void toggleFullScreen() override;
    void openUrl(std::string_view url, std::string_view target) override;
    void log(std::string_view text) override;
    void exit(int code) override;
    void requestMicPermission() override;
    void contentWarning(std::string_view text) override;

    bool exiting() const { return exiting_; }
    int exitCode() const { return code_; }

private:
    void line(const std::string& s);
    std::ostream& out_;
    WarningPrinter warnings_;
    bool exiting_ = false;
    int code_ = 0;
};

// Optional parts that other layers plug in: the audio engine keeps in step
// with the ticks; the renderer writes screenshots.
struct HeadlessHooks {
    std::function<void()> afterTick;
    std::function<void()> settle;
    std::function<void(bool active)> lifecycle;
    std::function<bool(const std::string& file, std::string& error)> screenshot;
    std::function<bool(const std::string& status, std::string& error)> micPermission;
    // Whether a track clip is heard (the audio engine's answer); none: silence.
    std::function<bool(const Clip& track)> sounding;
};

class HeadlessPlayer : public ScriptEnv {
public:
    HeadlessPlayer(Stage& stage, HeadlessHost& host, std::ostream& out, HeadlessHooks hooks = {});
    // Starts the root scene, runs the script and returns the exit status:
    // the system's exit code if it exited, else 2 if any line failed, else 0.
    int run(std::istream& script);

    void ticks(int n) override;
    void settle() override;
    bool screenshot(const std::string& file, std::string& error) override;
    bool setMicPermission(const std::string& status, std::string& error) override;
    void lifecycle(bool active) override;
    void out(const std::string& line) override;
    bool exiting() const override { return host_.exiting(); }
    bool sounding(const Clip& track) const override { return hooks_.sounding && hooks_.sounding(track); }

private:
    Stage& stage_;
    HeadlessHost& host_;
    std::ostream& out_;
    HeadlessHooks hooks_;
    bool held_ = false;
};

}  // namespace lp
