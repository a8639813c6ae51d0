/*
 * Edits one focused input field at a time through a TextEdit kept beside the clip. The clip's own
 * text has the last word: typing, keys and caret moves first adopt it, and setText is called only
 * when an edit changed something. A press sets or drops the focus, drag and release extend the
 * selection that press began, and whether the field still exists is checked again on each use.
 */
#include "platform/sdl/field_editor.h"

namespace lp {

namespace {

bool isInputField(const Clip* c) { return c && c->def().kind == SymbolKind::TextField && c->def().field.input; }

}  // namespace

void FieldEditor::press(const Hit& hit, Point p, bool shift) {
    // The field must itself be the control that was hit; a press that goes to some other control
    // ends the editing.
    if (isInputField(hit.owner) && hit.control == hit.owner) {
        // Comes before the caret move, which acts on the focused field. A field that already has
        // the focus keeps its selection, so shift can extend it.
        focus(*hit.owner);
        moveCaretTo(p, shift);
        selecting_ = true;
    } else {
        blur();
    }
}

void FieldEditor::drag(Point p) {
    if (selecting_) moveCaretTo(p, true);
}

void FieldEditor::release(Point p) {
    if (selecting_) moveCaretTo(p, true);
    selecting_ = false;
}

void FieldEditor::moveCaretTo(Point p, bool extend) {
    Clip* f = focused();
    if (!f) return;
    auto local = toLocal(*f, p);
    if (!local) return;
    // The renderer's index refers to the clip's present text, so edit_ must hold that same text
    // before the caret is set.
    sync();
    edit_.setCaret(renderer_->textIndexAt(*f, *local), extend);
    caretSince_ = SteadyClock::now();
}

Clip* FieldEditor::focused() const {
    if (!field_.clip || !stage_) return nullptr;
    Clip* c = stage_->find(field_.path);
    // The stored pointer is only compared, not followed, until the stage finds that very clip at
    // the path. A clip that was discarded or replaced there thus counts as no focus.
    return c == field_.clip && c->exists() ? c : nullptr;
}

void FieldEditor::focus(Clip& field) {
    if (focused() == &field) return;
    field_ = {&field, field.path()};
    edit_ = TextEdit(field.text());
    caretSince_ = SteadyClock::now();
    SDL_StartTextInput();
}

void FieldEditor::blur() {
    // Cleared even when nothing is focused, so a later drag cannot select.
    selecting_ = false;
    if (!field_.clip) return;
    field_ = {};
    SDL_StopTextInput();
}

void FieldEditor::sync() {
    Clip* f = focused();
    if (!f) {
        if (field_.clip) blur();  // the field was discarded
        return;
    }
    edit_.adopt(f->text());
}

EditView FieldEditor::view() const {
    Clip* f = focused();
    if (!f) return EditView{};
    // The caret shows for a blink period after each edit or move, then
    // blinks: shown and hidden in turn.
    constexpr auto kBlink = std::chrono::milliseconds(530);
    // Whole periods are counted: 600 ms after an edit is period 1, hidden, and 1100 ms is period
    // 2, shown again.
    const bool shown = ((SteadyClock::now() - caretSince_) / kBlink) % 2 == 0;
    return EditView{f, edit_.caret(), edit_.anchor(), shown};
}

void FieldEditor::typed(const char* text) {
    Clip* f = focused();
    if (!f) return;
    edit_.adopt(f->text());
    if (edit_.insert(text)) f->setText(edit_.text());
    caretSince_ = SteadyClock::now();
}

bool FieldEditor::key(const SDL_Keysym& k) {
    Clip* f = focused();
    if (!f) return false;
    edit_.adopt(f->text());
    // The GUI modifier counts as Ctrl, so Command works for the shortcuts on a Mac.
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
            // Plain characters change nothing here; their text comes in through typed.
            if (!ctrl) break;
            if (k.sym == SDLK_a) {
                edit_.selectAll();
            } else if (k.sym == SDLK_v) {
                if (char* pasted = SDL_GetClipboardText()) {
                    changed = edit_.insert(pasted);
                    // SDL hands over ownership of the clipboard text, and it must be freed with
                    // SDL_free.
                    SDL_free(pasted);
                }
            } else if ((k.sym == SDLK_c || k.sym == SDLK_x) && edit_.hasSelection()) {
                // Copied before the cut, which removes the selection.
                SDL_SetClipboardText(edit_.selected().c_str());
                if (k.sym == SDLK_x) changed = edit_.cut();
            }
            break;
    }
    if (changed) f->setText(edit_.text());
    caretSince_ = SteadyClock::now();
    // Comes last, after the text is written back, so that nothing here uses f once the stage has
    // handled the submit.
    if (submit) stage_->submit(*f);
    return true;
}

}  // namespace lp
