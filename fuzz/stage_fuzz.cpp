// A pack from any bytes, as the loader's target reads them (the manifest,
// then more.json after a NUL byte); a pack that loads has its stage built and
// ticked for a second. Whatever the loader lets through, making and playing
// the tree of clips costs time and memory in proportion to the input.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "content/pack_loader.h"
#include "fuzz/scratch_pack.h"
#include "runtime/stage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static lp::fuzz::ScratchPack pack;
    pack.writePack(std::string_view(reinterpret_cast<const char*>(data), size));
    auto loaded = lp::loadPack(pack.dir().string());
    const auto* def = std::get_if<lp::PackDef>(&loaded);
    if (!def) return 0;
    lp::NullHost host;
    lp::Stage stage(*def, host);
    stage.start();
    for (int i = 0; i < 24; ++i) stage.tick();
    return 0;
}
