#include "tools/coursebuild/audio.h"

#include <ebur128.h>
#include <rubberband/RubberBandStretcher.h>
#include <samplerate.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "tools/coursebuild/layout.h"

namespace cb {
namespace fs = std::filesystem;

// Averages the channels of each frame, so a stereo frame of 0.2 and 0.6 becomes 0.4 and the mix
// cannot exceed the loudest channel.
Sound readSound(const fs::path& file) {
    SF_INFO info{};
    SNDFILE* f = sf_open(file.c_str(), SFM_READ, &info);
    if (!f) throw std::runtime_error(file.string() + ": cannot be read as sound (" + sf_strerror(nullptr) + ")");
    // From here on the guard closes the file, including when one of the later steps throws.
    std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> guard(f, sf_close);
    if (info.channels < 1 || info.samplerate < 1000 || info.frames <= 0)
        throw std::runtime_error(file.string() + ": holds no sound");
    std::vector<float> all(static_cast<std::size_t>(info.frames) * static_cast<std::size_t>(info.channels));
    sf_count_t got = sf_readf_float(f, all.data(), info.frames);
    Sound s;
    s.rate = info.samplerate;
    // Sized by the frames that were really decoded, which may be fewer than the header promised;
    // otherwise the end would be filled with zeros.
    s.samples.resize(static_cast<std::size_t>(got));
    for (sf_count_t i = 0; i < got; ++i) {
        float sum = 0;
        for (int c = 0; c < info.channels; ++c) sum += all[static_cast<std::size_t>(i * info.channels + c)];
        s.samples[static_cast<std::size_t>(i)] = sum / static_cast<float>(info.channels);
    }
    return s;
}

void writeFlac(const fs::path& file, const Sound& s, int bits) {
    SF_INFO info{};
    info.samplerate = s.rate;
    info.channels = 1;
    info.format = SF_FORMAT_FLAC | (bits == 24 ? SF_FORMAT_PCM_24 : SF_FORMAT_PCM_16);
    // The sound goes to a ".part" neighbour first and takes its final name only once complete, so
    // whoever finds the final name finds a whole file.
    fs::path tmp = file;
    tmp += ".part";
    SNDFILE* f = sf_open(tmp.c_str(), SFM_WRITE, &info);
    if (!f) throw std::runtime_error(file.string() + ": cannot be written (" + sf_strerror(nullptr) + ")");
    // Clip instead of wrapping round if a sample ever lies outside -1..1.
    sf_command(f, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    sf_count_t n = static_cast<sf_count_t>(s.samples.size());
    sf_count_t put = sf_writef_float(f, s.samples.data(), n);
    // Closing can still write buffered data, so its result counts as part of the write and is
    // checked before the rename.
    int closed = sf_close(f);
    if (put != n || closed != 0) {
        fs::remove(tmp);
        throw std::runtime_error(file.string() + ": writing failed");
    }
    fs::rename(tmp, file);
}

Sound resample(const Sound& s, int rate) {
    // An empty sound has no data to convert, so it simply takes on the new rate.
    if (s.rate == rate || s.samples.empty()) return Sound{rate, s.samples};
    const double ratio = static_cast<double>(rate) / s.rate;
    // The buffer gets 64 frames beyond the computed length, as the converter may not produce
    // exactly that many. Going from 22,050 to 44,100 Hz, 1,000 samples get room for 2,064, and the
    // count the converter reports then cuts the result to size.
    Sound out{rate, std::vector<float>(static_cast<std::size_t>(std::ceil(s.samples.size() * ratio)) + 64)};
    SRC_DATA d{};
    d.data_in = s.samples.data();
    d.input_frames = static_cast<long>(s.samples.size());
    d.data_out = out.samples.data();
    d.output_frames = static_cast<long>(out.samples.size());
    d.src_ratio = ratio;
    if (int err = src_simple(&d, SRC_SINC_BEST_QUALITY, 1))
        throw std::runtime_error(std::string("resampling failed: ") + src_strerror(err));
    out.samples.resize(static_cast<std::size_t>(d.output_frames_gen));
    return out;
}

namespace {

Sound reshapeAtRate(const Sound& s, const VoiceShape& shape) {
    using RubberBand::RubberBandStretcher;
    // Real-time mode, because only it lets the pitch change while the sound
    // runs; the finer engine is the one that scales formants on their own.
    const std::size_t block = 256;
    const double base = std::pow(2.0, shape.semitones / 12.0);
    RubberBandStretcher rb(static_cast<std::size_t>(s.rate), 1,
                           RubberBandStretcher::OptionProcessRealTime | RubberBandStretcher::OptionEngineFiner |
                               RubberBandStretcher::OptionFormantPreserved |
                               RubberBandStretcher::OptionPitchHighConsistency,
                           1.0, base);
    rb.setMaxProcessSize(block);
    const auto n = s.samples.size();
    const auto glideFrom = static_cast<double>(n) - (shape.endSeconds + shape.endBefore) * s.rate;
    // The pitch scale at sample i, and the formant scale that goes with it
    // (Rubber Band takes the formant scale relative to the shifted pitch).
    auto setAt = [&](double i) {
        double pitch = base;
        if (shape.endSemitones != 0 && shape.endSeconds > 0 && i > glideFrom) {
            const double t = std::min(1.0, (i - glideFrom) / (shape.endSeconds * s.rate));
            pitch *= std::pow(2.0, shape.endSemitones * t * t * (3 - 2 * t) / 12.0);  // smoothstep
        }
        rb.setPitchScale(pitch);
        rb.setFormantScale(shape.formants / pitch);
    };
    setAt(0);

    std::vector<float> out;
    out.reserve(n + block * 8);
    auto drain = [&] {
        for (int avail; (avail = rb.available()) > 0;) {
            const std::size_t old = out.size();
            out.resize(old + static_cast<std::size_t>(avail));
            float* q = out.data() + old;
            rb.retrieve(&q, static_cast<std::size_t>(avail));
        }
    };
    // Silence first, as much as the stretcher asks for, so that the start
    // of the sound comes out whole; its delay is cut from the output.
    const std::vector<float> zeros(block, 0.0f);
    for (std::size_t pad = rb.getPreferredStartPad(); pad > 0;) {
        const std::size_t k = std::min(pad, block);
        const float* p = zeros.data();
        rb.process(&p, k, false);
        pad -= k;
        drain();
    }
    const std::size_t delay = rb.getStartDelay();
    for (std::size_t at = 0; at < n; at += block) {
        setAt(static_cast<double>(at) + block / 2.0);
        const float* p = s.samples.data() + at;
        rb.process(&p, std::min(block, n - at), false);
        drain();
    }
    // Push the tail through with silence until the whole sound is out.
    for (int i = 0; i < 64 && out.size() < delay + n; ++i) {
        const float* p = zeros.data();
        rb.process(&p, block, i == 63);
        drain();
    }
    Sound result{s.rate, std::vector<float>(n, 0.0f)};
    for (std::size_t i = 0; i < n && delay + i < out.size(); ++i) result.samples[i] = out[delay + i];
    return result;
}

}  // namespace

Sound reshapeVoice(const Sound& s, const VoiceShape& shape) {
    if (shape.rate <= 0 || shape.rate == s.rate) return reshapeAtRate(s, shape);
    Sound back = resample(reshapeAtRate(resample(s, shape.rate), shape), s.rate);
    back.samples.resize(s.samples.size(), 0.0f);
    return back;
}

namespace {

// Level of a window as RMS in decibels relative to full scale: a steady 0.1 gives -20. Digital
// silence gets -180, which avoids the logarithm of zero.
double windowDb(const float* p, std::size_t n) {
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i) sum += static_cast<double>(p[i]) * p[i];
    double rms = std::sqrt(sum / static_cast<double>(std::max<std::size_t>(n, 1)));
    return rms > 1e-9 ? 20 * std::log10(rms) : -180;
}

}  // namespace

// Measures the sound in short windows, marks those above a threshold as voiced, and keeps the span
// from the first to the last of them plus margins. Samples after the last whole window are not
// measured, but the tail margin can still take them in.
Sound trimSpeech(const Sound& s, double maxPause) {
    using namespace layout;
    const std::size_t win = std::max<std::size_t>(1, static_cast<std::size_t>(kTrimWindow * s.rate));
    const std::size_t windows = s.samples.size() / win;
    std::vector<double> db(windows);
    double loudest = -180;
    for (std::size_t w = 0; w < windows; ++w) {
        db[w] = windowDb(s.samples.data() + w * win, win);
        loudest = std::max(loudest, db[w]);
    }
    // The threshold follows the loudest window, so quiet and loud speakers are judged alike, but
    // it never drops below the fixed floor.
    const double threshold = std::max(kTrimFloorDb, loudest - kTrimRangeDb);
    std::vector<bool> voiced(windows);
    for (std::size_t w = 0; w < windows; ++w) voiced[w] = db[w] > threshold;
    auto first = std::find(voiced.begin(), voiced.end(), true);
    if (first == voiced.end()) return Sound{s.rate, {}};
    auto last = std::find(voiced.rbegin(), voiced.rend(), true);
    const std::size_t w0 = static_cast<std::size_t>(first - voiced.begin());
    // The reverse search counts the quiet windows at the end: with 10 windows and 2 quiet ones
    // there, this is 8.
    const std::size_t w1 = windows - static_cast<std::size_t>(last - voiced.rbegin());  // one past

    const auto lead = static_cast<std::size_t>(kLeadMargin * s.rate);
    const auto tail = static_cast<std::size_t>(kTailMargin * s.rate);
    const std::size_t begin = w0 * win > lead ? w0 * win - lead : 0;
    const std::size_t end = std::min(s.samples.size(), w1 * win + tail);

    // Copy [begin, end), cutting the middle out of every long pause. Each
    // cut is joined with a short crossfade so that no click is heard.
    const auto keep = static_cast<std::size_t>(maxPause * s.rate);
    // At most a quarter of the kept pause, so the crossfade stays inside the half pause on either
    // side of the cut and never touches speech.
    const std::size_t fade = std::min<std::size_t>(static_cast<std::size_t>(0.005 * s.rate), keep / 4);
    Sound out{s.rate, {}};
    out.samples.reserve(end - begin);
    std::size_t copied = begin;
    // The first and last windows of this range are voiced, so each quiet run found here lies
    // between two stretches of speech.
    for (std::size_t w = w0; w < w1;) {
        if (voiced[w]) {
            ++w;
            continue;
        }
        std::size_t runEnd = w;
        while (runEnd < w1 && !voiced[runEnd]) ++runEnd;
        const std::size_t a = w * win, b = runEnd * win;
        if (b - a > keep) {
            // With a run from 1,000 to 5,000 and 2,000 samples to keep, the cut goes from 2,000 to
            // 4,000. Half of the allowed pause stays on each side, so the soft end of one word and
            // the onset of the next survive.
            const std::size_t cutFrom = a + keep / 2, cutTo = b - keep / 2;
            out.samples.insert(out.samples.end(), s.samples.begin() + static_cast<std::ptrdiff_t>(copied),
                               s.samples.begin() + static_cast<std::ptrdiff_t>(cutFrom));
            for (std::size_t i = 0; i < fade; ++i) {
                const float t = static_cast<float>(i) / static_cast<float>(fade);
                out.samples[out.samples.size() - fade + i] =
                    out.samples[out.samples.size() - fade + i] * (1 - t) + s.samples[cutTo + i] * t;
            }
            // The first samples after the cut are already mixed into the output, so copying
            // resumes behind them. The pause ends up shorter than the allowed length by the
            // crossfade.
            copied = cutTo + fade;
        }
        w = runEnd;
    }
    out.samples.insert(out.samples.end(), s.samples.begin() + static_cast<std::ptrdiff_t>(copied),
                       s.samples.begin() + static_cast<std::ptrdiff_t>(end));
    return out;
}

Loudness normalise(Sound& s, double targetLufs, double maxTruePeakDb) {
    ebur128_state* st = ebur128_init(1, static_cast<unsigned long>(s.rate), EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK);
    if (!st) throw std::runtime_error("the loudness meter could not start");
    std::unique_ptr<ebur128_state*, void (*)(ebur128_state**)> guard(&st, ebur128_destroy);
    // The integrated loudness is measured over blocks of 400 ms: a sound
    // shorter than one ("Good.") is measured as a listener meets it, inside
    // a block padded with the silence round it.
    const auto block = static_cast<std::size_t>(0.4 * s.rate) + 1;
    std::vector<float> padded;
    const std::vector<float>* measured = &s.samples;
    if (s.samples.size() < block) {
        padded.assign(block, 0.0f);
        std::copy(s.samples.begin(), s.samples.end(),
                  padded.begin() + static_cast<std::ptrdiff_t>((block - s.samples.size()) / 2));
        measured = &padded;
    }
    if (ebur128_add_frames_float(st, measured->data(), measured->size()) != EBUR128_SUCCESS)
        throw std::runtime_error("the loudness meter failed");
    Loudness out;
    double peak = 0;
    if (ebur128_loudness_global(st, &out.lufs) != EBUR128_SUCCESS || !std::isfinite(out.lufs) ||
        ebur128_true_peak(st, 0, &peak) != EBUR128_SUCCESS || peak <= 0)
        throw std::runtime_error("the sound is silent or too short to measure");
    double gainDb = targetLufs - out.lufs;
    out.truePeakDb = 20 * std::log10(peak) + gainDb;
    if (out.truePeakDb > maxTruePeakDb) {
        gainDb -= out.truePeakDb - maxTruePeakDb;
        out.truePeakDb = maxTruePeakDb;
        out.limited = true;
    }
    const auto gain = static_cast<float>(std::pow(10.0, gainDb / 20));
    for (float& x : s.samples) x *= gain;
    return out;
}

namespace {

// Scales every sample above `ceiling` down to it, the gain reaching its dip
// over `spread` samples before and after each such sample and never rising
// between two dips closer than that.
void limitSamples(std::vector<float>& x, float ceiling, std::size_t spread) {
    const std::size_t n = x.size();
    std::vector<float> dip(n, 1.0f);
    for (std::size_t i = 0; i < n; ++i) {
        const float a = std::fabs(x[i]);
        if (a <= ceiling) continue;
        const float g = ceiling / a;
        for (std::size_t j = i > spread ? i - spread : 0; j < std::min(n, i + spread + 1); ++j)
            dip[j] = std::min(dip[j], g);
    }
    // A moving average half as wide as the dips: at each peak the whole
    // window lies inside its dip, so the peak gets its full gain.
    const std::size_t half = spread / 2;
    std::vector<double> sum(n + 1, 0.0);
    for (std::size_t i = 0; i < n; ++i) sum[i + 1] = sum[i] + dip[i];
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t a = i > half ? i - half : 0, b = std::min(n, i + half + 1);
        x[i] *= static_cast<float>((sum[b] - sum[a]) / static_cast<double>(b - a));
    }
}

}  // namespace

Loudness level(Sound& s, double targetLufs, double maxTruePeakDb) {
    const Sound original = s;
    Loudness got = normalise(s, targetLufs, maxTruePeakDb);
    if (!got.limited) return got;
    const auto gain = static_cast<float>(std::pow(10.0, (targetLufs - got.lufs) / 20));
    const auto spread = static_cast<std::size_t>(0.003 * s.rate);
    // The limiter works on samples; the ceiling is on the true peak between
    // them, so it aims a little lower, and lower again when that was not
    // enough.
    for (double margin : {0.5, 1.0, 2.0}) {
        Sound t = original;
        for (float& x : t.samples) x *= gain;
        limitSamples(t.samples, static_cast<float>(std::pow(10.0, (maxTruePeakDb - margin) / 20)), spread);
        Loudness l = normalise(t, targetLufs, maxTruePeakDb);
        if (!l.limited || margin == 2.0) {
            s = std::move(t);
            return l;
        }
    }
    return got;
}

}  // namespace cb
