#pragma once
// Loads a course pack folder (pack.json and the files it names) into a
// PackDef, checking everything docs/course-pack.md lists. A pack either loads
// completely or yields the first fault as a LoadError; no exception escapes.

#include <string>
#include <variant>

#include "runtime/defs.h"

namespace lp {

struct LoadError {
    std::string file;    // relative to the pack's folder; empty when no file applies
    std::string symbol;  // the symbol the fault lies in, if any
    int frame = 0;       // the frame the fault concerns, if any (0: none)
    std::string message;

    // "FILE: symbol NAME, frame N: what is wrong", leaving out the parts that
    // do not apply.
    std::string oneLine() const;
};

// How far the pictures are checked: their headers (the player decodes each
// when it first draws it, and warns of one that does not decode), or decoded
// whole (the course check).
enum class PictureCheck { Header, Decode };

std::variant<PackDef, LoadError> loadPack(const std::string& dir, PictureCheck pictures = PictureCheck::Header);

}  // namespace lp
