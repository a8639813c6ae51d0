// coursebuild: compiles the course sources (course/) into the course pack
// that the player loads: it synthesizes what changed since the last build,
// lays out and records the three lesson tracks, generates the lesson
// timelines and copies the art, the fonts and the root scene.
//
//   coursebuild --course DIR --out PACK --cache DIR --fonts DIR
//               [--font-licence FILE] [--festival PROGRAM] [--dictionary FILE]
//               [--python PROGRAM] [--voices DIR] [--voice-downloads DIR]
//               [--jobs N]
//
// --python: the Python (of the build's virtual environment) that runs the
// Piper voices; --voices: a folder of the author's own voice models
// (NAME.onnx with NAME.onnx.json), looked in first; --voice-downloads: where
// models not found there are downloaded by name (default: the build's
// folder for them, LP_VOICE_DOWNLOADS).
//
// --dictionary: the synthesizers' pronouncing dictionary; the build lists
// the words of the course that are in neither it nor course/lexicon.txt.

#include <sched.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

#include "lesson/page_table.h"
#include "tools/coursebuild/about_page.h"
#include "tools/coursebuild/clips.h"
#include "tools/coursebuild/course_sources.h"
#include "tools/coursebuild/grammar_board.h"
#include "tools/coursebuild/layout.h"
#include "tools/coursebuild/lexicon.h"
#include "tools/coursebuild/melodies.h"
#include "tools/coursebuild/quiz_panel.h"
#include "tools/coursebuild/shadowing_strip.h"
#include "tools/coursebuild/symbols.h"
#include "tools/coursebuild/text_measure.h"
#include "tools/coursebuild/tracks.h"

namespace fs = std::filesystem;
using namespace cb;

namespace {

struct Options {
    fs::path course, out, cache, fonts, fontLicence, dictionary;
    Engines engines;
    int jobs = 0;
};

// A --jobs value: a whole number from 1 up.
int jobCount(const std::string& text) {
    std::size_t used = 0;
    int n = 0;
    try {
        n = std::stoi(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == 0 || used != text.size() || n < 1)
        throw std::runtime_error("--jobs needs a whole number from 1 up, not '" + text + "'");
    return n;
}

// The CPUs this process may run on (a container or taskset may allow fewer
// than the machine has).
int usableCpus() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    return std::max(1, CPU_COUNT(&set));
}

Options parseOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw std::runtime_error(a + " needs a value");
            return argv[++i];
        };
        if (a == "--course")
            o.course = value();
        else if (a == "--out")
            o.out = value();
        else if (a == "--cache")
            o.cache = value();
        else if (a == "--fonts")
            o.fonts = value();
        else if (a == "--font-licence")
            o.fontLicence = value();
        else if (a == "--dictionary")
            o.dictionary = value();
        else if (a == "--festival")
            o.engines.festival = value();
        else if (a == "--python")
            o.engines.piper.python = value();
        else if (a == "--voices")
            o.engines.piper.models = value();
        else if (a == "--voice-downloads")
            o.engines.piper.downloads = value();
        else if (a == "--jobs")
            o.jobs = jobCount(value());
        else
            throw std::runtime_error("unknown option " + a);
    }
    if (o.course.empty() || o.out.empty() || o.cache.empty() || o.fonts.empty())
        throw std::runtime_error(
            "usage: coursebuild --course DIR --out PACK --cache DIR --fonts DIR [--font-licence FILE] "
            "[--festival PROGRAM] [--dictionary FILE] [--python PROGRAM] [--voices DIR] [--voice-downloads DIR] "
            "[--jobs N]");
    if (o.jobs == 0) o.jobs = usableCpus();
    if (o.engines.piper.downloads.empty()) o.engines.piper.downloads = CB_VOICE_DOWNLOADS;
    // The script that runs the Piper voices lies beside this program's
    // sources (the build tree knows where).
    o.engines.piper.script = CB_PIPER_SCRIPT;
#ifdef CB_PYTHON
    if (o.engines.piper.python == "python3") o.engines.piper.python = CB_PYTHON;
#endif
    return o;
}

std::string readFile(const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    if (!in) throw std::runtime_error(f.string() + ": cannot be read");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Writes through a temporary file, so that a reader never sees half a file.
void writeFile(const fs::path& f, const std::string& data) {
    fs::create_directories(f.parent_path());
    fs::path tmp = f;
    tmp += ".part";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << data;
        if (!out.flush()) throw std::runtime_error(f.string() + ": cannot be written");
    }
    fs::rename(tmp, f);
}

void copyInto(const fs::path& from, const fs::path& to) {
    if (fs::exists(to) && fs::file_size(to) == fs::file_size(from) && readFile(to) == readFile(from)) return;
    writeFile(to, readFile(from));
}

// The licence of the Andika fonts: Debian keeps it inside the package's
// copyright file, indented one blank, with " ." for empty lines.
std::string fontLicence(const fs::path& copyright) {
    std::ifstream in(copyright);
    std::string line, out;
    bool inLicence = false;
    while (std::getline(in, line)) {
        if (!inLicence) {
            inLicence = line.rfind(" This Font Software is Copyright", 0) == 0;
            if (!inLicence) continue;
        } else if (!line.empty() && line[0] != ' ') {
            break;
        }
        out += (line == " ." ? "" : line.substr(1)) + "\n";
    }
    if (out.empty()) throw std::runtime_error(copyright.string() + ": no SIL Open Font License text found in it");
    return out;
}

std::string minutes(double seconds) {
    char buf[32];
    int s = static_cast<int>(seconds + 0.5);
    std::snprintf(buf, sizeof buf, "%d:%02d", s / 60, s % 60);
    return buf;
}

// The values the root scene's texts may name as {{name}}: the course's
// title, level and web addresses, and each lesson's title and card line
// ({{title3}}, {{card3}}).
std::map<std::string, std::string> placeholderValues(const Course& c) {
    std::map<std::string, std::string> v{
        {"courseTitle", c.title}, {"courseLevel", c.level}, {"socialUrl", c.socialUrl}, {"websiteUrl", c.websiteUrl}};
    for (const Lesson& l : c.lessons) {
        v["title" + std::to_string(l.number)] = l.title;
        v["card" + std::to_string(l.number)] = l.card;
    }
    return v;
}

// Replaces every {{name}} in a JSON text with its value, escaped for a JSON
// string; a name without a value is an error that gives the line.
std::string fillPlaceholders(const fs::path& file, const std::string& text,
                             const std::map<std::string, std::string>& values) {
    std::string out;
    std::size_t at = 0;
    for (;;) {
        const std::size_t open = text.find("{{", at);
        if (open == std::string::npos) break;
        const std::size_t close = text.find("}}", open + 2);
        const int line =
            1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(open), '\n'));
        if (close == std::string::npos)
            throw std::runtime_error(file.string() + ":" + std::to_string(line) + ": '{{' without '}}'");
        const std::string name = text.substr(open + 2, close - open - 2);
        auto v = values.find(name);
        if (v == values.end())
            throw std::runtime_error(file.string() + ":" + std::to_string(line) + ": unknown placeholder {{" + name +
                                     "}} (known: courseTitle, courseLevel, socialUrl, websiteUrl, titleN, cardN)");
        const std::string quoted = Json(v->second).dump();
        out += text.substr(at, open - at) + quoted.substr(1, quoted.size() - 2);
        at = close + 2;
    }
    return out + text.substr(at);
}

// The files of the pack this build writes; whatever else lies in the
// folder is left over from an earlier build.
class PackFolder {
public:
    explicit PackFolder(fs::path dir) : dir_(std::move(dir)) {
        // Stale files are removed at the end, so never take over a folder
        // that holds anything but a pack. The manifest alone may be missing:
        // the build system deletes it when the command that makes it changes.
        if (!fs::exists(dir_) || fs::exists(dir_ / "pack.json")) return;
        static const std::set<std::string> packEntries{"pack.json", "ui.json", "lessons.json", "art",
                                                       "fonts",     "sounds",  "melodies"};
        for (const auto& e : fs::directory_iterator(dir_)) {
            std::string name = e.path().filename().string();
            if (name.size() > 5 && name.ends_with(".part")) name.resize(name.size() - 5);
            if (!packEntries.count(name))
                throw std::runtime_error(dir_.string() + ": not a course pack folder (it holds " +
                                         e.path().filename().string() + "); refusing to write into it");
        }
    }
    // The full path of a file of the pack, which this build writes.
    fs::path file(const fs::path& rel) {
        written_.insert(dir_ / rel);
        return dir_ / rel;
    }
    void removeStale() const {
        std::vector<fs::path> stale;
        for (const auto& e : fs::recursive_directory_iterator(dir_))
            if (e.is_regular_file() && !written_.count(e.path())) stale.push_back(e.path());
        for (const fs::path& f : stale) fs::remove(f);
    }

private:
    fs::path dir_;
    std::set<fs::path> written_;
};

// What each clip says, and in which voice: one clip per page (a recording
// where the course has one), then the closing line of the last track.

std::vector<ClipRequest> clipRequests(const Course& course, const std::vector<Pronunciation>& lexicon) {
    std::vector<ClipRequest> requests;
    int page = 0;
    for (const Lesson& l : course.lessons) {
        for (const Sentence& s : l.dialogue) {
            ++page;
            const Speaker& sp = *l.speaker(s.code);
            ClipRequest r;
            r.where = l.file.string() + ":" + std::to_string(s.line);
            r.text = s.text;
            r.pronunciations = pronunciationsOf(s.text, lexicon);
            r.voice = sp.voice.empty() ? &defaultVoice(s.code) : findVoice(sp.voice);
            if (!r.voice) {
                std::string known;
                for (const Voice& v : voices()) known += std::string(known.empty() ? "" : ", ") + v.name;
                throw SourceError(l.file.string() + ":" + std::to_string(sp.line) + ": unknown voice '" + sp.voice +
                                  "' (the voices are " + known + ")");
            }
            if (r.voice->sex != s.code[0])
                throw SourceError(l.file.string() + ":" + std::to_string(sp.line) + ": the voice '" + sp.voice +
                                  "' is not a " + (s.code[0] == 'W' ? "woman's" : "man's"));
            for (const char* ext : {".flac", ".wav"}) {
                fs::path rec = course.dir / "recordings" / (std::to_string(page) + ext);
                if (r.recording.empty() && fs::exists(rec)) r.recording = rec;
            }
            requests.push_back(r);
        }
    }
    const std::string head = (course.dir / "course.txt").string();
    // The course ends on the last track: only there may a closing line
    // follow the last sentence. On another track it would be heard in the
    // middle of the course, whenever a lesson there plays on past its end.
    const char* last = lp::lesson::kTrackSpans.back().name;
    for (const auto& [track, line] : course.closing) {
        bool known = false;
        for (const auto& t : lp::lesson::kTrackSpans) known = known || track == t.name;
        if (!known) throw SourceError(head + ": there is no track '" + track + "' for a closing line");
        if (track != last)
            throw SourceError(head + ": 'closing " + track + ":' would be heard mid-course; only the last track, " +
                              last + ", has a closing line");
    }
    auto it = course.closing.find(last);
    if (it == course.closing.end()) throw SourceError(head + ": 'closing " + std::string(last) + ":' is missing");
    requests.push_back({head + " (closing " + it->first + ")",
                        it->second,
                        findVoice(kNarratorVoice),
                        {},
                        pronunciationsOf(it->second, lexicon)});
    return requests;
}

// The words the engines would have to guess, one a line, in the cache
// (guessed-words.txt) and as a warning: each wants an entry in
// course/lexicon.txt. Every text of the course counts, spoken today or not:
// the lessons and their vocabulary, the grammar slides and narration, the
// quiz, the about page and the closing line.
void reportGuessedWords(const Course& course, const std::vector<GrammarTopic>& grammar, const Quiz& quiz,
                        const std::vector<Pronunciation>& lexicon, const fs::path& dictionary, const fs::path& cache,
                        const std::function<void(std::string)>& warn) {
    std::vector<std::string> words;
    auto add = [&](const std::string& text) {
        for (std::string& w : lexiconWords(text)) words.push_back(std::move(w));
    };
    add(course.title);
    for (const Lesson& l : course.lessons) {
        add(l.title);
        add(l.card);
        for (const Sentence& s : l.dialogue) add(s.text);
        for (const VocabEntry& v : l.vocabulary) add(v.word + ". " + v.meaning + ". " + v.example);
    }
    for (const auto& [track, line] : course.closing) add(line);
    for (const GrammarTopic& t : grammar) {
        add(t.title + ". " + t.subtitle);
        for (const GrammarSlide& s : t.slides) {
            add(s.heading + ". " + s.rule);
            for (const std::string& h : s.tableHead) add(h);
            for (const auto& row : s.rows)
                for (const std::string& cell : row) add(cell);
            for (const std::string& e : s.examples) add(e);
            for (const NarrationLine& n : s.narration) add(n.text + " " + n.answer);
        }
    }
    for (const QuizPage& p : quiz.groups) add(p.title + ". " + p.text);
    for (const QuizPage& p : quiz.dividers) add(p.title + ". " + p.text);
    for (const QuizQuestion& q : quiz.questions) add(q.sentence + " " + q.word + " " + q.answer);
    const AboutPage about = readAboutPage(course.dir / "about.txt", course);
    add(about.title + ". " + about.subtitle);
    for (const auto& column : about.columns)
        for (const AboutSection& sec : column) {
            add(sec.heading);
            for (const AboutBlock& b : sec.blocks) add(b.text);
        }
    const std::vector<std::string> guessed = guessedWords(words, readDictionaryWords(dictionary), lexicon);
    std::string list;
    for (const std::string& w : guessed) list += w + "\n";
    writeFile(cache / "guessed-words.txt", list);
    if (!guessed.empty()) {
        std::string shown;
        for (const std::string& w : guessed) shown += (shown.empty() ? "" : ", ") + w;
        warn(std::to_string(guessed.size()) + " words are not in the synthesizers' lexicon and get a guessed " +
             "pronunciation (add them to course/lexicon.txt): " + shown);
    }
}

// The spoken pages for the speech report: one line a page, tab-separated:
// page, lesson, speaker code, speaker name, voice, clip file (recordings
// are listed as voice "recording").
void writeSpeechList(const Course& course, const std::vector<ClipRequest>& requests, const std::vector<fs::path>& clips,
                     const fs::path& cache) {
    std::string out;
    std::size_t i = 0;
    for (const Lesson& l : course.lessons)
        for (const Sentence& s : l.dialogue) {
            const ClipRequest& r = requests[i];
            out += std::to_string(i + 1) + "\t" + std::to_string(l.number) + "\t" + s.code + "\t" +
                   l.speaker(s.code)->name + "\t" + (r.recording.empty() ? r.voice->name : "recording") + "\t" +
                   clips[i].string() + "\n";
            ++i;
        }
    writeFile(cache / "speech.tsv", out);
}

// Lays out the three tracks and records each one whose clips or layout
// changed since the last build.
std::vector<TrackLayout> recordTracks(const Course& course, const std::vector<fs::path>& clips,
                                      const std::vector<long long>& samples, const fs::path& cache, PackFolder& pack) {
    std::vector<TrackLayout> tracks;
    const int pages = course.pageCount();
    for (std::size_t ti = 0; ti < lp::lesson::kTrackSpans.size(); ++ti) {
        const lp::lesson::TrackSpan& span = lp::lesson::kTrackSpans[ti];
        std::vector<TrackEntry> entries;
        for (int p = span.firstPage; p <= std::min(span.lastPage, pages); ++p) {
            auto i = static_cast<std::size_t>(p - 1);
            entries.push_back({p, samples[i], clips[i]});
        }
        // After the last sentence: the course's closing line on the last
        // track, a silent stretch on the others.
        const std::size_t closing = static_cast<std::size_t>(pages);
        if (ti + 1 == lp::lesson::kTrackSpans.size())
            entries.push_back({0, samples[closing], clips[closing]});
        else
            entries.push_back({0, 0, {}});
        const TrackLayout& t = tracks.emplace_back(layoutTrack(span.name, entries));

        // The recording is fully given by which clip starts at which sample;
        // skip it when that is as before and the file is the one written then.
        std::string key = std::to_string(t.totalSamples) + "\n";
        for (std::size_t i = 0; i < entries.size(); ++i)
            key += std::to_string(t.starts[i]) + " " + entries[i].file.filename().string() + "\n";
        const fs::path sound = pack.file(fs::path("sounds") / (t.name + ".flac"));
        const fs::path stamp = cache / ("track-" + t.name + ".key");
        auto identity = [&] {
            return std::to_string(fs::file_size(sound)) + " " +
                   std::to_string(fs::last_write_time(sound).time_since_epoch().count()) + "\n";
        };
        if (fs::exists(sound) && fs::exists(stamp) && readFile(stamp) == key + identity()) continue;
        fs::create_directories(sound.parent_path());
        writeFlac(sound, assembleTrack(t, entries), 16);
        writeFile(stamp, key + identity());
    }
    return tracks;
}

// Copies the course's pictures into the pack; returns their pack paths.
std::set<std::string> copyArt(const fs::path& courseDir, PackFolder& pack) {
    std::set<std::string> art;
    const fs::path dir = courseDir / "art";
    if (!fs::is_directory(dir)) return art;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        const std::string ext = e.path().extension().string();
        if (!e.is_regular_file() || (ext != ".svg" && ext != ".png")) continue;  // pictures only, no notes
        const fs::path rel = fs::path("art") / fs::relative(e.path(), dir);
        art.insert(rel.generic_string());
        copyInto(e.path(), pack.file(rel));
    }
    return art;
}

Json manifest(const Course& course) {
    Json sounds = Json::object();
    for (const auto& t : lp::lesson::kTrackSpans) sounds[t.name] = std::string("sounds/") + t.name + ".flac";
    return Json{
        {"format", 1},
        {"stage",
         {{"width", layout::kStageWidth},
          {"height", layout::kStageHeight},
          {"fps", layout::kFps},
          {"background", layout::kBackground}}},
        {"fonts", Json::array({Json{{"family", "Andika"}, {"file", "fonts/Andika-Regular.ttf"}},
                               Json{{"family", "Andika"}, {"file", "fonts/Andika-Bold.ttf"}, {"bold", true}}})},
        {"settings",
         {{"socialUrl", course.socialUrl},
          {"websiteUrl", course.websiteUrl},
          {"courseTitle", course.title},
          {"courseLevel", course.level}}},
        {"sounds", sounds},
        {"root", "main"},
        {"include", Json::array({"ui.json", "lessons.json"})},
        {"symbols", Json::object()},
    };
}

// The spoken time of each track and the pace of each voice.
void printSummary(const Course& course, const std::vector<ClipRequest>& requests, const std::vector<long long>& samples,
                  const std::vector<TrackLayout>& tracks, const ClipStats& stats, double took) {
    std::printf(
        "coursebuild: %d pages in %zu lessons; %zu clips: %d made (%d of them held down by the peak "
        "ceiling), %d cached; %.1f s\n",
        course.pageCount(), course.lessons.size(), requests.size(), stats.made, stats.limited, stats.cached, took);
    for (const TrackLayout& t : tracks)
        std::printf("  %-9s %3zu sentences, spoken %s, recording %s, %d frames, %zu cue frames\n", t.name.c_str(),
                    t.labels.size(), minutes(t.spokenSeconds).c_str(),
                    minutes(static_cast<double>(t.totalSamples) / layout::kSampleRate).c_str(), t.frames,
                    t.cues.size());
    struct Tally {
        int sentences = 0, words = 0;
        double seconds = 0;
    };
    std::map<std::string, Tally> tally;
    for (std::size_t i = 0; i < static_cast<std::size_t>(course.pageCount()); ++i) {
        Tally& v = tally[requests[i].recording.empty() ? requests[i].voice->name : "recordings"];
        ++v.sentences;
        v.words += wordCount(requests[i].text);
        v.seconds += static_cast<double>(samples[i]) / layout::kSampleRate;
    }
    for (const auto& [name, v] : tally)
        std::printf("  voice %-10s %3d sentences, %.0f words a minute\n", name.c_str(), v.sentences,
                    v.seconds > 0 ? v.words / v.seconds * 60 : 0.0);
}

int run(const Options& o) {
    const auto began = std::chrono::steady_clock::now();
    std::set<std::string> warned;
    auto warn = [&](const std::string& w) {
        if (warned.insert(w).second) std::cerr << "coursebuild: warning: " << w << "\n";
    };
    PackFolder pack(o.out);
    useFonts(o.fonts.string());
    const Course course = readCourse(o.course);
    const Quiz quiz = readQuiz(o.course / "quiz.txt");
    const std::vector<GrammarTopic> grammar = readGrammar(o.course / "grammar");
    for (const std::string& w : speakerMismatches(course)) warn(w);

    // The speech, then the tracks.
    const std::vector<Pronunciation> lexicon = readLexicon(o.course / "lexicon.txt");
    usePronunciations(lexicon);
    const std::vector<ClipRequest> requests = clipRequests(course, lexicon);
    fs::create_directories(o.cache);
    if (!o.dictionary.empty()) reportGuessedWords(course, grammar, quiz, lexicon, o.dictionary, o.cache, warn);
    ClipStats stats;
    const std::vector<fs::path> clips = ClipCache(o.cache, o.engines, o.jobs).prepare(requests, stats);
    writeSpeechList(course, requests, clips, o.cache);
    std::vector<long long> samples;
    for (const fs::path& f : clips) samples.push_back(clipSamples(f));
    const std::vector<TrackLayout> tracks = recordTracks(course, clips, samples, o.cache, pack);
    const MelodyFiles melodies = pageMelodies(course, clips);
    for (const auto& [rel, text] : melodies.files) writeFile(pack.file(rel), text);
    const std::vector<NarrationTrack> narration = recordNarration(
        grammar, {o.cache, o.engines, o.jobs, &lexicon, [&](const fs::path& rel) { return pack.file(rel); }, warn},
        stats);

    // The art, the fonts, the root scene and the generated timelines.
    const std::set<std::string> art = copyArt(o.course, pack);
    for (const char* font : {"Andika-Regular.ttf", "Andika-Bold.ttf"}) {
        const fs::path from = o.fonts / font;
        if (!fs::exists(from)) throw std::runtime_error(from.string() + ": missing (install fonts-sil-andika)");
        copyInto(from, pack.file(fs::path("fonts") / font));
    }
    if (!o.fontLicence.empty()) writeFile(pack.file("fonts/OFL.txt"), fontLicence(o.fontLicence));
    const fs::path ui = o.course / "ui" / "main.json";
    if (!fs::exists(ui)) throw std::runtime_error(ui.string() + ": missing (the root scene and its controls)");
    writeFile(pack.file("ui.json"), fillPlaceholders(ui, readFile(ui), placeholderValues(course)));
    ArtLookup lookup{[&](const std::string& f) { return art.count(f) > 0; }, warn};
    Json lessons = lessonSymbols(course, tracks, lookup);
    quizSymbols(quiz, lessons["symbols"]);
    grammarSymbols(grammar, narration, lessons["symbols"]);
    shadowingSymbols(lessons["symbols"]);
    writeFile(pack.file("lessons.json"), lessons.dump(1) + "\n");
    // The manifest last: the build system takes it as the sign of a whole pack.
    Json m = manifest(course);
    quizSettings(quiz, m["settings"]);
    narrationSounds(m["sounds"]);
    m["melodies"] = melodies.manifest;
    writeFile(pack.file("pack.json"), m.dump(1) + "\n");
    pack.removeStale();

    printSummary(course, requests, samples, tracks, stats,
                 std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
    printNarrationSummary(narration);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    signal(SIGPIPE, SIG_IGN);  // a Festival that ends early is reported, not fatal
    try {
        return run(parseOptions(argc, argv));
    } catch (const std::exception& e) {
        std::cerr << "coursebuild: " << e.what() << "\n";
        return 1;
    }
}
