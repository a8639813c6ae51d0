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
    std::string_view in(reinterpret_cast<const char*>(data), size);
    std::size_t nul = in.find('\0');
    pack.write("pack.json", in.substr(0, nul));
    pack.write("more.json", nul == std::string_view::npos ? std::string_view() : in.substr(nul + 1));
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
