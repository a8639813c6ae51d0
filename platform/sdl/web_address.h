#pragma once
// Which addresses the player opens in the browser: web pages only. An
// address from the pack's settings that is not http or https (a local file,
// a program's own scheme) is refused, as is one with spaces or control
// characters in it.

#include <algorithm>
#include <cctype>
#include <string_view>

namespace lp {

inline bool isWebAddress(std::string_view url) {
    auto startsWith = [&](std::string_view scheme) {
        if (url.size() <= scheme.size()) return false;
        for (std::size_t i = 0; i < scheme.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
        return true;
    };
    if (!startsWith("http://") && !startsWith("https://")) return false;
    return std::none_of(url.begin(), url.end(),
                        [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F; });
}

}  // namespace lp
