// lessonplayer: loads the course pack, builds the stage with every section's
// actions and hands it to the headless or the windowed player.

#include <malloc.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <variant>

#include "app/course_location.h"
#include "app/options.h"
#include "app/recorded_speech.h"
#include "app/sections.h"
#include "content/pack_loader.h"
#include "platform/audio/headless_audio.h"
#include "platform/headless/headless_player.h"
#include "platform/render/renderer.h"
#include "runtime/stage.h"
#ifdef LP_HAVE_WINDOW
#include "platform/sdl/windowed_player.h"
#endif

namespace {

// The bundled pack, looked for from the executable's own folder, so that the
// build tree and an installed copy each find theirs wherever they are.
std::optional<std::string> bundledCourse(std::string& error) {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    std::filesystem::path dir = ec ? std::filesystem::current_path(ec) : exe.parent_path();
    if (auto pack = lp::bundledCoursePack(dir)) return pack->string();
    error = "no course pack in " + lp::besideCoursePack(dir).string() + " or " + lp::installedCoursePack(dir).string() +
            "; name one with --course DIR";
    return std::nullopt;
}

int fail(const std::string& message, int status = 2) {
    std::cerr << "lessonplayer: " << message << '\n';
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    // Blocks of 256 KB and more (pictures' rasters, faded clips' surfaces) get
    // pages of their own, so that a surface dropped gives its memory back at
    // once. glibc would otherwise raise that threshold to the largest block
    // freed and serve later surfaces from the heap, where what they leave
    // behind in pieces stays resident: at 3840 x 2160 some 25 MB.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    std::string error;
    auto opts = lp::parseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!opts) return fail(error + "\n" + lp::usage());
    if (opts->help) {
        std::cout << lp::helpText();
        return 0;
    }
    if (opts->version) {
        std::cout << lp::versionText();
        return 0;
    }

    std::string dir = !opts->checkCourse.empty() ? opts->checkCourse : opts->course;
    if (dir.empty()) {
        auto bundled = bundledCourse(error);
        if (!bundled) return fail(error);
        dir = *bundled;
    }
    // The course check decodes every picture; the player only when it draws.
    auto loaded = lp::loadPack(dir, opts->checkCourse.empty() ? lp::PictureCheck::Header : lp::PictureCheck::Decode);
    if (auto* err = std::get_if<lp::LoadError>(&loaded)) return fail("course pack error: " + err->oneLine());
    const lp::PackDef& pack = std::get<lp::PackDef>(loaded);

    if (!opts->checkCourse.empty()) {
        auto breaches = lp::checkCourse(pack);
        for (auto& b : lp::checkRecordedSpeech(pack)) breaches.push_back(std::move(b));
        for (const auto& b : breaches) std::cout << b.oneLine() << '\n';
        if (!breaches.empty()) return fail(std::to_string(breaches.size()) + " breach(es) of the course rules", 1);
        std::cout << "the course keeps every rule\n";
        return 0;
    }

    if (opts->headless) {
        lp::HeadlessHost host(std::cout, lp::expectedWarningOf);
        auto audio = lp::createHeadlessAudio(pack, host, {opts->audioOut, opts->audioFloat}, opts->micIn, error);
        if (!audio) return fail(error);
        lp::Stage stage(pack, host);
        lp::installSections(stage);
        stage.setPlayingSpeed(opts->speed);
        lp::HeadlessHooks hooks;
        lp::addAudioHooks(hooks, *audio, stage);
        hooks.screenshot = [&stage](const std::string& file, std::string& err) {
            return lp::writePng(stage, file, 1, &err);
        };
        lp::HeadlessPlayer player(stage, host, std::cout, std::move(hooks));
        if (opts->script.empty()) return player.run(std::cin);
        std::ifstream in(opts->script);
        if (!in) return fail("cannot read script " + opts->script);
        return player.run(in);
    }
#ifdef LP_HAVE_WINDOW
    lp::WindowedPlayer player(
        pack, {opts->windowed, opts->trace, opts->script, lp::expectedWarningOf, opts->redrawEveryFrame}, std::cout);
    auto audio = lp::createCardAudio(pack, player.host(), opts->audioBuffer);
    lp::Stage stage(pack, player.host());
    lp::installSections(stage);
    stage.setPlayingSpeed(opts->speed);
    lp::WindowedHooks hooks;
    hooks.clock = &audio->clock();
    hooks.afterTick = [&] { audio->afterTick(stage); };
    hooks.sync = [&] { audio->sync(stage); };
    hooks.micPermission = [&](const std::string& status, std::string& err) {
        return lp::applyMicPermission(*audio, status, err);
    };
    hooks.sounding = [&](const lp::Clip& track) { return audio->sounding(stage, track); };
    return player.run(stage, std::move(hooks));
#else
    return fail("the windowed player is not built in; use --headless");
#endif
}
