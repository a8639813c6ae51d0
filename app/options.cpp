#include "app/options.h"

#include "runtime/playing_speed.h"

namespace lp {

const char* usage() {
    return "usage: lessonplayer [--windowed] [--trace] [--script FILE] [--course DIR] [--redraw-every-frame]\n"
           "       lessonplayer --headless [--course DIR] [--script FILE] [--audio-out FILE.wav [--audio-float]]\n"
           "                   [--mic-in FILE.wav] [--speed 1|0.85|0.7]\n"
           "       lessonplayer --check-course DIR\n";
}

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                error = a + " needs a value";
                return false;
            }
            into = args[++i];
            return true;
        };
        if (a == "--headless")
            o.headless = true;
        else if (a == "--windowed")
            o.windowed = true;
        else if (a == "--redraw-every-frame")
            o.redrawEveryFrame = true;
        else if (a == "--audio-float")
            o.audioFloat = true;
        else if (a == "--trace")
            o.trace = true;
        else if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--course") {
            if (!value(o.course)) return std::nullopt;
        } else if (a == "--script") {
            if (!value(o.script)) return std::nullopt;
        } else if (a == "--check-course") {
            if (!value(o.checkCourse)) return std::nullopt;
        } else if (a == "--audio-out") {
            if (!value(o.audioOut)) return std::nullopt;
        } else if (a == "--mic-in") {
            if (!value(o.micIn)) return std::nullopt;
        } else if (a == "--speed") {
            std::string v;
            if (!value(v)) return std::nullopt;
            auto speed = parsePlayingSpeed(v);
            if (!speed) {
                error = "--speed takes " + std::string(kPlayingSpeedChoices) + ", not " + v;
                return std::nullopt;
            }
            o.speed = *speed;
        } else {
            error = "unknown argument " + a;
            return std::nullopt;
        }
    }
    if (o.headless && o.windowed) {
        error = "--headless and --windowed exclude each other";
        return std::nullopt;
    }
    return o;
}

}  // namespace lp
