/*
 * Marks which short windows of each narration clip's sound are voiced, and hands that map with the
 * clip to the speech rules. The rules' breaches collect in a CourseCheck, while an unreadable
 * sound becomes a breach directly, so unreadable sounds come first in the result.
 */
#include "app/recorded_speech.h"

#include <cmath>

#include "grammar/narration_speech.h"
#include "platform/audio/sound_file.h"

namespace lp {

namespace {

constexpr double kWindow = 0.010;  // seconds
constexpr double kSilentDb = -45;  // a window quieter than this is silence

// Which windows of the file sound; false when it cannot be read.
bool voicing(const std::string& file, grammar::Voicing& v, std::string& error) {
    auto f = audio::SoundFile::open(file, error);
    if (!f) return false;
    const auto per = static_cast<std::size_t>(kWindow * f->rate());
    // The window is recomputed from whole frames: at 22050 Hz, 220.5 is cut to 220 frames, or
    // about 9.98 ms.
    v.window = static_cast<double>(per) / f->rate();
    std::vector<audio::Frame> chunk(per);
    for (;;) {
        const std::size_t n = f->read(chunk.data(), per);
        // A last part shorter than a window is dropped; error() below tells a failed read from the
        // end.
        if (n < per) break;
        double sum = 0;
        for (const audio::Frame& s : chunk) sum += static_cast<double>(s.l) * s.l;
        // The tiny addend keeps log10 off zero: pure silence gives -200 dB.
        v.voiced.push_back(10 * std::log10(sum / static_cast<double>(per) + 1e-20) > kSilentDb);
    }
    error = f->error();
    return error.empty();
}

}  // namespace

std::vector<Breach> checkRecordedSpeech(const PackDef& pack) {
    CourseCheck check(pack);
    std::vector<Breach> out;
    for (const grammar::NarrationClip& c : grammar::kNarration) {
        const SymbolDef* clip = check.symbolAt(grammar::narrationPath(c));
        if (!clip) continue;  // the section's rules report it
        auto sound = pack.sounds.find(clip->sound);
        if (sound == pack.sounds.end()) continue;
        grammar::Voicing v;
        std::string error;
        if (!voicing(pack.dir + "/" + sound->second.file, v, error)) {
            out.push_back({grammar::narrationPath(c), 0, "its sound cannot be read: " + error});
            continue;
        }
        grammar::checkNarrationSpeech(check, c, *clip, v, pack.stage.fps);
    }
    for (const Breach& b : check.breaches())
        if (b.clip != "/") out.push_back(b);
    return out;
}

}  // namespace lp
