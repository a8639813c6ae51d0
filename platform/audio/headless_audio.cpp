/*
 * Builds the audio engine on a virtual device and ties it to the headless player's hooks. The
 * host's permission requests and the hooks hold plain references, so the host, engine and stage
 * must outlive whatever may still call them.
 */
#include "platform/audio/headless_audio.h"

#include <utility>

namespace lp {

std::unique_ptr<AudioEngine> createHeadlessAudio(const PackDef& pack, Host& host, const AudioOut& out,
                                                 const std::string& micIn, std::string& error) {
    AudioSettings s;
    s.device = AudioSettings::Device::Virtual;
    s.audioOut = out;
    s.micIn = micIn;
    auto engine = AudioEngine::create(pack, std::move(s), error);
    if (!engine) return nullptr;
    engine->onMicPermissionRequest([&host] { host.requestMicPermission(); });
    engine->attachTo(host);
    return engine;
}

// The match is exact, case included; on any other text out keeps its old value.
bool parseMicPermission(const std::string& text, MicPermission& out) {
    if (text == "granted")
        out = MicPermission::Granted;
    else if (text == "denied")
        out = MicPermission::Denied;
    else if (text == "undetermined")
        out = MicPermission::Undetermined;
    else
        return false;
    return true;
}

bool applyMicPermission(AudioEngine& engine, const std::string& status, std::string& error) {
    MicPermission p;
    // p has no value until the parse succeeds, so a failure must return before the engine is
    // touched.
    if (!parseMicPermission(status, p)) {
        error = "micpermission takes granted, denied or undetermined, not " + status;
        return false;
    }
    engine.setMicPermission(p);
    return true;
}

void addAudioHooks(HeadlessHooks& hooks, AudioEngine& engine, const Stage& stage) {
    // Calling an empty std::function throws, so an unset earlier hook is left out of the chain.
    auto chain = [](std::function<void()> before, std::function<void()> then) -> std::function<void()> {
        if (!before) return then;
        return [before = std::move(before), then = std::move(then)] {
            before();
            then();
        };
    };
    hooks.afterTick = chain(std::move(hooks.afterTick), [&engine, &stage] { engine.afterTick(stage); });
    hooks.settle = chain(std::move(hooks.settle), [&engine, &stage] { engine.sync(stage); });
    // This hook and sounding replace an earlier one; only afterTick and settle are chained.
    hooks.micPermission = [&engine](const std::string& status, std::string& error) {
        return applyMicPermission(engine, status, error);
    };
    hooks.sounding = [&engine, &stage](const Clip& track) { return engine.sounding(stage, track); };
}

}  // namespace lp
