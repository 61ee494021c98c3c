// Phase 3, lexical analysis: every line of the word pane becomes one
// lexeme (keyword or delimiter, identifier, or literal); new identifiers
// and literals enter their tables, and the three tables are listed in the
// panes of the page of lexemes.
#pragma once

#include "tables.h"
#include "textpane.h"

namespace minipas {

// The lexeme of one word, entering a new identifier or literal when the
// word is not in its table yet.
Lexeme ClassifyWord(Tables& tables, std::string_view word);

// The lexeme pane's line of a lexeme, <1,12>, into a buffer of at least
// kLexemeLineSize bytes; returns its length.
inline constexpr std::size_t kLexemeLineSize = 32;
std::size_t FormatLexemeLine(char* out, Lexeme lexeme);
// A table pane's line: 1."LUM".
std::string EntryLine(std::int32_t n, std::string_view text);

void LexicalAnalysis(Tables& tables, const Panes& panes);

}  // namespace minipas
