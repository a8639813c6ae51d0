// No sentence loses its start, whatever the card: a simulated card takes
// buffers of 256 to 8192 frames and holds two of them behind the one it
// sounds (starting empty, or running 4 % fast through its first second, or
// full of silence it reports); a track jumps to a new sentence now and then,
// as the lesson's pages do. Each sentence's first 20 ms must come out sample
// for sample as the headless mix has them, and the page change must be on
// screen within 5 ms of the sentence's first sample being heard.
//
// The display loop stands for the windowed player's: it wakes every
// millisecond, runs the ticks the clock has made due, and presents the
// picture once the clock has reached the last tick run.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "tests/audio/audio_rig.h"

namespace lp::test {
namespace {

constexpr double kFps = 24;
constexpr int kQueue = 2;            // buffers waiting behind the one sounding
constexpr int kSentences = 5;        // sentence k: file seconds [2k, 2k + 0.5) of noise
constexpr int kFirstStartTick = 12;  // the first jump: 0.5 s in, inside a fast card's first second
constexpr int kTicksApart = 36;      // then every 1.5 s of timeline
constexpr int kSentenceFrames = 22050;
constexpr int kFirstFrames = 882;  // 20 ms

enum class Kind { StartsEmpty, FastFirstSecond, FullOfSilence };

struct Card {
    int buffer;
    Kind kind;
    // Card time at real time t, and back: a fast card's crystal runs 4 %
    // ahead for its first second.
    double cardTime(double t) const { return kind == Kind::FastFirstSecond ? (t < 1 ? 1.04 * t : t + 0.04) : t; }
    double realTime(double c) const { return kind == Kind::FastFirstSecond ? (c < 1.04 ? c / 1.04 : c - 0.04) : c; }
    // A card started empty takes kQueue + 1 buffers at once and then one
    // each time it has played one; a full one takes at its own pace and
    // sounds each buffer kQueue buffers later, and says so.
    int lead() const { return kind == Kind::FullOfSilence ? 0 : kQueue; }
    std::int64_t ahead() const { return kind == Kind::FullOfSilence ? std::int64_t{kQueue} * buffer : 0; }
};

void PrintTo(const Card& c, std::ostream* os) { *os << c.buffer << " frames, " << static_cast<int>(c.kind); }

int startTick(int k) { return kFirstStartTick + k * kTicksApart; }

// A stage tick as the lesson's page does it: on the sentence's tick the track
// jumps to the sentence's first frame.
void tick(Rig& rig) {
    rig.stage->tick();
    auto n = static_cast<int>(rig.stage->tickCount());
    for (int k = 0; k < kSentences; ++k)
        if (n == startTick(k)) rig.at("t1").playFrom(k * 2 * static_cast<int>(kFps) + 1);
    rig.engine->afterTick(*rig.stage);
}

void writeSentences(const std::string& path) {
    std::vector<float> samples(static_cast<std::size_t>(2 * 44100 * 2 * kSentences), 0.0f);
    for (int k = 0; k < kSentences; ++k) {
        std::vector<float> voice = noise(2 * kSentenceFrames, 7u + static_cast<std::uint32_t>(k));
        std::copy(voice.begin(), voice.end(), samples.begin() + 2 * 44100 * 2 * k);
    }
    writeSound(path, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, samples);
}

const Rig::Track kTrack{"sentences.wav", 2 * static_cast<int>(kFps) * kSentences, true};

std::vector<float> headlessMix(const TempDir& dir) {
    Rig rig(dir, kFps, {kTrack});
    while (rig.stage->tickCount() < static_cast<std::uint64_t>(startTick(kSentences - 1) + kTicksApart)) tick(rig);
    return rig.mix;
}

class SentenceStart : public testing::TestWithParam<Card> {};

TEST_P(SentenceStart, EverySentenceIsHeardWholeWithItsPage) {
    const Card card = GetParam();
    const int b = card.buffer;
    TempDir dir;
    writeSentences(dir.file("sentences.wav"));
    const std::vector<float> reference = headlessMix(dir);

    double now = 0;
    AudioSettings s = handDriven(now);
    s.bufferFrames = b;
    Rig rig(dir, kFps, {kTrack}, std::move(s));
    Clock& clock = rig.engine->clock();

    std::vector<float> out;  // every frame the card took, from mix frame 0
    std::vector<float> buffer(static_cast<std::size_t>(2 * b));
    std::int64_t taken = 0;
    std::vector<double> pageShown(kSentences, -1);
    std::vector<std::int64_t> commandedAt(kSentences, -1);  // the mix position when the jump ran
    std::vector<double> ranAt(kSentences, -1);              // and the time
    std::uint64_t shownTick = 0;
    const double end = 14;
    for (int ms = 1; ms <= static_cast<int>(end * 1000); ++ms) {
        const double t = ms / 1000.0;
        for (;;) {
            double due = card.realTime(std::max(0.0, static_cast<double>(taken - card.lead()) * b / 44100));
            if (due > t) break;
            now = due;
            rig.engine->serviceDecoder();
            rig.engine->deviceCallback(buffer.data(), static_cast<std::size_t>(b),
                                       card.kind == Kind::FullOfSilence ? card.ahead() : -1);
            out.insert(out.end(), buffer.begin(), buffer.end());
            ++taken;
        }
        now = t;
        while (static_cast<std::int64_t>(rig.stage->tickCount()) < ticksDueAt(clock.seconds(), kFps)) {
            std::int64_t before = rig.engine->mixPosition();
            tick(rig);
            for (int k = 0; k < kSentences; ++k)
                if (rig.stage->tickCount() == static_cast<std::uint64_t>(startTick(k))) {
                    commandedAt[k] = before;
                    ranAt[k] = t;
                }
        }
        rig.engine->sync(*rig.stage);
        if (ticksDueAt(clock.seconds(), kFps) >= static_cast<std::int64_t>(rig.stage->tickCount()))
            shownTick = rig.stage->tickCount();
        for (int k = 0; k < kSentences; ++k)
            if (pageShown[k] < 0 && shownTick >= static_cast<std::uint64_t>(startTick(k))) pageShown[k] = t;
    }

    std::string waits;
    for (int k = 0; k < kSentences; ++k) {
        SCOPED_TRACE("sentence " + std::to_string(k + 1));
        ASSERT_GE(commandedAt[k], 0) << "the run did not reach the sentence";
        // Its first sample in the card's output: the first sound after the
        // jump (the sentence before it has long ended).
        auto m = static_cast<std::size_t>(commandedAt[k]);
        while (2 * m + 1 < out.size() && out[2 * m] == 0 && out[2 * m + 1] == 0) ++m;
        ASSERT_LT(2 * (m + kFirstFrames), out.size()) << "the sentence was never heard";
        auto r = static_cast<std::size_t>(framesAtTick(startTick(k), kFps));
        ASSERT_LE(2 * (r + kFirstFrames), reference.size());
        EXPECT_TRUE(std::equal(out.begin() + static_cast<std::ptrdiff_t>(2 * m),
                               out.begin() + static_cast<std::ptrdiff_t>(2 * (m + kFirstFrames)),
                               reference.begin() + static_cast<std::ptrdiff_t>(2 * r)))
            << "the sentence's first 20 ms differ from the headless mix";
        double heard = card.realTime(static_cast<double>(static_cast<std::int64_t>(m) + card.ahead()) / 44100);
        ASSERT_GE(pageShown[k], 0) << "the page never changed";
        EXPECT_NEAR(pageShown[k], heard, 0.005) << "page change against the sentence's first sample";
        waits += " " + std::to_string(std::lround((heard - ranAt[k]) * 1000));
    }
    std::printf("the timeline waited (ms):%s\n", waits.c_str());
    EXPECT_TRUE(rig.reports.empty());
}

std::vector<Card> cards() {
    std::vector<Card> all;
    for (int b : {256, 512, 2048, 4096, 8192})
        for (Kind k : {Kind::StartsEmpty, Kind::FastFirstSecond, Kind::FullOfSilence}) all.push_back(Card{b, k});
    return all;
}

std::string cardName(const testing::TestParamInfo<Card>& info) {
    const char* kinds[] = {"empty", "fast", "full"};
    return "buffer" + std::to_string(info.param.buffer) + "_" + kinds[static_cast<int>(info.param.kind)];
}

INSTANTIATE_TEST_SUITE_P(Cards, SentenceStart, testing::ValuesIn(cards()), cardName);

}  // namespace
}  // namespace lp::test
