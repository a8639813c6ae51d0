#pragma once
// The quiz panel quizehome (symbol quiz_panel) with its question deck,
// laid out from course/quiz.txt and the quiz's table (quiz/quiz_table.h),
// and the expected answers, which the pack carries as settings.
//
// course/quiz.txt:
//   group: TITLE | INSTRUCTION     starts a group of questions
//   divider: TITLE | TEXT          the divider page before the next group
//   SENTENCE | WORD | ANSWER       a question with one gap "___"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace cb {

struct QuizQuestion {
    int frame = 0;  // the deck frame, which is also the question's number
    std::string sentence, word, answer;
};
struct QuizPage {
    std::string title, text;
};
struct Quiz {
    std::vector<QuizPage> groups, dividers;  // by group; by divider
    std::vector<QuizQuestion> questions;     // in deck order
};

// Reads and checks the quiz source; throws SourceError naming file and line.
Quiz readQuiz(const std::filesystem::path& file);

// Adds quiz_panel and the symbols it uses; and the expected answers to the
// manifest's settings.
void quizSymbols(const Quiz& quiz, nlohmann::ordered_json& symbols);
void quizSettings(const Quiz& quiz, nlohmann::ordered_json& settings);

}  // namespace cb
