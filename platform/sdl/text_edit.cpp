/*
 * Edits a UTF-8 string through two byte offsets, caret and anchor, with the selection lying
 * between them. Inserting and deleting deal with a selection first and leave both offsets equal.
 * Arrow, home and end moves go through setCaret, which snaps to a character start, so a later
 * erase or insert does not split a character.
 */
#include "platform/sdl/text_edit.h"

#include <algorithm>

#include "runtime/printable.h"

namespace lp {

namespace {
// UTF-8 continuation bytes have the bits 10xxxxxx: in C3 A9, A9 masks to 80 but C3 to C0.
bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
}  // namespace

std::size_t TextEdit::boundary(std::size_t i) const {
    i = std::min(i, text_.size());
    while (i > 0 && i < text_.size() && continuation(text_[i])) --i;
    return i;
}

std::size_t TextEdit::prev(std::size_t i) const {
    if (i == 0) return 0;
    --i;
    while (i > 0 && continuation(text_[i])) --i;
    return i;
}

std::size_t TextEdit::next(std::size_t i) const {
    if (i >= text_.size()) return text_.size();
    ++i;
    while (i < text_.size() && continuation(text_[i])) ++i;
    return i;
}

void TextEdit::adopt(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    // The old offsets may now lie past the end or inside a character: 5 in a 3-byte text becomes
    // 3.
    caret_ = boundary(caret_);
    anchor_ = boundary(anchor_);
}

bool TextEdit::eraseSelection() {
    if (!hasSelection()) return false;
    std::size_t from = selectionStart();
    text_.erase(from, selectionEnd() - from);
    caret_ = anchor_ = from;
    return true;
}

bool TextEdit::insert(std::string_view typed) {
    // Pasted text may be any bytes; the field holds UTF-8 only.
    std::string clean;
    clean.reserve(typed.size());
    for (char c : validUtf8(typed)) {
        if (c == '\r' || c == '\n' || c == '\t')
            clean += ' ';
        else if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F)
            clean += c;
    }
    // Done before the empty check, so input of control characters alone still deletes the
    // selection and reports a change.
    bool changed = eraseSelection();
    if (clean.empty()) return changed;
    text_.insert(caret_, clean);
    caret_ = anchor_ = caret_ + clean.size();
    return true;
}

bool TextEdit::backspace() {
    if (eraseSelection()) return true;
    if (caret_ == 0) return false;
    // With the caret at 3 after 61 C3 A9, prev gives 1 and both bytes of the last character go.
    std::size_t from = prev(caret_);
    text_.erase(from, caret_ - from);
    caret_ = anchor_ = from;
    return true;
}

bool TextEdit::deleteForward() {
    if (eraseSelection()) return true;
    if (caret_ >= text_.size()) return false;
    // With no selection here the anchor equals the caret, and neither has to move.
    text_.erase(caret_, next(caret_) - caret_);
    return true;
}

bool TextEdit::cut() { return eraseSelection(); }

void TextEdit::left(bool extend) {
    // Without shift an arrow collapses a selection to its near end.
    if (!extend && hasSelection())
        setCaret(selectionStart(), false);
    else
        setCaret(prev(caret_), extend);
}

void TextEdit::right(bool extend) {
    if (!extend && hasSelection())
        setCaret(selectionEnd(), false);
    else
        setCaret(next(caret_), extend);
}

void TextEdit::home(bool extend) { setCaret(0, extend); }
void TextEdit::end(bool extend) { setCaret(text_.size(), extend); }

void TextEdit::selectAll() {
    anchor_ = 0;
    caret_ = text_.size();
}

void TextEdit::setCaret(std::size_t at, bool extend) {
    caret_ = boundary(at);
    if (!extend) anchor_ = caret_;
}

}  // namespace lp
