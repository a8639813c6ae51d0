#include "platform/sdl/windowed_player.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iostream>

#include "platform/render/renderer.h"
#include "platform/script/event_json.h"
#include "platform/sdl/display_loss.h"
#include "platform/sdl/window_destroyed.h"
#include "platform/sdl/window_open.h"
#include "platform/sdl/windowed_player_impl.h"
#include "runtime/printable.h"
#include "runtime/web_address.h"

namespace lp {

namespace {

using SteadyClock = std::chrono::steady_clock;

}  // namespace

// --- Host ------------------------------------------------------------------

void WindowedPlayer::Impl::trace(const std::string& line) {
    if (!opts_.trace || exitRequested_) return;
    out_ << line << '\n';
    out_.flush();
}

void WindowedPlayer::Impl::enterFullScreen() {
    trace(events::fullscreen());
    // --windowed keeps the window; otherwise it is full screen from the start.
    if (!opts_.windowed) fullScreen_.enter();
}

void WindowedPlayer::Impl::toggleFullScreen() {
    trace(events::toggleFullScreen());
    fullScreen_.toggle();
}

void WindowedPlayer::Impl::openUrl(std::string_view url, std::string_view target) {
    trace(events::openUrl(url, target));
    if (exitRequested_) return;
    std::string address(url);
    if (std::string why = webAddressFault(address); !why.empty()) {
        contentWarning("not opening " + shownText(address) + ": " + why);
        return;
    }
    // The browser opens the page in a new window or tab of its own.
    if (SDL_OpenURL(address.c_str()) != 0) contentWarning("cannot open " + address + ": " + SDL_GetError());
}

void WindowedPlayer::Impl::exit(int code) {
    if (exitRequested_) return;
    trace(events::exit(code));
    exitRequested_ = true;
    exitCode_ = code;
}

void WindowedPlayer::Impl::requestMicPermission() {
    trace(events::micPermissionRequest());
    if (hooks_.micPermissionRequest) hooks_.micPermissionRequest();
}

void WindowedPlayer::Impl::contentWarning(std::string_view text) {
    // Once each: a frame action that warns would otherwise repeat on every loop.
    warnings_.print(text);
}

// --- ScriptEnv ---------------------------------------------------------------

void WindowedPlayer::Impl::ticks(int n) {
    // In the background the player holds still, as the headless one does.
    if (!shown_ || n <= 0) return;
    std::int64_t saved = tickLimit_;
    tickLimit_ = ticksDone_ + n;
    while (ticksDone_ < tickLimit_ && !finished() && shown_) frame();
    tickLimit_ = saved;
}

void WindowedPlayer::Impl::settle() {
    if (pointer_) pointer_->refresh();
    fields_.sync();
    if (hooks_.sync) hooks_.sync();
}

bool WindowedPlayer::Impl::screenshot(const std::string& file, std::string& error) {
    return writePng(*stage_, file, 1, &error);
}

bool WindowedPlayer::Impl::setMicPermission(const std::string& status, std::string& error) {
    if (!hooks_.micPermission) {
        error = "the microphone is not available in this build";
        return false;
    }
    return hooks_.micPermission(status, error);
}

void WindowedPlayer::Impl::out(const std::string& line) {
    out_ << line << '\n';
    out_.flush();
}

void WindowedPlayer::Impl::lifecycle(bool active) {
    // The script has sent the notices itself.
    focused_ = true;
    setShown(active, false);
}

// --- The window --------------------------------------------------------------

bool WindowedPlayer::Impl::openWindow() {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches arrive once, as touches
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (!startVideo()) return false;
    videoUp_ = true;
    bool coversScreen = false;
    window_ = createPlayerWindow(pack_.stage, opts_.windowed, coversScreen);
    std::string error;
    if (window_) canvas_ = WindowCanvas::open(window_, pack_, error);
    if (!window_ || !canvas_) {
        std::cerr << "lessonplayer: cannot open a window: " << (window_ ? error : SDL_GetError()) << '\n';
        return false;
    }
    fullScreen_.attach(window_, coversScreen);
    endOnDisplayLoss();
    wait_ = std::make_unique<EventWait>(window_);
    watchWindowDestroyed(window_);
    SDL_StopTextInput();  // on until an input field is focused
    cursors_[static_cast<int>(CursorKind::Arrow)] = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    cursors_[static_cast<int>(CursorKind::Hand)] = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    cursors_[static_cast<int>(CursorKind::Text)] = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_IBEAM);
    readRefreshRate();
    return true;
}

void WindowedPlayer::Impl::readRefreshRate() {
    SDL_DisplayMode mode{};
    int display = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
    int hz = SDL_GetCurrentDisplayMode(std::max(display, 0), &mode) == 0 ? mode.refresh_rate : 0;
    period_ = 1.0 / (hz > 0 ? hz : 60);
}

void WindowedPlayer::Impl::closeWindow() {
    for (SDL_Cursor*& c : cursors_) {
        if (c) SDL_FreeCursor(c);
        c = nullptr;
    }
    canvas_.reset();
    wait_.reset();
    fullScreen_.attach(nullptr, false);
    if (window_) SDL_DestroyWindow(window_);
    settleWindowErrors();
    window_ = nullptr;
    if (videoUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    videoUp_ = false;
}

int WindowedPlayer::Impl::run(Stage& stage, WindowedHooks hooks) {
    stage_ = &stage;
    hooks_ = std::move(hooks);
    clock_ = hooks_.clock ? hooks_.clock : &ownClock_;
    if (!opts_.script.empty()) {
        std::ifstream in(opts_.script);
        if (!in) {
            std::cerr << "lessonplayer: cannot read script " << opts_.script << '\n';
            return 2;
        }
        for (std::string line; std::getline(in, line);) lines_.push_back(line);
        hasScript_ = true;
    }
    if (!openWindow()) {
        closeWindow();
        return 1;
    }
    pointer_ = std::make_unique<Pointer>(stage);
    canvas_->picture().renderer().setWarning([this](const std::string& line) { warnings_.print(line); });
    fields_.attach(stage, canvas_->picture().renderer());
    runner_ = std::make_unique<ScriptRunner>(stage, *this);
    stage.start();
    settle();
    while (!finished()) frame();

    int status = 0;
    if (exitRequested_)
        status = exitCode_;
    else if (scriptDone_ && runner_->failed())
        status = 2;
    runner_.reset();
    pointer_.reset();
    closeWindow();
    out_.flush();
    return status;
}

// One pass of the display loop: the events that arrived, the ticks that are
// due, a script line, the picture if it changed and a present is due, then
// sleep until the next of these is due.
void WindowedPlayer::Impl::frame() {
    SDL_Event ev;
    while (!finished() && SDL_PollEvent(&ev)) {
        handle(ev);
        if (hooks_.sync) hooks_.sync();
    }
    if (!finished()) runTicks();
    if (hooks_.sync) hooks_.sync();
    if (!finished() && hasScript_ && !inLine_) runScriptLine();
    if (finished()) return;
    fields_.sync();
    updateCursor();
    drawIfDue();
    waitForWork();
}

void WindowedPlayer::Impl::runTicks() {
    if (!shown_) return;
    std::int64_t due = ticksDueAt(clock_->seconds(), stage_->fps()) - ticksDone_;
    if (tickLimit_ >= 0) due = std::min(due, tickLimit_ - ticksDone_);
    if (due <= 0) return;
    // Every due tick runs, in order, each frame action once.
    for (std::int64_t i = 0; i < due && !finished(); ++i) {
        stage_->tick();
        ++ticksDone_;
        if (hooks_.afterTick) hooks_.afterTick();
    }
    if (!finished()) pointer_->refresh();  // the picture may have moved under the pointer
}

void WindowedPlayer::Impl::runScriptLine() {
    if (nextLine_ >= lines_.size()) {
        scriptDone_ = true;
        return;
    }
    inLine_ = true;
    std::size_t n = nextLine_++;
    runner_->runLine(lines_[n], static_cast<int>(n + 1));
    inLine_ = false;
}

Letterbox WindowedPlayer::Impl::letterbox() const {
    int ow = 0, oh = 0;
    canvas_->outputSize(ow, oh);
    return fitStage(pack_.stage.width, pack_.stage.height, ow, oh);
}

void WindowedPlayer::Impl::drawIfDue() {
    drawPending_ = false;
    if (!shown_) return;  // minimised or in the background: nothing to see
    Letterbox box = letterbox();
    EditView edit = fields_.view();
    if (opts_.redrawEveryFrame && !held_) canvas_->picture().invalidate();
    const bool stale = canvas_->stale(*stage_, box, edit);
    if (!stale && !held_) return;  // nothing visible changed: no drawing at all
    if (SteadyClock::now() < nextPresent_) {
        drawPending_ = true;
        return;
    }
    // A picture whose sound is not yet heard is drawn at once and held back
    // until the clock reaches it, so that its drawing time does not make it
    // late; drawn again if the stage changed while it waited.
    if (stale) canvas_->draw(*stage_, box, edit);
    held_ = true;
    if (pictureWait() > 0) {
        drawPending_ = true;
        return;
    }
    auto before = SteadyClock::now();
    canvas_->present();
    auto after = SteadyClock::now();
    held_ = false;
    // Where presenting waits for the display's refresh, that paces the
    // loop; elsewhere (Xvfb has no vsync) the next present waits a period.
    presentBlocks_ = 0.8 * presentBlocks_ + 0.2 * std::chrono::duration<double>(after - before).count();
    auto periodDur = std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(period_));
    nextPresent_ = presentBlocks_ > period_ / 4 ? after : before + periodDur;
}

// Seconds until the clock reaches the last tick run. The audio engine's
// timeline may wait for a voice's first sample to be heard: the picture
// that voice belongs to waits with it.
double WindowedPlayer::Impl::pictureWait() {
    double wait = static_cast<double>(ticksDone_) / stage_->fps() - clock_->seconds();
    return wait > 1e-6 ? wait : 0;
}

void WindowedPlayer::Impl::waitForWork() {
    if (finished()) return;
    if (hasScript_ && !inLine_ && nextLine_ <= lines_.size()) return;  // the next line runs at once
    double timeout = 0.25;
    if (shown_) {
        double nextTick = static_cast<double>(ticksDone_ + 1) / stage_->fps();
        timeout = std::min(timeout, nextTick - clock_->seconds());
    }
    if (drawPending_)
        timeout = std::min(
            timeout, std::max(pictureWait(), std::chrono::duration<double>(nextPresent_ - SteadyClock::now()).count()));
    if (timeout <= 0.0005) return;
    if (wait_) wait_->wait(static_cast<int>(std::ceil(timeout * 1000)));
}

// --- The public face ----------------------------------------------------------------

WindowedPlayer::WindowedPlayer(const PackDef& pack, WindowedOptions options, std::ostream& out)
    : impl_(std::make_unique<Impl>(pack, std::move(options), out)) {}

WindowedPlayer::~WindowedPlayer() = default;

Host& WindowedPlayer::host() { return *impl_; }

int WindowedPlayer::run(Stage& stage, WindowedHooks hooks) { return impl_->run(stage, std::move(hooks)); }

}  // namespace lp
