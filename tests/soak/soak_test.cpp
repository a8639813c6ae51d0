// A seeded random walk over every control of the player on the bundled course:
// clicks, hovers, typing, slider drags, Back, going to the background and
// back, and stretches of ticks. After every step the tree must hold: every
// clip's frame in its timeline, at most one pause counting, no track sounding
// past the end of its file, and and the tree no larger than the pack can place (a leak of clips). The same
// seed replays the same run.
//
// LP_SOAK_HOURS (simulated hours, default 10), LP_SOAK_SEED and LP_SOAK_TRACE (print
// every step) and LP_SOAK_SEED set the run.
// The actions are rows of a table; the quiz, the recorder (on a virtual
// microphone and output) and the grammar board have rows of their own.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "grammar/board_table.h"
#include "lesson/paths.h"
#include "platform/audio/sound_file.h"
#include "quiz/quiz_table.h"
#include "recorder/recorder_table.h"
#include "tests/lesson/course_player.h"
#include "tests/recorder/fake_audio.h"

namespace lp::test {
namespace {

struct Walk;

// One kind of step: how often it is drawn, and what it does.
struct Action {
    const char* name;
    int weight;
    std::function<std::string(Walk&)> run;  // returns what it did, for the trace
};

struct Walk {
    explicit Walk(std::uint32_t seed) : rng(seed) { player.host.attachAudio(&out, &mic); }

    // The virtual devices, in real time: the microphone gives a block of
    // noise for every 2,048 samples of ticks while something captures; the
    // output asks each playing sound for more as its last answer runs out,
    // so that recordings play back and end.
    FakeOutput out;
    FakeMic mic;
    std::int64_t micHeld = 0;
    // Frames each playback has answered beyond now.
    std::map<std::weak_ptr<FakePlayback>, std::int64_t, std::owner_less<>> ahead;
    CoursePlayer player;
    std::mt19937 rng;
    std::vector<std::string> hovered;  // by path: a discarded clip is freed after its dispatch
    std::int64_t ticks = 0;

    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    // Every live clip, in tree order.
    std::vector<Clip*> clips() {
        std::vector<Clip*> all, todo{&player.stage.root()};
        while (!todo.empty()) {
            Clip* c = todo.back();
            todo.pop_back();
            all.push_back(c);
            for (auto it = c->children().rbegin(); it != c->children().rend(); ++it) todo.push_back(it->get());
        }
        return all;
    }

    // The clips a learner could reach with the pointer: shown, as is every
    // clip above them.
    std::vector<Clip*> shown(const std::function<bool(const Clip&)>& what) {
        std::vector<Clip*> out;
        for (Clip* c : clips()) {
            bool seen = true;
            for (const Clip* p = c; p && seen; p = p->parent()) seen = p->visible();
            if (seen && what(*c)) out.push_back(c);
        }
        return out;
    }

    Clip* pick(const std::vector<Clip*>& from) { return from.empty() ? nullptr : from[below(from.size())]; }

    void tick(int n) {
        for (int i = 0; i < n; ++i) {
            player.ticks(1);
            devices();
        }
        ticks += n;
    }

    void devices() {
        static const std::vector<float> block = [] {
            std::vector<float> b(kMicBlockSamples);
            std::uint32_t x = 1;
            for (float& v : b) {
                x = x * 1664525u + 1013904223u;
                v = static_cast<float>(x >> 8) / static_cast<float>(1u << 24) - 0.5f;
            }
            return b;
        }();
        const std::int64_t perTick = 44100 / 24;
        micHeld = mic.capturing() ? micHeld + perTick : 0;
        for (; micHeld >= kMicBlockSamples && mic.capturing(); micHeld -= kMicBlockSamples) mic.deliver(block);
        std::erase_if(out.started, [](const auto& p) { return p.expired(); });
        std::erase_if(ahead, [](const auto& e) { return e.first.expired(); });
        auto started = out.started;  // a feeder may start another sound
        for (auto& weak : started) {
            auto p = weak.lock();
            if (!p) continue;
            std::int64_t& a = ahead[weak];
            a -= perTick;
            while (a < 0 && p->playing()) a += static_cast<std::int64_t>(out.request(*p).size());
        }
    }

    // A control at `path` if the learner can reach it now.
    Clip* reachable(const std::string& path) {
        Clip* c = player.stage.find(path);
        for (const Clip* p = c; p; p = p->parent())
            if (!p->visible()) return nullptr;
        return c;
    }
    // Opens a section by its opener when none of its controls shows, else
    // clicks one of them.
    std::string inSection(const std::string& opener, const std::string& under) {
        Clip* c = pick(shown([&](const Clip& c) { return c.isControl() && c.path().starts_with(under + "/"); }));
        if (!c) c = reachable(opener);
        if (!c) return "no way into " + under;
        std::string p = c->path();
        player.stage.click(*c);
        return "click " + p;
    }
};

bool isKind(const Clip& c, SymbolKind k) { return c.def().kind == k; }

// Text a careless learner types: plain, very long, non-ASCII, control bytes.
std::string someText(Walk& w) {
    static const std::vector<std::string> samples = {"hello",
                                                     "",
                                                     std::string(5000, 'x'),
                                                     "Grüße, 日本語 ✓",
                                                     std::string("a\0b\x01\x7f\n\t", 7),
                                                     "\xff\xfe broken utf-8"};
    return samples[w.below(samples.size())];
}

// The rows. Clicks, hovers, typing and drags reach every control on the
// stage; a section's rows go into it and work its own controls.
const std::vector<Action>& actions() {
    static const std::vector<Action> rows = {
        {"click", 30,
         [](Walk& w) {
             Clip* c = w.pick(w.shown([](const Clip& c) { return c.isControl() && !isKind(c, SymbolKind::Slider); }));
             if (!c) return std::string("click nothing");
             std::string p = c->path();
             w.player.stage.click(*c);
             return "click " + p;
         }},
        {"hover", 15,
         [](Walk& w) {
             Clip* c = w.pick(w.shown([](const Clip& c) { return c.isControl(); }));
             if (!c) return std::string("hover nothing");
             w.player.stage.rollOver(*c);
             w.hovered.push_back(c->path());
             return "hover " + c->path();
         }},
        {"leave", 10,
         [](Walk& w) {
             if (w.hovered.empty()) return std::string("leave nothing");
             Clip* c = w.player.stage.find(w.hovered.back());
             w.hovered.pop_back();
             if (!c) return std::string("leave a discarded control");
             w.player.stage.rollOut(*c);
             return "leave " + c->path();
         }},
        {"type", 8,
         [](Walk& w) {
             Clip* c =
                 w.pick(w.shown([](const Clip& c) { return isKind(c, SymbolKind::TextField) && c.def().field.input; }));
             if (!c) return std::string("type nowhere");
             c->setText(someText(w));
             return "type into " + c->path();
         }},
        {"drag", 8,
         [](Walk& w) {
             Clip* c = w.pick(w.shown([](const Clip& c) { return isKind(c, SymbolKind::Slider); }));
             if (!c) return std::string("drag nothing");
             const SliderDef& s = c->def().slider;
             double v = s.min + (s.max - s.min) * w.below(1001) / 1000.0;
             c->dragTo(v);
             return "drag " + c->path() + " " + std::to_string(v);
         }},
        {"back", 5,
         [](Walk& w) {
             w.player.stage.keyDown("back");
             return std::string("back");
         }},
        {"away", 3,
         [](Walk& w) {
             w.player.stage.deactivate();
             w.tick(w.below(200));  // the player holds its clock meanwhile; the tree may still be asked
             w.player.stage.activate();
             return std::string("away and back");
         }},
        {"quiz", 10, [](Walk& w) { return w.inSection(quiz::paths::quizee, quiz::paths::quizehome); }},
        {"answer", 6,
         [](Walk& w) {
             Clip* c = w.pick(w.shown([](const Clip& c) {
                 return isKind(c, SymbolKind::TextField) && c.def().field.input &&
                        c.path().starts_with(std::string(quiz::paths::levelqiz) + "/");
             }));
             if (!c) return std::string("answer nowhere");
             // The expected answer, as it stands or with a slip, or any text.
             const auto& settings = w.player.stage.pack().settings;
             std::string name = c->path().substr(c->path().rfind('/') + 1);
             auto it = name.starts_with("input_txt") ? settings.find(quiz::answerSetting(std::stoi(name.substr(9))))
                                                     : settings.end();
             int how = w.below(3);
             std::string text = it == settings.end() || how == 2 ? someText(w) : it->second + (how ? "x" : "");
             c->setText(text);
             return "answer " + c->path() + " with " + std::to_string(text.size()) + " bytes";
         }},
        {"recorder", 8, [](Walk& w) { return w.inSection(recorder::paths::record, recorder::paths::recordd); }},
        {"grammar", 8, [](Walk& w) { return w.inSection(grammar::paths::a1, grammar::paths::grammar); }},
        {"wait", 25,
         [](Walk& w) {
             int n = 1 + w.below(w.below(20) == 0 ? 5000 : 100);  // now and then a sentence and its pause
             w.tick(n);
             return "wait " + std::to_string(n);
         }},
    };
    return rows;
}

// The length of every sound in sample frames, by sound id.
std::map<std::string, std::int64_t> soundLengths(const PackDef& pack) {
    std::map<std::string, std::int64_t> out;
    for (const auto& [id, s] : pack.sounds) {
        std::string why;
        auto f = audio::SoundFile::open(pack.dir + "/" + s.file, why);
        EXPECT_TRUE(f) << s.file << ": " << why;
        out[id] = f ? f->frames() : 0;
    }
    return out;
}

// The most clips an instance of `name` can hold, itself included: every
// placement at most once. A tree above it holds clips it should not.
std::size_t mostClips(const PackDef& pack, const std::string& name, std::map<std::string, std::size_t>& memo) {
    if (auto it = memo.find(name); it != memo.end()) return it->second;
    std::size_t n = 1;
    for (const Item& it : pack.symbol(name)->items)
        if (it.isChild()) n += mostClips(pack, it.symbol, memo);
    return memo[name] = n;
}

// What must hold after every step; the first fault, or empty.
std::string checkTree(Walk& w, const std::map<std::string, std::int64_t>& lengths, std::size_t most) {
    std::vector<Clip*> all = w.clips();
    int pauses = 0;
    const double fps = w.player.stage.fps();
    for (Clip* c : all) {
        int f = c->currentFrame();
        if (f < 1 || f > c->def().frames)
            return c->path() + " stands on frame " + std::to_string(f) + " of " + std::to_string(c->def().frames);
        if (c->path() == lesson::paths::delaytime && c->isPlaying()) ++pauses;
        if (c->isTrack() && c->isPlaying()) {
            double at = (f - 1) / fps * 44100;
            if (at > static_cast<double>(lengths.at(c->def().sound)))
                return c->path() + " sounds at frame " + std::to_string(f) + ", past the end of its file";
        }
    }
    if (pauses > 1) return std::to_string(pauses) + " pauses count at once";
    if (all.size() > most)
        return "the tree holds " + std::to_string(all.size()) + " clips, more than the " + std::to_string(most) +
               " the pack can place";
    // The live tracks are listed once each, and only while they exist.
    const auto& tracks = w.player.stage.tracks();
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        if (!tracks[i]->exists()) return "a discarded track is still listed";
        if (std::find(tracks.begin(), tracks.begin() + static_cast<std::ptrdiff_t>(i), tracks[i]) !=
            tracks.begin() + static_cast<std::ptrdiff_t>(i))
            return tracks[i]->path() + " is listed twice among the tracks";
    }
    return {};
}

double envNumber(const char* name, double fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atof(v) : fallback;
}

// Walks until `hours` of simulated time have passed; returns the trace's
// fingerprint, failing the test at the first broken rule.
// played: how many recordings were played back to their end.
std::uint64_t walk(std::uint32_t seed, double hours, std::vector<std::string>* trace = nullptr,
                   std::ptrdiff_t* played = nullptr) {
    Walk w(seed);
    const auto lengths = soundLengths(w.player.stage.pack());
    const auto& rows = actions();
    std::vector<int> weights;
    for (const Action& a : rows) weights.push_back(a.weight);
    std::discrete_distribution<int> choose(weights.begin(), weights.end());
    const auto total = static_cast<std::int64_t>(hours * 3600 * w.player.stage.fps());
    std::uint64_t fingerprint = 1469598103934665603ull;
    std::map<std::string, std::size_t> memo;
    const std::size_t most = mostClips(w.player.stage.pack(), w.player.stage.pack().root, memo);
    std::int64_t steps = 0;
    while (w.ticks < total) {
        std::string did = rows[choose(w.rng)].run(w);
        w.tick(1);
        ++steps;
        for (char ch : did) fingerprint = (fingerprint ^ static_cast<unsigned char>(ch)) * 1099511628211ull;
        if (trace) trace->push_back(did);
        std::string fault = checkTree(w, lengths, most);
        if (!fault.empty()) {
            ADD_FAILURE() << "seed " << seed << ", step " << steps << " (" << did << "): " << fault;
            break;
        }
    }
    testing::Test::RecordProperty("steps", std::to_string(steps));
    const auto& events = w.player.host.events;
    if (played) *played = std::count(events.begin(), events.end(), "log SOUND_COMPLETE");
    return fingerprint;
}

TEST(Soak, ARandomWalkOverEveryControlKeepsTheTreeSound) {
    auto seed = static_cast<std::uint32_t>(envNumber("LP_SOAK_SEED", 17));
    double hours = envNumber("LP_SOAK_HOURS", 10);
    std::vector<std::string> trace;
    std::ptrdiff_t played = 0;
    walk(seed, hours, &trace, &played);
    // The walk reaches the sections: recordings are made and heard to the end.
    if (hours >= 1) {
        EXPECT_GT(played, 0);
    }
    if (std::getenv("LP_SOAK_TRACE"))
        for (const std::string& s : trace) std::printf("%s\n", s.c_str());
}

TEST(Soak, TheSameSeedReplaysTheSameRun) {
    std::vector<std::string> first, second;
    std::uint64_t a = walk(5, 0.05, &first), b = walk(5, 0.05, &second);
    EXPECT_EQ(a, b);
    EXPECT_EQ(first, second);
    EXPECT_GT(first.size(), 20u);
}

}  // namespace
}  // namespace lp::test
