// The course pack loader on any bytes. The input is the manifest; after a NUL
// byte, the rest is more.json, a file the manifest may include. A load
// either yields a pack or one line naming the fault: never a crash, a hang
// or memory out of proportion to the input.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "content/pack_loader.h"
#include "fuzz/scratch_pack.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static lp::fuzz::ScratchPack pack;
    pack.writePack(std::string_view(reinterpret_cast<const char*>(data), size));
    auto loaded = lp::loadPack(pack.dir().string());
    if (const auto* e = std::get_if<lp::LoadError>(&loaded)) {
        std::string line = e->oneLine();
        if (line.empty() || line.find('\n') != std::string::npos) {
            std::fprintf(stderr, "a fault that is not one line: [%s]\n", line.c_str());
            std::abort();
        }
    }
    return 0;
}
