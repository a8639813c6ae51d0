#pragma once
// The JSON lines that report the system's outside effects, printed by the
// headless player always and by the windowed player with --trace.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace lp::events {

inline std::string fullscreen() { return nlohmann::json{{"event", "fullscreen"}}.dump(); }
inline std::string openUrl(std::string_view url, std::string_view target) {
    return nlohmann::json{{"event", "openUrl"}, {"url", url}, {"target", target}}.dump();
}
inline std::string log(std::string_view text) { return nlohmann::json{{"event", "log"}, {"text", text}}.dump(); }
inline std::string exit(int code) { return nlohmann::json{{"event", "exit"}, {"code", code}}.dump(); }
inline std::string micPermissionRequest() { return nlohmann::json{{"event", "micPermissionRequest"}}.dump(); }

}  // namespace lp::events
