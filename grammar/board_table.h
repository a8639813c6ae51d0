#pragma once
// The grammar section's topic board grammer: its frames, the six topic
// panels with their hover clips, face clips, buttons and close controls, the
// grammar exit clip, and the paths the section commands. Plain data,
// checked as it compiles; the course build lays the board out from it.

#include <array>
#include <string>

#include "content/clip_path.h"
#include "shell/root_scene.h"

namespace lp::grammar {

// The instance names, each written once; the paths are built from them.
namespace names {
inline constexpr char grammar[] = "grammar";
inline constexpr char grammer[] = "grammer";                      // inside grammar
inline constexpr char gsoundg[] = "Gsoundg";                      // inside grammar
inline constexpr char grammarbackground[] = "grammarbackground";  // inside grammar
inline constexpr char grammarexit[] = "grammarexit";              // inside grammer
inline constexpr char exitg[] = "exitg";                          // inside grammarexit
inline constexpr char stageg[] = "stageg";                        // inside grammer
inline constexpr auto grammerPath = joinPath(grammar, grammer);
inline constexpr auto gsoundgPath = joinPath(grammar, gsoundg);
inline constexpr auto grammarbackgroundPath = joinPath(grammar, grammarbackground);
inline constexpr auto grammarexitPath = joinPath(grammerPath, grammarexit);
inline constexpr auto exitgPath = joinPath(grammarexitPath, exitg);
inline constexpr auto stagegPath = joinPath(grammerPath, stageg);
}  // namespace names

namespace paths {
inline constexpr const char* a1 = "a1";  // the opener on the root scene
inline constexpr const char* grammar = names::grammar;
inline constexpr const char* grammer = names::grammerPath.data();
inline constexpr const char* gsoundg = names::gsoundgPath.data();
inline constexpr const char* grammarbackground = names::grammarbackgroundPath.data();
inline constexpr const char* grammarexit = names::grammarexitPath.data();
inline constexpr const char* exitg = names::exitgPath.data();
inline constexpr const char* stageg = names::stagegPath.data();
// Instance names inside their parents.
inline constexpr const char* grammerName = names::grammer;
inline constexpr const char* gsoundgName = names::gsoundg;
inline constexpr const char* backgroundName = names::grammarbackground;
inline constexpr const char* exitClipName = names::grammarexit;
inline constexpr const char* exitgName = names::exitg;
inline constexpr const char* stagegName = names::stageg;
}  // namespace paths

// a1's handlers are registered by the root scene's frame 1.
inline constexpr shell::RootControl kOpener{paths::a1, 1};

// The board: frame 1 closed (its action stops it), frames 2 to 364 the
// entrance, frame 365 open (its action stops it).
inline constexpr int kBoardClosed = 1;
inline constexpr int kBoardFirst = 2;  // registers the open handlers; creates the panels
inline constexpr int kBoardOpen = 365;
inline constexpr int kBoardFrames = kBoardOpen;

// grammarbackground: stopped at frame 2 when exitg goes live, played from
// frame 2 when the section is left.
inline constexpr int kBackgroundShown = 2;

// The grammar exit clip: entrance 1 to 42, exitg live from 43, stop at 52.
inline constexpr int kExitLive = 43;
inline constexpr int kExitStop = 52;
inline constexpr int kExitFrames = kExitStop;

// A topic panel: entrance 1 to 140, rest "g1", opening 142 to 149 (142 opens
// the stage), open "g2", guard 151, closing from "g3" (152 closes the stage)
// to its last action, which stops it at "g1".
inline constexpr int kPanelRest = 141;
inline constexpr int kPanelOpensStage = 142;
inline constexpr int kPanelOpen = 150;
inline constexpr int kPanelGuard = 151;
inline constexpr int kPanelClosing = 152;
inline constexpr const char* kRestLabel = "g1";
inline constexpr const char* kOpenLabel = "g2";
inline constexpr const char* kClosingLabel = "g3";

struct TopicPanel {
    const char* name;          // movieClip_k inside grammer
    int stage;                 // the stage it opens: 7 - k
    const char* closeControl;  // inside the panel
    const char* hoverClip;     // inside the panel
    const char* face;          // inside the hover clip
    const char* button;        // inside the hover clip
    const char* hoverIn;       // the face's labels
    const char* hoverOut;
    int hoverRest;   // the hover clip's rest frame
    int lastAction;  // stops the panel at "g1"
};

inline constexpr int kPanels = 6;
inline constexpr std::array<TopicPanel, kPanels> kTopicPanels{{
    {"movieClip_1", 6, "movieClip_13", "but5", "b1", "button_1", "b51", "b52", 28, 161},
    {"movieClip_2", 5, "movieClip_12", "but4", "b4", "button_2", "b41", "b42", 36, 160},
    {"movieClip_3", 4, "movieClip_11", "but3", "bu3", "button_3", "b51", "b52", 36, 160},
    {"movieClip_4", 3, "movieClip_10", "but6", "bu6", "button_6", "b41", "b42", 36, 160},
    {"movieClip_5", 2, "movieClip_9", "but1", "bu1", "button_5", "b51", "b52", 36, 160},
    {"movieClip_6", 1, "movieClip_7", "but6", "bu6", "button_6", "b41", "b42", 36, 160},
}};
// movieClip_5 also holds a clip that nothing drives.
inline constexpr const char* kIdleChildOfPanel5 = "movieClip_8";

// Panel k (1 to 6) and what lies inside it.
inline const TopicPanel& panel(int k) { return kTopicPanels[static_cast<std::size_t>(k - 1)]; }
inline std::string panelPath(int k) { return std::string(paths::grammer) + "/" + panel(k).name; }
inline std::string closePath(int k) { return panelPath(k) + "/" + panel(k).closeControl; }
inline std::string hoverPath(int k) { return panelPath(k) + "/" + panel(k).hoverClip; }
inline std::string facePath(int k) { return hoverPath(k) + "/" + panel(k).face; }
inline std::string buttonPath(int k) { return hoverPath(k) + "/" + panel(k).button; }

namespace detail {
constexpr bool panelsOpenStagesInReverse() {
    for (int k = 1; k <= kPanels; ++k) {
        const TopicPanel& p = kTopicPanels[static_cast<std::size_t>(k - 1)];
        if (p.stage != kPanels + 1 - k || p.lastAction <= kPanelClosing || p.hoverRest < 2) return false;
    }
    return true;
}
}  // namespace detail
static_assert(detail::panelsOpenStagesInReverse(), "panel k opens stage 7 - k and closes after frame 152");
static_assert(kPanelRest < kPanelOpensStage && kPanelOpensStage < kPanelOpen && kPanelGuard == kPanelOpen + 1 &&
                  kPanelClosing == kPanelGuard + 1,
              "rest, opening frames, open, guard, closing frames");
static_assert(kBoardFirst < kBoardOpen && kExitLive < kExitStop && kExitStop + kBoardFirst <= kBoardOpen,
              "the exit clip goes live and stops while the board stands");

}  // namespace lp::grammar
