/*
 * Turns the about page's text into Json symbols: a still page with a title line and two columns, a
 * close button, and a panel that places both over a scrim and moves them by keyframes. The page is
 * laid out from top to bottom, each column reporting the height it used, and a column that is too
 * tall raises a SourceError. Positions inside the page count from its own top left corner; the
 * panel's keys add kAboutX and kAboutY.
 */
#include "tools/coursebuild/about_panel.h"

#include <algorithm>

#include "shell/about_table.h"
#include "tools/coursebuild/about_page.h"
#include "tools/coursebuild/layout.h"
#include "tools/coursebuild/shapes.h"
#include "tools/coursebuild/text_measure.h"

namespace cb {
using namespace layout;
namespace about = lp::shell::about;

namespace {

Json key(int frame, double x, double y, double alpha) {
    return Json{{"frame", frame}, {"x", x}, {"y", y}, {"alpha", alpha}};
}

// One column of sections from `top`; returns the height it takes.
double layColumn(const std::vector<AboutSection>& sections, double x, double top, double width, Json& items) {
    double y = top;
    for (std::size_t i = 0; i < sections.size(); ++i) {
        // This comes on top of the gap the previous section already left below itself.
        if (i > 0) y += kAboutSectionGap;
        const double hh = kAboutHeadingSize * kAboutLineHeight;
        items.push_back(text(sections[i].heading, kAboutHeadingSize, true, kCoral, "left", width, hh, x, y));
        y += hh + kAboutBlockGap / 2;
        for (const AboutBlock& b : sections[i].blocks) {
            const double indent = b.item ? kAboutItemIndent : 0;
            // Lines are broken to the width left after the indent, the same width the text box
            // gets below. The box height follows from the breaks: two of them make three lines.
            const std::string lines = brokenText(b.text, kAboutBodySize, width - indent);
            const double h = static_cast<double>(1 + std::count(lines.begin(), lines.end(), '\n')) * kAboutBodySize *
                             kAboutLineHeight;
            if (b.item) {
                // The bullet sits in the middle of the item's first line.
                const double by = y + (kAboutBodySize * kAboutLineHeight - kAboutBullet) / 2;
                items.push_back(rect(kAboutBullet, kAboutBullet, kAboutBullet / 2, kGold, x + 4, by));
            }
            items.push_back(text(lines, kAboutBodySize, false, kNavy, "left", width - indent, h, x + indent, y));
            y += h + kAboutBlockGap;
        }
    }
    // The height includes the gap after the last block, so the column needs room for that as well.
    return y - top;
}

Json aboutPage(const AboutPage& page) {
    Json items = Json::array();
    Json panel = rect(kAboutWidth, kAboutHeight, kAboutRadius, kCream, 0, 0);
    panel["rect"]["stroke"] = kGold;
    panel["rect"]["strokeWidth"] = 3;
    items.push_back(panel);

    const double inner = kAboutWidth - 2 * kAboutPadding;
    // The close button lies over the page's top right corner, so the title line stops short of it.
    const double titleRoom = inner - kCloseSize - kCloseInset;
    items.push_back(text(page.title, kAboutTitleSize, true, kNavy, "left", titleRoom, kAboutTitleHeight, kAboutPadding,
                         kAboutPadding - 10));
    if (!page.subtitle.empty()) {
        // The level on a coral badge after the title, as on the main screen.
        const double w = textWidth(page.subtitle, kAboutBadgeSize, true) + kAboutBadgeHeight;
        const double x = kAboutPadding + textWidth(page.title, kAboutTitleSize, true) + 24;
        // The badge starts after the measured title, so this one test covers both texts.
        if (x + w > kAboutPadding + titleRoom)
            throw SourceError(page.file.string() +
                              ": the title and the subtitle are too long for the panel's top line");
        // Centres the badge in the title's box, which starts at the same kAboutPadding - 10.
        const double y = kAboutPadding - 10 + (kAboutTitleHeight - kAboutBadgeHeight) / 2;
        items.push_back(rect(w, kAboutBadgeHeight, kAboutBadgeHeight / 2, kCoral, x, y));
        items.push_back(text(page.subtitle, kAboutBadgeSize, true, kCream, "centre", w, kAboutBadgeHeight, x,
                             y + (kAboutBadgeHeight - kAboutBadgeSize * kAboutLineHeight) / 2));
    }
    const double rule = kAboutPadding + kAboutTitleHeight;
    items.push_back(rect(inner, 4, 2, kGold, kAboutPadding, rule));

    const double top = rule + 28, room = kAboutHeight - top - kAboutPadding / 2;
    // With an inner width of 1000 and a gap of 40, each column would get 480 and the second would
    // start 520 after the first.
    const double colWidth = (inner - kAboutColumnGap) / 2;
    for (int c = 0; c < 2; ++c) {
        const double x = kAboutPadding + c * (colWidth + kAboutColumnGap);
        const double used = layColumn(page.columns[c], x, top, colWidth, items);
        if (used > room)
            throw SourceError(page.file.string() + ": the " + (c == 0 ? "left" : "right") + " column needs " +
                              std::to_string(static_cast<int>(used)) + " px of the panel's " +
                              std::to_string(static_cast<int>(room)) + "; shorten its text");
    }
    return Json{{"frames", 1}, {"startsStopped", true}, {"items", items}};
}

}  // namespace

void aboutPanelSymbols(const Course& course, Json& symbols) {
    symbols["aboutpage"] = aboutPage(readAboutPage(course.dir / "about.txt", course));
    symbols["aboutclose"] = closeButton();
    // The page slides up into place while it fades in, stands on the open
    // frame and slides back down as it fades out; the rest frame shows
    // nothing, and there the close control waits off the stage, out of the
    // pointer's reach. The close control stays one child on every frame, so
    // that the handlers wired on the open frame stay with it.
    const int first = about::kOpenFrom, open = about::kOpen, last = about::kFrames;
    // The button's place on the stage when the panel is open, measured from the panel's top right
    // corner. Its keys use the same kAboutSlide as the page's on the same frames, so that the two
    // move together.
    const double cx = kAboutX + kAboutWidth - kCloseInset - kCloseSize, cy = kAboutY + kCloseInset;
    Json page{{"frames", Json::array({first, last})},
              {"child", "page"},
              {"symbol", "aboutpage"},
              {"keys", Json::array({key(first, kAboutX, kAboutY + kAboutSlide, 0), key(open, kAboutX, kAboutY, 1),
                                    key(last, kAboutX, kAboutY + kAboutSlide, 0)})}};
    Json close{{"frames", Json::array({about::kRest, last})},
               {"child", about::paths::closeControl},
               {"symbol", "aboutclose"},
               {"keys", Json::array({key(about::kRest, -2 * kCloseSize, -2 * kCloseSize, 0),
                                     key(first, cx, cy + kAboutSlide, 0), key(open, cx, cy, 1),
                                     key(last, cx, cy + kAboutSlide, 0)})}};
    // The scrim has the same position in all its keys and changes only its alpha, so it fades
    // without sliding.
    Json scrim = rect(kScrimWidth, kScrimHeight, 0, kScrim);
    scrim["frames"] = Json::array({first, last});
    scrim["keys"] =
        Json::array({key(first, kScrimX, kScrimY, 0), key(open, kScrimX, kScrimY, 1), key(last, kScrimX, kScrimY, 0)});
    symbols["about_panel"] =
        Json{{"frames", last}, {"startsStopped", true}, {"items", Json::array({scrim, page, close})}};
}

}  // namespace cb
