#include "tools/coursebuild/speech.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

extern "C" {
#include <flite/flite.h>
cst_voice* register_cmu_us_rms(const char* voxdir);
cst_voice* register_cmu_us_awb(const char* voxdir);
cst_voice* register_cmu_us_slt(const char* voxdir);
cst_lexicon* cmu_lex_init(void);
}

extern char** environ;

namespace cb {
namespace fs = std::filesystem;

// The stretches come from measuring each voice on the course's sentences
// (coursebuild prints the words a minute per voice after every build): each
// speaks at about 130 words a minute, pauses included. Festival's HTS voice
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
        {"slt", 'W', Engine::FestivalHts, "cmu_us_slt_arctic_hts", 1.55, -0.5, 0.93, "clear, mid-pitched"},
        {"slt-warm", 'W', Engine::FestivalHts, "cmu_us_slt_arctic_hts", 1.55, -2.5, 0.89, "lower and fuller"},
        {"slt-mature", 'W', Engine::FestivalHts, "cmu_us_slt_arctic_hts", 1.55, -0.3, 0.85, "an older woman"},
        {"slt-unit", 'W', Engine::Flite, "cmu_us_slt", 1.48, 0, 0.92, "lighter, the same woman recorded another way",
         192},
        {"slt-clear", 'W', Engine::Flite, "cmu_us_slt", 1.48, 0, 0.84, "darker and rounder", 185},
        {"slt-bright", 'W', Engine::Flite, "cmu_us_slt", 1.48, 0, 0.88, "high and bright", 205},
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
    return *findVoice(code[0] == 'W' ? (second ? "slt-warm" : "slt") : (second ? "rms-deep" : "rms"));
}

std::string voiceSettings(const Voice& v) {
    static const char* engines[] = {"flite", "festival-hts"};
    std::ostringstream s;
    s << v.name << '/' << engines[static_cast<int>(v.engine)] << '/' << v.engineVoice << "/stretch " << v.stretch
      << "/semitones " << v.semitones << "/formants " << v.formants;
    if (v.engineF0 > 0) s << "/engine f0 " << v.engineF0;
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

cst_lexicon* fliteLexicon() {
    static cst_lexicon* lex = cmu_lex_init();
    return lex;
}
}  // namespace

void usePronunciations(const std::vector<Pronunciation>& lexicon) {
    std::lock_guard lock(fliteMutex);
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
    : program_(std::move(program)), dir_(std::move(workDir)), id_(id) {}

Festival::~Festival() {
    if (pid_ < 0) return;
    if (in_ >= 0) close(in_);  // Festival ends at the end of its input
    if (out_ >= 0) close(out_);
    for (int i = 0; i < 200; ++i) {
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
}

void Festival::start() {
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0) throw std::runtime_error("festival: cannot make a pipe");
    if (pipe(fromChild) != 0) {
        close(toChild[0]);
        close(toChild[1]);
        throw std::runtime_error("festival: cannot make a pipe");
    }
    const std::string log = (dir_ / ("festival-" + std::to_string(id_) + ".log")).string();
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, toChild[0], 0);
    posix_spawn_file_actions_adddup2(&fa, fromChild[1], 1);
    posix_spawn_file_actions_addopen(&fa, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addclose(&fa, toChild[1]);
    posix_spawn_file_actions_addclose(&fa, fromChild[0]);
    std::string arg0 = program_, arg1 = "--pipe";
    char* argv[] = {arg0.data(), arg1.data(), nullptr};
    int err = posix_spawnp(&pid_, program_.c_str(), &fa, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&fa);
    close(toChild[0]);
    close(fromChild[1]);
    if (err != 0) {
        close(toChild[1]);
        close(fromChild[0]);
        pid_ = -1;
        throw std::runtime_error("festival: cannot start " + program_ + " (" + std::strerror(err) + ")");
    }
    in_ = toChild[1];
    out_ = fromChild[0];
    fcntl(in_, F_SETFD, FD_CLOEXEC);
    fcntl(out_, F_SETFD, FD_CLOEXEC);
}

std::string Festival::errorTail() const {
    std::ifstream in(dir_ / ("festival-" + std::to_string(id_) + ".log"));
    std::string line, last;
    while (std::getline(in, line))
        if (!line.empty()) last = line;
    return last.empty() ? "" : " (festival said: " + last + ")";
}

void Festival::send(const std::string& scheme) {
    std::string data = scheme + "\n";
    std::size_t at = 0;
    while (at < data.size()) {
        ssize_t n = write(in_, data.data() + at, data.size() - at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw std::runtime_error("festival ended unexpectedly" + errorTail());
        at += static_cast<std::size_t>(n);
    }
}

void Festival::waitFor(const std::string& marker) {
    // A sentence takes well under a second; a minute without an answer means
    // the process is stuck, and the build says so instead of hanging.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;) {
        auto nl = pending_.find('\n');
        while (nl != std::string::npos) {
            std::string line = pending_.substr(0, nl);
            pending_.erase(0, nl + 1);
            if (line.find(marker) != std::string::npos) return;
            nl = pending_.find('\n');
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) throw std::runtime_error("festival did not answer within a minute" + errorTail());
        pollfd p{out_, POLLIN, 0};
        int r = poll(&p, 1, static_cast<int>(left.count()));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) continue;
        char buf[4096];
        ssize_t n = read(out_, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw std::runtime_error("festival ended unexpectedly" + errorTail());
        pending_.append(buf, static_cast<std::size_t>(n));
    }
}

Sound Festival::synthesize(const Voice& v, const std::string& text) {
    if (pid_ < 0) start();
    const std::string voice = v.engineVoice;
    if (voice_ != voice) {
        // Selecting a voice selects its lexicon: the course's entries go in
        // after it.
        std::string cmd = "(voice_" + voice + ")";
        for (const std::string& e : festivalEntries) cmd += "\n(lex.add.entry '" + e + ")";
        send(cmd);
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
    send(cmd.str());
    waitFor(marker);
    std::error_code ec;
    if (!fs::exists(wav, ec) || fs::file_size(wav, ec) < 64)
        throw std::runtime_error("festival produced no sound for \"" + text + "\"" + errorTail());
    Sound s = readSound(wav);
    fs::remove(wav, ec);
    return s;
}

}  // namespace cb
