#pragma once
// The grammar topics of the course: course/grammar/1.txt to 6.txt, one a
// topic panel from the top, each the slides of its deck and the narration
// of every slide.
//
//   title: TITLE                   the topic, on its panel and title slide
//   subtitle: TEXT                 under the title on the title slide
//   slide: HEADING                 starts a content slide
//   rule: TEXT                     the slide's rule, a short paragraph
//   table: HEAD | HEAD [| HEAD]    a table of forms: its header row...
//   row: CELL | CELL [| CELL]      ...and its rows
//   example: TEXT                  an example sentence on the slide
//   say: TEXT                      narration
//   repeat: TEXT                   narration that the learner repeats: a
//                                  gap for it follows
//
// The narration of a slide is read in order and then, to fill the slide's
// stretch of its narration clip, its repeat lines come round again.

#include <filesystem>
#include <string>
#include <vector>

namespace cb {

struct NarrationLine {
    int line = 0;  // in the file
    std::string text;
    bool repeat = false;
};

struct GrammarSlide {
    int line = 0;
    std::string heading, rule;
    std::vector<std::string> tableHead;
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> examples;
    std::vector<NarrationLine> narration;
};

struct GrammarTopic {
    std::filesystem::path file;
    int number = 0;  // its panel, 1 at the top
    std::string title, subtitle;
    std::vector<GrammarSlide> slides;  // the content slides: deck slides 2 on
};

// Reads course/grammar/1.txt to 6.txt; each topic has as many content
// slides as its deck. Throws SourceError naming file and line.
std::vector<GrammarTopic> readGrammar(const std::filesystem::path& dir);

}  // namespace cb
