/*
 * Lays one slide's clips into a fixed number of samples and decides how long each silence lasts.
 * The written lines go down first with their shortest gaps, and the slide is refused if even those
 * overrun. Spare room then pays for a second hearing of repeat lines, next for wider gaps, and
 * what is left becomes the closing rest. Pieces and their gap limits travel in parallel lists, so
 * each change to one must be made to the other.
 */
#include "tools/coursebuild/narration_layout.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

namespace cb {

namespace {

long long secondsToSamples(double s, int rate) { return std::llround(s * rate); }

// The gap after a piece as first laid, and the most it may widen to.
struct Gap {
    // Both in samples; `most` is never below `base`, so the room to widen is never negative.
    long long base, most;
};

// `answer` matters only for a cue, where the learner needs time for a sentence not yet heard. An
// answer of 1 s gives 1.5 s and 1.8 s, both raised to the 2 s minimum, so that gap cannot widen;
// an answer of 2 s gives 3 s, widening to 3.6 s.
Gap gapOf(const Piece& p, long long answer, int rate) {
    using namespace narration;
    switch (p.kind) {
        case PieceKind::Repeat:
            return {std::llround(kRepeatGap * static_cast<double>(p.samples)),
                    std::llround(kRepeatGapMost * static_cast<double>(p.samples))};
        case PieceKind::Cue: {
            const long long least = secondsToSamples(kAnswerLeast, rate);
            return {std::max(least, std::llround(kRepeatGap * static_cast<double>(answer))),
                    std::max(least, std::llround(kRepeatGapMost * static_cast<double>(answer)))};
        }
        default:
            return {secondsToSamples(kSayGap, rate), secondsToSamples(kSayGapMost, rate)};
    }
}

std::string secondsText(long long samples, int rate) {
    return std::to_string(static_cast<int>(std::lround(static_cast<double>(samples) / rate))) + " s";
}

}  // namespace

// The switch has no default, so a compiler that checks enum switches can point out a kind added
// without a name; "?" covers values outside the enum.
const char* kindName(PieceKind k) {
    switch (k) {
        case PieceKind::Say:
            return "say";
        case PieceKind::Repeat:
            return "repeat";
        case PieceKind::Cue:
            return "cue";
        case PieceKind::Answer:
            return "answer";
        case PieceKind::LeadIn:
            return "lead-in";
        case PieceKind::Close:
            return "close";
    }
    return "?";
}

SlideFill fillSlide(const std::vector<SlideLine>& lines, const SlideLine& leadIn, long long room, int rate) {
    std::vector<Piece> body, closing;
    std::vector<Gap> bodyGaps, closingGaps;
    std::map<std::size_t, int> heard;  // model sentences by clip
    auto add = [&](std::vector<Piece>& to, std::vector<Gap>& gaps, const SlideLine& l) {
        Piece p{l.kind, l.clip, l.samples, 0, true};
        for (const Piece& q : body) p.first = p.first && q.clip != l.clip;
        const Gap g = gapOf(p, l.answer, rate);
        p.gap = g.base;
        to.push_back(p);
        gaps.push_back(g);
        // Repeats and answers count together by clip, so a sentence given as an answer and also
        // written as a repeat has used up both hearings.
        if (isModel(l.kind)) ++heard[l.clip];
    };
    // Closing lines are held in their own lists so that the second round can still be appended to
    // the body before them.
    for (const SlideLine& l : lines)
        add(l.kind == PieceKind::Close ? closing : body, l.kind == PieceKind::Close ? closingGaps : bodyGaps, l);
    auto length = [](const std::vector<Piece>& ps) {
        long long n = 0;
        for (const Piece& p : ps) n += p.samples + p.gap;
        return n;
    };
    const long long closingLength = length(closing);
    long long used = length(body) + closingLength;
    // Silence after the final piece may run past the stretch; only speech and the gaps between
    // pieces must fit.
    const long long lastGap = closing.empty() ? (body.empty() ? 0 : body.back().gap) : closing.back().gap;
    if (used - lastGap > room)
        throw std::runtime_error("speaks for " + secondsText(used - lastGap, rate) + ", more than its stretch holds (" +
                                 secondsText(room, rate) + "); shorten its narration");

    // The second round: each model sentence heard fewer than twice, while
    // it fits before the closing lines; the lead-in only with a line after it.
    std::vector<const SlideLine*> again;
    // The limit governs only what is added here: lines written more often than that all stay.
    for (const SlideLine& l : lines)
        if (l.kind == PieceKind::Repeat && heard[l.clip] < narration::kMostHearings &&
            std::none_of(again.begin(), again.end(), [&](const SlideLine* a) { return a->clip == l.clip; }))
            again.push_back(&l);
    bool ledIn = false;
    for (const SlideLine* l : again) {
        Piece p{PieceKind::Repeat, l->clip, l->samples, 0, false};
        const Gap g = gapOf(p, 0, rate);
        p.gap = g.base;
        // The lead-in and its gap are charged to the first repeated sentence, so the two are laid
        // together or not at all.
        const long long lead = ledIn ? 0 : leadIn.samples + gapOf({PieceKind::LeadIn}, 0, rate).base;
        // Stops at the first sentence that does not fit, even if a shorter one follows, so the
        // second round keeps the written order without holes.
        if (used + lead + p.samples + p.gap > room) break;
        if (!ledIn) {
            Piece lp{PieceKind::LeadIn, leadIn.clip, leadIn.samples, 0, true};
            for (const Piece& q : body) lp.first = lp.first && q.clip != leadIn.clip;
            const Gap lg = gapOf(lp, 0, rate);
            lp.gap = lg.base;
            body.push_back(lp);
            bodyGaps.push_back(lg);
            used += lead;
            ledIn = true;
        }
        body.push_back(p);
        bodyGaps.push_back(g);
        used += p.samples + p.gap;
        ++heard[l->clip];
    }

    SlideFill fill;
    fill.pieces = body;
    fill.pieces.insert(fill.pieces.end(), closing.begin(), closing.end());
    std::vector<Gap> gaps = bodyGaps;
    gaps.insert(gaps.end(), closingGaps.begin(), closingGaps.end());
    // What is left widens the explaining gaps first, then the gaps to speak
    // in, each to its most, in proportion to what it may still take; the
    // very last gap stays as laid, so the rest falls after it.
    long long spare = std::max(0LL, room - used);
    // Answers, lead-ins and closing lines count as explaining here; only repeats and cues leave a
    // gap to speak in.
    for (bool speaking : {false, true}) {
        long long free = 0;
        // Writing i + 1 < size() leaves out the last piece and also holds for an empty slide,
        // where size() - 1 would wrap round.
        for (std::size_t i = 0; i + 1 < fill.pieces.size(); ++i) {
            const bool s = fill.pieces[i].kind == PieceKind::Repeat || fill.pieces[i].kind == PieceKind::Cue;
            if (s == speaking) free += gaps[i].most - fill.pieces[i].gap;
        }
        if (free <= 0 || spare <= 0) continue;
        // With 1000 samples spare and 4000 that could be taken, the share is 0.25, and a gap with
        // 800 left to grow gets 200. The cap at 1 stops each gap at its most.
        const double share = std::min(1.0, static_cast<double>(spare) / static_cast<double>(free));
        for (std::size_t i = 0; i + 1 < fill.pieces.size(); ++i) {
            Piece& p = fill.pieces[i];
            const bool s = p.kind == PieceKind::Repeat || p.kind == PieceKind::Cue;
            if (s != speaking) continue;
            // The cast rounds down, so the gaps together do not take more than is spare; the few
            // samples left over pass to the next round or to the rest.
            const long long more = static_cast<long long>(share * static_cast<double>(gaps[i].most - p.gap));
            p.gap += more;
            spare -= more;
        }
    }
    // Measured afresh from the final gaps; the last gap may itself overrun the room, and then the
    // rest is 0.
    fill.rest = std::max(0LL, room - length(fill.pieces));
    return fill;
}

}  // namespace cb
