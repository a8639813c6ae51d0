// The Piper voices: piper_voice.py, run with the build's Python, speaks
// one sentence a request into a file of raw floats (see its header for the
// protocol and for how it keeps a sentence's sound the same on every
// build).

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "tools/coursebuild/speech.h"

namespace cb {
namespace fs = std::filesystem;

namespace {

std::vector<std::string> piperCommand(const PiperSetup& s) {
    std::vector<std::string> argv{s.python, s.script.string(), "--cache", s.downloads.string()};
    if (!s.models.empty()) argv.insert(argv.end(), {"--voices", s.models.string()});
    return argv;
}

}  // namespace

Piper::Piper(const PiperSetup& setup, fs::path workDir, int id)
    : process_(piperCommand(setup), workDir / ("piper-" + std::to_string(id) + ".log"), "piper"),
      dir_(std::move(workDir)),
      id_(id) {}

std::string Piper::ask(const std::string& request, int seconds) {
    process_.send(request);
    const std::string answer = process_.readLine(seconds);
    if (answer.rfind("ok", 0) == 0) return answer.size() > 3 ? answer.substr(3) : "";
    throw std::runtime_error(answer.rfind("error: ", 0) == 0 ? answer.substr(7) : "piper said: " + answer);
}

void Piper::fetch(const std::string& model) {
    // A download of a hundred megabytes may take minutes on a slow line.
    ask(nlohmann::json{{"fetch", model}}.dump(), 1800);
}

Sound Piper::synthesize(const Voice& v, const std::string& text) {
    const fs::path out = dir_ / ("piper-" + std::to_string(id_) + ".f32");
    const bool american = v.accent == 'A';
    nlohmann::json r{{"model", v.engineVoice},
                     {"text", withPhonemes(text, piperPronunciations(), american)},
                     {"out", out.string()},
                     {"length_scale", v.stretch},
                     {"espeak", american ? "en-us" : "en"}};
    if (v.speaker >= 0) r["speaker"] = v.speaker;
    if (v.noise > 0) r["noise_scale"] = v.noise;
    // The first sentence of a voice loads its model too.
    const std::string rate = ask(r.dump(), 300);
    Sound s;
    try {
        s.rate = std::stoi(rate);
    } catch (const std::exception&) {
        throw std::runtime_error("piper gave no sample rate for \"" + text + "\"");
    }
    std::ifstream in(out, std::ios::binary | std::ios::ate);
    const auto bytes = static_cast<std::size_t>(in ? static_cast<std::streamoff>(in.tellg()) : 0);
    s.samples.resize(bytes / sizeof(float));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(s.samples.data()), static_cast<std::streamsize>(s.samples.size() * sizeof(float)));
    std::error_code ec;
    fs::remove(out, ec);
    if (s.samples.empty()) throw std::runtime_error("piper produced no sound for \"" + text + "\"");
    return s;
}

Piper& PiperPool::worker(const PiperSetup& setup, const fs::path& workDir, int id) {
    std::lock_guard lock(mutex_);
    std::unique_ptr<Piper>& p = processes_[{workDir, id}];
    if (!p) p = std::make_unique<Piper>(setup, workDir, id);
    return *p;
}

}  // namespace cb
