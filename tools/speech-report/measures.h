#pragma once
// The measurements the speech report makes besides the pitch (which is the
// course build's own, melody/pitch.h): where a sentence sounds,
// and how far a recognizer's words are from the text.

#include <string>
#include <vector>

namespace sr {

// The first and one past the last 10 ms window louder than `floorDb`
// (dBFS) within [from, to); first == last when none is.
struct Sounding {
    long long first = 0, last = 0;
};
Sounding soundingSpan(const std::vector<float>& samples, int rate, long long from, long long to, double floorDb);

// The harmonic-to-noise ratio (dB) of each voiced frame of a pitch track
// (melody::pitchTrack's frames: 40 ms every 10 ms): how much of the frame
// repeats at its pitch period. Roughness or phasiness from a pitch shift
// lowers it against the unshifted voice.
std::vector<double> harmonicity(const std::vector<float>& samples, int rate, const std::vector<double>& track);

// The largest step between neighbouring samples, in dB of full scale: a
// click stands out far above the steps of speech.
double largestStep(const std::vector<float>& samples);

// The words of a text as they are compared: lower case, apostrophes kept,
// hyphens and other marks break words, and each word in its common form
// (tools/speech-report/word_forms.h).
std::vector<std::string> comparableWords(const std::string& text);

// The word edit distance (substitutions, insertions, deletions) between a
// reference and a hypothesis.
int wordErrors(const std::vector<std::string>& reference, const std::vector<std::string>& hypothesis);

}  // namespace sr
