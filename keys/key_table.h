#pragma once
// The learner's keys: what each key stands for, by the name the players
// deliver it under. A key that stands for a control delivers a click to it,
// through the handlers the click runs, and only while the control is live
// (present, shown, its click handler registered) and a click at its place
// would land on it, not on something drawn over it. Plain data; the install,
// the about page's key list and the tests read this one table.

#include <array>

#include "grammar/board_table.h"
#include "quiz/quiz_table.h"
#include "recorder/recorder_table.h"
#include "shadowing/shadow_table.h"
#include "shell/about_table.h"
#include "shell/paths.h"
#include "vocabulary/voc_table.h"

namespace lp::keys {

enum class KeyAction {
    Click,           // a click on the binding's control
    PlayOrPause,     // pause while the lesson runs, else play
    CloseOpenPanel,  // a click on the close control of the panel that stands open
    FullScreen,      // full screen on or off
    Slower,          // the next speed down, while the binding's control is live
    Faster,          // the next speed up, likewise
};

struct KeyBinding {
    const char* key;  // the key's name: "space", "left", "t"
    KeyAction action;
    const char* control = nullptr;  // Click: the control's path
};

inline constexpr std::array<KeyBinding, 13> kKeys{{
    {"space", KeyAction::PlayOrPause},
    {"left", KeyAction::Click, shell::paths::prevb},
    {"right", KeyAction::Click, shell::paths::nextb},
    {"home", KeyAction::Click, shell::paths::stopb},
    {"t", KeyAction::Click, shell::paths::s1a},
    {"r", KeyAction::Click, shell::paths::replayb},
    {"escape", KeyAction::CloseOpenPanel},
    {"f11", KeyAction::FullScreen},
    {"[", KeyAction::Slower, shell::paths::speedb},
    {"]", KeyAction::Faster, shell::paths::speedb},
    {"s", KeyAction::Click, shadowing::paths::shadowb},
    {"c", KeyAction::Click, shadowing::paths::again},
    {"l", KeyAction::Click, shadowing::paths::loopb},
}};

// Space: the two transport controls it chooses between.
inline constexpr const char* kPauseControl = shell::paths::puseb;
inline constexpr const char* kPlayControl = shell::paths::playb;

// A panel that Escape closes. It stands open while it is stopped on one of
// its open frames (0 ends the list); a panel without open frames (the
// grammar section) stands open while its close control is live. When
// several stand open, the one the root scene draws on top is closed.
struct EscapePanel {
    const char* panel;         // on the root scene
    const char* closeControl;  // its path from the root scene
    std::array<int, 10> openFrames{};
};

inline constexpr EscapePanel kVocPanel = [] {
    EscapePanel p{vocabulary::paths::voc, vocabulary::paths::exitt};
    for (std::size_t i = 0; i < vocabulary::kVocSegments.size(); ++i)
        p.openFrames[i] = vocabulary::kVocSegments[i].open;
    return p;
}();

inline constexpr std::array<EscapePanel, 5> kEscapePanels{{
    {shell::about::paths::aboutt, shell::about::paths::exitt3, {shell::about::kOpen}},
    kVocPanel,
    {quiz::paths::quizehome, quiz::paths::exitt3, {quiz::kPanelOpen}},
    {recorder::paths::recordd, recorder::paths::exitt2, {recorder::kOpenFrame}},
    {grammar::paths::grammar, grammar::paths::exitg, {}},
}};

}  // namespace lp::keys
