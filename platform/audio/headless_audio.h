#pragma once
// The audio engine in the headless player: a virtual device that mixes in
// step with the ticks, so that every run is exact and repeatable.

#include <memory>
#include <string>

#include "platform/audio/audio_engine.h"
#include "platform/headless/headless_player.h"

namespace lp {

// Creates the headless player's engine and attaches it to the host; a
// permission request of the system's code reaches host.requestMicPermission.
// out: write the mix to this WAV file; micIn: the microphone takes this
// file's sound (each capture from its start). Empty: none. On a file that
// cannot be used returns nullptr and sets error to one line.
std::unique_ptr<AudioEngine> createHeadlessAudio(const PackDef& pack, Host& host, const AudioOut& out,
                                                 const std::string& micIn, std::string& error);

// Hooks the engine into the player: each tick mixes its stretch and syncs,
// each settle syncs, the script's micpermission command sets the
// permission and its sound command asks the engine what sounds. Hooks that
// are already set run first.
void addAudioHooks(HeadlessHooks& hooks, AudioEngine& engine, const Stage& stage);

// "granted", "denied" or "undetermined".
bool parseMicPermission(const std::string& text, MicPermission& out);

// The script's micpermission command, in either player: sets the permission
// the microphone reports; a bad status fails with a one-line error.
bool applyMicPermission(AudioEngine& engine, const std::string& status, std::string& error);

}  // namespace lp
