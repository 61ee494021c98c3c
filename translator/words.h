// Phase 2, word splitting: cuts the formatted text into words at spaces and
// at the one-character delimiters, joining ":" and "=" into ":=".
#pragma once

#include "tables.h"
#include "textpane.h"

namespace minipas {

// Cuts the next word out of a non-empty line, starting at the 1-based
// position, which it leaves on the first character not yet consumed. The
// word may be empty (a call that begins on a space). Reads the keywords and
// reads and writes tables.ScannerFlag.
void WordScanner(Tables& tables, std::string_view line, int& position, std::string& word);

void SplitWords(Tables& tables, const Panes& panes);

}  // namespace minipas
