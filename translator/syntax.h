// Phase 4, syntax analysis: tests the words of the word table against the
// fixed grammar and writes the first error found, or "no errors", as the
// one line of the error pane.
#pragma once

#include "tables.h"
#include "textpane.h"

namespace minipas {

// The check alone: the error pane's line in Windows-1251, and whether the
// check succeeded.
struct SyntaxVerdict {
    std::string line;
    bool ok = false;
};
SyntaxVerdict CheckSyntax(const Tables& tables);

// The phase: clears the error pane, adds the verdict's line, and reports
// whether no error was found.
bool SyntaxAnalysis(const Tables& tables, const Panes& panes);

// The error pane's line for message 1 to 17 (5 is built by the check).
std::string SyntaxMessage(int number);

}  // namespace minipas
