#pragma once
// The course sources an author writes (course/course.txt and
// course/lessons/NN.txt), read into plain data. A malformed source is a
// SourceError that names the file and line; nothing here touches audio.
//
// A lesson file:
//   title: Nice to Meet You
//   card: Carlos arrives at his new language school and meets Sarah.
//   speaker W1: Sarah
//   speaker M1: Carlos | voice rms        (the voice is optional)
//   [dialogue]
//   W1: Good morning!
//   [vocabulary]
//   reception | the desk near the door | Please ask at reception.
// Lines whose first non-blank character is '#' are comments; blank lines
// are ignored.

#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace cb {

struct SourceError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Speaker {
    std::string code;   // M1, M2, W1, W2, ...
    std::string name;   // the character's name
    std::string voice;  // the voice that speaks this speaker's lines, if the author chose one
    int line = 0;
};

struct Sentence {
    std::string code;  // the speaker
    std::string text;
    int line = 0;
};

struct VocabEntry {
    std::string word, meaning, example;
    int line = 0;
};

struct Lesson {
    int number = 0;
    std::filesystem::path file;
    std::string title, card;
    std::vector<Speaker> speakers;  // in the order the file gives them
    std::vector<Sentence> dialogue;
    std::vector<VocabEntry> vocabulary;

    const Speaker* speaker(const std::string& code) const;
};

struct Course {
    std::filesystem::path dir;
    std::string title, level, socialUrl, websiteUrl;
    std::map<std::string, std::string> closing;  // track -> its closing line
    std::vector<Lesson> lessons;                 // lesson 1 first

    int pageCount() const;
};

// "l" + lesson + "man"/"woman" + the speaker's number: W2 of lesson 6 is
// "l6woman2".
// Where the course's lessons differ from the player's lesson table (its page
// count, or the speaker of a line): one line each; none when they agree.
std::vector<std::string> speakerMismatches(const Course& course);

// Splits a line of text into words as a listener counts them (runs of
// letters, digits and apostrophes).
int wordCount(const std::string& text);

// Reads course.txt and every lessons/NN.txt of `dir`; throws SourceError.
Course readCourse(const std::filesystem::path& dir);

// The parts, for tests and for tools that read one file.
Lesson readLesson(const std::filesystem::path& file, int number);

}  // namespace cb
