#pragma once
// The form every expected answer keeps: lower-case letters a to z and single
// spaces between words, no space at either end, kAnswerMin to kAnswerMax
// characters. The course build refuses a source that breaks it and the
// course check reports a pack that does.

#include <string>
#include <string_view>

#include "quiz/quiz_table.h"

namespace lp::quiz {

// What is wrong with an expected answer, as a phrase; empty when nothing is.
inline std::string answerFault(std::string_view a) {
    if (a.size() < static_cast<std::size_t>(kAnswerMin) || a.size() > static_cast<std::size_t>(kAnswerMax))
        return "is " + std::to_string(a.size()) + " characters long, not " + std::to_string(kAnswerMin) + " to " +
               std::to_string(kAnswerMax);
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char c = a[i];
        if (c == ' ') {
            if (i == 0 || i + 1 == a.size() || a[i - 1] == ' ') return "has a space at an end or two in a row";
        } else if (c < 'a' || c > 'z') {
            return "has a character other than a lower-case letter a to z or a space";
        }
    }
    return {};
}

// The words of an answer that keeps the form.
inline int answerWords(std::string_view a) {
    int n = a.empty() ? 0 : 1;
    for (char c : a) n += c == ' ' ? 1 : 0;
    return n;
}

}  // namespace lp::quiz
