#pragma once
// The voices of the course and the engines behind them. flite runs in this
// process as a library; Festival runs as one long-lived child process per
// worker thread, fed Scheme on its standard input. Each voice carries its
// own stretch, measured so that every voice speaks at about 150 words a
// minute, slow enough for learners to follow.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tools/coursebuild/audio.h"

namespace cb {

enum class Engine { Flite, Festival };

struct Voice {
    const char* name;  // what a lesson's "| voice NAME" selects
    Engine engine;
    const char* engineVoice;  // flite: cmu_us_rms / cmu_us_awb; Festival: the voice function's name
    double stretch;           // durations times this (>1: slower)
    double semitones;         // pitch shift after synthesis, formants kept (0: none)
};

// All voices; nullptr for an unknown name.
const Voice* findVoice(const std::string& name);
const std::vector<Voice>& voices();
// The voice of a speaker code when the lesson names none: W1 -> slt,
// W2 -> slt-low, M1 -> rms, M2 -> awb, others by their letter.
const Voice& defaultVoice(const std::string& code);
// Everything about a voice that shapes its sound, for the cache key.
std::string voiceSettings(const Voice& v);

// One Festival process, started on first use and ended on destruction.
class Festival {
public:
    Festival(std::string program, std::filesystem::path workDir, int id);
    ~Festival();
    Festival(const Festival&) = delete;
    Festival& operator=(const Festival&) = delete;

    Sound synthesize(const Voice& v, const std::string& text);

private:
    void start();
    void send(const std::string& scheme);
    void waitFor(const std::string& marker);
    std::string errorTail() const;

    std::string program_;
    std::filesystem::path dir_;
    int id_;
    int pid_ = -1, in_ = -1, out_ = -1;
    std::string pending_;  // output read past the last line
    std::string voice_;    // the voice function last selected
    long serial_ = 0;
};

// Speaks `text` in voice `v` with flite (serialised: the library keeps
// global state). Returns the engine's own rate, before any processing.
Sound fliteSynthesize(const Voice& v, const std::string& text);

// Escapes text for a Scheme string literal: backslashes and double quotes
// are escaped, control characters become blanks.
std::string schemeString(const std::string& text);

}  // namespace cb
