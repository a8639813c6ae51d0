// The about page's list of keys, written out: the words it gives each key,
// in the key table's order.

#include "keys/key_words.h"

#include <gtest/gtest.h>

namespace lp {
namespace {

TEST(KeyWords, TheAboutPageListsEveryKeyOfTheTable) {
    EXPECT_EQ(keys::keyList(),
              "Space: play or pause. Left, Right: back or on. Home: stop. T: the text. R: again. "
              "Escape: close the panel. F11: full screen. [ and ]: slower, faster. S: shadowing. C: both again. "
              "L: loop.");
}

}  // namespace
}  // namespace lp
