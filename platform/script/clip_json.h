#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/stage.h"

namespace lp {

// The state of the clip at path as the script's `print` shows it.
nlohmann::json clipJson(const Stage& stage, const std::string& path);
// One property of that state (nothing where clipJson has none): what
// `until` reads at every tick, without building the rest.
std::optional<nlohmann::json> clipProperty(const Stage& stage, const std::string& path, std::string_view property);
// A timeline's frames, labels and the frames that carry an action.
nlohmann::json timelineJson(const Stage& stage, const Clip& clip);
// The global volume and every track whose sound is heard (sounding: the
// player's audio engine says so), with its position.
nlohmann::json soundJson(const Stage& stage, const std::function<bool(const Clip&)>& sounding);

}  // namespace lp
