#pragma once
// A stage on the bundled course pack with every section installed, for
// tests that drive the lesson player directly.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "../bundled_pack.h"
#include "app/sections.h"
#include "runtime/stage.h"
#include "shell/root_scene.h"

namespace lp::test {

// Records the outside effects the system asks for. A content warning that no
// section's behaviour explains fails the running test: on the bundled course
// every command must find its clip, frame or label. A warning the test
// allows must occur in it, and must not be one a section lists (that one
// belongs to its section).
class RecordingHost : public Host {
public:
    ~RecordingHost() override {
        for (const std::string& a : allowed) {
            const std::string_view section = expectedWarningOf(a);
            if (!section.empty())
                ADD_FAILURE() << "the test allows \"" << a << "\", an expected warning of the " << section
                              << " section";
            if (std::find(warnings.begin(), warnings.end(), a) == warnings.end())
                ADD_FAILURE() << "the test allows \"" << a << "\", which never occurred";
        }
    }
    void enterFullScreen() override { events.push_back("fullscreen"); }
    void toggleFullScreen() override { events.push_back("toggleFullScreen"); }
    void openUrl(std::string_view url, std::string_view target) override {
        events.push_back("openUrl " + std::string(url) + " " + std::string(target));
    }
    void log(std::string_view text) override { events.push_back("log " + std::string(text)); }
    void exit(int code) override { events.push_back("exit " + std::to_string(code)); }
    void requestMicPermission() override { events.push_back("micPermissionRequest"); }
    void contentWarning(std::string_view text) override {
        const bool allowedHere = std::find(allowed.begin(), allowed.end(), text) != allowed.end();
        if (!allowedHere && expectedWarningOf(text).empty()) ADD_FAILURE() << "content warning: " << text;
        warnings.push_back(std::string(text));
    }
    std::vector<std::string> events, warnings;
    // Warnings a test brings about on purpose (a pack it broke itself).
    std::vector<std::string> allowed;
};

class CoursePlayer {
public:
    explicit CoursePlayer(const PackDef& pack = bundledPack()) : CoursePlayer({}, pack) {}
    // beforeStart adds a test's own frame actions after the sections' (they
    // run after theirs on the same frame).
    explicit CoursePlayer(const std::function<void(Stage&)>& beforeStart, const PackDef& pack = bundledPack())
        : pack_(pack), stage(pack_, host) {
        installSections(stage);
        if (beforeStart) beforeStart(stage);
        stage.start();
    }
    Clip& at(const std::string& path) { return stage.at(path); }
    // Ticks until pred holds, at most max ticks; returns the ticks taken or -1.
    int tickUntil(const std::function<bool()>& pred, int max = 100000) {
        for (int n = 0; n <= max; ++n) {
            if (pred()) return n;
            if (n < max) stage.tick();
        }
        return -1;
    }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) stage.tick();
    }
    // Runs the intro to the main screen, where page 1 starts speaking.
    void toMainScreen() {
        ASSERT_GE(tickUntil([&] { return stage.root().currentFrame() == shell::kMainScreen; }, 400), 0);
    }
    // The first cue frame of a track after its frame `from`.
    int cueAfter(const std::string& track, int from) {
        const SymbolDef& def = at(track).def();
        for (int f : def.marks.at("cue"))
            if (f > from) return f;
        return -1;
    }
    int labelFrame(const std::string& path, const std::string& label) { return at(path).def().labels.at(label); }
    void click(const std::string& path) { stage.click(at(path)); }

private:
    const PackDef& pack_;

public:
    RecordingHost host;
    Stage stage;
};

}  // namespace lp::test
