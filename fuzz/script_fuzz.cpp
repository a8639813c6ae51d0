// The script reader and the runtime behind it on any text, against the small
// fixture pack: every line runs or prints its error; none crashes or hangs.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "content/pack_loader.h"
#include "platform/script/script_runner.h"
#include "runtime/stage.h"

namespace {

// Ticks the stage itself. A run's ticks are cut to a few hundred, after
// which the script ends as if the system exited, so that a run measures the
// reader and the runtime, not the length the script asks for.
class FuzzEnv : public lp::ScriptEnv {
public:
    explicit FuzzEnv(lp::Stage& stage) : stage_(stage) {}
    void ticks(int n) override {
        for (int i = 0; i < n && budget_ > 0; ++i, --budget_) stage_.tick();
    }
    void settle() override {}
    bool screenshot(const std::string&, std::string& error) override {
        error = "no screenshots here";
        return false;
    }
    bool setMicPermission(const std::string& status, std::string& error) override {
        if (status == "granted" || status == "denied") return true;
        error = "unknown status";
        return false;
    }
    void out(const std::string&) override {}
    void lifecycle(bool active) override { active ? stage_.activate() : stage_.deactivate(); }
    bool exiting() const override { return budget_ <= 0; }

private:
    lp::Stage& stage_;
    int budget_ = 300;
};

const lp::PackDef& fixturePack() {
    static const lp::PackDef pack = [] {
        auto loaded = lp::loadPack(std::string(LP_FIXTURES) + "/mini");
        if (auto* e = std::get_if<lp::LoadError>(&loaded)) {
            std::fprintf(stderr, "the fixture pack does not load: %s\n", e->oneLine().c_str());
            std::abort();
        }
        return std::get<lp::PackDef>(std::move(loaded));
    }();
    return pack;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    lp::NullHost host;
    lp::Stage stage(fixturePack(), host);
    stage.start();
    FuzzEnv env(stage);
    lp::ScriptRunner runner(stage, env);
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    runner.run(in);
    return 0;
}
