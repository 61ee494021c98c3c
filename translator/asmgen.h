// Phase 5, assembler generation: turns the lexeme list into the text of a
// 16-bit x86 assembler program, by matching two fixed shapes after the
// first "BEGIN": an assignment of one identifier to another, and a CASE
// statement whose alternatives each hold one such assignment.
#pragma once

#include "tables.h"
#include "textpane.h"

namespace minipas {

// Records where each block of lines came from (Tables::Origins).
void GenerateAssembler(Tables& tables, const Panes& panes);

}  // namespace minipas
