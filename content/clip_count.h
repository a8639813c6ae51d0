#pragma once
// How many clips a symbol's instance can hold at once: itself and, on its
// busiest frame, the clips of every child placed there. Counted from the
// children's own counts, so that a pack's whole tree is sized in one pass
// over its symbols, children first, before any clip is made.

#include <cstdint>
#include <map>
#include <string>

#include "runtime/defs.h"

namespace lp::content {

// `children` holds the count of every symbol `s` places. Adding saturates at
// the largest value, which no limit comes near.
std::uint64_t clipsAtOnce(const SymbolDef& s, const std::map<std::string, std::uint64_t>& children);

}  // namespace lp::content
