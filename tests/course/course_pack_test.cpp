// The built course pack: it keeps every content rule, its pages show the
// sentences of the sources in order, and its vocabulary panel has the shape
// the panel's code drives.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>

#include "app/sections.h"
#include "runtime/tween.h"
#include "tests/course/course_data.h"

namespace lp::test {
namespace {

TEST(BundledCourse, KeepsEveryContentRule) {
    const PackDef& pack = bundledPack();
    ASSERT_FALSE(pack.symbols.empty());
    for (const Breach& b : checkCourse(pack)) ADD_FAILURE() << b.oneLine();
}

const Item* childNamed(const SymbolDef& s, const std::string& name) {
    for (const Item& it : s.items)
        if (it.isChild() && it.name == name) return &it;
    return nullptr;
}

TEST(BundledCourse, EachPageShowsItsSentenceAndEachTitleItsLesson) {
    const PackDef& pack = bundledPack();
    const SymbolDef* pages = pack.symbol("txtcon");
    const SymbolDef* titles = pack.symbol("lessontitel");
    ASSERT_TRUE(pages && titles);
    auto textsOn = [](const SymbolDef& s, int f) {
        std::string all;
        for (const Item& it : s.items)
            if (activeOn(it, f))
                if (const auto* t = std::get_if<TextGraphic>(&it.graphic)) all += t->text + "\n";
        return all;
    };
    // Each page: where the learner is, then the sentence on its lines.
    std::map<int, int> seen;
    for (const PageSource& p : coursePages()) {
        const std::string& sentence = p.sentence->text;
        const std::string where = "Lesson " + std::to_string(p.lesson->number) + " · " +
                                  std::to_string(++seen[p.lesson->number]) + " of " +
                                  std::to_string(p.lesson->dialogue.size());
        std::string shown = textsOn(*pages, p.page);
        std::replace(shown.begin() + static_cast<long>(std::min(shown.size(), where.size() + 1)), shown.end(), '\n',
                     ' ');
        EXPECT_EQ(shown, where + "\n" + sentence + " ") << p.page;
    }
    for (const cb::Lesson& l : courseSources().lessons)
        EXPECT_NE(textsOn(*titles, l.number).find(l.title), std::string::npos) << "lesson " << l.number;
}

// Per lesson: the panel's rest frame, open frame and close-end frame.
constexpr std::array<int, 10> kVocRest{1, 28, 55, 83, 111, 139, 168, 196, 224, 252};
constexpr std::array<int, 10> kVocOpen{15, 42, 70, 98, 126, 154, 182, 210, 238, 266};
constexpr std::array<int, 10> kVocEnd{27, 54, 82, 110, 138, 167, 195, 223, 251, 278};

TEST(BundledCourse, VocabularyPanelOpensAndClosesEachLesson) {
    const PackDef& pack = bundledPack();
    const SymbolDef* voc = pack.symbol("voc");
    ASSERT_TRUE(voc);
    EXPECT_EQ(voc->frames, 278);
    const Item* close = childNamed(*voc, "exitt");
    ASSERT_TRUE(close) << "voc has no close control exitt";
    auto onStage = [&](const Keyframe& k) {
        return k.x >= 0 && k.y >= 0 && k.x < pack.stage.width && k.y < pack.stage.height;
    };
    for (std::size_t k = 0; k < kVocRest.size(); ++k) {
        const std::string n = std::to_string(k + 1);
        EXPECT_EQ(voc->labels.count("textls" + n) ? voc->labels.at("textls" + n) : 0, kVocRest[k]) << n;
        const Item* page = childNamed(*voc, "page" + n);
        ASSERT_TRUE(page) << "no vocabulary page for lesson " << n;
        // Nothing shows on the rest frame; the page is fully in on the open
        // frame and gone by the close-end frame.
        EXPECT_FALSE(activeOn(*page, kVocRest[k])) << n;
        EXPECT_TRUE(activeOn(*page, kVocOpen[k]) && activeOn(*page, kVocEnd[k])) << n;
        EXPECT_EQ(placementAt(*page, kVocOpen[k]).alpha, 1) << n;
        EXPECT_EQ(placementAt(*page, kVocEnd[k]).alpha, 0) << n;
        // The close control stands on the stage on the open frame and out of
        // the pointer's reach on the rest frame.
        EXPECT_TRUE(activeOn(*close, kVocOpen[k]) && onStage(placementAt(*close, kVocOpen[k]))) << n;
        EXPECT_FALSE(activeOn(*close, kVocRest[k]) && onStage(placementAt(*close, kVocRest[k]))) << n;
    }
}

}  // namespace
}  // namespace lp::test
