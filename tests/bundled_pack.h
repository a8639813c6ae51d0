#pragma once
// The bundled course pack that the build writes, loaded once per test run.

#include <gtest/gtest.h>

#include <variant>

#include "content/pack_loader.h"

namespace lp::test {

inline const PackDef& bundledPack() {
    static const PackDef pack = [] {
        auto loaded = loadPack(LP_BINARY_DIR "/course-pack");
        if (auto* e = std::get_if<LoadError>(&loaded)) {
            ADD_FAILURE() << "the bundled course does not load: " << e->oneLine();
            return PackDef{};
        }
        return std::get<PackDef>(std::move(loaded));
    }();
    return pack;
}

}  // namespace lp::test
