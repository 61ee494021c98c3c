// Where each piece of a translation came from, recorded by the phases
// beside what they write: enough to link every pane to every other (the
// window) and to say where an error is (minipas-batch --check).
//
// Positions: a pane line is its index from 0, the index TextPane::Line
// takes; a column is a byte offset from 0 in that line. Words, lexemes and
// table rows are numbered from 1, as in the tables. The links, pane by
// pane:
//
//   Memo2 line f      <- Memo1 line FormattedSource[f]            (phase 1)
//   word w            <- Memo2 bytes WordSpans[w - 1]              (phase 2)
//                        Memo3 line w - 1 is word w
//   lexeme x          <- Memo3 line x - 1, so word x               (phase 3)
//                        Memo6 line x - 1 is lexeme x
//   identifier row r  <- Memo4 line r - 1; literal row r <- Memo5 line r - 1;
//                        the lexemes that name a row: Links::LexemesOfRow()
//   error             <- word ErrorWord (Tables), Memo7 line 0     (phase 4)
//   Memo8 lines       <- AsmBlocks: each statement's lines and its
//                        lexemes, each data-segment line its identifier (phase 5)
//
// Upper-casing keeps every byte in its place, so a column in Memo2 is the
// same column in the source line it came from.
//
// The links hold for the panes as the phases wrote them: a pane edited
// since, or a phase run again on an edited pane, breaks the links through
// that pane (the word pane edited by hand no longer matches the word table,
// for instance), and a window must drop them until the phase runs again.
// Nothing is recorded when Tables::RecordOrigins is false.
#pragma once

#include <cstdint>
#include <vector>

namespace minipas {

struct Tables;

// A byte in a pane: its line and column, both from 0.
struct PanePlace {
    std::int32_t line = 0;
    std::int32_t column = 0;
    bool operator==(const PanePlace&) const = default;
};

// The bytes of one word in the formatted pane, from its first to its last
// byte, both included: ":=" joined from ":" and "=" runs from the ":" to
// the "=", maybe across lines.
struct WordSpan {
    PanePlace first, last;
    bool operator==(const WordSpan&) const = default;
};

// A run of assembler lines and what it was made from: the lexemes of one
// statement (an assignment or a whole CASE), or the identifier of a
// data-segment line. Lines outside every block (the frame of the program)
// come from no lexeme.
struct AsmBlock {
    std::int32_t firstLine = 0;   // Memo8 line, from 0
    std::int32_t lineCount = 0;
    std::int32_t firstLexeme = 0;  // the statement's lexemes, first to last; 0 for a data line
    std::int32_t lastLexeme = 0;
    std::int32_t identifier = 0;   // the data line's identifier row; 0 for a statement
    bool operator==(const AsmBlock&) const = default;
};

struct Provenance {
    std::vector<std::int32_t> FormattedSource;  // by Memo2 line: its Memo1 line
    std::vector<WordSpan> WordSpans;            // by word - 1
    std::vector<AsmBlock> AsmBlocks;            // in line order

    void Clear() { *this = Provenance(); }
};

// The source pane's place of a word's first byte (or, with last, of its
// last byte); false when the word or its line has no record.
bool SourcePlaceOfWord(const Tables& tables, std::int32_t word, bool last, PanePlace& place);

// Where phase 4 failed, in the source pane: the first byte of the failing
// word; just after the last word when the check ran past it; line 0,
// column 0 when there is no word at all. False after a clean check.
bool ErrorPlace(const Tables& tables, PanePlace& place);

// The block holding Memo8 line (from 0), or null for a frame line.
const AsmBlock* AsmBlockOfLine(const Tables& tables, std::int32_t line);

}  // namespace minipas
