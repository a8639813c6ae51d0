#pragma once
// A clip's path built from its parent's path and its own instance name at
// compile time, so that a table writes each name once and its paths follow:
//   inline constexpr char kVoc[] = "voc", kExitt[] = "exitt";
//   inline constexpr auto kVocExitt = lp::joinPath(kVoc, kExitt);  // "voc/exitt"
//   kVocExitt.data() is a const char* that lives as long as the program.

#include <array>
#include <cstddef>

namespace lp {

template <std::size_t N>
using PathText = std::array<char, N>;

namespace detail {
template <std::size_t A, std::size_t B>
constexpr PathText<A + B> joinText(const char* parent, const char* child) {
    PathText<A + B> out{};
    std::size_t n = 0;
    for (std::size_t i = 0; i + 1 < A; ++i) out[n++] = parent[i];
    out[n++] = '/';
    for (std::size_t i = 0; i + 1 < B; ++i) out[n++] = child[i];
    out[n] = '\0';
    return out;
}
}  // namespace detail

// "parent/child"; each argument a string literal, a char array or a path
// joined before.
template <std::size_t A, std::size_t B>
constexpr PathText<A + B> joinPath(const char (&parent)[A], const char (&child)[B]) {
    return detail::joinText<A, B>(parent, child);
}
template <std::size_t A, std::size_t B>
constexpr PathText<A + B> joinPath(const PathText<A>& parent, const char (&child)[B]) {
    return detail::joinText<A, B>(parent.data(), child);
}

}  // namespace lp
