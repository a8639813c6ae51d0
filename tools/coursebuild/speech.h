#pragma once
// The voices of the course and the engines behind them. flite runs in this
// process as a library; Festival runs as one long-lived child process per
// worker thread, fed Scheme on its standard input. A voice is an engine's
// voice with its own pace, and, for the course's many speakers, a pitch and
// a vocal-tract size of its own (a formant-preserving pitch shift and a
// formant scaling after synthesis).

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tools/coursebuild/audio.h"
#include "tools/coursebuild/lexicon.h"

namespace cb {

enum class Engine { Flite, FestivalHts };

struct Voice {
    const char* name;  // what a lesson's "| voice NAME" selects
    char sex;          // 'W' or 'M': the speakers it may speak for
    Engine engine;
    const char* engineVoice;  // flite: cmu_us_rms, ...; Festival: the voice function's name
    double stretch;           // durations times this (>1: slower)
    double semitones;         // pitch shift after synthesis (0: none)
    double formants;          // formant scale after synthesis (1: the voice's own; >1: a smaller person)
    const char* character;    // a few words on how it sounds, for the course's notes
    // flite: the mean pitch (Hz) the engine itself aims its intonation at,
    // so that the vocoder makes the pitch instead of a shift after it (0:
    // the voice's own).
    double engineF0 = 0;
};

// All voices; nullptr for an unknown name.
const Voice* findVoice(const std::string& name);
const std::vector<Voice>& voices();
// The voice of a speaker code when the lesson names none: W1 -> slt,
// other women -> slt-warm, M1 -> rms, other men -> rms-deep.
const Voice& defaultVoice(const std::string& code);
// Everything about a voice that shapes its sound, for the cache key.
std::string voiceSettings(const Voice& v);

// Adds the course's own pronunciations to both engines' lexicons; call once
// before any synthesis.
void usePronunciations(const std::vector<Pronunciation>& lexicon);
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
