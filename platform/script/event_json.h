#pragma once
// The JSON lines that report the system's outside effects, printed by the
// headless player always and by the windowed player with --trace.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace lp {

// One output line of JSON. Text from a script or a typed field need not be
// valid UTF-8: bytes that are not show as U+FFFD rather than end the run.
inline std::string jsonLine(const nlohmann::json& j) {
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace lp

namespace lp::events {

inline std::string fullscreen() { return jsonLine(nlohmann::json{{"event", "fullscreen"}}); }
inline std::string toggleFullScreen() { return jsonLine(nlohmann::json{{"event", "toggleFullScreen"}}); }
inline std::string openUrl(std::string_view url, std::string_view target) {
    return jsonLine(nlohmann::json{{"event", "openUrl"}, {"url", url}, {"target", target}});
}
inline std::string log(std::string_view text) { return jsonLine(nlohmann::json{{"event", "log"}, {"text", text}}); }
inline std::string exit(int code) { return jsonLine(nlohmann::json{{"event", "exit"}, {"code", code}}); }
inline std::string micPermissionRequest() { return jsonLine(nlohmann::json{{"event", "micPermissionRequest"}}); }

}  // namespace lp::events
