#pragma once
// The about panel aboutt and the two outside links: the panel's frames, its
// close control, the pack settings that hold the links' addresses and the
// root frames on which the openers are wired. Plain data, checked as it
// compiles; the player, the course build and the tests read this one copy.

#include <array>

#include "content/clip_path.h"
#include "shell/root_scene.h"

namespace lp::shell::about {

// aboutt rests on frame 1, opens on frames 2 to 16, stands open on 17 and
// closes on the frames after it, playing past its last frame back to 1.
inline constexpr int kRest = 1;
inline constexpr int kOpenFrom = 2;  // the opener plays the panel from here
inline constexpr int kOpen = 17;
inline constexpr int kFrames = 28;  // frames 18 to 28 are the closing frames

// The panel's instance names, each written once; its paths are built from them.
inline constexpr char kPanelName[] = "aboutt";
inline constexpr char kCloseName[] = "exitt3";  // inside aboutt
inline constexpr auto kExitt3Path = joinPath(kPanelName, kCloseName);

namespace paths {
inline constexpr const char* aboutt = kPanelName;
inline constexpr const char* closeControl = kCloseName;
inline constexpr const char* exitt3 = kExitt3Path.data();
inline constexpr const char* about = "about";  // the opener on the root scene
inline constexpr const char* facebook = "facebook";
inline constexpr const char* website = "website";
}  // namespace paths

inline constexpr RootControl kOpener{paths::about, 1};

// An outside link: a button on the root scene that opens the address held
// in one of the pack's settings, in a new browser window.
struct Link {
    RootControl control;
    const char* setting;  // the key in the pack's settings
};
inline constexpr std::array<Link, 2> kLinks{{
    {{paths::facebook, 1}, "socialUrl"},
    {{paths::website, kMainScreen}, "websiteUrl"},
}};
inline constexpr const char* kLinkTarget = "_blank";

static_assert(kRest == 1 && kOpenFrom == kRest + 1, "the opening starts on the frame after the rest frame");
static_assert(kOpen > kOpenFrom, "at least one opening frame comes before the open frame");
static_assert(kFrames > kOpen, "at least one closing frame follows the open frame");
static_assert(kOpener.frame <= kMainScreen && kLinks[0].control.frame <= kMainScreen &&
                  kLinks[1].control.frame <= kMainScreen,
              "every opener is wired by the main screen");

}  // namespace lp::shell::about
