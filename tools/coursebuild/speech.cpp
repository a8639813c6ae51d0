#include "tools/coursebuild/speech.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>

extern "C" {
#include <flite/flite.h>
cst_voice* register_cmu_us_rms(const char* voxdir);
cst_voice* register_cmu_us_awb(const char* voxdir);
cst_voice* register_cmu_us_slt(const char* voxdir);
cst_lexicon* cmu_lex_init(void);
}

namespace cb {
namespace fs = std::filesystem;

// The neural voices are Piper's: of the voice repository's English models
// the cache serves three, a British woman (cori, a "high" model: fuller and
// about five times slower to run than a "medium" one), an American woman
// (ljspeech) and an American man (john). All three are given British
// English phonemes (espeak-ng's en), so that "aunt", "tomato" and "car"
// have British vowels whatever accent the model was trained on. The other
// voices are these with another pitch and another vocal-tract length, as
// below. Each one's stretch (Piper's length scale) gives about 130 words a
// minute, pauses included. Six of the shifted voices draw less noise than
// their model's own 0.667 (the number after their few words): a shift
// smears the breath and hiss between the harmonics, and with less of it a
// naturalness predictor (DNSMOS) scored them 0.05-0.18 higher with no more
// words misheard (docs/course-audio.md has the trial).
//
// The older voices stay for a course that names them. Their stretches come
// from measuring each voice on the course's sentences (coursebuild prints
// the words a minute per voice after every build). Festival's HTS voice
// takes its durations from its own models and ignores Duration_Stretch, so
// its stretch becomes the HTS engine's speed ("-r", its inverse).
//
// Debian has one woman's voice for English (slt, as an HTS voice in
// Festival and as a clustergen voice in flite) and a few men (rms, awb and
// kal in flite; kal and the Festival diphone voices kal and ked sound far
// more mechanical and the speech report's recognizer understood them worst,
// so they are not used). The other voices are these with another pitch and
// another vocal-tract length. Where the engine can, it makes the pitch
// itself (flite's clustergen slt aims its intonation at engineF0); else the
// pitch moves after synthesis in semitones with the formants kept. The
// formants move on their own by up to 16 %, as between two people of the
// same sex. The recognizer understands slt far better with its formants
// lower (0.84 to 0.92) and the men with theirs a little higher, so the
// changes lean that way (docs/course-audio.md has the trials). Any two
// voices of one sex lie at least a semitone apart in median pitch or 0.04
// apart in formant factor.
const std::vector<Voice>& voices() {
    static const std::vector<Voice> all{
        {"cori", 'W', Engine::Piper, "en_GB-cori-high", 1.52, 0, 1, "British, clear and warm"},
        {"cori-low", 'W', Engine::Piper, "en_GB-cori-high", 1.52, -2.0, 0.95, "British, lower, an older woman"},
        {"cori-bright", 'W', Engine::Piper, "en_GB-cori-high", 1.52, 2.0, 1.05, "British, higher and lighter", 0.45},
        {"lj", 'W', Engine::Piper, "en_US-ljspeech-medium", 1.47, 0, 1, "even, a reader's voice"},
        {"lj-warm", 'W', Engine::Piper, "en_US-ljspeech-medium", 1.47, -2.5, 0.94, "lower and fuller", 0.3},
        {"lj-bright", 'W', Engine::Piper, "en_US-ljspeech-medium", 1.47, 2.5, 1.06, "high and bright, a young woman",
         0.3},
        {"john", 'M', Engine::Piper, "en_US-john-medium", 1.35, 0, 1, "mid-pitched, friendly"},
        {"john-deep", 'M', Engine::Piper, "en_US-john-medium", 1.35, -2.5, 0.95, "deep, calm"},
        {"john-mature", 'M', Engine::Piper, "en_US-john-medium", 1.35, -1.0, 0.90, "a larger, older man", 0.3},
        {"john-light", 'M', Engine::Piper, "en_US-john-medium", 1.35, 2.0, 1.04, "lighter"},
        {"john-young", 'M', Engine::Piper, "en_US-john-medium", 1.35, 4.0, 1.08, "higher, a young man", 0.45},
        {"john-bright", 'M', Engine::Piper, "en_US-john-medium", 1.35, 1.0, 1.12, "bright, a slight man", 0.3},
        {"slt", 'W', Engine::FestivalHts, "cmu_us_slt_arctic_hts", 1.55, -0.5, 0.93, "clear, mid-pitched"},
        {"slt-warm", 'W', Engine::FestivalHts, "cmu_us_slt_arctic_hts", 1.55, -2.5, 0.89, "lower and fuller"},
        {"slt-mature", 'W', Engine::FestivalHts, "cmu_us_slt_arctic_hts", 1.55, -0.3, 0.85, "an older woman"},
        {"slt-unit", 'W', Engine::Flite, "cmu_us_slt", 1.48, 0, 0.92, "lighter, the same woman recorded another way", 0,
         192},
        {"slt-clear", 'W', Engine::Flite, "cmu_us_slt", 1.48, 0, 0.84, "darker and rounder", 0, 185},
        {"slt-bright", 'W', Engine::Flite, "cmu_us_slt", 1.48, 0, 0.88, "high and bright", 0, 205},
        {"rms-deep", 'M', Engine::Flite, "cmu_us_rms", 1.33, -1.5, 1.05, "deep, calm"},
        {"rms", 'M', Engine::Flite, "cmu_us_rms", 1.33, 0, 1.06, "low, even"},
        {"rms-light", 'M', Engine::Flite, "cmu_us_rms", 1.33, 1.5, 1.06, "lighter"},
        {"rms-young", 'M', Engine::Flite, "cmu_us_rms", 1.33, 3.0, 1.08, "higher, a younger man"},
        {"rms-bright", 'M', Engine::Flite, "cmu_us_rms", 1.33, 4.5, 1.10, "high and light, a young man"},
        {"awb", 'M', Engine::Flite, "cmu_us_awb", 1.44, 0, 1.02, "Scottish, mid-pitched"},
    };
    return all;
}

const Voice* findVoice(const std::string& name) {
    for (const Voice& v : voices())
        if (name == v.name) return &v;
    return nullptr;
}

const Voice& defaultVoice(const std::string& code) {
    const bool second = code.size() > 1 && code[1] != '1';
    return *findVoice(code[0] == 'W' ? (second ? "lj" : "cori") : (second ? "john-deep" : "john"));
}

bool shiftsAtEngineRate(const Voice& v) { return v.engine == Engine::Piper; }

std::string voiceSettings(const Voice& v) {
    static const char* engines[] = {"flite", "festival-hts", "piper"};
    std::ostringstream s;
    s << v.name << '/' << engines[static_cast<int>(v.engine)] << '/' << v.engineVoice << "/stretch " << v.stretch
      << "/semitones " << v.semitones << "/formants " << v.formants;
    if (v.engineF0 > 0) s << "/engine f0 " << v.engineF0;
    if (v.engine == Engine::Piper) s << "/speaker " << v.speaker << "/accent " << v.accent;
    // Written only when set, so that the voices at their model's own noise
    // keep their clips.
    if (v.noise > 0) s << "/noise " << v.noise;
    // A voice the build leaves as its engine made it sounds the same
    // wherever it is shifted.
    if (shiftsAtEngineRate(v) && (v.semitones != 0 || v.formants != 1)) s << "/shifted at the engine's rate";
    return s.str();
}

std::string schemeString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '\\' || c == '"') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// ---- pronunciations -----------------------------------------------------

namespace {
std::mutex fliteMutex;
std::vector<std::string> festivalEntries;  // set once before the workers start
std::vector<Pronunciation> piperEntries;   // likewise

cst_lexicon* fliteLexicon() {
    static cst_lexicon* lex = cmu_lex_init();
    return lex;
}
}  // namespace

const std::vector<Pronunciation>& piperPronunciations() { return piperEntries; }

void usePronunciations(const std::vector<Pronunciation>& lexicon) {
    std::lock_guard lock(fliteMutex);
    piperEntries = lexicon;
    cst_lexicon* lex = fliteLexicon();
    for (const Pronunciation& p : lexicon) {
        const std::string entry = fliteEntry(p);
        cst_val* e = cst_lex_make_entry(lex, entry.c_str());
        if (!e) throw std::runtime_error("flite does not take the pronunciation '" + entry + "'");
        lex->lex_addenda = cons_val(e, lex->lex_addenda);
        festivalEntries.push_back(festivalEntry(p));
    }
}

// ---- flite ------------------------------------------------------------

namespace {

cst_voice* fliteVoice(const std::string& name) {
    static bool ready = false;
    static std::map<std::string, cst_voice*> all;
    if (!ready) {
        flite_init();
        all["cmu_us_rms"] = register_cmu_us_rms(nullptr);
        all["cmu_us_awb"] = register_cmu_us_awb(nullptr);
        all["cmu_us_slt"] = register_cmu_us_slt(nullptr);
        ready = true;
    }
    auto it = all.find(name);
    return it == all.end() ? nullptr : it->second;
}
}  // namespace

Sound fliteSynthesize(const Voice& v, const std::string& text) {
    std::lock_guard lock(fliteMutex);
    cst_voice* voice = fliteVoice(v.engineVoice);
    if (!voice) throw std::runtime_error(std::string("flite has no voice ") + v.engineVoice);
    feat_set_float(voice->features, "duration_stretch", static_cast<float>(v.stretch));
    // The engine voice is shared by the voices made from it: each sets its
    // own pitch target or puts the engine's own back.
    static std::map<cst_voice*, std::optional<float>> ownF0;  // nullopt: the voice sets none
    if (!ownF0.count(voice))
        ownF0[voice] = feat_present(voice->features, "int_f0_target_mean")
                           ? std::optional<float>(feat_float(voice->features, "int_f0_target_mean"))
                           : std::nullopt;
    if (v.engineF0 > 0)
        feat_set_float(voice->features, "int_f0_target_mean", static_cast<float>(v.engineF0));
    else if (ownF0[voice])
        feat_set_float(voice->features, "int_f0_target_mean", *ownF0[voice]);
    else
        feat_remove(voice->features, "int_f0_target_mean");
    // flite draws the noise of unvoiced sounds from the C library's rand(),
    // so a sentence would sound a little different after every other one
    // spoken before it in this process, and the clip (and its trimmed
    // length) would depend on how the workers happened to interleave.
    // Starting each sentence from the same seed makes it depend on its text
    // and voice alone. Nothing else in the build draws from rand().
    std::srand(1);
    cst_wave* w = flite_text_to_wave(text.c_str(), voice);
    if (!w || w->num_samples <= 0) {
        if (w) delete_wave(w);
        throw std::runtime_error("flite produced no sound for \"" + text + "\"");
    }
    Sound s;
    s.rate = w->sample_rate;
    const int ch = std::max(1, w->num_channels);
    s.samples.resize(static_cast<std::size_t>(w->num_samples));
    for (int i = 0; i < w->num_samples; ++i) s.samples[static_cast<std::size_t>(i)] = w->samples[i * ch] / 32768.0f;
    delete_wave(w);
    return s;
}

// ---- Festival ---------------------------------------------------------

Festival::Festival(std::string program, fs::path workDir, int id)
    : process_({program, "--pipe"}, workDir / ("festival-" + std::to_string(id) + ".log"), "festival"),
      dir_(std::move(workDir)),
      id_(id) {}

void Festival::waitFor(const std::string& marker) {
    // A sentence takes well under a second; a minute without an answer means
    // the process is stuck.
    while (process_.readLine(60).find(marker) == std::string::npos) {
    }
}

Sound Festival::synthesize(const Voice& v, const std::string& text) {
    const std::string voice = v.engineVoice;
    if (voice_ != voice) {
        // Selecting a voice selects its lexicon: the course's entries go in
        // after it.
        std::string cmd = "(voice_" + voice + ")";
        for (const std::string& e : festivalEntries) cmd += "\n(lex.add.entry '" + e + ")";
        process_.send(cmd);
        voice_ = voice;
    }
    const fs::path wav = dir_ / ("festival-" + std::to_string(id_) + ".wav");
    fs::remove(wav);
    const std::string marker = "@@coursebuild " + std::to_string(id_) + " " + std::to_string(++serial_) + "@@";
    std::ostringstream cmd;
    cmd << "(set! hts_engine_params (append " << voice << "::hts_engine_params (list (list \"-r\" " << 1.0 / v.stretch
        << "))))\n";
    cmd << "(utt.save.wave (utt.synth (Utterance Text " << schemeString(text) << ")) " << schemeString(wav.string())
        << " 'riff)\n"
        << "(format t \"" << marker << "\\n\")(fflush nil)";
    process_.send(cmd.str());
    waitFor(marker);
    std::error_code ec;
    if (!fs::exists(wav, ec) || fs::file_size(wav, ec) < 64)
        throw std::runtime_error("festival produced no sound for \"" + text + "\"" + process_.errorTail());
    Sound s = readSound(wav);
    fs::remove(wav, ec);
    return s;
}

}  // namespace cb
