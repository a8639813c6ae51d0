#pragma once
// The bundled course as the tests see it: the built pack (loaded once) and
// the sources it was built from (read once).

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "../bundled_pack.h"
#include "tools/coursebuild/course_sources.h"

namespace lp::test {

inline const cb::Course& courseSources() {
    static const cb::Course course = [] {
        try {
            return cb::readCourse(LP_SOURCE_DIR "/course");
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
            return cb::Course{};
        }
    }();
    return course;
}

struct PageSource {
    int page;
    const cb::Lesson* lesson;
    const cb::Sentence* sentence;
};

// Every page of the course in order, page 1 first.
inline std::vector<PageSource> coursePages() {
    std::vector<PageSource> out;
    for (const cb::Lesson& l : courseSources().lessons)
        for (const cb::Sentence& s : l.dialogue) out.push_back({static_cast<int>(out.size()) + 1, &l, &s});
    return out;
}

}  // namespace lp::test
