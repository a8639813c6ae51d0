#pragma once
// The part of the course check that listens to the pack's sounds. The
// sections state rules on which stretches of a sound are voiced; the caller
// that can decode sounds gives them a reader (the sections decode nothing).

#include <functional>
#include <string>
#include <vector>

#include "content/course_rules.h"

namespace lp {

struct Voicing {
    double window = 0.010;     // seconds a window
    std::vector<bool> voiced;  // one a window, from the start of the sound
};

// Fills `v` from the sound file at `file`; false, with `error`, when the
// file cannot be read.
using VoicingReader = std::function<bool(const std::string& file, Voicing& v, std::string& error)>;

}  // namespace lp
