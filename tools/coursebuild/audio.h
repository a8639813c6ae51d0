#pragma once
// Mono sound in memory and the steps that turn a raw sentence (from a speech
// engine or a recording) into the clip a track is assembled from: pitch
// and formant changes, resampling, trimming, loudness normalisation, and FLAC files.
// Failures throw std::runtime_error with a one-line message.

#include <filesystem>
#include <string>
#include <vector>

namespace cb {

struct Sound {
    int rate = 0;
    std::vector<float> samples;  // mono, nominally within -1..1

    double seconds() const { return rate ? static_cast<double>(samples.size()) / rate : 0; }
};

// Any file libsndfile reads (WAV, FLAC, ...); several channels are mixed down.
Sound readSound(const std::filesystem::path& file);

// Writes 44,100 Hz (or the sound's rate) FLAC, 16 or 24 bits, through a
// temporary file so that a failed write never leaves half a file behind.
void writeFlac(const std::filesystem::path& file, const Sound& s, int bits);

// Band-limited resampling with libsamplerate's best converter.
Sound resample(const Sound& s, int rate);

// How a voice is changed after synthesis, keeping the duration: the pitch
// moves by `semitones` with the formants (the vocal tract's resonances)
// kept, so the speaker sounds like another person rather than a sped-up
// tape; the formants move by the factor `formants` on their own (>1: a
// shorter vocal tract); and over the last `endSeconds` the pitch glides,
// smoothly, a further `endSemitones`, reaching it `endBefore` seconds
// before the end (the rise of a yes/no question).
struct VoiceShape {
    double semitones = 0;
    double formants = 1;
    double endSemitones = 0;
    double endSeconds = 0;
    // The glide reaches its top this long before the sound ends and holds
    // it there (the unvoiced sounds and the silence after the voice).
    double endBefore = 0;
    // The rate the change is made at (0: the sound's own): the voice
    // engine's own rate. Rubber Band's finer engine scales the formants
    // more cleanly at a neural voice's 22,050 Hz than at the 44,100 Hz it
    // is resampled to (DNSMOS, docs/course-audio.md).
    int rate = 0;

    bool changes() const { return semitones != 0 || formants != 1 || endSemitones != 0; }
};

Sound reshapeVoice(const Sound& s, const VoiceShape& shape);

// Cuts the silence before and after the speech (keeping short margins) and
// shortens any pause inside it that is longer than `maxPause` seconds.
Sound trimSpeech(const Sound& s, double maxPause);

struct Loudness {
    double lufs = 0;        // integrated loudness before the gain
    double truePeakDb = 0;  // after the gain
    bool limited = false;   // the peak, not the loudness, set the gain
};

// Scales the sound to the target integrated loudness, or lower if its true
// peak would pass the ceiling. Throws if the sound is silent.
Loudness normalise(Sound& s, double targetLufs, double maxTruePeakDb);

// As normalise, but where the sound's peaks would pass the ceiling at the
// target loudness (a neural voice's plosives stand well above its level),
// a limiter holds them down, dipping the gain smoothly over a few
// milliseconds round each one, so that the whole sound still reaches the
// target. `limited` tells that the limiter could not get there.
Loudness level(Sound& s, double targetLufs, double maxTruePeakDb);

}  // namespace cb
