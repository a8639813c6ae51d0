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
//   say: TEXT                      narration that explains
//   repeat: TEXT                   a model sentence that the learner
//                                  repeats: a gap for it follows
//   ask: CUE | ANSWER              a prompt: the cue, a pause for the
//                                  learner to answer aloud, the answer
//   close: TEXT                    a closing line of the slide (on the
//                                  topic's last slide, of the topic): it
//                                  comes after everything else
//
// The narration of a slide is read in order; to fill the slide's stretch of
// its narration clip its repeat lines may come round once more, and then its
// closing lines end it.

#include <filesystem>
#include <string>
#include <vector>

namespace cb {

enum class LineKind { Say, Repeat, Ask, Close };

struct NarrationLine {
    int line = 0;  // in the file
    std::string text;
    LineKind kind = LineKind::Say;
    std::string answer;  // an ask line's answer
    bool repeat() const { return kind == LineKind::Repeat; }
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
