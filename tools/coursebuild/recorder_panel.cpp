#include "tools/coursebuild/recorder_panel.h"

#include <cmath>
#include <string>

#include "recorder/recorder_table.h"
#include "tools/coursebuild/layout.h"
#include "tools/coursebuild/shapes.h"
#include "tools/coursebuild/symbols.h"

namespace cb {
using namespace layout;
namespace rec = lp::recorder;

namespace {

// The panel on the stage (Recordd stands at the stage's origin), and how far
// below its place it starts when it slides in and ends when it slides out.
constexpr double kX = 480, kY = 200, kW = 960, kH = 640, kRadius = 28, kSlide = 60;
constexpr double kPad = 48;
constexpr double kHeadSize = 40, kHeadHeight = 64;
constexpr double kBodySize = 26;
// The two columns: the record toggle with its message and level meter on
// the left, the play toggle with its message on the right.
constexpr double kColW = 380, kColGap = 104;
constexpr double kLeft = kX + (kW - 2 * kColW - kColGap) / 2, kRight = kLeft + kColW + kColGap;
constexpr double kToggleY = kY + 220, kToggleH = 120;
constexpr double kCaptionSize = 42;
constexpr double kMessageY = kToggleY + kToggleH + 20, kMessageH = 44;
constexpr double kMeterY = kMessageY + kMessageH + 16, kMeterH = 60;
constexpr double kBarW = 30, kBarGap = 8;
constexpr const char* kUnlit = "#DDD5C4";
constexpr const char* kDeepBlue = "#2D3E63";

// Text centred vertically in a box of height h.
Json line(const std::string& s, double size, bool bold, const char* colour, const char* align, double w, double h,
          double x, double y) {
    return text(s, size, bold, colour, align, w, size * kLineHeight, x, y + (h - size * kLineHeight) / 2);
}

Json frames(Json item, int from, int to) {
    item["frames"] = from == to ? Json(from) : Json::array({from, to});
    return item;
}

Json key(int frame, double x, double y, double alpha) {
    return Json{{"frame", frame}, {"x", x}, {"y", y}, {"alpha", alpha}};
}

// An item of the panel at (x, y) on the stage: it slides up into place while
// it fades in, stands on the open frame, and slides back down as it fades
// out. A child stays there on the rest frame too (its state lasts between
// openings), but off the stage, out of the pointer's reach.
Json onPanel(Json item, double x, double y, bool child) {
    Json keys = Json::array();
    if (child) keys.push_back(key(rec::kRestFrame, -4000, -4000, 0));
    keys.push_back(key(rec::kOpeningFrom, x, y + kSlide, 0));
    keys.push_back(key(rec::kOpenFrame, x, y, 1));
    keys.push_back(key(rec::kClosingFrom, x, y, 1));
    keys.push_back(key(rec::kPanelFrames, x, y + kSlide, 0));
    item["frames"] = Json::array({child ? rec::kRestFrame : rec::kOpeningFrom, rec::kPanelFrames});
    item["keys"] = keys;
    return item;
}

Json placeChild(const std::string& name, const std::string& symbol, double x, double y) {
    return onPanel(Json{{"child", name}, {"symbol", symbol}}, x, y, true);
}

// The record toggle: a clip whose face is a coral button (the hand cursor, a
// hover look; its click reaches the clip); its caption clip lies over it and
// shows the mark of what a click does (record, or stop).
Json recordFace(Json& symbols) {
    auto look = [&](const char* face) {
        return Json::array(
            {rect(kColW, kToggleH, kToggleH / 2, "#8E2F1F", 0, 6), rect(kColW, kToggleH, kToggleH / 2, face)});
    };
    symbols["rec_face_button"] =
        Json{{"kind", "button"}, {"up", look(kCoral)}, {"over", look("#A33624")}, {"down", look("#8E2F1F")}};
    return Json{{"frames", 1},
                {"startsStopped", true},
                {"items", Json::array({Json{{"child", "face"}, {"symbol", "rec_face_button"}}})}};
}

// The play toggle: a navy button; its caption clip carries the mark.
Json playButton() {
    auto look = [&](const char* face) {
        return Json::array(
            {rect(kColW, kToggleH, kToggleH / 2, "#141C2E", 0, 6), rect(kColW, kToggleH, kToggleH / 2, face)});
    };
    return Json{{"kind", "button"}, {"up", look(kNavy)}, {"over", look(kDeepBlue)}, {"down", look("#141C2E")}};
}

// The marks on a toggle, in the caption's place (kCaptionX right of the
// face's left end): the idle one, and the stop square while active.
constexpr double kCaptionX = 124, kMark = 44;
Json recordMark() { return rect(kMark, kMark, kMark / 2, kCream, 48 - kCaptionX, (kToggleH - kMark) / 2); }
Json playMark(const ArtLookup& art) {
    const double g = 56;
    if (art.exists("art/recorder/play.svg"))
        return at(Json{{"image", {{"file", "art/recorder/play.svg"}, {"width", g}, {"height", g}}}}, 40 - kCaptionX,
                  (kToggleH - g) / 2);
    art.warn("art/recorder/play.svg is missing; a plain mark stands in");
    return rect(g, g, 8, kGold, 40 - kCaptionX, (kToggleH - g) / 2);
}
Json stopMark(const char* colour) {
    const double m = 40;
    return rect(m, m, 8, colour, 50 - kCaptionX, (kToggleH - m) / 2);
}

// A caption clip: the idle caption and mark on frame 1, the active ones on
// frame 2.
Json caption(const char* idle, const char* active, const Json& idleMark, const Json& activeMark) {
    const double w = kColW - 130;
    // The pointer passes through the caption to the toggle under it.
    Json items = Json::array(
        {frames(idleMark, rec::kIdleFrame, rec::kIdleFrame), frames(activeMark, rec::kActiveFrame, rec::kActiveFrame),
         frames(line(idle, kCaptionSize, true, kCream, "left", w, kToggleH, 0, 0), rec::kIdleFrame, rec::kIdleFrame),
         frames(line(active, kCaptionSize, true, kCream, "left", w, kToggleH, 0, 0), rec::kActiveFrame,
                rec::kActiveFrame)});
    for (Json& it : items) it["pointer"] = false;
    return Json{{"frames", rec::kActiveFrame}, {"startsStopped", true}, {"items", items}};
}

// A message clip: nothing on its idle frame; from frame 2 a line of text
// beside a mark that pulses once over the animation's frames.
Json message(const char* words, const char* colour, bool bars) {
    const int from = rec::kActiveFrame, to = rec::kMessageFrames, mid = (from + to) / 2;
    Json items = Json::array();
    auto pulse = [&](Json item, int shift) {
        item["frames"] = Json::array({from, to});
        const int a = from + shift, b = std::min(mid + shift, to - 1);
        item["keys"] = Json::array({Json{{"frame", a}, {"alpha", 1.0}}, Json{{"frame", b}, {"alpha", 0.2}},
                                    Json{{"frame", to}, {"alpha", 1.0}}});
        return item;
    };
    if (bars) {
        // Three sound bars that pulse one after another.
        for (int i = 0; i < 3; ++i)
            items.push_back(pulse(rect(8, 14 + 8 * (i % 2 ? 2 : 1), 4, colour, 8 + 14 * i, 0), 3 * i));
        for (auto& it : items) it["y"] = (kMessageH - it["rect"]["height"].get<double>()) / 2;
    } else {
        items.push_back(pulse(rect(20, 20, 10, colour, 12, (kMessageH - 20) / 2), 0));
    }
    items.push_back(frames(line(words, kBodySize, true, colour, "left", kColW - 56, kMessageH, 56, 0), from, to));
    return Json{{"frames", rec::kMessageFrames}, {"startsStopped", true}, {"items", items}};
}

// The record message, and after its animation the two notices that say why
// nothing is recorded, each standing alone on its frame.
Json recordMessage() {
    Json m = message("Recording \u2026 speak now", kCoral, false);
    auto notice = [](const char* words, int frame) {
        return frames(line(words, kBodySize, true, kSlate, "left", kColW, kMessageH, 0, 0), frame, frame);
    };
    m["items"].push_back(notice("No microphone found", rec::kNoMicFrame));
    m["items"].push_back(notice("Microphone not allowed", rec::kMicRefusedFrame));
    m["frames"] = rec::kRecMessageFrames;
    return m;
}

// The level meter: ten bars rising in height; frame 1 + n lights the first n.
Json levelMeter() {
    Json items = Json::array();
    for (int f = 1; f <= rec::kMeterFrames; ++f) {
        const int lit = f - 1;
        for (int i = 0; i < rec::kMeterBars; ++i) {
            const double h = kMeterH * (0.3 + 0.7 * (i + 1) / rec::kMeterBars);
            const char* fill = i >= lit ? kUnlit : i >= rec::kMeterBars - 2 ? kCoral : kGold;
            items.push_back(frames(rect(kBarW, h, 6, fill, i * (kBarW + kBarGap), kMeterH - h), f, f));
        }
    }
    return Json{{"frames", rec::kMeterFrames}, {"startsStopped", true}, {"items", items}};
}

}  // namespace

void recorderPanel(const ArtLookup& art, Json& symbols) {
    Json items = Json::array();
    // The scrim fades with the panel but does not slide.
    Json scrim = rect(kScrimWidth, kScrimHeight, 0, kScrim);
    scrim["frames"] = Json::array({rec::kOpeningFrom, rec::kPanelFrames});
    scrim["keys"] =
        Json::array({key(rec::kOpeningFrom, kScrimX, kScrimY, 0), key(rec::kOpenFrame, kScrimX, kScrimY, 1),
                     key(rec::kClosingFrom, kScrimX, kScrimY, 1), key(rec::kPanelFrames, kScrimX, kScrimY, 0)});
    items.push_back(scrim);
    Json panel = rect(kW, kH, kRadius, kCream);
    panel["rect"]["stroke"] = kGold;
    panel["rect"]["strokeWidth"] = 3;
    items.push_back(onPanel(panel, kX, kY, false));
    const double inner = kW - 2 * kPad;
    items.push_back(onPanel(text("Voice recorder", kHeadSize, true, kNavy, "left", inner - kCloseSize, kHeadHeight),
                            kX + kPad, kY + kPad - 8, false));
    items.push_back(onPanel(rect(inner, 4, 2, kGold), kX + kPad, kY + kPad + kHeadHeight, false));
    items.push_back(onPanel(
        text("Record your voice, then play it back to hear how you sound.", kBodySize, false, kNavy, "left", inner, 40),
        kX + kPad, kY + kPad + kHeadHeight + 24, false));
    items.push_back(onPanel(
        text("Your recording is kept until the recorder is opened again.", 24, false, kSlate, "left", inner, 36),
        kX + kPad, kY + kH - kPad - 36, false));

    symbols["rec_face"] = recordFace(symbols);
    symbols["rec_caption"] = caption("Record", "Stop", recordMark(), stopMark(kCream));
    symbols["rec_message"] = recordMessage();
    symbols["rec_level"] = levelMeter();
    symbols["play_face"] = playButton();
    symbols["play_caption"] = caption("Play", "Stop", playMark(art), stopMark(kGold));
    symbols["play_message"] = message("Playing your recording", kNavy, true);
    symbols["rec_close"] = closeButton();

    const double meterW = rec::kMeterBars * kBarW + (rec::kMeterBars - 1) * kBarGap;
    items.push_back(placeChild(rec::names::recBtn, "rec_face", kLeft, kToggleY));
    items.push_back(placeChild(rec::names::recLab, "rec_caption", kLeft + kCaptionX, kToggleY));
    items.push_back(placeChild(rec::names::recMesg, "rec_message", kLeft, kMessageY));
    items.push_back(placeChild(rec::names::recMeter, "rec_level", kLeft + (kColW - meterW) / 2, kMeterY));
    items.push_back(placeChild(rec::names::playBtn, "play_face", kRight, kToggleY));
    items.push_back(placeChild(rec::names::playLab, "play_caption", kRight + kCaptionX, kToggleY));
    items.push_back(placeChild(rec::names::playMesg, "play_message", kRight, kMessageY));
    items.push_back(placeChild(rec::kCloseControl, "rec_close", kX + kW - kCloseInset - kCloseSize, kY + kCloseInset));

    symbols["recorder_panel"] = Json{{"frames", rec::kPanelFrames}, {"startsStopped", true}, {"items", items}};
}

}  // namespace cb
