#pragma once
// What the melody strip shows for a page: a dot a column for the speaker's
// curve and for the learner's take aligned to it, and where each word of
// the sentence begins. Pure: the speaker's melody and the take's curve in,
// frames of the strip's clips out.

#include <array>
#include <string>
#include <vector>

#include "melody/curve.h"
#include "runtime/defs.h"
#include "shadowing/shadow_table.h"

namespace lp::shadowing {

struct StripView {
    // The frame each dot clip stands on: kOffFrame (no dot) or 2 + row.
    std::array<int, kColumns> model{}, take{};
    struct Word {
        std::string text;
        int frame = kOffFrame;  // 2 + the column where it begins
    };
    std::vector<Word> words;  // at most kWords
    double alignedShare = 0;  // the share of the model's columns the take meets
};

// `take` may be empty (no take yet): its dots are all off.
StripView stripView(const MelodyDef& model, const melody::Curve& take);

}  // namespace lp::shadowing
