#pragma once
// The grammar narration as the course build laid it out (narration.tsv in
// its cache), a table a topic: how much of each slide's stretch distinct
// teaching fills, the longest gap after an explaining line, and the pace of
// the model sentences, measured on their clips.

#include <filesystem>
#include <string>

namespace sr {

// The Markdown table; empty when the cache holds no narration layout.
std::string narrationReport(const std::filesystem::path& cache);

}  // namespace sr
