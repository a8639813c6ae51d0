/*
 * Turns the command line into an Options and builds the texts that main prints for usage, help and
 * version. parseOptions walks the arguments once, filling in an Options that starts from its
 * defaults, and stops at the first argument it refuses, leaving a message that main prints with
 * usage(). Files and folders are only noted here as strings; main opens them later. The help text
 * begins with the usage text, and both take their speed choices from shared playing-speed code.
 */
#include "app/options.h"

#include "platform/audio/buffer_frames.h"
#include "runtime/playing_speed.h"

#ifndef LP_VERSION
#error "LP_VERSION names the version the build gives"
#endif

namespace lp {

const std::string& usage() {
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid.
    static const std::string text = [] {
        const std::string speeds = playingSpeedWords("|", "|");
        return "usage: lessonplayer [--windowed] [--trace] [--script FILE] [--course DIR] [--redraw-every-frame]\n"
               "                   [--speed " +
               speeds +
               "] [--audio-buffer FRAMES]\n"
               "       lessonplayer --headless [--course DIR] [--script FILE] [--audio-out FILE.wav [--audio-float]]\n"
               "                   [--mic-in FILE.wav] [--speed " +
               speeds +
               "]\n"
               "       lessonplayer --check-course DIR\n"
               "       lessonplayer --help | --version\n";
    }();
    return text;
}

std::string helpText() {
    // The 256 to 8192 range is spelled out here and again in parseOptions' error message, while
    // parseBufferFrames does the checking, so a change of range has to reach all three.
    return usage() +
           "\n"
           "An offline lesson player: each sentence of a lesson is spoken and shown, then the\n"
           "player waits while the learner says it aloud.\n"
           "\n"
           "  --windowed            a resizable window instead of full screen\n"
           "  --trace               print the system's outside effects as JSON lines\n"
           "  --script FILE         run the script's commands (with --trace: between frames)\n"
           "  --course DIR          a course pack folder (default: the bundled course)\n"
           "  --redraw-every-frame  draw the whole picture at every refresh (a benchmark baseline)\n"
           "  --headless            no window, audio device or microphone; a virtual clock; the\n"
           "                        script from --script FILE or standard input\n"
           "  --audio-out FILE.wav  write the headless mix there as 16-bit PCM\n"
           "  --audio-float         write --audio-out as 32-bit float\n"
           "  --mic-in FILE.wav     the headless microphone's sound\n"
           "  --speed SPEED         play at " +
           kPlayingSpeedChoices +
           " of the normal speed, pitch kept\n"
           "  --audio-buffer FRAMES frames per sound card buffer, 256 to 8192 (default 512, or\n"
           "                        LESSONPLAYER_AUDIO_BUFFER); larger for a machine whose sound breaks up\n"
           "  --check-course DIR    check a pack against the content rules, print each breach\n"
           "  --help                print this text\n"
           "  --version             print the version\n"
           "\n"
           "Exit status: 1 when --check-course finds a breach; 2 on a bad argument, a pack that\n"
           "does not load or a script line that fails; else 0.\n";
}

std::string versionText() { return std::string("lessonplayer ") + LP_VERSION + "\n"; }

// The caller leaves out the program's name, so args[0] is the first real argument. A repeated
// option overwrites the earlier one: --course a --course b gives b. --help does not end the
// parsing, so a bad argument after it still fails.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Bound to the element, not to i, so it still names the option after value() moves i on.
        const std::string& a = args[i];
        // Takes the next argument as this option's value. With --course d --trace it stores d and
        // moves i from 0 to 1, and the loop's own step then lands on --trace. An empty value is
        // refused, since an empty string in Options means the option was not given. A value that
        // begins with dashes is accepted as it stands.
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
        else if (a == "--version")
            o.version = true;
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
        } else if (a == "--audio-buffer") {
            std::string v;
            if (!value(v)) return std::nullopt;
            o.audioBuffer = parseBufferFrames(v);
            // Zero means refused here and not given in Options, so an explicit 0 cannot get
            // through.
            if (!o.audioBuffer) {
                error = "--audio-buffer takes a number of frames from 256 to 8192, not " + v;
                return std::nullopt;
            }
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
            // Bare words end up here too, as there are no positional arguments.
            error = "unknown argument " + a;
            return std::nullopt;
        }
    }
    // Checked after the loop, so the order of the two flags does not matter. Other mixes pass:
    // --audio-out without --headless is accepted, and main reads it only in its headless branch.
    if (o.headless && o.windowed) {
        error = "--headless and --windowed exclude each other";
        return std::nullopt;
    }
    return o;
}

}  // namespace lp
