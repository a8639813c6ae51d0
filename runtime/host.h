#pragma once
#include <string_view>

#include "runtime/audio_api.h"

namespace lp {

// The outside effects that the system's code may ask for. A platform
// implements it: the headless player prints each effect, the windowed player
// performs it.
class Host {
public:
    virtual ~Host() = default;
    virtual void enterFullScreen() = 0;
    // The learner's full-screen key: full screen on or off.
    virtual void toggleFullScreen() = 0;
    virtual void openUrl(std::string_view url, std::string_view target) = 0;
    virtual void log(std::string_view text) = 0;
    virtual void exit(int code) = 0;
    virtual void requestMicPermission() = 0;
    // A command that named something the content does not have; the
    // command is ignored. Not an outside effect of the system: a diagnostic.
    virtual void contentWarning(std::string_view text) = 0;

    // The sound output and the microphone that the system's code plays and
    // records through. A player attaches its audio engine; until then both
    // are silent stand-ins that accept every call and deliver nothing.
    SoundOutput& soundOutput() const { return sound_ ? *sound_ : silentOutput(); }
    Microphone& microphone() const { return mic_ ? *mic_ : silentMicrophone(); }
    void attachAudio(SoundOutput* sound, Microphone* mic) {
        sound_ = sound;
        mic_ = mic;
    }

private:
    static SoundOutput& silentOutput() {
        static SilentSoundOutput s;
        return s;
    }
    static Microphone& silentMicrophone() {
        static SilentMicrophone m;
        return m;
    }
    SoundOutput* sound_ = nullptr;
    Microphone* mic_ = nullptr;
};

// A host that does nothing, for tests and benchmarks.
class NullHost : public Host {
public:
    void enterFullScreen() override {}
    void toggleFullScreen() override {}
    void openUrl(std::string_view, std::string_view) override {}
    void log(std::string_view) override {}
    void exit(int) override {}
    void requestMicPermission() override {}
    void contentWarning(std::string_view) override {}
};

}  // namespace lp
