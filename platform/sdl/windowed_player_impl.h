#pragma once
// The windowed player's inner state, shared by its files: the loop, the
// host and script bridge (windowed_player.cpp) and the events, pointer and
// keys (window_input.cpp).

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <iostream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/script/event_json.h"
#include "platform/script/script_env.h"
#include "platform/script/script_runner.h"
#include "platform/sdl/event_wait.h"
#include "platform/sdl/field_editor.h"
#include "platform/sdl/full_screen.h"
#include "platform/sdl/letterbox.h"
#include "platform/sdl/window_canvas.h"
#include "platform/sdl/window_destroyed.h"
#include "platform/sdl/windowed_player.h"
#include "runtime/pointer.h"

namespace lp {

class WindowedPlayer::Impl final : public Host, public ScriptEnv {
public:
    Impl(const PackDef& pack, WindowedOptions options, std::ostream& out)
        : pack_(pack), opts_(std::move(options)), out_(out), warnings_(std::cerr, opts_.expectedWarning, true) {}
    ~Impl() override { closeWindow(); }

    int run(Stage& stage, WindowedHooks hooks);

    // Host: the system's outside effects.
    void enterFullScreen() override;
    void toggleFullScreen() override;
    void openUrl(std::string_view url, std::string_view target) override;
    // The debug log: a line on standard error, and the event in the trace.
    void log(std::string_view text) override {
        std::cerr << text << '\n';
        trace(events::log(text));
    }
    void exit(int code) override;
    void requestMicPermission() override;
    void contentWarning(std::string_view text) override;

    // ScriptEnv: the script's view of the real window.
    void ticks(int n) override;
    void settle() override;
    bool screenshot(const std::string& file, std::string& error) override;
    bool setMicPermission(const std::string& status, std::string& error) override;
    void out(const std::string& line) override;
    void lifecycle(bool active) override;
    bool exiting() const override { return finished(); }
    bool sounding(const Clip& track) const override { return hooks_.sounding && hooks_.sounding(track); }

private:
    bool openWindow();
    void closeWindow();
    bool finished() const { return exitRequested_ || closed_ || windowDestroyed() || scriptDone_; }
    void trace(const std::string& line);

    void frame();
    void handle(const SDL_Event& ev);
    void windowEvent(const SDL_WindowEvent& ev);
    void runTicks();
    void runScriptLine();
    void drawIfDue();
    double pictureWait();
    void waitForWork();
    void readRefreshRate();

    // Input.
    Letterbox letterbox() const;
    Point windowToStage(double x, double y) const;
    void pointerPress(Point p);
    void pointerMove(Point p);
    void pointerRelease(Point p);
    void key(const SDL_KeyboardEvent& ev);
    void updateCursor();

    // Lifecycle: the notices follow "focused and shown"; the clock is held
    // while the window is not shown (minimised, in the background).
    bool active() const { return focused_ && shown_; }
    void setFocused(bool f);
    void setShown(bool s, bool notify = true);

    const PackDef& pack_;
    WindowedOptions opts_;
    std::ostream& out_;
    WarningPrinter warnings_;
    WindowedHooks hooks_;
    MonotonicClock ownClock_;
    Clock* clock_ = nullptr;
    Stage* stage_ = nullptr;
    std::unique_ptr<Pointer> pointer_;
    std::unique_ptr<ScriptRunner> runner_;

    // The script: one line per frame; a line's ticks run whole frames.
    std::vector<std::string> lines_;
    std::size_t nextLine_ = 0;
    bool hasScript_ = false, inLine_ = false;
    std::int64_t ticksDone_ = 0;
    std::int64_t tickLimit_ = -1;  // while a script line ticks: the tick it waits for

    bool videoUp_ = false;
    FullScreen fullScreen_;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<EventWait> wait_;
    std::unique_ptr<WindowCanvas> canvas_;
    bool drawPending_ = false;
    bool held_ = false;  // a picture drawn and not yet presented
    SDL_Cursor* cursors_[3] = {nullptr, nullptr, nullptr};
    CursorKind cursor_ = CursorKind::Arrow;

    // Pacing: at most one present per display refresh.
    double period_ = 1.0 / 60;
    std::chrono::steady_clock::time_point nextPresent_ = std::chrono::steady_clock::now();
    double presentBlocks_ = 0;  // how long a present takes (vsync waits in it)

    bool focused_ = true, shown_ = true;
    bool exitRequested_ = false, closed_ = false, scriptDone_ = false;
    int exitCode_ = 0;

    FieldEditor fields_;
    bool fingerDown_ = false;
    SDL_FingerID finger_ = 0;
};

}  // namespace lp
