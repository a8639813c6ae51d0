// The hover looks that play round: a1, exitg, the six face clips and
// grammarbackground carry no frame actions and no content stops; played, each
// runs its frames and comes back to frame 1, and what its last frame shows
// leads into its first. The grammar exit clip still comes to rest on 52.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "runtime/tween.h"
#include "tests/grammar/grammar_player.h"

namespace lp::test {
namespace {

// The opacity of each of the clip's graphics on frame f (0 where it is not
// shown), in item order.
std::vector<double> looks(const SymbolDef& def, int f) {
    std::vector<double> out;
    for (const Item& it : def.items)
        if (!it.isChild()) out.push_back(activeOn(it, f) ? placementAt(it, f).alpha : 0);
    return out;
}

TEST(FaceLoops, PlayRoundWithoutActionsAndJoinTheirEndsSeamlessly) {
    GrammarPlayer p;
    p.open();
    std::vector<std::string> clips{grammar::paths::a1, grammar::paths::exitg, grammar::paths::grammarbackground};
    for (int k = 1; k <= grammar::kPanels; ++k) clips.push_back(grammar::facePath(k));
    for (const std::string& path : clips) {
        SCOPED_TRACE(path);
        Clip& c = p.at(path);
        ASSERT_TRUE(c.exists());
        EXPECT_TRUE(c.def().stopFrames.empty()) << "a content stop";
        const FrameActions* actions = p.stage.actionsFor(path);
        EXPECT_TRUE(!actions || actions->byFrame.empty()) << "a frame action";
        const int n = c.totalFrames();
        ASSERT_GE(n, 2);
        c.playFrom(1);
        p.ticks(n);
        EXPECT_EQ(c.currentFrame(), 1) << "back at frame 1 after frame " << n;
        EXPECT_TRUE(c.isPlaying());
        // The last frame and the first show nearly the same: no jump at the join.
        const std::vector<double> last = looks(c.def(), n), first = looks(c.def(), 1);
        for (std::size_t i = 0; i < first.size(); ++i) EXPECT_NEAR(last[i], first[i], 0.1) << "graphic " << i;
    }
}

TEST(FaceLoops, TheExitClipStillComesToRest) {
    GrammarPlayer p;
    p.open();
    Clip& exit = p.at(grammar::paths::grammarexit);
    EXPECT_EQ(exit.currentFrame(), 52);
    EXPECT_FALSE(exit.isPlaying());
    EXPECT_EQ(p.at(grammar::paths::grammarbackground).currentFrame(), 2);
    EXPECT_FALSE(p.at(grammar::paths::grammarbackground).isPlaying());
}

}  // namespace
}  // namespace lp::test
