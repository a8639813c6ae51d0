#include "content/clip_count.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace lp::content {

namespace {

std::uint64_t saturatingAdd(std::uint64_t a, std::uint64_t b) {
    return a > std::numeric_limits<std::uint64_t>::max() - b ? std::numeric_limits<std::uint64_t>::max() : a + b;
}

}  // namespace

std::uint64_t clipsAtOnce(const SymbolDef& s, const std::map<std::string, std::uint64_t>& children) {
    // A sweep over the children's ranges: each starts on its first frame and
    // ends after its last; the busiest frame holds the largest running sum.
    struct Edge {
        int frame;
        bool start;
        std::uint64_t clips;
    };
    std::vector<Edge> edges;
    for (const Item& item : s.items) {
        if (!item.isChild()) continue;
        std::uint64_t clips = children.at(item.symbol);
        edges.push_back({item.from, true, clips});
        edges.push_back({item.to + 1, false, clips});
    }
    // Ends before starts on one frame: a range that ends there is gone.
    std::sort(edges.begin(), edges.end(),
              [](const Edge& a, const Edge& b) { return a.frame != b.frame ? a.frame < b.frame : a.start < b.start; });
    std::uint64_t now = 0, busiest = 0;
    for (const Edge& e : edges) {
        now = e.start ? saturatingAdd(now, e.clips) : now - e.clips;
        busiest = std::max(busiest, now);
    }
    return saturatingAdd(busiest, 1);
}

}  // namespace lp::content
