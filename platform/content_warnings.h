#pragma once
// How the players print content warnings on standard error. A warning that
// a section's own behaviour causes (the caller says which section) reads
// "lessonplayer: expected warning (shell): ..."; any other is a fault of the
// content and reads "lessonplayer: warning: ...", the line the script tests
// look for. Control characters in a warning (it may quote the pack's text)
// are escaped.

#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>

#include "runtime/printable.h"

namespace lp {

// The section whose behaviour causes a content warning; empty: none does.
using ExpectedWarning = std::function<std::string_view(std::string_view)>;

class WarningPrinter {
public:
    // With `once`, each distinct warning is printed the first time only.
    WarningPrinter(std::ostream& err, ExpectedWarning expected, bool once)
        : err_(err), expected_(std::move(expected)), once_(once) {}

    void print(std::string_view text) {
        if (once_ && !seen_.emplace(text).second) return;
        const std::string_view section = expected_ ? expected_(text) : std::string_view{};
        if (section.empty())
            err_ << "lessonplayer: warning: " << printable(text) << '\n';
        else
            err_ << "lessonplayer: expected warning (" << section << "): " << printable(text) << '\n';
    }

private:
    std::ostream& err_;
    ExpectedWarning expected_;
    bool once_;
    std::set<std::string, std::less<>> seen_;
};

}  // namespace lp
