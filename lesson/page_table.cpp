#include "lesson/page_table.h"

#include <cassert>
#include <sstream>

namespace lp::lesson {

const std::array<LessonInfo, kLessons>& lessons() {
    static const std::array<LessonInfo, kLessons> table{{
        {1, 1, 24, "W1 M1 M1 M1 M1 W1 M1 W1 M1 M1 M1 M1 W1 M1 M1 M1 M1 W1 M1 M1 M1 W1 M1 M1"},
        {2, 25, 28, "M1 M2 M1 M2 M1 M2 M1 M2 M1 M2 M1 M2 M1 M2 M1 M2 M2 M1 M2 M1 M2 M1 M2 M1 M2 M1 M2 M1"},
        {3, 53, 22, "W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 M1 M1 M1 M1 W1 M1"},
        {4, 75, 42,
         "M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 M1 W1 M1 W1 W1 M1 W1 M1 W1 M1 W1 W1 M1 W1 M1 W1 W1 M1 "
         "W1 M1 W1 M1 W1 M1 W1"},
        {5, 117, 30, "M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1"},
        {6, 147, 22, "W1 W2 W1 W2 W1 W2 W1 W2 W1 W2 W1 W2 W1 W2 W1 W1 W1 W1 W1 W1 W2 W1"},
        {7, 169, 20, "W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1"},
        {8, 189, 38,
         "M1 W1 M1 W1 M1 W1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 "
         "M1 W1 M1"},
        {9, 227, 24, "W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 M1 M1 W1 M1"},
        {10, 251, 32,
         "M1 M1 W1 M1 W1 M1 W1 M1 W1 M1 M1 W1 M1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1 W1 M1"},
    }};
    return table;
}

const char* trackOf(int page) {
    if (page <= 92) return kTracks[0];
    if (page <= 188) return kTracks[1];
    return kTracks[2];
}

namespace {
std::string portraitLabel(int lesson, const std::string& code) {
    std::string who = code[0] == 'M' ? "man" : "woman";
    return "l" + std::to_string(lesson) + who + code.substr(1);
}
}  // namespace

const std::vector<Page>& pages() {
    static const std::vector<Page> table = [] {
        std::vector<Page> out;
        out.reserve(kPages);
        for (const LessonInfo& l : lessons()) {
            std::istringstream codes(l.speakers);
            std::string code;
            for (int i = 0; i < l.pageCount; ++i) {
                codes >> code;
                int k = l.firstPage + i;
                // The first page of every lesson sets its title, and so does
                // the last page of every lesson but the last.
                bool title = i == 0 || (i == l.pageCount - 1 && l.number < kLessons);
                out.push_back({k, l.number, title, trackOf(k), portraitLabel(l.number, code)});
            }
        }
        assert(out.size() == kPages);
        return out;
    }();
    return table;
}

}  // namespace lp::lesson
