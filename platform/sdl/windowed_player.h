#pragma once
// The windowed player: the stage in an SDL2 window (full screen by default),
// drawn by the renderer, driven by the master clock, with mouse, touch and
// keys as the runtime's input, the application lifecycle, outside links and
// the exit. With --trace it prints the system's outside effects as the
// headless player does; with --script it runs the script's commands between
// frames, against the real window.

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "platform/clock.h"
#include "platform/content_warnings.h"
#include "runtime/defs.h"
#include "runtime/host.h"
#include "runtime/stage.h"

namespace lp {

struct WindowedOptions {
    bool windowed = false;  // a resizable window instead of full screen
    bool trace = false;     // print the outside effects as JSON lines
    std::string script;     // a script file to run between frames; empty: none
    // Which content warnings the system's behaviour causes; each distinct
    // warning is printed once on standard error, with or without --trace.
    ExpectedWarning expectedWarning;
    // Draws the whole picture at every display refresh, changed or not: the
    // baseline that measures what drawing only on change saves.
    bool redrawEveryFrame = false;
};

// What other layers plug in.
struct WindowedHooks {
    // The master clock (the audio engine's, counted from the samples
    // played); nullptr: the monotonic clock.
    Clock* clock = nullptr;
    // After every tick, for whatever keeps in step with the ticks.
    std::function<void()> afterTick;
    // After every event delivered to the stage (pointer, key, lifecycle,
    // script line) and at least once per loop: the audio engine brings its
    // sounds in line with the clips.
    std::function<void()> sync;
    // The application goes to the background (false) or comes back (true);
    // the clock is held meanwhile.
    std::function<void(bool active)> lifecycle;
    // The system asks for the microphone permission.
    std::function<void()> micPermissionRequest;
    // The script's micpermission command.
    std::function<bool(const std::string& status, std::string& error)> micPermission;
    // The script's sound command: whether a track clip is heard (the audio
    // engine's answer).
    std::function<bool(const Clip& track)> sounding;
};

class WindowedPlayer {
public:
    WindowedPlayer(const PackDef& pack, WindowedOptions options, std::ostream& out);
    ~WindowedPlayer();
    WindowedPlayer(const WindowedPlayer&) = delete;
    WindowedPlayer& operator=(const WindowedPlayer&) = delete;

    // The host to build the stage with.
    Host& host();

    // Opens the window, starts the stage's root scene (built on host()) and,
    // with the hooks plugged in, runs until the
    // system exits (its exit code), the window is closed or the Back key is
    // not cancelled (0), or the script ends (0, or 2 if a line failed).
    // Returns 1 with a line on standard error when there is no display, 2
    // when the script cannot be read.
    int run(Stage& stage, WindowedHooks hooks = {});

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace lp
