#pragma once
#include <optional>
#include <string>
#include <vector>

namespace lp {

struct Options {
    bool headless = false;
    bool windowed = false;  // a resizable window instead of full screen
    bool trace = false;     // print the system's outside effects
    std::string course;     // the pack's folder; empty: the bundled course
    std::string script;     // empty: standard input (headless) or none
    std::string checkCourse;
    std::string audioOut;
    bool audioFloat = false;        // --audio-out as 32-bit float instead of 16-bit PCM
    bool redrawEveryFrame = false;  // the windowed player's drawing baseline, for benchmarks
    std::string micIn;
    double speed = 1;     // --speed: the timeline's playing speed
    int audioBuffer = 0;  // --audio-buffer: frames per card buffer; 0: the environment's or the default
    bool help = false;
    bool version = false;
};

// Parses the command line; on a bad argument returns nullopt and sets error.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);
const std::string& usage();
// usage() with what each option does: the text of --help.
std::string helpText();
// "lessonplayer X.Y.Z": the text of --version.
std::string versionText();

}  // namespace lp
