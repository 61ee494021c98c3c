// Phase 4, syntax analysis: tests the words of the word table against the
// fixed grammar and writes the first error found, or "no errors", as the
// one line of the error pane.
#pragma once

#include <cstdint>
#include <string>

#include "tables.h"
#include "textpane.h"

namespace minipas {

// The check alone: the error pane's line in Windows-1251, whether the
// check succeeded, and the word table entry it stopped on: on a failure
// the word whose test failed (one past the last entry when the check ran
// past the last word).
struct SyntaxVerdict {
    std::string line;
    bool ok = false;
    std::int32_t word = 0;
};
SyntaxVerdict CheckSyntax(const Tables& tables);

// The phase: clears the error pane, adds the verdict's line, records the
// failing word (tables.ErrorWord, 0 for a clean check) and reports
// whether no error was found.
bool SyntaxAnalysis(Tables& tables, const Panes& panes);

// The error pane's line for message 1 to 17 (5 is built by the check).
std::string SyntaxMessage(int number);

}  // namespace minipas
