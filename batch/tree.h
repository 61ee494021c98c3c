#pragma once
// minipas-batch --tree: the tree the syntax check walks, as indented text;
// and the path to the check that --tree and --flowchart share.

#include <string>

#include "output.h"
#include "panes.h"
#include "tables.h"
#include "textpane.h"

namespace minipas::batch {

// Phases 1 to 4 on panes that keep what the check and the error's place
// read: the formatted text, the words (the word table's own lines) and
// the error pane. The source goes once phase 1 has read it, the lexemes
// once phase 3 has made them: the check reads the words alone.
void RunPhasesOneToFour(Tables& tables, MemoryPanes& panes, SourcePane& source);
// A failed check's message on standard error.
void SayCheckFailed(const MemoryPanes& panes);

// Translates the source (Windows-1251, as the translator takes it) through
// phases 1 to 4 and writes the check's tree, one node a line in the order
// the check entered them (see SyntaxNodeLine); after a failed check a last
// line FILE:LINE:COL: ожидалось: WHAT, at the place --check gives. UTF-8
// with LF line ends, or Windows-1251 with CR LF. Returns 0 for a clean
// check, 1 for a failed one (its message also goes to standard error).
// Holds the words and the tree's nodes, never a whole line of the tree.
int WriteTree(const std::string& file, std::string source, bool utf8, Output& out);

}  // namespace minipas::batch
