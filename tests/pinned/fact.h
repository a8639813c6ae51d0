#pragma once
// One number of a section's table written out: what it is, the number as a
// literal, and the number the table holds.

#include <gtest/gtest.h>

#include <initializer_list>

namespace lp::test {

struct Fact {
    const char* what;
    int expected, tabled;
};

inline void expectFacts(const char* table, std::initializer_list<Fact> facts) {
    for (const Fact& f : facts) EXPECT_EQ(f.tabled, f.expected) << table << ": " << f.what;
}

}  // namespace lp::test
