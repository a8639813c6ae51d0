// speech-report: measures the synthesized speech of a built course, voice by
// voice, as a listener would meet it: how well a recognizer with a generic
// model understands it (word error rate), its pitch, pace, the pauses
// between the sentences of a line, the pitch movement at the end of yes/no
// questions and of statements, its loudness and peak, and two signs of
// processing artefacts: the harmonic-to-noise ratio of its voiced frames
// (a rough or phasey pitch shift lowers it) and the largest sample step (a
// click). Prints a Markdown table.
//
//   speech-report --cache DIR [--details FILE] [--model DIR] [--jobs N]
//
// --details: one line a page: voice, errors/words, the text, what was heard,
// and the final movement of each yes/no question (semitones).
//
// DIR is the course build's cache (build/coursebuild-cache), which lists
// the spoken pages (speech.tsv) and keeps each clip with its sentence spans.

#include <ebur128.h>
#include <samplerate.h>
#include <sndfile.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "melody/pitch.h"
#include "tools/speech-report/measures.h"
#include "tools/speech-report/narration_report.h"
#include "tools/speech-report/recognizer.h"

namespace fs = std::filesystem;

namespace {

// One sentence of a page's clip: samples begin up to but not including end. The tune word decides
// which of the movement lists in Measured the sentence feeds.
struct Span {
    long long begin = 0, end = 0;
    std::string tune, text;
};

// One spoken line with its clip. readPages fills the members by position, so their order here
// matters.
struct Page {
    std::string voice, speaker, file;
    std::vector<Span> spans;
};

// The lists are kept raw rather than averaged, so that run can pool them over a voice and take
// medians of the whole. A sentence without a usable final movement adds nothing to rises,
// statements or falls, so their sizes may be smaller than the number of sentences.
struct Measured {  // one page
    int words = 0, errors = 0;
    double seconds = 0;              // first to last sounding sample
    std::vector<double> pauses;      // between its sentences
    std::vector<double> rises;       // final movement of each yes/no question
    std::vector<double> statements;  // final movement of each statement
    std::vector<double> falls;       // final movement of each wh-question
    std::vector<double> pitch;       // voiced pitch frames
    std::vector<double> hnr;         // harmonicity of the voiced frames
    double peakDb = -200, stepDb = -200;
    std::string reference, heard;
    std::vector<float> samples;  // kept for the loudness of the voice
    int rate = 0;
};

// Samples come interleaved, so stepping by the channel count from 0 picks the first channel. Span
// positions therefore count frames of the file, whatever its channel count. The file's rate is
// handed back through `rate`.
std::vector<float> readMono(const std::string& file, int& rate) {
    SF_INFO info{};
    SNDFILE* f = sf_open(file.c_str(), SFM_READ, &info);
    if (!f) throw std::runtime_error(file + ": cannot be read");
    std::vector<float> all(static_cast<std::size_t>(info.frames * info.channels));
    sf_readf_float(f, all.data(), info.frames);
    sf_close(f);
    std::vector<float> mono;
    for (std::size_t i = 0; i < all.size(); i += static_cast<std::size_t>(info.channels)) mono.push_back(all[i]);
    rate = info.samplerate;
    return mono;
}

// Sizes the output from the ratio, rounded up, with 64 samples to spare, then cuts it to what the
// converter really produced. One second at 44,100 going to 16,000 gets room for 16,064 samples.
std::vector<float> resample(const std::vector<float>& in, int from, int to) {
    std::vector<float> out(static_cast<std::size_t>(std::ceil(in.size() * static_cast<double>(to) / from)) + 64);
    SRC_DATA d{};
    d.data_in = in.data();
    d.input_frames = static_cast<long>(in.size());
    d.data_out = out.data();
    d.output_frames = static_cast<long>(out.size());
    d.src_ratio = static_cast<double>(to) / from;
    if (src_simple(&d, SRC_SINC_BEST_QUALITY, 1) != 0) throw std::runtime_error("resampling failed");
    out.resize(static_cast<std::size_t>(d.output_frames_gen));
    return out;
}

// Reads the page list, then the spans file beside each clip. A page without spans stops the
// report, since the sentence measures all depend on them.
std::vector<Page> readPages(const fs::path& cache) {
    std::ifstream in(cache / "speech.tsv");
    if (!in) throw std::runtime_error((cache / "speech.tsv").string() + ": missing (build the course first)");
    std::vector<Page> pages;
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> f;
        std::istringstream fields(line);
        for (std::string x; std::getline(fields, x, '\t');) f.push_back(x);
        // Rows with fewer than six fields are passed over, and so are those whose voice field says
        // "recording": they are not synthesized speech.
        if (f.size() < 6 || f[4] == "recording") continue;
        Page p{f[4], f[3], f[5], {}};
        // The spans file has the clip's name with another extension: a/b.wav goes with a/b.spans.
        std::ifstream spans(fs::path(p.file).replace_extension(".spans"));
        for (std::string s; std::getline(spans, s);) {
            std::istringstream sf(s);
            Span sp;
            sf >> sp.begin >> sp.end >> sp.tune;
            // The text is the rest of the line, spaces included; only the blanks after the tune
            // are skipped.
            std::getline(sf >> std::ws, sp.text);
            p.spans.push_back(sp);
        }
        if (p.spans.empty()) throw std::runtime_error(p.file + ": no sentence spans beside it (rebuild the course)");
        pages.push_back(std::move(p));
    }
    return pages;
}

// Works on one page from two sides: pitch, harmonicity and movement sentence by sentence, and
// length, peak, step and recognition over the whole clip. It writes only to its own result and to
// the recognizer it is given, so workers with a recognizer each can run it side by side.
Measured measure(const Page& p, sr::Recognizer& rec) {
    Measured m;
    m.samples = readMono(p.file, m.rate);
    const double floorDb = -45;
    const sr::Sounding all = sr::soundingSpan(m.samples, m.rate, 0, static_cast<long long>(m.samples.size()), floorDb);
    // Silence before the first and after the last sound is left out, so padding in a clip does not
    // slow the reported pace.
    m.seconds = static_cast<double>(all.last - all.first) / m.rate;
    std::string text;
    for (std::size_t i = 0; i < p.spans.size(); ++i) {
        const Span& sp = p.spans[i];
        text += sp.text + " ";
        // Cutting out the sentence first makes its track end where the sentence ends, which
        // finalMovement relies on to see the sentence's own close. The end is held to the clip's
        // length.
        std::vector<float> part(m.samples.begin() + sp.begin,
                                m.samples.begin() + std::min<long long>(sp.end, m.samples.size()));
        const std::vector<double> track = melody::pitchTrack(part, m.rate);
        // Unvoiced frames carry 0 and would drag the median down.
        for (double f : track)
            if (f > 0) m.pitch.push_back(f);
        const std::vector<double> hnr = sr::harmonicity(part, m.rate, track);
        m.hnr.insert(m.hnr.end(), hnr.begin(), hnr.end());
        const double move = melody::finalMovement(track);
        // A movement that could not be measured is not finite; kept, it would upset the sorting in
        // median.
        if (std::isfinite(move)) {
            if (sp.tune == "rising") m.rises.push_back(move);
            if (sp.tune == "statement") m.statements.push_back(move);
            if (sp.tune == "falling") m.falls.push_back(move);
        }
        // The pause runs from the last sound of this sentence to the first of the next, so quiet
        // edges inside both spans count towards it. With sounds ending at 50,000 and resuming at
        // 67,640, at 44,100 a second, it is 0.4 s. The last sentence has no successor and adds
        // none.
        if (i + 1 < p.spans.size()) {
            const sr::Sounding a = sr::soundingSpan(m.samples, m.rate, sp.begin, sp.end, floorDb);
            const sr::Sounding b =
                sr::soundingSpan(m.samples, m.rate, p.spans[i + 1].begin, p.spans[i + 1].end, floorDb);
            m.pauses.push_back(static_cast<double>(b.first - a.last) / m.rate);
        }
    }
    // The small addend keeps the logarithm finite for a zero sample: that gives -240 dB, below the
    // starting -200, so a silent clip stays at -200.
    for (float x : m.samples) m.peakDb = std::max(m.peakDb, 20 * std::log10(std::fabs(x) + 1e-12));
    m.stepDb = sr::largestStep(m.samples);
    const std::vector<std::string> ref = sr::comparableWords(text);
    // The recognizer is fed 16,000 samples a second, whatever the clip's rate.
    const std::string heard = rec.recognize(resample(m.samples, m.rate, 16000));
    m.reference = text;
    m.heard = heard;
    m.words = static_cast<int>(ref.size());
    m.errors = sr::wordErrors(ref, sr::comparableWords(heard));
    return m;
}

// The final movements of a page's yes/no questions: "+4.1 -0.3", or "".
std::string movements(const std::vector<double>& v) {
    std::string out;
    char buf[32];
    for (double x : v) {
        std::snprintf(buf, sizeof buf, "%s%+.1f", out.empty() ? "" : " ", x);
        out += buf;
    }
    return out;
}

// Takes a copy because it sorts. An even count gives the mean of the middle two: 1, 2, 4, 9 gives
// 3. An empty list gives NAN, which fmt prints as a dash.
double median(std::vector<double> v) {
    if (v.empty()) return NAN;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// The percentage of values at or above the limit: of 1, 2, 3 and 5 with limit 3, two count, giving
// 50.
double share(const std::vector<double>& v, double atLeast) {
    if (v.empty()) return NAN;
    return 100.0 * static_cast<double>(std::count_if(v.begin(), v.end(), [&](double x) { return x >= atLeast; })) /
           static_cast<double>(v.size());
}

// Table cells without a value pass through here as NAN and come out as a dash. `f` must hold
// exactly one conversion for a double.
std::string fmt(const char* f, double x) {
    if (!std::isfinite(x)) return "–";
    char buf[64];
    std::snprintf(buf, sizeof buf, f, x);
    return buf;
}

int run(int argc, char** argv) {
    fs::path cache, details, model = "/usr/share/pocketsphinx/model/en-us";
    // hardware_concurrency may return 0 when the count is unknown; at least one worker is needed.
    int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Each option takes a value, so a last argument standing alone is an error whatever it
        // says.
        if (i + 1 >= argc)
            throw std::runtime_error("usage: speech-report --cache DIR [--details FILE] [--model DIR] [--jobs N]");
        if (a == "--cache")
            cache = argv[++i];
        else if (a == "--details")
            details = argv[++i];
        else if (a == "--model")
            model = argv[++i];
        else if (a == "--jobs")
            jobs = std::max(1, std::atoi(argv[++i]));
        else
            throw std::runtime_error("unknown option " + a);
    }
    if (cache.empty())
        throw std::runtime_error("usage: speech-report --cache DIR [--details FILE] [--model DIR] [--jobs N]");
    const std::vector<Page> pages = readPages(cache);

    // Sized before the threads start, so each worker can write its own slot without a lock and
    // nothing moves.
    std::vector<Measured> results(pages.size());
    // The decoders are made here, one after the other: pocketsphinx opens
    // and closes its one process-wide log file as each decoder starts, so
    // decoders started side by side, or while others decode, deadlock in
    // the C library's stream lock.
    std::vector<std::unique_ptr<sr::Recognizer>> recognizers;
    // No more decoders than pages, since each thread below gets one of its own.
    for (int i = 0; i < std::min<int>(jobs, static_cast<int>(pages.size())); ++i)
        recognizers.push_back(std::make_unique<sr::Recognizer>(model.string()));
    std::atomic<std::size_t> next{0};
    std::mutex errorMutex;
    std::string error;
    auto worker = [&](sr::Recognizer& rec) {
        try {
            // The atomic increment hands each page to exactly one worker, and a slow page does not
            // hold up the others.
            for (std::size_t i; (i = next++) < pages.size();) results[i] = measure(pages[i], rec);
        } catch (const std::exception& e) {
            std::lock_guard lock(errorMutex);
            error = e.what();
            // Moves the counter past the end, so the other workers stop after the page they are
            // on.
            next = pages.size();
        }
    };
    std::vector<std::thread> threads;
    for (auto& rec : recognizers) threads.emplace_back(worker, std::ref(*rec));
    for (auto& t : threads) t.join();
    // Checked once all threads are joined, so a failed page ends the run before details or table
    // are written.
    if (!error.empty()) throw std::runtime_error(error);
    if (!details.empty()) {
        std::ofstream out(details);
        for (std::size_t i = 0; i < pages.size(); ++i)
            out << pages[i].voice << "\t" << results[i].errors << "/" << results[i].words << "\t"
                << results[i].reference << "\t" << results[i].heard << "\t" << movements(results[i].rises) << "\n";
    }

    struct Voice {
        std::set<std::string> speakers;
        // `sentences` goes up by one for each page, not for each span, and is printed in the
        // "lines" column.
        int sentences = 0, words = 0, errors = 0;
        double seconds = 0, peakDb = -200, stepDb = -200;
        std::vector<double> pauses, rises, statements, falls, pitch, hnr;
        ebur128_state* meter = nullptr;
    };
    std::map<std::string, Voice> voices;
    Voice total;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const Measured& m = results[i];
        // Each page goes into its voice and into the total alike, so the total's medians come from
        // the pooled values and not from the voices' medians.
        for (Voice* v : {&voices[pages[i].voice], &total}) {
            v->speakers.insert(pages[i].speaker);
            v->sentences += 1;
            v->words += m.words;
            v->errors += m.errors;
            v->seconds += m.seconds;
            v->peakDb = std::max(v->peakDb, m.peakDb);
            v->stepDb = std::max(v->stepDb, m.stepDb);
            v->hnr.insert(v->hnr.end(), m.hnr.begin(), m.hnr.end());
            v->pauses.insert(v->pauses.end(), m.pauses.begin(), m.pauses.end());
            v->rises.insert(v->rises.end(), m.rises.begin(), m.rises.end());
            v->statements.insert(v->statements.end(), m.statements.begin(), m.statements.end());
            v->falls.insert(v->falls.end(), m.falls.begin(), m.falls.end());
            v->pitch.insert(v->pitch.end(), m.pitch.begin(), m.pitch.end());
            // One meter runs through all pages of a voice, so loudness is integrated over its
            // whole speech. It is opened with the first page's rate, and the total's meter takes
            // every page, so the clips need one common rate.
            if (!v->meter) v->meter = ebur128_init(1, static_cast<unsigned long>(m.rate), EBUR128_MODE_I);
            ebur128_add_frames_float(v->meter, m.samples.data(), m.samples.size());
        }
    }
    // Moving copies the meter pointer, so from here the map's entry alone uses and frees it;
    // `total` must not be touched again.
    voices["all voices"] = std::move(total);

    std::printf(
        "| voice | speakers | lines | word error rate | median F0 | words a minute | pause between sentences "
        "(median, shortest) | yes/no questions: final movement (median), rising ≥ 3 st | wh-questions: final "
        "movement | statements: final movement | loudness | peak | harmonicity (median) | largest sample step |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    for (auto& [name, v] : voices) {
        std::string speakers;
        if (name != "all voices")
            for (const std::string& s : v.speakers) speakers += (speakers.empty() ? "" : ", ") + s;
        double lufs = NAN;
        // The meter is freed as soon as its figure is read. Too little sound gives minus infinity,
        // which fmt shows as a dash.
        if (v.meter) {
            ebur128_loudness_global(v.meter, &lufs);
            ebur128_destroy(&v.meter);
        }
        const double shortest = v.pauses.empty() ? NAN : *std::min_element(v.pauses.begin(), v.pauses.end());
        // Rates come from summed counts, so long lines weigh more: 3 errors in 40 words print as
        // 7.5 %, and 120 words in 48 s as 150 a minute. The bracketed counts tell how many
        // sentences stand behind each movement.
        std::printf(
            "| %s | %s | %d | %s | %s | %s | %s, %s | %s, %s (%zu) | %s (%zu) | %s (%zu) | %s | %s | %s | %s |\n",
            name.c_str(), speakers.c_str(), v.sentences,
            fmt("%.1f %%", v.words ? 100.0 * v.errors / v.words : NAN).c_str(), fmt("%.0f Hz", median(v.pitch)).c_str(),
            fmt("%.0f", v.seconds > 0 ? v.words / v.seconds * 60 : NAN).c_str(),
            fmt("%.2f s", median(v.pauses)).c_str(), fmt("%.2f s", shortest).c_str(),
            fmt("%+.1f st", median(v.rises)).c_str(), fmt("%.0f %%", share(v.rises, 3)).c_str(), v.rises.size(),
            fmt("%+.1f st", median(v.falls)).c_str(), v.falls.size(), fmt("%+.1f st", median(v.statements)).c_str(),
            v.statements.size(), fmt("%.1f LUFS", lufs).c_str(), fmt("%.1f dBFS", v.peakDb).c_str(),
            fmt("%.1f dB", median(v.hnr)).c_str(), fmt("%.1f dBFS", v.stepDb).c_str());
    }
    // The narration part follows the table only if it has something to say.
    if (const std::string grammar = sr::narrationReport(cache); !grammar.empty())
        std::printf("\nThe grammar narration:\n\n%s", grammar.c_str());
    return 0;
}

}  // namespace

// Errors go to the error stream, which keeps them out of a table redirected to a file.
int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "speech-report: " << e.what() << "\n";
        return 1;
    }
}
