#pragma once
// How one grammar slide's narration fills its stretch: the lines as
// written (closing lines held back), then the repeat lines once more while
// they fit, then the closing lines, last of all. Gaps: after an explaining
// line 0.6 s, widened to at most 0.8 s; after a model sentence the learner
// repeats, 1.5 times the sentence, widened to at most 1.8 times; after a
// prompt, time to answer before the answer is given. No model sentence is
// heard more than twice. Plain arithmetic on clip lengths, so that the
// course tests can check it without a synthesizer.

#include <cstddef>
#include <string>
#include <vector>

namespace cb {

enum class PieceKind { Say, Repeat, Cue, Answer, LeadIn, Close };

// A clip of the slide, in samples at `rate`.
struct SlideLine {
    PieceKind kind = PieceKind::Say;
    std::size_t clip = 0;   // which clip says it (one clip a distinct text)
    long long samples = 0;  // its length
    long long answer = 0;   // a cue: the length of its answer, which follows it
};

struct Piece {
    PieceKind kind = PieceKind::Say;
    std::size_t clip = 0;
    long long samples = 0, gap = 0;  // the clip, and the silence after it
    bool first = true;               // the first time the slide says this clip
};

struct SlideFill {
    std::vector<Piece> pieces;
    long long rest = 0;  // the silence left after the last piece's gap
};

namespace narration {
inline constexpr double kSayGap = 0.6, kSayGapMost = 0.8;        // seconds after an explaining line
inline constexpr double kRepeatGap = 1.5, kRepeatGapMost = 1.8;  // times the model sentence
inline constexpr double kAnswerLeast = 2.0;                      // seconds to answer a prompt, at least
inline constexpr int kMostHearings = 2;                          // of one model sentence on a slide
inline constexpr double kLongestRest = 4.0;  // seconds a stretch may end in silence without a warning
}  // namespace narration

// Lays out the slide's lines (in written order; closing lines last) in
// `room` samples. `leadIn` introduces the second round. Throws
// std::runtime_error with the measure when the lines as written do not fit.
// A slide with too little to say ends in silence (`rest`).
SlideFill fillSlide(const std::vector<SlideLine>& lines, const SlideLine& leadIn, long long room, int rate);

// Whether a piece is a model sentence (the learner repeats or answers it).
inline bool isModel(PieceKind k) { return k == PieceKind::Repeat || k == PieceKind::Answer; }
const char* kindName(PieceKind k);

}  // namespace cb
