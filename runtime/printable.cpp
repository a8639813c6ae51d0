/*
 * Walks text from the front, one UTF-8 sequence at a time, to make arbitrary bytes fit to show.
 * printable and validUtf8 share one decoder and differ in what they write for a byte it rejects;
 * both then step past that single byte and decode again from the next. shownText only shortens and
 * escapes nothing.
 */
#include "runtime/printable.h"

#include <cstdint>
#include <cstdio>

namespace lp {

namespace {

// The length of the valid UTF-8 sequence at the start of `s` and its code
// point; 0 when none starts there (overlong forms and surrogates included).
std::size_t utf8At(std::string_view s, char32_t& cp) {
    // Reads s[0] unchecked, so s must not be empty; both callers loop only while text remains.
    auto b = [&](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
    std::uint8_t c = b(0);
    std::size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    if (n == 0 || n > s.size()) return 0;
    // Keeps the lead byte's payload bits: for n = 3 the mask is 0x7F >> 3 = 0x0F.
    cp = n == 1 ? c : c & (0x7F >> n);
    for (std::size_t i = 1; i < n; ++i) {
        if ((b(i) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(i) & 0x3F);
    }
    // The smallest code point that needs n bytes, indexed by n: C0 AF decodes to 0x2F, below 0x80,
    // so it is refused.
    static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kLeast[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

}  // namespace

std::string printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        char32_t cp = 0;
        std::size_t n = utf8At(text, cp);
        char esc[8];
        if (n == 0) {
            std::snprintf(esc, sizeof esc, "\\x%02x", static_cast<unsigned>(static_cast<std::uint8_t>(text[0])));
            out += esc;
            n = 1;
        } else if (cp == '\n' || cp == '\r' || cp == '\t') {
            out += cp == '\n' ? "\\n" : cp == '\r' ? "\\r" : "\\t";
        } else if (cp < 0x20 || cp == 0x7F) {
            std::snprintf(esc, sizeof esc, "\\x%02x", static_cast<unsigned>(cp));
            out += esc;
        } else if (cp >= 0x80 && cp < 0xA0) {
            std::snprintf(esc, sizeof esc, "\\u%04x", static_cast<unsigned>(cp));
            out += esc;
        } else {
            out.append(text.substr(0, n));
        }
        text.remove_prefix(n);
    }
    return out;
}

std::string shownText(std::string_view text) {
    constexpr std::size_t kShown = 80;
    if (text.size() <= kShown) return std::string(text);
    // text[cut] is the first byte dropped: with a three-byte character at 79 to 81, cut steps back
    // from 80 to 79.
    std::size_t cut = kShown;
    while (cut > 0 && (static_cast<std::uint8_t>(text[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
    return std::string(text.substr(0, cut)) + "...";
}

std::string validUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        char32_t cp = 0;
        std::size_t n = utf8At(text, cp);
        out.append(n ? text.substr(0, n) : std::string_view("\xEF\xBF\xBD"));
        text.remove_prefix(n ? n : 1);
    }
    return out;
}

}  // namespace lp
