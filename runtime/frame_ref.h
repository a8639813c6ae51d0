#pragma once
#include <string>
#include <variant>

namespace lp {

// A frame named by its number or by its label.
struct FrameRef {
    std::variant<int, std::string> v;
    FrameRef(int f) : v(f) {}
    FrameRef(const char* label) : v(std::string(label)) {}
    FrameRef(std::string label) : v(std::move(label)) {}
};

}  // namespace lp
