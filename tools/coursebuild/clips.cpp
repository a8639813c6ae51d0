#include "tools/coursebuild/clips.h"

#include <sndfile.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "melody/pitch.h"
#include "tools/coursebuild/layout.h"

namespace cb {
namespace fs = std::filesystem;

namespace {

// Raise this whenever the way a clip is made changes in a way that the
// settings below do not capture, so that every cached clip is made again.
constexpr int kSynthesisVersion = 3;  // 3: sentence by sentence, with pauses and tunes

std::string processingSettings() {
    using namespace layout;
    std::ostringstream s;
    s << "v" << kSynthesisVersion << " rate " << kSampleRate << " lufs " << kTargetLufs << " peak " << kMaxTruePeakDb
      << " trim " << kTrimWindow << '/' << kTrimFloorDb << '/' << kTrimRangeDb << '/' << kLeadMargin << '/'
      << kTailMargin << " pause " << kMaxInnerPause << " gap " << kSentenceGap << " rise " << kRiseTarget << '/'
      << kRiseLeast << '/' << kRiseMost << '/' << kRiseSeconds << '/' << kRisePasses;
    return s.str();
}

// Two 64-bit FNV-1a hashes with different seeds: 128 bits, ample for the
// few hundred clips of a course.
std::string hashHex(const std::string& data) {
    auto fnv = [&](std::uint64_t h) {
        for (unsigned char c : data) {
            h ^= c;
            h *= 0x100000001b3ULL;
        }
        return h;
    };
    char buf[33];
    std::snprintf(buf, sizeof buf, "%016llx%016llx", static_cast<unsigned long long>(fnv(0xcbf29ce484222325ULL)),
                  static_cast<unsigned long long>(fnv(0x84222325cbf29ce4ULL)));
    return buf;
}

std::string fileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(file.string() + ": cannot be read");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

ClipCache::ClipCache(fs::path dir, std::string festival, int jobs)
    : dir_(std::move(dir)), festival_(std::move(festival)), jobs_(std::max(1, jobs)) {
    fs::create_directories(dir_);
}

std::string ClipCache::key(const ClipRequest& r) {
    std::string what = processingSettings() + "\n";
    if (!r.recording.empty())
        what += "recording\n" + hashHex(fileBytes(r.recording));
    else
        what += voiceSettings(*r.voice) + "\n" + r.text + "\n" + r.pronunciations;
    return hashHex(what);
}

namespace {

// A yes/no question's end: the glide that turns the engine's own ending into
// a rise of the target size, measured on the result and corrected (the
// glide's start lies a little inside the stretch the end is measured
// against, and some voices turn creaky at the end, which hides part of it).
Sound riseAtEnd(const Sound& part, VoiceShape shape) {
    using namespace layout;
    const double own = melody::finalMovement(melody::pitchTrack(part.samples, part.rate));
    double glide = std::isfinite(own) ? kRiseTarget - own : kRiseTarget;
    shape.endSeconds = kRiseSeconds + kTailMargin;
    Sound out;
    for (int pass = 0; pass < kRisePasses; ++pass) {
        shape.endSemitones = std::clamp(glide, kRiseLeast, kRiseMost);
        out = reshapeVoice(part, shape);
        const double got = melody::finalMovement(melody::pitchTrack(out.samples, out.rate));
        if (!std::isfinite(got) || got >= kRiseTarget - 0.5 || shape.endSemitones >= kRiseMost) break;
        glide = shape.endSemitones + (kRiseTarget - got);
    }
    return out;
}

}  // namespace

Sound ClipCache::make(const ClipRequest& r, Festival& festival, bool& limited, std::vector<SentenceSpan>& spans) const {
    using namespace layout;
    Sound s{kSampleRate, {}};
    if (!r.recording.empty()) {
        s = trimSpeech(resample(readSound(r.recording), kSampleRate), kMaxInnerPause);
    } else {
        const Voice& v = *r.voice;
        const auto gap = static_cast<std::size_t>(kSentenceGap * kSampleRate);
        for (const SpokenSentence& sentence : splitSentences(r.text)) {
            Sound part =
                v.engine == Engine::Flite ? fliteSynthesize(v, sentence.text) : festival.synthesize(v, sentence.text);
            part = trimSpeech(resample(part, kSampleRate), kMaxInnerPause);
            if (part.samples.empty()) throw std::runtime_error("no speech in \"" + sentence.text + "\"");
            VoiceShape shape{v.semitones, v.formants, 0, 0};
            if (sentence.tune == Tune::Rising) {
                part = riseAtEnd(part, shape);
            } else if (shape.changes()) {
                part = reshapeVoice(part, shape);
            }
            if (!s.samples.empty()) s.samples.insert(s.samples.end(), gap, 0.0f);
            const auto begin = static_cast<long long>(s.samples.size());
            s.samples.insert(s.samples.end(), part.samples.begin(), part.samples.end());
            spans.push_back({begin, static_cast<long long>(s.samples.size()), sentence.tune, sentence.text});
        }
    }
    if (s.seconds() < 0.2) throw std::runtime_error("no speech found in it");
    limited = normalise(s, kTargetLufs, kMaxTruePeakDb).limited;
    return s;
}

namespace {

const char* tuneName(Tune t) { return t == Tune::Rising ? "rising" : t == Tune::Falling ? "falling" : "statement"; }

fs::path spansFile(const fs::path& clip) {
    fs::path f = clip;
    return f.replace_extension(".spans");
}

void writeSpans(const fs::path& clip, const std::vector<SentenceSpan>& spans) {
    const fs::path file = spansFile(clip);
    fs::path tmp = file;
    tmp += ".part";
    {
        std::ofstream out(tmp, std::ios::trunc);
        for (const SentenceSpan& sp : spans)
            out << sp.begin << '\t' << sp.end << '\t' << tuneName(sp.tune) << '\t' << sp.text << '\n';
        if (!out.flush()) throw std::runtime_error(file.string() + ": cannot be written");
    }
    fs::rename(tmp, file);
}

}  // namespace

std::vector<fs::path> ClipCache::prepare(const std::vector<ClipRequest>& requests, ClipStats& stats) {
    std::vector<fs::path> files;
    std::vector<std::size_t> todo;  // requests whose clip is not cached, one per key
    std::map<std::string, bool> seen;
    for (std::size_t i = 0; i < requests.size(); ++i) {
        std::string k;
        try {
            k = key(requests[i]);
        } catch (const std::exception& e) {
            throw std::runtime_error(requests[i].where + ": " + e.what());
        }
        files.push_back(dir_ / (k + ".flac"));
        if (seen.count(k)) continue;
        seen[k] = true;
        if (fs::exists(files.back()))
            ++stats.cached;
        else
            todo.push_back(i);
    }

    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    std::atomic<int> limited{0};
    std::mutex errorMutex;
    std::string error;
    auto worker = [&](int id) {
        Festival festival(festival_, dir_, id);
        for (std::size_t t; !failed && (t = next++) < todo.size();) {
            const ClipRequest& r = requests[todo[t]];
            try {
                bool lim = false;
                std::vector<SentenceSpan> spans;
                Sound s = make(r, festival, lim, spans);
                limited += lim;
                writeSpans(files[todo[t]], spans);
                writeFlac(files[todo[t]], s, 24);
            } catch (const std::exception& e) {
                std::lock_guard lock(errorMutex);
                if (!failed.exchange(true)) error = r.where + ": " + e.what();
            }
        }
    };
    const int n = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(jobs_), todo.size()));
    std::vector<std::thread> threads;
    for (int i = 0; i < n; ++i) threads.emplace_back(worker, i);
    for (auto& t : threads) t.join();
    if (failed) throw std::runtime_error(error);
    stats.made += static_cast<int>(todo.size());
    stats.limited += limited;
    return files;
}

long long clipSamples(const fs::path& file) {
    SF_INFO info{};
    SNDFILE* f = sf_open(file.c_str(), SFM_READ, &info);
    if (!f) throw std::runtime_error(file.string() + ": cannot be read");
    sf_close(f);
    return info.frames;
}

}  // namespace cb
