#pragma once
// Small readers shared by the course sources' parsers: a line trimmed of
// white space, and a line cut at its bars ("a | b | c").

#include <string>
#include <vector>

namespace cb {

inline std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

// The fields of a line split at '|', each trimmed; a line without a bar is
// one field.
inline std::vector<std::string> barFields(const std::string& s) {
    std::vector<std::string> out;
    std::size_t at = 0;
    for (;;) {
        const std::size_t bar = s.find('|', at);
        out.push_back(trim(s.substr(at, bar == std::string::npos ? std::string::npos : bar - at)));
        if (bar == std::string::npos) return out;
        at = bar + 1;
    }
}

}  // namespace cb
