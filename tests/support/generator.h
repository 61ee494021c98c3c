// Large valid programs for the benchmarks: a PROGRAM heading, VAR groups
// declaring every identifier as INTEGER, and a BEGIN ... END block of
// assignments and CASE statements, in mixed letter case and spacing, with
// CR LF line ends. Every program it writes passes the syntax check.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace minipas::bench {

struct ProgramShape {
    std::size_t targetBytes = 0;   // stop once the text reaches this size...
    std::size_t targetLines = 0;   // ...or this many lines (0: no limit)
    int identifiers = 1000;        // distinct variables, all declared
    int literals = 100;            // distinct CASE labels (1 to 100000)
    int casePercent = 10;          // share of statements that are CASEs
    std::uint32_t seed = 1;
    int labelsBelow = 0;           // when above 0: CASE labels from 0 to this - 1, distinct in each CASE
};

// The whole program text; its size is the target or a few lines more.
std::string GenerateProgram(const ProgramShape& shape);

// The name of variable i (from 0): a stem and a number, unique after
// upper-casing, at most 20 characters, written in mixed case.
std::string IdentifierName(int i);

}  // namespace minipas::bench
