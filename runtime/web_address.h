#pragma once
// Which addresses the system opens in the browser: web pages only. One rule
// for the course check and the player: an address from the pack's settings
// that is not http or https (a local file, a program's own scheme) is
// refused, as is one with spaces or control characters in it, and one too
// long to hand to the browser whole.

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

namespace lp {

// Far above any page's address, far below what one program argument may hold.
inline constexpr std::size_t kWebAddressMax = 4096;

// Why `url` is not opened; empty when it is.
inline std::string webAddressFault(std::string_view url) {
    if (url.size() > kWebAddressMax)
        return "an address of " + std::to_string(url.size()) + " bytes; one holds at most " +
               std::to_string(kWebAddressMax);
    auto startsWith = [&](std::string_view scheme) {
        if (url.size() <= scheme.size()) return false;
        for (std::size_t i = 0; i < scheme.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
        return true;
    };
    if (!startsWith("http://") && !startsWith("https://")) return "only http and https addresses are opened";
    if (std::any_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F; }))
        return "an address holds no spaces or control characters";
    return {};
}

inline bool isWebAddress(std::string_view url) { return webAddressFault(url).empty(); }

}  // namespace lp
