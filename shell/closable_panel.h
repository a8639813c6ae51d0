#pragma once
// The closable panel: a clip on the root scene that rests closed on a rest
// frame, opens by playing through its opening frames to an open frame whose
// action wires its close control and stops it, and closes by playing on
// through its closing frames back to rest. Each panel gives only its frames
// and its close control; the pattern is written once, here.

#include <optional>
#include <span>
#include <string>

#include "content/course_rules.h"
#include "runtime/stage.h"

namespace lp::shell {

// One open frame of a panel and, where the panel has one, the frame at the
// end of its closing frames whose action stops the panel at its rest label.
// A panel without a close-end frame plays past its last frame to frame 1
// and on to its rest frame.
struct PanelSegment {
    int open;
    int closeEnd = 0;       // 0: none
    std::string restLabel;  // the label the close-end frame stops at
};

struct ClosablePanel {
    std::string path;          // the panel, on the root scene: "aboutt"
    std::string closeControl;  // its close control, inside it: "exitt3"
    int restStop = 1;          // the rest frame whose action stops the panel
    // The close click plays the panel from this frame; none: it plays on.
    std::optional<int> closeFrom;
    std::vector<PanelSegment> segments;  // at least one
};

// Attaches the rest, open and close-end actions. `onOpen`, when given, runs
// on every open frame after the close control is wired and the panel stopped.
void installClosablePanel(Stage& stage, const ClosablePanel& panel, FrameAction onOpen = {});

// Wires the panel's close control: hand cursor on; roll over and mouse out
// play its hover look; a click runs the panel's close action.
void wireCloseControl(Clip& panel, const ClosablePanel& def);

// The rules a closable panel's content keeps: it is on the root scene on the
// main screen, its rest and open frames exist, its close control is there on
// every open frame, its rest labels lie on their rest frames, and nothing in
// the content stops it between rest and open.
void checkClosablePanel(CourseCheck& check, const ClosablePanel& panel);

}  // namespace lp::shell
