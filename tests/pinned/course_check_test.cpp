// The course check knows every part the sections drive: the bundled pack
// passes, and a copy of it with one driven part gone or of the wrong kind
// fails with exactly one line that names that part.

#include <functional>
#include <string>

#include "app/sections.h"
#include "tests/bundled_pack.h"
#include "tests/content/breach_lines.h"

namespace lp::test {
namespace {

// Finds a placed item by its name inside a symbol. The pointer goes into the pack's own list, so
// it holds only until that list changes. An unknown symbol throws; an unknown name gives null, and
// the cases below dereference the result directly, so their names must exist in the bundled pack.
Item* childOf(PackDef& p, const std::string& symbol, const std::string& name) {
    for (Item& it : p.symbols.at(symbol).items)
        if (it.name == name) return &it;
    return nullptr;
}

TEST(CourseCheck, TheBundledPackPasses) {
    const std::vector<Breach> breaches = checkCourse(bundledPack());
    EXPECT_TRUE(breaches.empty()) << breachLines(breaches);
}

// Each case damages one part, and the check must answer with a single breach carrying that part's
// path. The path is made of item names from the main screen down, without "main" itself.
TEST(CourseCheck, APackThePlayerCouldNotDriveFailsWithOneLine) {
    struct Case {
        const char* fault;
        std::function<void(PackDef&)> breakIt;
        const char* clip;  // the breach's clip
    } cases[] = {
        {"voc without lesson 3's page",
         [](PackDef& p) {
             auto& items = p.symbols.at("voc").items;
             std::erase_if(items, [](const Item& it) { return it.name == "page3"; });
         },
         "voc"},
        {"voc's close control a text field",
         [](PackDef& p) { p.symbols.at(childOf(p, "voc", "exitt")->symbol).kind = SymbolKind::TextField; },
         "voc/exitt"},
        {"the previous-sentence button a text field",
         [](PackDef& p) { p.symbols.at(childOf(p, "main", "prevb")->symbol).kind = SymbolKind::TextField; }, "prevb"},
        {"the quiz's next control a text field",
         [](PackDef& p) {
             // An item's name and its symbol's name are separate things, so each level is looked
             // up by item name and the symbol found there is the key for the next level. The kind
             // belongs to the symbol, so the change reaches every item that uses it.
             const std::string deck = childOf(p, "main", "quizehome")->symbol;
             const std::string levelqiz = childOf(p, deck, "levelqiz")->symbol;
             p.symbols.at(childOf(p, levelqiz, "nextp")->symbol).kind = SymbolKind::TextField;
         },
         "quizehome/levelqiz/nextp"},
        {"the grammar exit control a slider",
         [](PackDef& p) {
             const std::string board = childOf(p, childOf(p, "main", "grammar")->symbol, "grammer")->symbol;
             const std::string exitClip = childOf(p, board, "grammarexit")->symbol;
             p.symbols.at(childOf(p, exitClip, "exitg")->symbol).kind = SymbolKind::Slider;
         },
         "grammar/grammer/grammarexit/exitg"},
    };
    for (const Case& c : cases) {
        // A copy for each case, so that the faults don't add up and the shared pack stays whole.
        PackDef p = bundledPack();
        ASSERT_NO_THROW(c.breakIt(p)) << c.fault;
        const std::vector<Breach> breaches = checkCourse(p);
        // Also guards the access to the first breach below.
        ASSERT_EQ(breaches.size(), 1u) << c.fault << ":\n" << breachLines(breaches);
        EXPECT_EQ(breaches[0].clip, c.clip) << c.fault << ": " << breaches[0].oneLine();
    }
}

}  // namespace
}  // namespace lp::test
