// Trees deeper than any call stack holds, and the look numbers that tell the
// renderer where a timeline's picture changes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/tween.h"
#include "tests/runtime/stage_fixture.h"

namespace lp::test {
namespace {

class DeepTree : public StageTest {};

// A chain of symbols each holding the next: made, run, discarded and
// destroyed one clip at a time. The depth lies far past what a recursive walk
// survives under the sanitizers.
TEST_F(DeepTree, AChainOfThousandsOfLevelsIsMadeDiscardedAndDestroyed) {
    constexpr int kDepth = 3000;
    pb.root("root", 2).child("c", "s0", 1, 1).stopped();
    for (int i = 0; i < kDepth; ++i) {
        auto s = pb.symbol("s" + std::to_string(i), 2);
        if (i + 1 < kDepth) s.child("c", "s" + std::to_string(i + 1));
    }
    std::string deepest;
    for (int i = 0; i < kDepth; ++i) deepest += (i ? "/c" : "c");
    int ran = 0;
    act(deepest, 1, [&](Clip&) { ++ran; });
    start();
    EXPECT_EQ(ran, 1);
    ASSERT_TRUE(at(deepest).exists());
    tick();  // every clip of the chain plays on
    EXPECT_EQ(at(deepest).currentFrame(), 2);
    at("").playFrom(2);  // the chain leaves the root's timeline
    EXPECT_FALSE(stage().find("c"));
    at("").playFrom(1);
    EXPECT_EQ(ran, 2);
}

// The look number changes exactly where the brute-force comparison of two
// neighbouring frames finds the display list or a tween changing.
TEST_F(DeepTree, LookNumbersChangeExactlyWhereTheFrameDiffers) {
    struct Shape {
        int from, to;
        double x0, x1;
    };
    const std::vector<std::vector<Shape>> layouts = {
        {},
        {{1, 40, 0, 0}},
        {{5, 9, 0, 0}},
        {{1, 40, 0, 10}},
        {{3, 20, 0, 0}, {10, 30, 0, 5}, {20, 20, 0, 0}},
        {{1, 10, 0, 1}, {11, 40, 0, 1}, {12, 12, 0, 0}, {39, 40, 0, 0}},
    };
    for (std::size_t n = 0; n < layouts.size(); ++n) {
        pb = PackBuilder{};
        auto s = pb.root("t" + std::to_string(n), 40);
        for (const Shape& sh : layouts[n]) s.shape(sh.from, sh.to, sh.x0, sh.x1);
        Stage st(pb.pack, host);
        const SymbolDef& def = *pb.pack.symbol(pb.pack.root);
        for (int f = 2; f <= def.frames; ++f) {
            bool differs = false;
            for (const Item& it : def.items) {
                bool now = activeOn(it, f), before = activeOn(it, f - 1);
                if (now != before ||
                    (now && it.keys.size() > 1 && f > it.keys.front().frame && f - 1 < it.keys.back().frame))
                    differs = true;
            }
            EXPECT_EQ(st.lookId(def, f) != st.lookId(def, f - 1), differs) << "layout " << n << ", frame " << f;
        }
        EXPECT_EQ(st.lookId(def, 0), -1);
        EXPECT_EQ(st.lookId(def, 41), -1);
    }
}

}  // namespace
}  // namespace lp::test
