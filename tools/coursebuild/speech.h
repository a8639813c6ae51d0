#pragma once
// The voices of the course and the engines behind them. The Piper voices
// (neural, from models downloaded by name) run in one long-lived Python
// process per worker thread; flite runs in this process as a library;
// Festival runs as one long-lived child process per worker thread, fed
// Scheme on its standard input. A voice is an engine's voice with its own
// pace, and, for the course's many speakers, a pitch and a vocal-tract size
// of its own (a formant-preserving pitch shift and a formant scaling after
// synthesis).

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "tools/coursebuild/audio.h"
#include "tools/coursebuild/child_process.h"
#include "tools/coursebuild/lexicon.h"

namespace cb {

enum class Engine { Flite, FestivalHts, Piper };

struct Voice {
    const char* name;  // what a lesson's "| voice NAME" selects
    char sex;          // 'W' or 'M': the speakers it may speak for
    Engine engine;
    // flite: cmu_us_rms, ...; Festival: the voice function's name; Piper:
    // the model's name in the voice repository (en_GB-cori-high).
    const char* engineVoice;
    double stretch;         // durations times this (>1: slower; Piper's length scale)
    double semitones;       // pitch shift after synthesis (0: none)
    double formants;        // formant scale after synthesis (1: the voice's own; >1: a smaller person)
    const char* character;  // a few words on how it sounds, for the course's notes
    // Piper: the scale of the noise the model draws for the sound (its
    // noise_scale; 0: the model's own). Less noise leaves less breath and
    // hiss between the harmonics for a pitch and formant shift to smear.
    double noise = 0;
    // flite: the mean pitch (Hz) the engine itself aims its intonation at,
    // so that the vocoder makes the pitch instead of a shift after it (0:
    // the voice's own).
    double engineF0 = 0;
    // Piper: the speaker of a multi-speaker model (-1: a model of one), and
    // the accent its words are turned into phonemes in, whatever the model
    // was trained on: 'B' British, 'A' American.
    int speaker = -1;
    char accent = 'B';
};

// The voice of the grammar narration and of the tracks' closing lines.
inline constexpr const char* kNarratorVoice = "lj";

// All voices; nullptr for an unknown name.
const Voice* findVoice(const std::string& name);
const std::vector<Voice>& voices();
// The voice of a speaker code when the lesson names none: W1 -> cori,
// other women -> lj, M1 -> john, other men -> john-deep.
const Voice& defaultVoice(const std::string& code);
// Whether a voice's pitch and formants are changed at its engine's own rate,
// before the sound is resampled to the clips' rate (the Piper voices: their
// shifts score higher by DNSMOS so, docs/course-audio.md), rather than after.
bool shiftsAtEngineRate(const Voice& v);
// Everything about a voice that shapes its sound, for the cache key.
std::string voiceSettings(const Voice& v);

// Adds the course's own pronunciations to the engines' lexicons; call once
// before any synthesis.
void usePronunciations(const std::vector<Pronunciation>& lexicon);
// The course's own pronunciations, for the Piper voices.
const std::vector<Pronunciation>& piperPronunciations();

// One Festival process, started on first use and ended on destruction.
class Festival {
public:
    Festival(std::string program, std::filesystem::path workDir, int id);

    Sound synthesize(const Voice& v, const std::string& text);

private:
    void waitFor(const std::string& marker);

    LineProcess process_;
    std::filesystem::path dir_;
    int id_;
    std::string voice_;  // the voice function last selected
    long serial_ = 0;
};

// Where the Piper voices come from: the Python of the build's virtual
// environment, the script that speaks (piper_voice.py), the folder models
// are downloaded into by name, and a folder of the author's own models
// (NAME.onnx and NAME.onnx.json) looked in first.
struct PiperSetup {
    std::string python = "python3";
    std::filesystem::path script;
    std::filesystem::path downloads;
    std::filesystem::path models;
};

// One Piper process, started on first use and ended on destruction.
class Piper {
public:
    Piper(const PiperSetup& setup, std::filesystem::path workDir, int id);

    // Makes sure a model is at hand, downloading it if need be. Throws one
    // line naming the model when it is neither in the folder nor to be had.
    void fetch(const std::string& model);
    Sound synthesize(const Voice& v, const std::string& text);

private:
    std::string ask(const std::string& request, int seconds);

    LineProcess process_;
    std::filesystem::path dir_;
    int id_;
};

// The Piper processes of one run of the course build, one a worker and
// cache folder, kept from one batch of clips to the next (the lessons, the
// narration, its lines said again at another pace) so that each process
// loads each of its models once.
class PiperPool {
public:
    // The process of worker `id`, started on first use.
    Piper& worker(const PiperSetup& setup, const std::filesystem::path& workDir, int id);

private:
    std::mutex mutex_;
    std::map<std::pair<std::filesystem::path, int>, std::unique_ptr<Piper>> processes_;
};

// The engines a build speaks through. Copies share one pool of Piper
// processes.
struct Engines {
    std::string festival = "festival";
    PiperSetup piper;
    std::shared_ptr<PiperPool> piperPool = std::make_shared<PiperPool>();
};

// Speaks `text` in voice `v` with flite (serialised: the library keeps
// global state). Returns the engine's own rate, before any processing.
Sound fliteSynthesize(const Voice& v, const std::string& text);

// Escapes text for a Scheme string literal: backslashes and double quotes
// are escaped, control characters become blanks.
std::string schemeString(const std::string& text);

}  // namespace cb
