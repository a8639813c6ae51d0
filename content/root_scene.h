#pragma once
// Facts of the root scene that every section shares: the main screen, on
// which the root scene stops for the rest of the run, and the controls the
// root scene wires on the frames of its intro. Part of the content
// contract, so that every section, however low, can read it.

namespace lp {

// The root frame on which the root scene stops: the main screen.
inline constexpr int kMainScreen = 203;

// A control on the root scene that is wired on a root frame: it must be
// there, as one child, from that frame through the main screen.
struct RootControl {
    const char* name;
    int frame;
};

}  // namespace lp
