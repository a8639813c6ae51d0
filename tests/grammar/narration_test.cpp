// The narration clips left to play: each turns its deck at the cue frames
// of its table and stops on its stop frame, with the deck on its last
// slide; the two hand-overs pass the deck to the second clip.

#include "tests/grammar/grammar_player.h"

namespace lp::test {
namespace {

using namespace grammar;

struct Turn {
    std::string clip;
    int frame, slide;
    bool operator==(const Turn&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Turn& t) { return o << t.clip << "@" << t.frame << "->" << t.slide; }

class Narration : public ::testing::TestWithParam<int> {};

TEST_P(Narration, LeftToPlayItTurnsTheDeckAtItsCuesAndStopsOnItsStopFrame) {
    const int n = GetParam();
    GrammarPlayer p;
    p.open();
    p.startDeck(n);
    std::vector<Turn> want;
    const NarrationClip* lastClip = nullptr;
    for (const NarrationClip& c : kNarration)
        if (c.deck == n) {
            for (int i = 0; i < c.cueCount; ++i)
                want.push_back({c.name, c.cues[static_cast<std::size_t>(i)], c.firstSlide + i + 1});
            if (!lastClip || c.firstSlide > lastClip->firstSlide) lastClip = &c;
        }
    std::vector<Turn> got;
    std::map<std::string, int> before;
    const int last = deck(n).slides;
    for (int t = 0; t < 40000 && p.narrating(); ++t) {
        for (const NarrationClip& c : kNarration) before[c.name] = p.narration(c.name).currentFrame();
        const int slide = p.deck(n).currentFrame();
        p.ticks(1);
        if (p.deck(n).currentFrame() == slide) continue;
        // The clip that entered one of its cues on this tick turned the deck.
        for (const NarrationClip& c : kNarration)
            for (int i = 0; i < c.cueCount; ++i)
                if (c.deck == n && before[c.name] + 1 == c.cues[static_cast<std::size_t>(i)])
                    got.push_back({c.name, c.cues[static_cast<std::size_t>(i)], p.deck(n).currentFrame()});
    }
    EXPECT_EQ(got, want);
    EXPECT_EQ(p.deck(n).currentFrame(), last);
    EXPECT_EQ(p.narration(lastClip->name).currentFrame(), lastClip->stop);
    EXPECT_FALSE(p.narrating());
    for (const NarrationClip& c : kNarration) {
        if (c.deck == n && &c != lastClip) {
            EXPECT_EQ(p.narration(c.name).currentFrame(), kNarrationFirst) << c.name << " ends held at frame 2";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryDeck, Narration, ::testing::Range(1, kDecks + 1));

// gramar3 on its start slide when l3 reaches its cue: the step brings slide
// 2, whose action plays l3 from frame 2, and that comes last: l3 narrates
// slide 2 again, as the other topics do after a step back onto slide 1.
TEST(GrammarNarration, L3ReachingItsCueOnTheStartSlideNarratesSlideTwoAgain) {
    GrammarPlayer p;
    p.open();
    p.startDeck(3);
    p.next(3);  // slide 3 wires the previous control
    p.prev(3);
    p.prev(3);
    ASSERT_EQ(p.deck(3).currentFrame(), 1);
    ASSERT_TRUE(p.narration("l3").isPlaying());
    ASSERT_GE(p.tickUntil([&] { return p.deck(3).currentFrame() == 2; }, 9000), 0);
    EXPECT_EQ(p.narration("l3").currentFrame(), kNarrationFirst);
    EXPECT_TRUE(p.narration("l3").isPlaying());
    EXPECT_FALSE(p.narration("l4p3").isPlaying());
}

}  // namespace
}  // namespace lp::test
