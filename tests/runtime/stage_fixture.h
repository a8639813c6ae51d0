#pragma once
// A stage on a pack built in the test, with a trace that frame actions and
// handlers write to, so a test can check what ran and in which order.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runtime/stage.h"
#include "tests/runtime/pack_builder.h"

namespace lp::test {

class RecordingHost : public NullHost {
public:
    void contentWarning(std::string_view text) override { warnings.emplace_back(text); }
    std::vector<std::string> warnings;
};

class StageTest : public ::testing::Test {
public:
    // A warning is a fault unless the test reads it: a test that expects
    // warnings takes them with takeWarnings().
    void TearDown() override {
        for (const std::string& w : host.warnings) ADD_FAILURE() << "content warning nobody expected: " << w;
    }
    std::vector<std::string> takeWarnings() { return std::exchange(host.warnings, {}); }
    // The stage, made on first use; build the pack before calling it.
    Stage& stage() {
        if (!stage_) stage_ = std::make_unique<Stage>(pb.pack, host);
        return *stage_;
    }
    void act(const std::string& path, int frame, FrameAction fn) { stage().addFrameAction(path, frame, std::move(fn)); }
    // Records "path@frame" each time the clip at path enters frame.
    void trace(const std::string& path, int frame) {
        act(path, frame, [this, frame](Clip& self) { note(self.path() + "@" + std::to_string(frame)); });
    }
    void traceAll(const std::string& path, int frames) {
        for (int f = 1; f <= frames; ++f) trace(path, f);
    }
    void start() { stage().start(); }
    void tick(int n = 1) {
        for (int i = 0; i < n; ++i) stage().tick();
    }
    Clip& at(const std::string& path) { return stage().at(path); }
    void note(const std::string& s) { log.push_back(s); }
    // The trace so far, space separated, and cleared.
    std::string take() {
        std::string s;
        for (const auto& e : log) s += (s.empty() ? "" : " ") + e;
        log.clear();
        return s;
    }

    PackBuilder pb;
    RecordingHost host;
    std::vector<std::string> log;

private:
    std::unique_ptr<Stage> stage_;
};

}  // namespace lp::test
