/*
 * Expands the compile-time lesson and track tables into labels and one list of pages. Lessons and
 * pages count from 1, so lookups subtract 1, and at() throws for a lesson outside 1 to 10.
 */
#include "lesson/page_table.h"

namespace lp::lesson {

const LessonInfo& lessonInfo(int lesson) { return kLessonTable.at(static_cast<std::size_t>(lesson - 1)); }

// Gives null for a page outside 1 to 282.
const char* trackOf(int page) {
    for (const TrackSpan& t : kTrackSpans)
        if (page >= t.firstPage && page <= t.lastPage) return t.name;
    return nullptr;
}

std::string lessonStartLabel(int lesson) { return "l" + std::to_string(lesson); }
std::string sentenceLabel(int page) { return "s" + std::to_string(page); }

std::string portraitLabel(int lesson, std::string_view speaker) {
    const char* who = speaker.substr(0, 1) == "M" ? "man" : "woman";
    return "l" + std::to_string(lesson) + who + std::string(speaker.substr(1));
}

const char* cardLabel(int lesson) { return kCardLabels.at(static_cast<std::size_t>(lesson - 1)); }

const std::vector<Page>& pages() {
    // Built on the first call and kept, so the page actions can hold references to its elements.
    static const std::vector<Page> table = [] {
        std::vector<Page> out;
        out.reserve(kPages);
        for (const LessonInfo& l : kLessonTable) {
            for (int i = 0; i < l.pageCount; ++i) {
                // A code and its space take three characters: page 27, i = 2 in lesson 2, reads
                // offset 6, "M1".
                const std::string code(l.speakers.substr(static_cast<std::size_t>(i) * 3, 2));
                const int k = l.firstPage + i;
                // The first page of every lesson sets its title, and so does
                // the last page of every lesson but the last.
                const bool title = i == 0 || (i == l.pageCount - 1 && l.number < kLessons);
                out.push_back({k, l.number, title, trackOf(k), code, portraitLabel(l.number, code)});
            }
        }
        return out;
    }();
    return table;
}

}  // namespace lp::lesson
