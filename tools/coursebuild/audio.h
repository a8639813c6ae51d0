#pragma once
// Mono sound in memory and the steps that turn a raw sentence (from a speech
// engine or a recording) into the clip a track is assembled from: pitch
// shift, resampling, trimming, loudness normalisation, and FLAC files.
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

// Shifts the pitch by `semitones` keeping the duration and the formants
// (the vocal tract's resonances), so the speaker sounds like another person
// rather than a sped-up or slowed-down recording.
Sound shiftPitch(const Sound& s, double semitones);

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

}  // namespace cb
