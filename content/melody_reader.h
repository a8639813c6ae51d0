#pragma once
// The sentences' melodies a pack may carry: the manifest's "melodies" maps a
// page number to a small JSON file of the speaker's pitch and word starts.

#include <map>

#include "content/json_reader.h"
#include "content/pack_files.h"
#include "runtime/defs.h"

namespace lp::content {

// Bounds of one melody file: 1000 s of frames, a sentence's words.
inline constexpr std::size_t kMelodyFramesMax = 100000;
inline constexpr std::size_t kMelodyWordsMax = 1000;
inline constexpr int kMelodyPageMax = 100000;

// `j` is the manifest's "melodies" object; each file is read and checked.
std::map<int, MelodyDef> readMelodies(const Where& manifest, const Json& j, const PackFiles& files);

}  // namespace lp::content
