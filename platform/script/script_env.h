#pragma once
#include <string>

namespace lp {

class Clip;

// What a script needs from the player that runs it: the headless player
// answers with its virtual clock, the windowed player with the real window.
class ScriptEnv {
public:
    virtual ~ScriptEnv() = default;
    // Runs n ticks of the clip tree (and whatever keeps in step with them).
    virtual void ticks(int n) = 0;
    // Called after every command that may have changed the tree.
    virtual void settle() = 0;
    // Writes the stage as a PNG; on failure returns false and sets error.
    virtual bool screenshot(const std::string& file, std::string& error) = 0;
    // Sets the microphone permission a later request will be answered with.
    virtual bool setMicPermission(const std::string& status, std::string& error) = 0;
    // Prints one line of output.
    virtual void out(const std::string& line) = 0;
    // The application goes to the background (false) or comes back (true):
    // the player holds its clock and sound meanwhile.
    virtual void lifecycle(bool active) = 0;
    // True once the system asked to exit; the script stops.
    virtual bool exiting() const = 0;
    // Whether the track clip's sound is heard now, as the player's audio
    // engine knows it (a playing clip whose file does not open, or has ended,
    // is silent). A player without sound hears none.
    virtual bool sounding(const Clip& track) const {
        (void)track;
        return false;
    }
};

}  // namespace lp
