// The speaker's melodies the course build keeps in the pack: one for every
// page, measured on that page's own sentence (so the frames agree with the
// track's stretch between the page's label and its cue), with the words of
// the page under the curve in order.

#include <gtest/gtest.h>

#include <cmath>

#include "lesson/page_table.h"
#include "melody/pitch.h"
#include "tests/melody/course_sentence.h"

namespace lp::test {
namespace {

TEST(CourseMelodies, EveryPageHasOneWithItsWordsUnderTheCurve) {
    const PackDef& pack = bundledPack();
    ASSERT_EQ(pack.melodies.size(), 282u);
    for (const auto& [page, m] : pack.melodies) {
        int voiced = 0;
        for (double f : m.hz) voiced += f > 0;
        EXPECT_GT(voiced, 20) << "page " << page << " has " << voiced << " voiced frames";
        EXPECT_FALSE(m.words.empty()) << "page " << page;
        EXPECT_DOUBLE_EQ(m.hop, 0.01);
    }
}

TEST(CourseMelodies, EachIsThePitchOfItsOwnPagesSentence) {
    const PackDef& pack = bundledPack();
    for (const lesson::TrackSpan& t : lesson::kTrackSpans) {
        for (int page : {t.firstPage, t.firstPage + 5, t.lastPage}) {
            const Sentence s = courseSentence(t.name, static_cast<std::size_t>(page - t.firstPage));
            ASSERT_FALSE(s.samples.empty()) << "page " << page;
            ASSERT_TRUE(pack.melodies.count(page));
            const std::vector<double> want = melody::pitchTrack(s.samples, s.rate);
            const std::vector<double>& got = pack.melodies.at(page).hz;
            int agree = 0, both = 0, voiced = 0;
            for (std::size_t i = 0; i < std::min(want.size(), got.size()); ++i) {
                voiced += want[i] > 0;
                if (want[i] > 0 && got[i] > 0) {
                    ++both;
                    agree += std::abs(12 * std::log2(want[i] / got[i])) < 0.2;
                }
            }
            EXPECT_GE(both, voiced * 9 / 10) << "page " << page;
            EXPECT_GE(agree, both * 9 / 10) << "page " << page;
        }
    }
}

}  // namespace
}  // namespace lp::test
