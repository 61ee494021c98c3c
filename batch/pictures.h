#pragma once
// minipas-batch --grammar and --flowchart: the pictures of translation as
// SVG (UTF-8) on standard output.

#include <string>

#include "output.h"

namespace minipas::batch {

// The syntax diagrams of the grammar the check walks. Returns 0.
int WriteGrammar(Output& out);
// Translates the source (Windows-1251, as the translator takes it) through
// phases 1 to 4 and, after a clean check, writes the program's flowchart,
// made and written as it goes, never held whole. After a failed check it
// writes nothing, says the check's message on standard error and returns 1,
// as --tree does; 0 otherwise.
int WriteFlowchart(std::string source, Output& out);

}  // namespace minipas::batch
