#include "app/recorded_speech.h"

#include <cmath>

#include "app/sections.h"
#include "platform/audio/sound_file.h"

namespace lp {

namespace {

constexpr double kWindow = 0.010;  // seconds
constexpr double kSilentDb = -45;  // a window quieter than this is silence

// Which windows of the file sound; false when it cannot be read.
bool voicing(const std::string& file, Voicing& v, std::string& error) {
    auto f = audio::SoundFile::open(file, error);
    if (!f) return false;
    const auto per = static_cast<std::size_t>(kWindow * f->rate());
    v.window = static_cast<double>(per) / f->rate();
    std::vector<audio::Frame> chunk(per);
    for (;;) {
        const std::size_t n = f->read(chunk.data(), per);
        if (n < per) break;
        double sum = 0;
        for (const audio::Frame& s : chunk) sum += static_cast<double>(s.l) * s.l;
        v.voiced.push_back(10 * std::log10(sum / static_cast<double>(per) + 1e-20) > kSilentDb);
    }
    error = f->error();
    return error.empty();
}

}  // namespace

std::vector<Breach> checkRecordedSpeech(const PackDef& pack) { return checkCourseSpeech(pack, voicing); }

}  // namespace lp
