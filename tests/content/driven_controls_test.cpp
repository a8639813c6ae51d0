// The course check knows every control the sections wire: a walk of clicks
// over the bundled course finds each clip that takes a click, and a copy of
// the pack in which that clip's symbol is of another kind fails the check
// with a line that names the clip.

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/sections.h"
#include "runtime/click_reach.h"
#include "tests/content/breach_lines.h"
#include "tests/lesson/course_player.h"

namespace lp::test {
namespace {

void controlsIn(const Stage& stage, const Clip& c, std::vector<Clip*>& out) {
    for (const auto& child : c.children()) {
        if (!child->visible()) continue;
        if (child->hasHandlers(Event::Click) && clickReaches(stage, *child)) out.push_back(child.get());
        controlsIn(stage, *child, out);
    }
}

// Every clip with a click handler that a seeded walk of clicks reaches, by
// the symbol it stands for: symbol -> the paths of its instances.
std::map<std::string, std::set<std::string>> wiredControls() {
    std::map<std::string, std::set<std::string>> seen;
    CoursePlayer p;
    p.toMainScreen();
    std::mt19937 rng(25);
    for (int step = 0; step < 1500; ++step) {
        std::vector<Clip*> live;
        controlsIn(p.stage, p.stage.root(), live);
        for (Clip* c : live) seen[c->def().name].insert(c->path());
        if (live.empty()) break;
        p.stage.click(*live[std::uniform_int_distribution<std::size_t>(0, live.size() - 1)(rng)]);
        p.ticks(std::uniform_int_distribution<int>(1, 40)(rng));
    }
    return seen;
}

TEST(DrivenControls, EachWiredControlOfAnotherKindFailsTheCheck) {
    const auto controls = wiredControls();
    std::set<std::string> paths;
    for (const auto& [symbol, instances] : controls) paths.insert(instances.begin(), instances.end());
    // The walk reaches the bar, the lesson menu and every section's panel.
    for (const char* deep : {"voc/exitt", "quizehome/levelqiz/nextp", "grammar/grammer/grammarexit/exitg"})
        EXPECT_TRUE(paths.count(deep)) << deep << " never reached";
    for (const auto& [symbol, instances] : controls) {
        PackDef pack = bundledPack();
        SymbolDef& def = pack.symbols.at(symbol);
        def.kind = def.kind == SymbolKind::TextField ? SymbolKind::Slider : SymbolKind::TextField;
        const std::vector<Breach> breaches = checkCourse(pack);
        // The line names the control, or its parent and the control's name.
        bool named = false;
        for (const Breach& b : breaches)
            for (const std::string& path : instances) {
                const std::size_t slash = path.rfind('/');
                named = named || b.clip == path ||
                        (slash != std::string::npos && b.clip == path.substr(0, slash) &&
                         b.rule.find(path.substr(slash + 1) + " ") == 0);
            }
        EXPECT_TRUE(named) << "symbol " << symbol << " of " << *instances.begin() << " as another kind:\n"
                           << breachLines(breaches);
    }
}

}  // namespace
}  // namespace lp::test
