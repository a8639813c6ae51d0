#pragma once
// How the about page lists the learner's keys: for each key of the key
// table, its name as the page prints it and what it does, in the table's
// words. A key listed with the one before it (Left with Right) has no
// words of its own. The course build writes the list from here and the
// key table, so that the page names every key there is.

#include <array>
#include <string>
#include <string_view>

#include "keys/key_table.h"

namespace lp::keys {

struct KeyWords {
    const char* key;    // as in kKeys
    const char* shown;  // nullptr: listed with the key before it
    const char* does;
};

inline constexpr std::array<KeyWords, kKeys.size()> kKeyWords{{
    {"space", "Space", "play or pause"},
    {"left", "Left, Right", "back or on"},
    {"right", nullptr, nullptr},
    {"home", "Home", "stop"},
    {"t", "T", "the text"},
    {"r", "R", "again"},
    {"escape", "Escape", "close the panel"},
    {"f11", "F11", "full screen"},
    {"[", "[ and ]", "slower, faster"},
    {"]", nullptr, nullptr},
    {"s", "S", "shadowing"},
    {"c", "C", "both again"},
    {"l", "L", "loop"},
}};

namespace detail {
constexpr bool wordsFollowTheKeys() {
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
        if (std::string_view(kKeyWords[i].key) != kKeys[i].key) return false;
        if ((kKeyWords[i].shown == nullptr) != (kKeyWords[i].does == nullptr)) return false;
    }
    return kKeyWords[0].shown != nullptr;
}
}  // namespace detail
static_assert(detail::wordsFollowTheKeys(), "one row of words a key, in the key table's order");

// "Space: play or pause. Left, Right: back or on. ..."
inline std::string keyList() {
    std::string out;
    for (const KeyWords& w : kKeyWords) {
        if (!w.shown) continue;
        if (!out.empty()) out += ' ';
        out += std::string(w.shown) + ": " + w.does + ".";
    }
    return out;
}

}  // namespace lp::keys
