#include "tools/coursebuild/grammar_board.h"

#include "grammar/board_table.h"
#include "grammar/deck_table.h"
#include "tools/coursebuild/course_sources.h"
#include "tools/coursebuild/grammar_draw.h"
#include "tools/coursebuild/symbols.h"

namespace cb {
using namespace grammar_draw;
using namespace layout;
namespace gr = lp::grammar;

namespace {

constexpr double kOff = -4000;   // where a control waits out of the pointer's reach
constexpr int kBackdropIn = 10;  // the board's backdrop fades in on frames 2 to this
constexpr double kBadge = 72, kTabTitleSize = 28, kTagSize = 24;
// The title keeps clear of the close control in the tab's right end.
constexpr double kTabTitleX = 116, kTabTitleW = kTabW - kTabTitleX - kCloseSize - 32;

// The tab face of panel k: number badge, "Topic k" and the title.
Json tabLook(const GrammarTopic& t, const char* fill, double edge = 2) {
    const double by = (kTabH - kBadge) / 2;
    return Json::array({
        outlined(rect(kTabW, kTabH, 22, fill), kGold, edge),
        rect(kBadge, kBadge, kBadge / 2, kNavy, 24, by),
        wrappedText(std::to_string(t.number), 36, true, kGold, "centre", kBadge, 1, 24, by + (kBadge - 54) / 2 - 2),
        wrappedText("Topic " + std::to_string(t.number), kTagSize, false, kSlate, "left", kTabTitleW, 1, kTabTitleX,
                    18),
        wrappedText(t.title, kTabTitleSize, true, kNavy, "left", kTabTitleW, 1, kTabTitleX, 52),
    });
}

// The button over the tab (its up look is its pointer area): under the
// pointer its face lights and its gold edge thickens. The face clip, which
// the hover handlers play round without a stop, draws nothing, so that a
// tab the pointer has left does not go on glowing.
void hoverSymbols(const GrammarTopic& t, const gr::TopicPanel& p, Json& symbols) {
    const std::string base = "grammar_tab" + std::to_string(t.number);
    symbols[base + "_button"] = Json{{"kind", "button"},
                                     {"up", tabLook(t, kCream)},
                                     {"over", tabLook(t, "#FFF6DC", 5)},
                                     {"down", tabLook(t, "#F1E4C4", 5)}};
    symbols[base + "_face"] = Json{{"frames", kFaceFrames},
                                   {"labels", {{p.hoverIn, 1}, {p.hoverOut, kFaceFrames / 2 + 1}}},
                                   {"startsStoppedAt", kFaceFrames},
                                   {"items", Json::array()}};
    // Its entrance: the tab fades in up to the rest frame.
    Json button = child(p.button, base + "_button", 1, p.hoverRest);
    button["keys"] = Json::array({key(1, 0, 0, 0), key(p.hoverRest, 0, 0, 1)});
    symbols[base + "_hover"] =
        Json{{"frames", p.hoverRest},
             {"items", Json::array({button, noPointer(child(p.face, base + "_face", 1, p.hoverRest))})}};
}

Json panelSymbol(const GrammarTopic& t, const gr::TopicPanel& p, Json& symbols) {
    hoverSymbols(t, p, symbols);
    const int last = p.lastAction;
    const std::string base = "grammar_tab" + std::to_string(t.number);
    Json items = Json::array();
    // The tabs slide in from the left one after another.
    const int from = 1 + 8 * (t.number - 1), to = from + 36;
    Json hover = child(p.hoverClip, base + "_hover", 1, last);
    hover["keys"] = Json::array({key(from, -700, 0, 0), key(to, 0, 0, 1)});
    items.push_back(hover);
    // The close control, in the tab's right end while the panel stands open.
    const double cx = kTabW - kCloseSize - 28, cy = (kTabH - kCloseSize) / 2;
    Json close = child(p.closeControl, "grammar_close", 1, last);
    close["keys"] =
        Json::array({key(1, kOff, kOff, 0), key(gr::kPanelOpen - 1, kOff, kOff, 0), key(gr::kPanelOpen, cx, cy, 1),
                     key(gr::kPanelGuard, cx, cy, 1), key(gr::kPanelClosing, kOff, kOff, 0)});
    // While the panel stands open its tab is no button: a cover over it
    // takes the pointer for the panel, so the tab shows the arrow cursor
    // and no hover look, as a click there does nothing new.
    Json cover = frames(rect(kTabW, kTabH, 22, "#00000000"), gr::kPanelOpensStage, gr::kPanelGuard);
    items.push_back(cover);
    items.push_back(close);
    if (t.number == 5) items.push_back(child(gr::kIdleChildOfPanel5, "grammar_idle", 1, last, kTabW - 40, 12));
    return Json{
        {"frames", last},
        {"labels",
         {{gr::kRestLabel, gr::kPanelRest}, {gr::kOpenLabel, gr::kPanelOpen}, {gr::kClosingLabel, gr::kPanelClosing}}},
        {"items", items}};
}

Json boardSymbol(const std::vector<GrammarTopic>& topics, Json& symbols) {
    const int a = gr::kBoardFirst, z = gr::kBoardOpen;
    Json items = Json::array();
    // In the stage's own colour, so that on a screen of another shape the
    // letterbox bands and the board are one ground.
    Json backdrop = frames(rect(kStageWidth, kStageHeight, 0, kBackground), a, z);
    backdrop["keys"] = Json::array({key(a, 0, 0, 0), key(kBackdropIn, 0, 0, 1)});
    items.push_back(backdrop);
    auto fadeIn = [&](Json item, int delay) {
        item = frames(item, a, z);
        const double x = item.value("x", 0.0), y = item.value("y", 0.0);
        item["keys"] = Json::array({key(a, x, y, 0), key(a + delay, x, y, 0), key(a + delay + 14, x, y, 1)});
        return item;
    };
    items.push_back(fadeIn(wrappedText("Grammar", 54, true, kCream, "left", 900, 1, kTabX, 30), 4));
    items.push_back(fadeIn(wrappedText("Choose a topic, press Start, then listen and repeat.", 28, false, kSky, "left",
                                       1100, 1, kTabX, 98),
                           8));
    // Where the stages open; what it says shows while no stage is open.
    items.push_back(fadeIn(outlined(rect(kStageW, kStageH, 28, kLift, kStageX, kStageY), kSlate, 2), 10));
    items.push_back(fadeIn(wrappedText("Choose a topic on the left to open its slides.", 34, false, kCream, "centre",
                                       kStageW - 120, 1, kStageX + 60, kStageY + kStageH / 2 - 30),
                           14));
    items.push_back(child(gr::paths::stagegName, "grammar_stages", a, z, kStageX, kStageY));
    for (int k = 1; k <= gr::kPanels; ++k) {
        const gr::TopicPanel& p = gr::panel(k);
        const std::string sym = "grammar_panel" + std::to_string(k);
        symbols[sym] = panelSymbol(topics[static_cast<std::size_t>(k - 1)], p, symbols);
        items.push_back(child(p.name, sym, a, z, kTabX, kTabY + (k - 1) * kTabPitch));
    }
    items.push_back(child(gr::paths::exitClipName, "grammar_exit", a, z, kExitX, kExitY));
    return Json{{"frames", gr::kBoardFrames}, {"items", items}};
}

void exitSymbols(Json& symbols) {
    // exitg's hover handlers play it round without a stop: its frames all
    // look the same, and the hover look is its face button's, under the
    // pointer only.
    auto pill = [](const char* fill) {
        return Json::array({rect(kExitW, kExitH, kExitH / 2, fill),
                            wrappedText("\u00d7  Close grammar", 28, true, kCream, "centre", kExitW, 1, 0, 12)});
    };
    symbols["grammar_exitg_face"] =
        Json{{"kind", "button"}, {"up", pill(kLift)}, {"over", pill(kCoral)}, {"down", pill("#9E3522")}};
    symbols["grammar_exitg"] = Json{{"frames", kFaceFrames},
                                    {"startsStoppedAt", kFaceFrames},
                                    {"items", Json::array({child("face", "grammar_exitg_face", 1, kFaceFrames)})}};
    Json exitg = child(gr::paths::exitgName, "grammar_exitg", 1, gr::kExitFrames);
    exitg["keys"] = Json::array({key(1, 0, -140, 0), key(gr::kExitLive - 1, 0, 0, 1)});
    symbols["grammar_exit"] = Json{{"frames", gr::kExitFrames}, {"items", Json::array({exitg})}};
}

}  // namespace

// The mark of the topic whose slides are seen: a gold frame round its tab
// and a bridge to the stage. The stage of the lowest open topic is drawn on
// top, so each stage draws the mark of its own topic and covers, in the
// board's ground, where the other topics' marks would show: the tab in
// front is the one whose slides the learner sees, whichever stand open
// behind it. It fades in and out with the deck.
Json openMarks(int topic) {
    Json items = Json::array();
    const double dx = kTabX - kStageX, bridgeY = (kTabH - 48) / 2;
    for (int k = 1; k <= gr::kPanels; ++k) {
        const double y = kTabY - kStageY + (k - 1) * kTabPitch;
        if (k == topic) {
            items.push_back(rect(kTabW + 16, kTabH + 16, 30, kGold, dx - 8, y - 8));
            // The bridge runs on under the deck's edge.
            items.push_back(rect(-dx - kTabW + 8, 48, 0, kGold, dx + kTabW, y + bridgeY));
        } else {
            // A cover is 2 px larger all round than the mark it hides, so
            // that no anti-aliased rim of it shows; it stops short of the
            // stage's own outline.
            items.push_back(rect(kTabW + 20, kTabH + 20, 32, kBackground, dx - 10, y - 10));
            items.push_back(rect(-dx - kTabW - 1, 52, 0, kBackground, dx + kTabW, y + bridgeY - 2));
        }
    }
    for (Json& item : items) {
        item = noPointer(frames(item, gr::kStageOpening, gr::kStageFrames));
        const double x = item.value("x", 0.0), y = item.value("y", 0.0);
        item["keys"] = Json::array({key(gr::kStageOpening, x, y, 0), key(gr::kStageOpen, x, y, 1),
                                    key(gr::kStageCloseLabelFrame, x, y, 1), key(gr::kStageFrames, x, y, 0)});
    }
    return items;
}

void grammarSymbols(const std::vector<GrammarTopic>& topics, const std::vector<NarrationTrack>& narration,
                    Json& symbols) {
    for (const GrammarTopic& t : topics)
        if (wrappedLines(t.title, kTabTitleSize, kTabTitleW, true) > 1)
            throw SourceError(t.file.string() + ": the title '" + t.title + "' is too long for its panel");
    symbols["grammar_idle"] = Json{{"frames", 1}, {"startsStopped", true}, {"items", Json::array()}};
    symbols["grammar_close"] = closeButton();
    exitSymbols(symbols);
    deckSymbols(topics, symbols);
    symbols["grammar_board"] = boardSymbol(topics, symbols);
    // Behind the board, and what stays as the section closes: nothing is
    // drawn, so that running on round its two frames shows nothing either.
    symbols["grammar_background"] =
        Json{{"frames", gr::kBackgroundShown}, {"startsStopped", true}, {"items", Json::array()}};
    narrationSymbols(narration, symbols);
    Json sounds = Json::array();
    for (const NarrationTrack& n : narration)
        sounds.push_back(child(n.clip->name, std::string("narration_") + n.clip->name, 1, 1));
    symbols["grammar_narration"] = Json{{"frames", 1}, {"startsStopped", true}, {"items", sounds}};
    symbols["grammar_section"] =
        Json{{"frames", 1},
             {"startsStopped", true},
             {"items", Json::array({child(gr::paths::backgroundName, "grammar_background", 1, 1),
                                    child(gr::paths::grammerName, "grammar_board", 1, 1),
                                    child(gr::paths::gsoundgName, "grammar_narration", 1, 1)})}};
}

}  // namespace cb
