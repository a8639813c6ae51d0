/*
 * Parses the course folder into a Course: the general settings from course.txt, then one Lesson
 * for each numbered file under lessons. Files pass through the same line reader, which drops
 * comments and blank lines but keeps the original line numbers for error messages. Lines are then
 * split at a colon or at bars, depending on the section they stand in. The first mistake ends the
 * reading with a SourceError, so a returned course has passed these checks. Comparison with the
 * player's lesson table is a separate step that collects its findings instead of throwing.
 */
#include "tools/coursebuild/course_sources.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>

#include "lesson/page_table.h"

namespace cb {
namespace fs = std::filesystem;

namespace {

// Removing the carriage return as well lets files with Windows line ends read like any others.
std::string trim(const std::string& s) {
    auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Trims and folds runs of blanks into one space, so that an author's
// spacing never reaches a speech engine or a text box.
std::string clean(const std::string& s) {
    // A blank is held back until another character follows, so a run of tabs and spaces between
    // two words yields a single space.
    std::string out;
    bool blank = false;
    for (char c : trim(s)) {
        if (c == ' ' || c == '\t') {
            blank = true;
            continue;
        }
        if (blank) out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

// The number counts from 1 over all lines of the file, skipped ones included, so that messages
// point to the line an editor shows.
struct Line {
    int number;
    std::string text;  // trimmed
};

// The meaningful lines of a source file: no comments, no blank lines.
std::vector<Line> readLines(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw SourceError(file.string() + ": cannot be read");
    std::vector<Line> out;
    std::string raw;
    int n = 0;
    while (std::getline(in, raw)) {
        ++n;
        if (n == 1 && raw.rfind("\xEF\xBB\xBF", 0) == 0) raw.erase(0, 3);  // a byte order mark
        std::string t = trim(raw);
        // A '#' starts a comment only at the beginning of a line; later in a line it is ordinary
        // text.
        if (t.empty() || t[0] == '#') continue;
        out.push_back({n, t});
    }
    return out;
}

[[noreturn]] void fail(const fs::path& file, int line, const std::string& what) {
    throw SourceError(file.string() + ":" + std::to_string(line) + ": " + what);
}

// "key: value" with the key made of letters, digits, blanks and '_'.
bool splitKey(const std::string& line, std::string& key, std::string& value) {
    auto colon = line.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    key = trim(line.substr(0, colon));
    for (char c : key)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != ' ' && c != '_') return false;
    value = clean(line.substr(colon + 1));
    return true;
}

// Accepts M1 to M9 and W1 to W9; "M0", "M10" and "m1" are refused.
bool isSpeakerCode(const std::string& c) {
    return c.size() == 2 && (c[0] == 'M' || c[0] == 'W') && c[1] >= '1' && c[1] <= '9';
}

std::vector<std::string> splitBars(const std::string& s) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(s);
    while (std::getline(in, part, '|')) parts.push_back(clean(part));
    // Reading up to a separator yields nothing after a final bar, so the empty last part is added
    // by hand. "word | meaning |" thus gives three parts, and the caller can see that the third is
    // empty.
    if (!s.empty() && s.back() == '|') parts.push_back("");
    return parts;
}

// Handles one declaration such as "speaker W1: Anna | voice NAME". The code is what follows the
// word "speaker" in the key, and the value holds the name and then the options.
void readSpeaker(Lesson& lesson, const Line& l, const std::string& key, const std::string& value) {
    Speaker sp;
    sp.code = trim(key.substr(std::string("speaker").size()));
    sp.line = l.number;
    if (!isSpeakerCode(sp.code))
        fail(lesson.file, l.number, "speaker code '" + sp.code + "' is not M or W followed by a digit");
    if (lesson.speaker(sp.code)) fail(lesson.file, l.number, "speaker " + sp.code + " is declared twice");
    auto parts = splitBars(value);
    sp.name = parts.empty() ? "" : parts[0];
    if (sp.name.empty()) fail(lesson.file, l.number, "speaker " + sp.code + " has no name");
    for (std::size_t i = 1; i < parts.size(); ++i) {
        std::istringstream opt(parts[i]);
        std::string word, voice, extra;
        // Words that are absent leave their strings empty, and a third word lands in the last one,
        // so a single test catches both too few and too many.
        opt >> word >> voice >> extra;
        if (word != "voice" || voice.empty() || !extra.empty())
            fail(lesson.file, l.number, "after the speaker's name expected '| voice NAME', found '| " + parts[i] + "'");
        sp.voice = voice;
    }
    lesson.speakers.push_back(sp);
}

}  // namespace

// Returns null for an undeclared code, which readers use to detect both repeated declarations and
// unknown speakers. The pointer leads into the lesson's own list, so it is good only as long as
// that list stays unchanged.
const Speaker* Lesson::speaker(const std::string& code) const {
    for (const Speaker& s : speakers)
        if (s.code == code) return &s;
    return nullptr;
}

// Each line of dialogue is one page; vocabulary adds none.
int Course::pageCount() const {
    int n = 0;
    for (const Lesson& l : lessons) n += static_cast<int>(l.dialogue.size());
    return n;
}

// Collects every difference as a message, so that the caller can show them together and decide
// what to do. An empty result means that nothing differed.
std::vector<std::string> speakerMismatches(const Course& course) {
    std::vector<std::string> out;
    if (course.pageCount() != lp::lesson::kPages)
        out.push_back("the course has " + std::to_string(course.pageCount()) + " pages; the player expects " +
                      std::to_string(lp::lesson::kPages));
    for (const Lesson& l : course.lessons) {
        // Lessons outside the player's table have no row to compare with, and must be skipped
        // before the lookup.
        if (l.number < 1 || l.number > lp::lesson::kLessons) continue;
        const lp::lesson::LessonInfo& row = lp::lesson::lessonInfo(l.number);
        std::string codes;
        // Codes are joined in the order of the lines, repeats included: lines by W1, M1 and W1
        // give "W1 M1 W1". The table's text must match this exactly, down to the single spaces.
        for (const Sentence& s : l.dialogue) codes += (codes.empty() ? "" : " ") + s.code;
        if (codes != row.speakers)
            out.push_back(l.file.string() + ": the speakers of its lines (" + codes +
                          ") are not those of the player's lesson table (" + std::string(row.speakers) + ")");
    }
    return out;
}

// Counts runs of letters, digits and apostrophes: "don't" is one word, "well-known" two. Every
// byte from 0x80 up counts as part of a word, so an accented letter in UTF-8 does not split one.
int wordCount(const std::string& text) {
    int n = 0;
    bool in = false;
    for (unsigned char c : text) {
        bool part = std::isalnum(c) || c == '\'' || c >= 0x80;
        if (part && !in) ++n;
        in = part;
    }
    return n;
}

// Goes through the file once, with the current section deciding how a line is read. No heading
// leads back to the head, so title, card and speakers have to stand before the first section.
Lesson readLesson(const fs::path& file, int number) {
    Lesson lesson;
    lesson.number = number;
    lesson.file = file;
    enum class Section { Head, Dialogue, Vocabulary } section = Section::Head;
    for (const Line& l : readLines(file)) {
        if (l.text.front() == '[') {
            // A heading is accepted again only while its section is still empty, so entries cannot
            // be spread over two blocks of the same kind.
            if (l.text == "[dialogue]" && lesson.dialogue.empty())
                section = Section::Dialogue;
            else if (l.text == "[vocabulary]" && lesson.vocabulary.empty())
                section = Section::Vocabulary;
            else
                fail(file, l.number, "unexpected section " + l.text + " (expected [dialogue], then [vocabulary])");
            continue;
        }
        std::string key, value;
        switch (section) {
            case Section::Head:
                if (!splitKey(l.text, key, value))
                    fail(file, l.number, "expected 'key: value', found '" + l.text + "'");
                if (key == "title" || key == "card") {
                    if (value.empty()) fail(file, l.number, key + " is empty");
                    (key == "title" ? lesson.title : lesson.card) = value;
                } else if (key.rfind("speaker", 0) == 0) {
                    readSpeaker(lesson, l, key, value);
                } else {
                    fail(file, l.number, "unknown key '" + key + "' (expected title, card or speaker CODE)");
                }
                break;
            case Section::Dialogue: {
                if (!splitKey(l.text, key, value) || !isSpeakerCode(key))
                    fail(file, l.number, "expected 'CODE: sentence', found '" + l.text + "'");
                // Speakers must be declared before they are used, which catches a mistyped code at
                // the line where it stands.
                if (!lesson.speaker(key))
                    fail(file, l.number, "speaker " + key + " is not declared (add 'speaker " + key + ": Name')");
                if (value.empty()) fail(file, l.number, "the sentence of " + key + " is empty");
                lesson.dialogue.push_back({key, value, l.number});
                break;
            }
            case Section::Vocabulary: {
                // Split at bars only, so a meaning or an example may contain colons.
                auto parts = splitBars(l.text);
                if (parts.size() != 3 || parts[0].empty() || parts[1].empty() || parts[2].empty())
                    fail(file, l.number, "expected 'word | meaning | example', found '" + l.text + "'");
                lesson.vocabulary.push_back({parts[0], parts[1], parts[2], l.number});
                break;
            }
        }
    }
    if (lesson.title.empty()) fail(file, 1, "the lesson has no 'title:'");
    if (lesson.card.empty()) fail(file, 1, "the lesson has no 'card:'");
    if (lesson.dialogue.empty()) fail(file, 1, "the lesson has no [dialogue] lines");
    return lesson;
}

// Reads the settings first and the lessons after them, so a mistake in course.txt is reported
// before any lesson is opened.
Course readCourse(const fs::path& dir) {
    Course course;
    course.dir = dir;
    const fs::path head = dir / "course.txt";
    if (!fs::exists(head)) throw SourceError(head.string() + ": missing");
    for (const Line& l : readLines(head)) {
        std::string key, value;
        if (!splitKey(l.text, key, value)) fail(head, l.number, "expected 'key: value', found '" + l.text + "'");
        if (value.empty()) fail(head, l.number, key + " is empty");
        if (key == "title") {
            course.title = value;
        } else if (key == "level") {
            course.level = value;
        } else if (key == "socialUrl" || key == "websiteUrl") {
            if (value.rfind("https://", 0) != 0 && value.rfind("http://", 0) != 0)
                fail(head, l.number, key + " must be a web address (https://...)");
            (key == "socialUrl" ? course.socialUrl : course.websiteUrl) = value;
        } else if (key.rfind("closing ", 0) == 0) {
            // The track is the part of the key after "closing ", eight characters in all: "closing
            // 03" gives "03". A repeated track is an error, whereas a repeated title or level
            // replaces the earlier value.
            std::string track = trim(key.substr(8));
            if (course.closing.count(track)) fail(head, l.number, "the closing line of " + track + " is given twice");
            course.closing[track] = value;
        } else {
            fail(head, l.number,
                 "unknown key '" + key + "' (expected title, level, socialUrl, websiteUrl or closing TRACK)");
        }
    }
    // Tested after the whole file is read, because the keys may come in any order. Closing lines
    // are not required.
    const std::pair<const char*, const std::string*> required[] = {
        {"title", &course.title},
        {"level", &course.level},
        {"socialUrl", &course.socialUrl},
        {"websiteUrl", &course.websiteUrl},
    };
    for (const auto& [key, value] : required)
        if (value->empty()) throw SourceError(head.string() + ": '" + key + ":' is missing");

    const fs::path lessonsDir = dir / "lessons";
    if (!fs::is_directory(lessonsDir)) throw SourceError(lessonsDir.string() + ": missing");
    // A directory is listed in no particular order; the map sorts the files by number, and the
    // check for gaps below depends on that. Sorting the names as text would put "10" before "2".
    std::map<int, fs::path> files;
    for (const auto& e : fs::directory_iterator(lessonsDir)) {
        if (e.path().extension() != ".txt") continue;
        const std::string stem = e.path().stem().string();
        bool digits =
            !stem.empty() && std::all_of(stem.begin(), stem.end(), [](unsigned char c) { return std::isdigit(c); });
        // Three digits at most also keep the conversion to a number within range.
        if (!digits || stem.size() > 3)
            throw SourceError(e.path().string() + ": a lesson file is named by its number (01.txt, 02.txt, ...)");
        files[std::stoi(stem)] = e.path();
    }
    if (files.empty()) throw SourceError(lessonsDir.string() + ": no lessons (01.txt, 02.txt, ...)");
    int expect = 1;
    for (const auto& [n, file] : files) {
        // With files 1, 2 and 4, the third step expects 3 and finds 4, so the message says that
        // lesson 4 follows lesson 2.
        if (n != expect)
            throw SourceError(file.string() + ": lesson " + std::to_string(n) + " follows lesson " +
                              std::to_string(expect - 1) + " (lessons are numbered 1, 2, 3, ... without gaps)");
        // The lesson's number comes from its file name; nothing inside the file states it.
        course.lessons.push_back(readLesson(file, n));
        ++expect;
    }
    return course;
}

}  // namespace cb
