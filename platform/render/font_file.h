#pragma once
// Whether a font file loads: FreeType opens its first face, as fontconfig
// does when the player registers the pack's fonts.

#include <filesystem>
#include <string>

namespace lp {

// Empty when the file loads as a font; otherwise why not, said as the end
// of a sentence about the file ("does not load as a font (...)").
std::string probeFontFile(const std::filesystem::path& file);

}  // namespace lp
