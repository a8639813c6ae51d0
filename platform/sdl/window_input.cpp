#include <SDL.h>

#include "platform/sdl/key_names.h"
#include "platform/sdl/windowed_player_impl.h"

// The windowed player's events: SDL's queue, the window's own notices and
// the lifecycle they mean, the pointer (mouse and one finger) and the keys.

namespace lp {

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
            fields_.typed(ev.text.text);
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
    fields_.press(hit, p, (SDL_GetModState() & KMOD_SHIFT) != 0);
}

void WindowedPlayer::Impl::pointerMove(Point p) {
    pointer_->move(p);
    if (!finished()) fields_.drag(p);
}

void WindowedPlayer::Impl::pointerRelease(Point p) {
    SDL_CaptureMouse(SDL_FALSE);
    fields_.release(p);
    pointer_->release(p);
}

void WindowedPlayer::Impl::key(const SDL_KeyboardEvent& ev) {
    const SDL_Keysym& k = ev.keysym;
    // A focused field keeps its keys from the system's key handlers; only
    // the platform's Back key goes on.
    bool back = k.scancode == SDL_SCANCODE_AC_BACK || k.sym == SDLK_AC_BACK;
    if (fields_.key(k) && !back) return;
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

}  // namespace lp
