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

// The span in the formatted pane of word `word` (from 1), found by reading
// the pane again as SplitWords does, for a run that recorded no spans
// (Tables::RecordWordSpans false). Returns how many words were read: the
// word when it exists; else the count of all words, and `span` is the
// last one's (untouched when there is none).
std::int32_t FindWordSpan(Tables& tables, const TextPane& formatted, std::int32_t word, WordSpan& span);

}  // namespace minipas
