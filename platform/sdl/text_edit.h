#pragma once
// Editing one input field's text: a caret and the other end of the
// selection as byte offsets into UTF-8 text, always on character boundaries.
// Pure string work; the window feeds it typed text and editing keys.

#include <cstddef>
#include <string>
#include <string_view>

namespace lp {

class TextEdit {
public:
    TextEdit() = default;
    explicit TextEdit(std::string text) : text_(std::move(text)) { caret_ = anchor_ = text_.size(); }

    const std::string& text() const { return text_; }
    std::size_t caret() const { return caret_; }
    std::size_t anchor() const { return anchor_; }
    bool hasSelection() const { return caret_ != anchor_; }
    std::size_t selectionStart() const { return caret_ < anchor_ ? caret_ : anchor_; }
    std::size_t selectionEnd() const { return caret_ < anchor_ ? anchor_ : caret_; }
    std::string selected() const { return text_.substr(selectionStart(), selectionEnd() - selectionStart()); }

    // Takes the field's text when the system changed it meanwhile; the caret
    // and selection stay where they were, within the new text.
    void adopt(const std::string& text);

    // Each returns whether the text changed.
    bool insert(std::string_view typed);  // replaces the selection; line breaks and tabs become spaces
    bool backspace();                     // the selection, or the character before the caret
    bool deleteForward();                 // the selection, or the character after the caret
    bool cut();                           // deletes the selection

    // extend: keep the anchor where it is (a shifted key, a drag).
    void left(bool extend);
    void right(bool extend);
    void home(bool extend);
    void end(bool extend);
    void selectAll();
    void setCaret(std::size_t at, bool extend);

private:
    std::size_t prev(std::size_t i) const;
    std::size_t next(std::size_t i) const;
    std::size_t boundary(std::size_t i) const;
    bool eraseSelection();

    std::string text_;
    std::size_t caret_ = 0, anchor_ = 0;
};

}  // namespace lp
