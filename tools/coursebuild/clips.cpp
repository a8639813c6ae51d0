#include "tools/coursebuild/clips.h"

#include <sndfile.h>
#include <xxhash.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "tools/coursebuild/layout.h"
#include "tools/coursebuild/rise.h"

namespace cb {
namespace fs = std::filesystem;

namespace {

// Raise this whenever the way a clip is made changes in a way that the
// settings below do not capture, so that every cached clip is made again.
constexpr int kSynthesisVersion = 4;  // 4: the neural voices, peaks limited
// Raise this when only the making of a yes/no question's rise changes: only
// the clips that hold one are made again.
constexpr int kRiseVersion = 5;  // 5: the glide from the last stressed syllable to the voice's end

std::string processingSettings() {
    using namespace layout;
    std::ostringstream s;
    s << "v" << kSynthesisVersion << " rate " << kSampleRate << " lufs " << kTargetLufs << " peak " << kMaxTruePeakDb
      << " trim " << kTrimWindow << '/' << kTrimFloorDb << '/' << kTrimRangeDb << '/' << kLeadMargin << '/'
      << kTailMargin << " pause " << kMaxInnerPause << " gap " << kSentenceGap;
    return s.str();
}

// What only the clips with a yes/no question depend on.
std::string riseSettings() {
    using namespace layout;
    std::ostringstream s;
    s << "rise v" << kRiseVersion << ' ' << kRiseTarget << '/' << kRiseLeast << '/' << kRiseMost << '/' << kRiseSeconds
      << '/' << kRiseLongSeconds << '/' << kRisePasses << '/' << kRiseKept;
    return s.str();
}

// XXH3's 128 bits: ample for the few thousand clips of a course, and the
// same on every machine.
std::string hashHex(const std::string& data) {
    const XXH128_hash_t h = XXH3_128bits(data.data(), data.size());
    char buf[33];
    std::snprintf(buf, sizeof buf, "%016llx%016llx", static_cast<unsigned long long>(h.high64),
                  static_cast<unsigned long long>(h.low64));
    return buf;
}

std::string fileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(file.string() + ": cannot be read");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

ClipCache::ClipCache(fs::path dir, Engines engines, int jobs)
    : dir_(std::move(dir)), engines_(std::move(engines)), jobs_(std::max(1, jobs)) {
    fs::create_directories(dir_);
}

struct ClipCache::Workers {
    Festival festival;
    Piper& piper;

    Sound say(const Voice& v, const std::string& text) {
        switch (v.engine) {
            case Engine::Flite:
                return fliteSynthesize(v, text);
            case Engine::FestivalHts:
                return festival.synthesize(v, text);
            case Engine::Piper:
                return piper.synthesize(v, text);
        }
        throw std::logic_error("unknown engine");
    }
};

std::string ClipCache::key(const ClipRequest& r) {
    std::string what = processingSettings() + "\n";
    if (!r.recording.empty())
        what += "recording\n" + hashHex(fileBytes(r.recording));
    else
        what += voiceSettings(*r.voice) + "\n" + r.text + "\n" + r.pronunciations;
    // Piper once got no punctuation after a word of the lexicon: the clips
    // where some follows one are made again.
    if (r.recording.empty() && r.voice->engine == Engine::Piper &&
        punctuationInPhonemes(withPhonemes(r.text, piperPronunciations(), false)))
        what += "\npunctuation in phonemes";
    // Only the clips with a yes/no question depend on how its rise is made.
    const std::vector<SpokenSentence> sentences =
        r.recording.empty() ? splitSentences(r.text) : std::vector<SpokenSentence>{};
    if (std::any_of(sentences.begin(), sentences.end(), [](const SpokenSentence& s) { return s.tune == Tune::Rising; }))
        what += "\n" + riseSettings();
    return hashHex(what);
}

// A sentence said in more than one clip of a batch ("Listen.", a model
// sentence that a longer line says too) is made once: it sounds the same
// wherever it is said, since it depends on its text and voice alone.
struct ClipCache::SharedSentences {
    std::mutex mutex;
    std::map<std::string, int> left;    // a sentence's uses still to come
    std::map<std::string, Sound> made;  // those still wanted again

    template <class Make>
    Sound get(const std::string& key, Make make) {
        {
            std::lock_guard lock(mutex);
            if (auto it = made.find(key); it != made.end()) {
                Sound s = it->second;
                if (--left[key] <= 0) made.erase(it);
                return s;
            }
        }
        Sound s = make();
        std::lock_guard lock(mutex);
        if (--left[key] > 0) made.emplace(key, s);
        return s;
    }
};

std::string ClipCache::sentenceKey(const Voice& v, const std::string& sentence) {
    return voiceSettings(v) + "\n" + sentence;
}

Sound ClipCache::make(const ClipRequest& r, Workers& engines, SharedSentences& shared, bool& limited,
                      std::vector<SentenceSpan>& spans) const {
    using namespace layout;
    Sound s{kSampleRate, {}};
    if (!r.recording.empty()) {
        s = trimSpeech(resample(readSound(r.recording), kSampleRate), kMaxInnerPause);
    } else {
        const Voice& v = *r.voice;
        const auto gap = static_cast<std::size_t>(kSentenceGap * kSampleRate);
        for (const SpokenSentence& sentence : splitSentences(r.text)) {
            const Sound part = shared.get(sentenceKey(v, sentence.text), [&] {
                const Sound said = engines.say(v, sentence.text);
                Sound p = trimSpeech(resample(said, kSampleRate), kMaxInnerPause);
                if (p.samples.empty()) throw std::runtime_error("no speech in \"" + sentence.text + "\"");
                VoiceShape shape{v.semitones, v.formants, 0, 0};
                if (shiftsAtEngineRate(v)) shape.rate = said.rate;
                if (sentence.tune == Tune::Rising) return riseAtEnd(p, shape);
                return shape.changes() ? reshapeVoice(p, shape) : p;
            });
            if (!s.samples.empty()) s.samples.insert(s.samples.end(), gap, 0.0f);
            const auto begin = static_cast<long long>(s.samples.size());
            s.samples.insert(s.samples.end(), part.samples.begin(), part.samples.end());
            spans.push_back({begin, static_cast<long long>(s.samples.size()), sentence.tune, sentence.text});
        }
    }
    if (s.seconds() < 0.2) throw std::runtime_error("no speech found in it");
    limited = level(s, kTargetLufs, kMaxTruePeakDb).limited;
    return s;
}

namespace {

const char* tuneName(Tune t) { return t == Tune::Rising ? "rising" : t == Tune::Falling ? "falling" : "statement"; }

fs::path spansFile(const fs::path& clip) {
    fs::path f = clip;
    return f.replace_extension(".spans");
}

// One line for each sentence with fields divided by tabs. The text comes last because it holds
// blanks, and it must not contain a line break.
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
    // The longest lines first, so that the workers finish together rather
    // than one waiting on the last long line (a clip does not depend on the
    // order it is made in).
    std::stable_sort(todo.begin(), todo.end(),
                     [&](std::size_t a, std::size_t b) { return requests[a].text.size() > requests[b].text.size(); });

    // The models of the Piper voices to be spoken in, each fetched once
    // before the workers start, so that a missing one is one clear line and
    // no two workers download the same.
    std::set<std::string> models;
    for (std::size_t t : todo)
        if (requests[t].recording.empty() && requests[t].voice->engine == Engine::Piper)
            models.insert(requests[t].voice->engineVoice);
    for (const std::string& m : models) engines_.piperPool->worker(engines_.piper, dir_, 0).fetch(m);
    SharedSentences shared;
    for (std::size_t t : todo)
        if (requests[t].recording.empty())
            for (const SpokenSentence& sentence : splitSentences(requests[t].text))
                ++shared.left[sentenceKey(*requests[t].voice, sentence.text)];

    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    std::atomic<int> limited{0};
    std::mutex errorMutex;
    std::string error;
    auto worker = [&](int id) {
        Workers engines{Festival(engines_.festival, dir_, id), engines_.piperPool->worker(engines_.piper, dir_, id)};
        for (std::size_t t; !failed && (t = next++) < todo.size();) {
            const ClipRequest& r = requests[todo[t]];
            try {
                bool lim = false;
                std::vector<SentenceSpan> spans;
                Sound s = make(r, engines, shared, lim, spans);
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

// Opening the file already fills in the frame count, so no sound needs to be decoded.
long long clipSamples(const fs::path& file) {
    SF_INFO info{};
    SNDFILE* f = sf_open(file.c_str(), SFM_READ, &info);
    if (!f) throw std::runtime_error(file.string() + ": cannot be read");
    sf_close(f);
    return info.frames;
}

}  // namespace cb
