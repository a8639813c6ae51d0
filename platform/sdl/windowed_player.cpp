#include "platform/sdl/windowed_player.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <vector>

#include "platform/render/renderer.h"
#include "platform/script/event_json.h"
#include "platform/script/script_env.h"
#include "platform/script/script_runner.h"
#include "platform/sdl/display_loss.h"
#include "platform/sdl/event_wait.h"
#include "platform/sdl/letterbox.h"
#include "platform/sdl/text_edit.h"
#include "platform/sdl/window_canvas.h"
#include "platform/sdl/window_destroyed.h"
#include "platform/sdl/window_manager.h"
#include "runtime/pointer.h"
#include "runtime/web_address.h"

namespace lp {

namespace {

using SteadyClock = std::chrono::steady_clock;

// The names the system's key handlers see: "back" for a phone's Back key,
// "escape", letters and digits as themselves, a few named keys.
std::string keyName(const SDL_Keysym& k) {
    if (k.scancode == SDL_SCANCODE_AC_BACK) return "back";
    SDL_Keycode s = k.sym;
    if ((s >= SDLK_a && s <= SDLK_z) || (s >= SDLK_0 && s <= SDLK_9)) return std::string(1, static_cast<char>(s));
    switch (s) {
        case SDLK_ESCAPE:
            return "escape";
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return "enter";
        case SDLK_SPACE:
            return "space";
        case SDLK_TAB:
            return "tab";
        case SDLK_BACKSPACE:
            return "backspace";
        case SDLK_DELETE:
            return "delete";
        case SDLK_LEFT:
            return "left";
        case SDLK_RIGHT:
            return "right";
        case SDLK_UP:
            return "up";
        case SDLK_DOWN:
            return "down";
        case SDLK_HOME:
            return "home";
        case SDLK_END:
            return "end";
        case SDLK_PAGEUP:
            return "pageup";
        case SDLK_PAGEDOWN:
            return "pagedown";
        case SDLK_AC_BACK:
            return "back";
        default:
            break;
    }
    std::string name = SDL_GetKeyName(s);
    for (char& c : name) c = c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

bool isInputField(const Clip* c) { return c && c->def().kind == SymbolKind::TextField && c->def().field.input; }

}  // namespace

class WindowedPlayer::Impl final : public Host, public ScriptEnv {
public:
    Impl(const PackDef& pack, WindowedOptions options, std::ostream& out)
        : pack_(pack), opts_(std::move(options)), out_(out), warnings_(std::cerr, opts_.expectedWarning, true) {}
    ~Impl() override { closeWindow(); }

    int run(Stage& stage, WindowedHooks hooks);

    // Host: the system's outside effects.
    void enterFullScreen() override;
    void toggleFullScreen() override;
    void coverScreenByHand(bool cover);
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

private:
    bool openWindow();
    bool startVideo();
    void closeWindow();
    bool finished() const { return exitRequested_ || closed_ || windowDestroyed() || scriptDone_; }
    void trace(const std::string& line);

    void frame();
    void handle(const SDL_Event& ev);
    void windowEvent(const SDL_WindowEvent& ev);
    void runTicks();
    void runScriptLine();
    void drawIfDue();
    void waitForWork();
    void readRefreshRate();

    // Input.
    Letterbox letterbox() const;
    Point windowToStage(double x, double y) const;
    void pointerPress(Point p);
    void pointerMove(Point p);
    void pointerRelease(Point p);
    void key(const SDL_KeyboardEvent& ev);
    void textTyped(const char* text);
    Clip* focusedField() const;
    void focus(Clip& field);
    void blur();
    void syncEdit();
    void moveCaretTo(Point p, bool extend);
    EditView editView() const;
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
    bool coversScreen_ = false;  // full screen as a borderless window (no window manager)
    bool handCovered_ = false;   // --windowed, turned full screen by hand (no window manager)
    SDL_Rect handRestore_{};     // where that window goes back to
    SDL_Window* window_ = nullptr;
    std::unique_ptr<EventWait> wait_;
    std::unique_ptr<WindowCanvas> canvas_;
    bool drawPending_ = false;
    SDL_Cursor* cursors_[3] = {nullptr, nullptr, nullptr};
    CursorKind cursor_ = CursorKind::Arrow;

    // Pacing: at most one present per display refresh.
    double period_ = 1.0 / 60;
    SteadyClock::time_point nextPresent_ = SteadyClock::now();
    double presentBlocks_ = 0;  // how long a present takes (vsync waits in it)

    bool focused_ = true, shown_ = true;
    bool exitRequested_ = false, closed_ = false, scriptDone_ = false;
    int exitCode_ = 0;

    struct Tracked {
        Clip* clip = nullptr;
        std::string path;
    } field_;
    TextEdit edit_;
    SteadyClock::time_point caretSince_;  // the caret shows from here, then blinks
    bool selecting_ = false;
    bool fingerDown_ = false;
    SDL_FingerID finger_ = 0;
};

// --- Host ------------------------------------------------------------------

void WindowedPlayer::Impl::trace(const std::string& line) {
    if (!opts_.trace || exitRequested_) return;
    out_ << line << '\n';
    out_.flush();
}

void WindowedPlayer::Impl::enterFullScreen() {
    trace(events::fullscreen());
    // --windowed keeps the window; otherwise it is full screen from the start.
    if (opts_.windowed || !window_) return;
    if (!coversScreen_ && !(SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN))
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void WindowedPlayer::Impl::toggleFullScreen() {
    trace(events::toggleFullScreen());
    // A borderless window that covers the screen has no other size to go to.
    if (!window_ || coversScreen_) return;
    if (!windowManagerRuns()) return coverScreenByHand(!handCovered_);
    bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// With no window manager, SDL's full screen changes what SDL reports but
// not the X window; so the window itself turns borderless over the screen,
// and goes back to the place and size it had.
void WindowedPlayer::Impl::coverScreenByHand(bool cover) {
    if (cover) {
        SDL_DisplayMode d{};
        if (SDL_GetDesktopDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window_)), &d) != 0) return;
        SDL_GetWindowPosition(window_, &handRestore_.x, &handRestore_.y);
        SDL_GetWindowSize(window_, &handRestore_.w, &handRestore_.h);
        SDL_SetWindowBordered(window_, SDL_FALSE);
        SDL_SetWindowPosition(window_, 0, 0);
        SDL_SetWindowSize(window_, d.w, d.h);
    } else {
        SDL_SetWindowBordered(window_, SDL_TRUE);
        SDL_SetWindowSize(window_, handRestore_.w, handRestore_.h);
        SDL_SetWindowPosition(window_, handRestore_.x, handRestore_.y);
    }
    handCovered_ = cover;
}

void WindowedPlayer::Impl::openUrl(std::string_view url, std::string_view target) {
    trace(events::openUrl(url, target));
    if (exitRequested_) return;
    std::string address(url);
    if (std::string why = webAddressFault(address); !why.empty()) {
        contentWarning("not opening " + shownAddress(address) + ": " + why);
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
    syncEdit();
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

// Starts SDL's video on a real display. With none to reach, SDL falls back
// to drawing off screen, and the player would run with nothing to see; only
// a driver asked for by name (SDL_VIDEODRIVER) may be one without a screen.
// A display that is named but turns the connection away (a busy X server
// may, for a moment) is tried a few times before the player gives up.
bool WindowedPlayer::Impl::startVideo() {
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    bool named = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    for (int attempt = 1;; ++attempt) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            std::cerr << "lessonplayer: cannot open a window: " << SDL_GetError() << '\n';
            return false;
        }
        const char* driver = SDL_GetCurrentVideoDriver();
        bool screenless = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
        if (!screenless || (asked && *asked)) break;
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        if (!named || attempt == 4) {
            std::cerr << "lessonplayer: cannot open a window: no display (is DISPLAY or WAYLAND_DISPLAY set?)\n";
            return false;
        }
        SDL_Delay(250);
    }
    videoUp_ = true;
    return true;
}

bool WindowedPlayer::Impl::openWindow() {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches arrive once, as touches
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (!startVideo()) return false;
    const StageDef& sd = pack_.stage;
    SDL_DisplayMode desktop{};
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0 || desktop.w <= 0 || desktop.h <= 0) {
        desktop.w = sd.width;
        desktop.h = sd.height;
    }
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    int w = desktop.w, h = desktop.h;
    if (opts_.windowed) {
        // The stage's own size where it fits, else scaled into most of the
        // screen.
        flags |= SDL_WINDOW_RESIZABLE;
        double room = std::min(0.9 * desktop.w / sd.width, 0.9 * desktop.h / sd.height);
        double scale = std::min(1.0, room);
        w = std::max(1, static_cast<int>(std::lround(sd.width * scale)));
        h = std::max(1, static_cast<int>(std::lround(sd.height * scale)));
    } else if (!windowManagerRuns()) {
        // Nobody to grant full screen: a borderless window over the screen.
        flags |= SDL_WINDOW_BORDERLESS;
        coversScreen_ = true;
    } else {
        // The desktop's size: a 0 x 0 full-screen window comes out 1 x 1
        // where no window manager sizes it.
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    int at = coversScreen_ ? 0 : SDL_WINDOWPOS_CENTERED;
    window_ = SDL_CreateWindow("lessonplayer", at, at, w, h, flags);
    std::string error;
    if (window_) canvas_ = WindowCanvas::open(window_, pack_, error);
    if (!window_ || !canvas_) {
        std::cerr << "lessonplayer: cannot open a window: " << (window_ ? error : SDL_GetError()) << '\n';
        return false;
    }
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
    syncEdit();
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
    EditView edit = editView();
    if (opts_.redrawEveryFrame) canvas_->picture().invalidate();
    drawPending_ = canvas_->stale(*stage_, box, edit);
    if (!drawPending_) return;  // nothing visible changed: no drawing at all
    auto now = SteadyClock::now();
    if (now < nextPresent_) return;
    canvas_->draw(*stage_, box, edit);
    auto before = SteadyClock::now();
    canvas_->present();
    auto after = SteadyClock::now();
    drawPending_ = false;
    // Where presenting waits for the display's refresh, that paces the
    // loop; elsewhere (Xvfb has no vsync) the next present waits a period.
    presentBlocks_ = 0.8 * presentBlocks_ + 0.2 * std::chrono::duration<double>(after - before).count();
    auto periodDur = std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(period_));
    nextPresent_ = presentBlocks_ > period_ / 4 ? after : before + periodDur;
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
        timeout = std::min(timeout, std::chrono::duration<double>(nextPresent_ - SteadyClock::now()).count());
    if (timeout <= 0.0005) return;
    if (wait_) wait_->wait(static_cast<int>(std::ceil(timeout * 1000)));
}

// --- Events -------------------------------------------------------------------

void WindowedPlayer::Impl::handle(const SDL_Event& ev) {
    switch (ev.type) {
        case SDL_QUIT:
            closed_ = true;
            break;
        case SDL_WINDOWEVENT:
            windowEvent(ev.window);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            setShown(false);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            focused_ = true;
            setShown(true);
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            canvas_->lost();
            break;
        case SDL_MOUSEMOTION:
            if (ev.motion.which != SDL_TOUCH_MOUSEID) pointerMove(windowToStage(ev.motion.x, ev.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT)
                pointerPress(windowToStage(ev.button.x, ev.button.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT)
                pointerRelease(windowToStage(ev.button.x, ev.button.y));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // One finger is the pointer; a touch has no hover, so lifting it
            // also takes the pointer away.
            int ww = 0, wh = 0;
            SDL_GetWindowSize(window_, &ww, &wh);
            Point p = windowToStage(ev.tfinger.x * ww, ev.tfinger.y * wh);
            if (ev.type == SDL_FINGERDOWN && !fingerDown_) {
                fingerDown_ = true;
                finger_ = ev.tfinger.fingerId;
                pointerPress(p);
            } else if (fingerDown_ && ev.tfinger.fingerId == finger_) {
                if (ev.type == SDL_FINGERMOTION) {
                    pointerMove(p);
                } else if (ev.type == SDL_FINGERUP) {
                    fingerDown_ = false;
                    pointerRelease(p);
                    if (!finished()) pointer_->leave();
                }
            }
            break;
        }
        case SDL_KEYDOWN:
            key(ev.key);
            break;
        case SDL_TEXTINPUT:
            textTyped(ev.text.text);
            break;
        default:
            break;
    }
}

void WindowedPlayer::Impl::windowEvent(const SDL_WindowEvent& ev) {
    switch (ev.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            setFocused(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            setFocused(false);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            setShown(false);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
            setShown(true);
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            canvas_->lost();
            break;
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            readRefreshRate();
            break;
        case SDL_WINDOWEVENT_LEAVE:
            if (!pointer_->pressed()) pointer_->leave();
            break;
        case SDL_WINDOWEVENT_CLOSE:
            closed_ = true;
            break;
        default:
            break;
    }
}

void WindowedPlayer::Impl::setFocused(bool f) {
    bool was = active();
    focused_ = f;
    if (was != active()) active() ? stage_->activate() : stage_->deactivate();
}

void WindowedPlayer::Impl::setShown(bool s, bool notify) {
    if (s == shown_) return;
    bool was = active();
    if (!s && notify && was) stage_->deactivate();
    shown_ = s;
    clock_->hold(!s);
    if (hooks_.lifecycle) hooks_.lifecycle(s);
    if (s) {
        canvas_->lost();
        if (notify && !was && active()) stage_->activate();
    }
}

// --- Pointer and keys ------------------------------------------------------------

Point WindowedPlayer::Impl::windowToStage(double x, double y) const {
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    canvas_->outputSize(ow, oh);
    // Window coordinates are points; the drawable is in device pixels.
    double kx = ww > 0 ? static_cast<double>(ow) / ww : 1, ky = wh > 0 ? static_cast<double>(oh) / wh : 1;
    return letterbox().toStage(x * kx, y * ky);
}

void WindowedPlayer::Impl::pointerPress(Point p) {
    SDL_CaptureMouse(SDL_TRUE);  // the release arrives even outside the window
    Hit hit = pointer_->press(p);
    if (finished()) return;
    // A press on an input field focuses it with the caret under the pointer;
    // a press anywhere else takes the focus away.
    if (isInputField(hit.owner) && hit.control == hit.owner) {
        focus(*hit.owner);
        moveCaretTo(p, (SDL_GetModState() & KMOD_SHIFT) != 0);
        selecting_ = true;
    } else {
        blur();
    }
}

void WindowedPlayer::Impl::pointerMove(Point p) {
    pointer_->move(p);
    if (selecting_ && !finished()) moveCaretTo(p, true);  // selection by drag
}

void WindowedPlayer::Impl::pointerRelease(Point p) {
    SDL_CaptureMouse(SDL_FALSE);
    if (selecting_) moveCaretTo(p, true);
    selecting_ = false;
    pointer_->release(p);
}

void WindowedPlayer::Impl::moveCaretTo(Point p, bool extend) {
    Clip* f = focusedField();
    if (!f) return;
    auto local = toLocal(*f, p);
    if (!local) return;
    syncEdit();
    edit_.setCaret(canvas_->picture().renderer().textIndexAt(*f, *local), extend);
    caretSince_ = SteadyClock::now();
}

Clip* WindowedPlayer::Impl::focusedField() const {
    if (!field_.clip || !stage_) return nullptr;
    Clip* c = stage_->find(field_.path);
    return c == field_.clip && c->exists() ? c : nullptr;
}

void WindowedPlayer::Impl::focus(Clip& field) {
    if (focusedField() == &field) return;
    field_ = {&field, field.path()};
    edit_ = TextEdit(field.text());
    caretSince_ = SteadyClock::now();
    SDL_StartTextInput();
}

void WindowedPlayer::Impl::blur() {
    selecting_ = false;
    if (!field_.clip) return;
    field_ = {};
    SDL_StopTextInput();
}

void WindowedPlayer::Impl::syncEdit() {
    Clip* f = focusedField();
    if (!f) {
        if (field_.clip) blur();  // the field was discarded
        return;
    }
    edit_.adopt(f->text());
}

EditView WindowedPlayer::Impl::editView() const {
    Clip* f = focusedField();
    if (!f) return EditView{};
    // The caret shows for a blink period after each edit or move, then
    // blinks: shown and hidden in turn.
    constexpr auto kBlink = std::chrono::milliseconds(530);
    const bool shown = ((SteadyClock::now() - caretSince_) / kBlink) % 2 == 0;
    return EditView{f, edit_.caret(), edit_.anchor(), shown};
}

void WindowedPlayer::Impl::textTyped(const char* text) {
    Clip* f = focusedField();
    if (!f) return;
    edit_.adopt(f->text());
    if (edit_.insert(text)) f->setText(edit_.text());
    caretSince_ = SteadyClock::now();
}

void WindowedPlayer::Impl::key(const SDL_KeyboardEvent& ev) {
    const SDL_Keysym& k = ev.keysym;
    if (Clip* f = focusedField()) {
        edit_.adopt(f->text());
        bool shift = (k.mod & KMOD_SHIFT) != 0, ctrl = (k.mod & (KMOD_CTRL | KMOD_GUI)) != 0;
        bool changed = false, submit = false;
        switch (k.sym) {
            case SDLK_RETURN:
            case SDLK_KP_ENTER:
                submit = true;
                break;
            case SDLK_BACKSPACE:
                changed = edit_.backspace();
                break;
            case SDLK_DELETE:
                changed = edit_.deleteForward();
                break;
            case SDLK_LEFT:
                edit_.left(shift);
                break;
            case SDLK_RIGHT:
                edit_.right(shift);
                break;
            case SDLK_HOME:
            case SDLK_UP:
                edit_.home(shift);
                break;
            case SDLK_END:
            case SDLK_DOWN:
                edit_.end(shift);
                break;
            default:
                if (!ctrl) break;
                if (k.sym == SDLK_a) {
                    edit_.selectAll();
                } else if (k.sym == SDLK_v) {
                    if (char* pasted = SDL_GetClipboardText()) {
                        changed = edit_.insert(pasted);
                        SDL_free(pasted);
                    }
                } else if ((k.sym == SDLK_c || k.sym == SDLK_x) && edit_.hasSelection()) {
                    SDL_SetClipboardText(edit_.selected().c_str());
                    if (k.sym == SDLK_x) changed = edit_.cut();
                }
                break;
        }
        if (changed) f->setText(edit_.text());
        caretSince_ = SteadyClock::now();
        if (submit) stage_->submit(*f);
        // A focused field keeps its keys from the system's key handlers; only
        // the platform's Back key goes on.
        if (k.scancode != SDL_SCANCODE_AC_BACK && k.sym != SDLK_AC_BACK) return;
    }
    // A held key presses once: a held Space must not toggle play and pause.
    if (ev.repeat) return;
    std::string name = keyName(k);
    if (name.empty() || finished()) return;
    bool cancelled = stage_->keyDown(name);
    // The Back key's default, unless the system cancelled it: the run ends.
    if (name == "back" && !cancelled) exit(0);
}

void WindowedPlayer::Impl::updateCursor() {
    CursorKind want = pointer_->cursor();
    if (want == cursor_) return;
    if (SDL_Cursor* c = cursors_[static_cast<int>(want)]) SDL_SetCursor(c);
    cursor_ = want;
}

// --- The public face ----------------------------------------------------------------

WindowedPlayer::WindowedPlayer(const PackDef& pack, WindowedOptions options, std::ostream& out)
    : impl_(std::make_unique<Impl>(pack, std::move(options), out)) {}

WindowedPlayer::~WindowedPlayer() = default;

Host& WindowedPlayer::host() { return *impl_; }

int WindowedPlayer::run(Stage& stage, WindowedHooks hooks) { return impl_->run(stage, std::move(hooks)); }

}  // namespace lp
