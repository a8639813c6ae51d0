#pragma once
// The breaches of a course check as the player prints them, one a line, for
// a failing test's message.

#include <string>
#include <vector>

#include "content/course_rules.h"

namespace lp::test {

inline std::string breachLines(const std::vector<Breach>& breaches) {
    std::string out;
    for (const Breach& b : breaches) out += b.oneLine() + "\n";
    return out;
}

}  // namespace lp::test
