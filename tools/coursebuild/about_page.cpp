/*
 * Reads the about page's text line by line into a title, a subtitle and two columns of sections.
 * Each line is trimmed, has its placeholders filled in and is then sorted by how it begins. Text
 * joins the last section of the current column, so a heading has to come first.
 */
#include "tools/coursebuild/about_page.h"

#include <fstream>

#include "keys/key_words.h"
#include "tools/coursebuild/source_text.h"

namespace cb {

namespace {

[[noreturn]] void fail(const std::filesystem::path& file, int line, const std::string& what) {
    throw SourceError(file.string() + ":" + std::to_string(line) + ": " + what);
}

// Replaces placeholders from left to right. A '{{' with no '}}' after it gives an empty name,
// which matches nothing and fails like an unknown one.
std::string fill(const std::filesystem::path& file, int line, std::string text, const Course& course) {
    static const std::string keys = lp::keys::keyList();
    for (std::size_t at = text.find("{{"); at != std::string::npos; at = text.find("{{", at)) {
        const std::size_t close = text.find("}}", at);
        const std::string name = close == std::string::npos ? "" : text.substr(at + 2, close - at - 2);
        const std::string* value = name == "courseTitle"   ? &course.title
                                   : name == "courseLevel" ? &course.level
                                   : name == "keys"        ? &keys
                                                           : nullptr;
        if (!value)
            fail(file, line,
                 "unknown placeholder in '" + text + "' (known: {{courseTitle}}, {{courseLevel}}, {{keys}})");
        // The closing braces go too: for '{{keys}}' at 0, close is 6 and 8 characters are
        // replaced.
        text.replace(at, close + 2 - at, *value);
        // Stepping over the inserted value keeps any braces inside it from being read as another
        // placeholder.
        at += value->size();
    }
    return text;
}

}  // namespace

AboutPage readAboutPage(const std::filesystem::path& file, const Course& course) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw SourceError(file.string() + ": cannot be read (the about page's text)");
    AboutPage page;
    page.file = file;
    int column = 0, n = 0;
    std::string raw;
    while (std::getline(in, raw)) {
        ++n;
        if (n == 1 && raw.rfind("\xEF\xBB\xBF", 0) == 0) raw.erase(0, 3);
        // Filling comes before the comment test, so an unknown placeholder in a '#' line fails as
        // well.
        const std::string t = fill(file, n, trim(raw), course);
        if (t.empty() || t[0] == '#') continue;
        auto& sections = page.columns[column];
        if (t == "[column]") {
            if (column == 1) fail(file, n, "the page has two columns; [column] starts the second one, once");
            column = 1;
        } else if (t.front() == '[') {
            if (t.back() != ']' || t.size() < 3) fail(file, n, "a heading is written [Heading]");
            sections.push_back({trim(t.substr(1, t.size() - 2)), {}});
        } else if (t.rfind("title:", 0) == 0 && sections.empty() && column == 0) {
            // Counts only before the left column's first heading; under a heading such a line is
            // plain paragraph text.
            page.title = trim(t.substr(6));
        } else if (t.rfind("subtitle:", 0) == 0 && sections.empty() && column == 0) {
            page.subtitle = trim(t.substr(9));
        } else if (sections.empty()) {
            // This also catches text straight after [column], since the right column starts
            // without sections.
            fail(file, n, "text before the first [Heading]: '" + t + "'");
        } else if (t.rfind("- ", 0) == 0) {
            sections.back().blocks.push_back({trim(t.substr(2)), true});
        } else {
            sections.back().blocks.push_back({t, false});
        }
    }
    if (page.title.empty()) throw SourceError(file.string() + ": 'title:' is missing");
    if (page.columns[0].empty()) throw SourceError(file.string() + ": the page has no [Heading] and text");
    return page;
}

}  // namespace cb
