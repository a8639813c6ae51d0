// The window's pure parts: editing an input field's text, fitting the stage
// into the window, and which addresses go to the browser.

#include "platform/sdl/text_edit.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/sdl/letterbox.h"
#include "runtime/web_address.h"

namespace lp {
namespace {

// "é" is two bytes in UTF-8, "€" three: every caret move must step over a
// whole character.
TEST(TextEdit, EditsOnWholeCharacters) {
    // Each row gives a text and selection, one operation and the result. Offsets count bytes, not
    // characters: the end of "café" is 5, and a backspace there lands on 3 because é takes two.
    struct Case {
        const char* what;
        const char* text;
        // The caret is the end that moves, the anchor the end that stays; equal values select
        // nothing. Either may be larger: shift+left from 2 leaves caret 1, anchor 2.
        std::size_t caret, anchor;
        std::function<void(TextEdit&)> op;
        const char* wantText;
        std::size_t wantCaret, wantAnchor;
    } cases[] = {
        {"type at the caret", "cat", 1, 1, [](TextEdit& e) { e.insert("o"); }, "coat", 2, 2},
        {"typing replaces the selection", "cat", 0, 2, [](TextEdit& e) { e.insert("b"); }, "bt", 1, 1},
        {"pasted line breaks become spaces", "", 0, 0, [](TextEdit& e) { e.insert("a\r\nb\tc\x01"); }, "a  b c", 6, 6},
        {"pasted invalid UTF-8 becomes replacement characters", "", 0, 0,
         [](TextEdit& e) { e.insert("a\xff\xc3(\xed\xa0\x80\xc3\xa9"); },
         "a\xef\xbf\xbd\xef\xbf\xbd(\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xc3\xa9", 19, 19},
        {"backspace takes a whole character", "caf\xc3\xa9", 5, 5, [](TextEdit& e) { e.backspace(); }, "caf", 3, 3},
        {"backspace at the start", "ab", 0, 0, [](TextEdit& e) { e.backspace(); }, "ab", 0, 0},
        {"backspace takes the selection", "abcd", 3, 1, [](TextEdit& e) { e.backspace(); }, "ad", 1, 1},
        {"delete takes the character after",
         "\xe2\x82\xac"
         "1",
         0, 0, [](TextEdit& e) { e.deleteForward(); }, "1", 0, 0},
        {"delete at the end", "ab", 2, 2, [](TextEdit& e) { e.deleteForward(); }, "ab", 2, 2},
        {"left over a two-byte character", "a\xc3\xa9", 3, 3, [](TextEdit& e) { e.left(false); }, "a\xc3\xa9", 1, 1},
        {"right over a three-byte character",
         "\xe2\x82\xac"
         "b",
         0, 0, [](TextEdit& e) { e.right(false); },
         "\xe2\x82\xac"
         "b",
         3, 3},
        {"shift+left extends", "abc", 2, 2, [](TextEdit& e) { e.left(true); }, "abc", 1, 2},
        {"left collapses a selection to its start", "abcd", 3, 1, [](TextEdit& e) { e.left(false); }, "abcd", 1, 1},
        {"right collapses a selection to its end", "abcd", 1, 3, [](TextEdit& e) { e.right(false); }, "abcd", 3, 3},
        {"shift+home selects to the start", "abc", 2, 2, [](TextEdit& e) { e.home(true); }, "abc", 0, 2},
        {"end", "abc", 0, 0, [](TextEdit& e) { e.end(false); }, "abc", 3, 3},
        {"select all, then cut", "abc", 1, 1,
         [](TextEdit& e) {
             // Nothing is selected at the start, so selectAll is what puts the whole text under
             // the cut.
             e.selectAll();
             e.cut();
         },
         "", 0, 0},
        {"a caret set inside a character moves to its start", "a\xe2\x82\xac", 0, 0,
         [](TextEdit& e) { e.setCaret(2, false); }, "a\xe2\x82\xac", 1, 1},
        {"the system shortens the text under the caret", "abcdef", 6, 4, [](TextEdit& e) { e.adopt("ab"); }, "ab", 2,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextEdit e(c.text);
        // The anchor goes first: setCaret with false moves both ends, with true the caret alone.
        // For caret 3 and anchor 1 this gives 1/1, then 3/1; the other order would end with
        // nothing selected.
        e.setCaret(c.anchor, false);
        e.setCaret(c.caret, true);
        c.op(e);
        EXPECT_EQ(e.text(), c.wantText);
        EXPECT_EQ(e.caret(), c.wantCaret);
        // In the last row adopt("ab") must bring both ends back inside the text, the caret from 6
        // and the anchor from 4, each to 2.
        EXPECT_EQ(e.anchor(), c.wantAnchor);
    }
}

TEST(Letterbox, FitsTheStageCentredAndMapsBack) {
    struct Case {
        int outW, outH;
        Letterbox want;
    } cases[] = {
        {1920, 1080, {0, 0, 1920, 1080, 1, 1}},  {1920, 1200, {0, 60, 1920, 1080, 1, 1}},  // bars above and below
        {2000, 1080, {40, 0, 1920, 1080, 1, 1}},                                           // bars left and right
        {3840, 2160, {0, 0, 3840, 2160, 2, 2}},                                            // HiDPI: twice the pixels
        {960, 600, {0, 30, 960, 540, 0.5, 0.5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.outW) + "x" + std::to_string(c.outH));
        Letterbox b = fitStage(1920, 1080, c.outW, c.outH);
        EXPECT_EQ(b.x, c.want.x);
        EXPECT_EQ(b.y, c.want.y);
        EXPECT_EQ(b.w, c.want.w);
        EXPECT_EQ(b.h, c.want.h);
        // The far corner needs offset and scale: for 960x600 it lies at (960, 570), and (570 - 30)
        // / 0.5 gives 1080. Without the offset it would be 1140.
        Point corner = b.toStage(b.x + b.w, b.y + b.h);
        EXPECT_DOUBLE_EQ(corner.x, 1920);
        EXPECT_DOUBLE_EQ(corner.y, 1080);
    }
}

TEST(WebAddress, OnlyHttpAndHttpsPagesAreOpened) {
    struct Case {
        // An owning string, because the long rows are built at run time and a pointer into those
        // temporaries would dangle.
        std::string url;
        bool opened;
    } cases[] = {
        {"https://example.org", true},
        {"http://example.org/social", true},
        {"HTTPS://Example.org/a?b=c", true},
        {"https://", false},  // no address after the scheme
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org", false},
        {"example.org", false},
        {"", false},
        {" https://example.org", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--option", false},
        {"https://example.org/" + std::string(4096 - 20, 'a'), true},
        {"https://example.org/" + std::string(4096 - 19, 'a'), false},
        {"https://example.org/" + std::string(200000, 'a'), false},
    };
    for (const Case& c : cases) EXPECT_EQ(isWebAddress(c.url), c.opened) << c.url;
}

}  // namespace
}  // namespace lp
