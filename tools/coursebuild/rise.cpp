#include "tools/coursebuild/rise.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <stdexcept>
#include <utility>
#include <vector>

#include "melody/pitch.h"
#include "tools/coursebuild/layout.h"

namespace cb {

namespace {

// The pitch track of a sentence brought to the clips' loudness.
std::vector<double> heardTrack(const Sound& s) {
    Sound heard = s;
    try {
        normalise(heard, layout::kTargetLufs, layout::kMaxTruePeakDb);
    } catch (const std::runtime_error&) {
        // Too short to measure its loudness: measured as it is.
    }
    return melody::pitchTrack(heard.samples, heard.rate);
}

double heardMovement(const Sound& s) { return melody::finalMovement(heardTrack(s)); }

// How long the sound goes on after its last voiced frame ends.
double afterVoicing(const Sound& s, const std::vector<double>& track) {
    std::size_t last = track.size();
    while (last > 0 && track[last - 1] <= 0) --last;
    if (last == 0) return 0;
    const double voiceEnd = static_cast<double>(last - 1) * melody::kHop + melody::kWindow;
    return std::max(0.0, s.seconds() - voiceEnd);
}

}  // namespace

// A yes/no question's end: the glide that turns the engine's own ending into
// a rise of the target size, measured on the result and corrected. An
// ending that already rises far enough is the voice's own and is kept.
// Every rise is measured as it will be heard: after the voice's own pitch
// and formant change, and at the clip's loudness (the pitch tracker takes a
// quiet frame for silence, so the engine's softer level moved where the
// voicing seemed to end). The glide ends either where the voice ends as
// the tracker hears it (a final unvoiced sound, a creak or a breath after
// it would take a glide to the sound's end past the voice) or at the
// sound's end (where the voice fades out into it); the one heard to rise
// most is kept and corrected. A glide whose end cannot be measured (no
// voice left to hear) counts below any that can.
Sound riseAtEnd(const Sound& part, VoiceShape shape) {
    using namespace layout;
    Sound shaped = shape.changes() ? reshapeVoice(part, shape) : part;
    const std::vector<double> track = heardTrack(shaped);
    const double own = melody::finalMovement(track);
    if (std::isfinite(own) && own >= kRiseKept) return shaped;
    struct Glide {
        Sound sound;
        double semitones = 0, endBefore = 0, seconds = 0, got = 0;
        bool beats(const Glide& other) const {
            return std::isfinite(got) && (!std::isfinite(other.got) || got > other.got);
        }
    };
    auto glide = [&](double semitones, double endBefore, double seconds) {
        shape.endSemitones = std::clamp(semitones, kRiseLeast, kRiseMost);
        shape.endBefore = endBefore;
        shape.endSeconds = seconds;
        Glide g{reshapeVoice(part, shape), shape.endSemitones, endBefore, seconds, 0};
        g.got = heardMovement(g.sound);
        return g;
    };
    auto farEnough = [](const Glide& g) { return std::isfinite(g.got) && g.got >= kRiseTarget - 0.5; };
    const double first = std::isfinite(own) ? kRiseTarget - own : kRiseTarget;
    const double afterVoice = afterVoicing(shaped, track);
    // Where the glide lies: from the last stressed syllable's end to the
    // voice's end; from earlier, where the voice's own fall sets off before
    // that syllable ends; to the sound's end, where the voice fades out.
    const std::pair<double, double> places[] = {
        {afterVoice, kRiseSeconds}, {afterVoice, kRiseLongSeconds}, {0.0, kRiseSeconds + kTailMargin}};
    Glide best = glide(first, places[0].first, places[0].second);
    for (std::size_t i = 1; i < std::size(places) && !farEnough(best); ++i) {
        Glide next = glide(first, places[i].first, places[i].second);
        if (next.beats(best)) best = std::move(next);
    }
    for (int pass = 1; pass < kRisePasses && std::isfinite(best.got) && !farEnough(best); ++pass) {
        Glide next = glide(best.semitones + (kRiseTarget - best.got), best.endBefore, best.seconds);
        if (next.beats(best)) best = std::move(next);
    }
    return best.sound;
}

}  // namespace cb
