// Checking an answer: the typed text matches the expected answer exactly or
// not at all; showing the answer; Enter in the answer field; the verdict
// belongs to the question on screen.

#include "quiz/quiz_table.h"
#include "tests/quiz/quiz_player.h"

namespace lp::test {
namespace {

using namespace quiz;

// A one-word question and a two-word one of the bundled course.
int twoWordQuestion(QuizPlayer& p) {
    for (int q = 1; q <= kDeckFrames; ++q)
        if (isQuestion(q) && p.answer(q).find(' ') != std::string::npos) return q;
    return 0;
}

TEST(QuizCheck, OnlyTheExactTextIsRight) {
    QuizPlayer p;
    p.open();
    const int q = twoWordQuestion(p);
    ASSERT_GT(q, 1);
    p.goTo(q);
    const std::string a = p.answer(q);
    std::string capital = a, doubled = a;
    capital[0] = static_cast<char>(capital[0] - 'a' + 'A');
    doubled.insert(doubled.find(' '), " ");
    struct Case {
        const char* what;
        std::string typed;
        const char* verdict;
    };
    for (const Case& c :
         {Case{"empty", "", kWrong}, Case{"a capital letter", capital, kWrong}, Case{"a space before", " " + a, kWrong},
          Case{"a space after", a + " ", kWrong}, Case{"two spaces between the words", doubled, kWrong},
          Case{"the answer", a, kRight}, Case{"a wrong word", "xyz", kWrong}}) {
        p.type(q, c.typed);
        p.check(q);
        EXPECT_EQ(p.verdict(), c.verdict) << c.what << ": '" << c.typed << "'";
        EXPECT_EQ(p.at(inDeck(inputName(q))).text(), c.typed) << "the typed text stays";
    }
}

TEST(QuizCheck, ShowingTheAnswerClearsTheVerdictAndTheShownTextTypedBackIsRight) {
    QuizPlayer p;
    p.open();
    p.type(1, "wrong");
    p.check(1);
    ASSERT_EQ(p.verdict(), kWrong);
    EXPECT_EQ(p.shown(1), "");
    p.show(1);
    EXPECT_EQ(p.shown(1), p.answer(1));
    EXPECT_EQ(p.verdict(), kNoVerdict);
    EXPECT_EQ(p.at(inDeck(inputName(1))).text(), "wrong") << "the typed text stays";
    p.type(1, p.shown(1));
    p.check(1);
    EXPECT_EQ(p.verdict(), kRight);
}

TEST(QuizCheck, EnterInTheFieldChecksItsQuestion) {
    QuizPlayer p;
    p.open();
    p.goTo(2);
    Clip& field = p.at(inDeck(inputName(2)));
    p.type(2, "no");
    p.stage.submit(field);
    EXPECT_EQ(p.verdict(), kWrong);
    p.type(2, p.answer(2));
    p.stage.submit(field);
    EXPECT_EQ(p.verdict(), kRight) << "the latest check counts";
}

TEST(QuizCheck, LeavingAQuestionAndComingBackShowsNoVerdictAndAFreshField) {
    QuizPlayer p;
    p.open();
    p.goTo(5);
    p.type(5, p.answer(5));
    p.check(5);
    p.show(5);
    p.check(5);
    ASSERT_EQ(p.verdict(), kRight);
    p.click(paths::nextp);
    EXPECT_EQ(p.verdict(), kNoVerdict);
    p.type(6, "x");
    p.check(6);
    ASSERT_EQ(p.verdict(), kWrong);
    p.click(paths::prevp);
    EXPECT_EQ(p.verdict(), kNoVerdict);
    // The fields live on their question's frame: coming back makes them afresh.
    EXPECT_EQ(p.at(inDeck(inputName(5))).text(), "");
    EXPECT_EQ(p.shown(5), "");
    EXPECT_TRUE(p.host.warnings.empty()) << p.host.warnings.front();
}

}  // namespace
}  // namespace lp::test
