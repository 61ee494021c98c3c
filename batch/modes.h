#pragma once
// What minipas-batch does with its files, one function a mode; each
// returns the exit status (options.h).

#include "options.h"
#include "output.h"

namespace minipas::batch {

// --check: one line for each faulty file, FILE:LINE:COL: error: MESSAGE.
int CheckFiles(const Options& options, Output& out);
// --pane CODE (the default): one pane of one file, as the saving window
// would write it.
int WritePane(const Options& options, Output& out);
// --run: the assembler text of one file run, its variables written.
int RunProgram(const Options& options, Output& out);
// --tree: the tree the syntax check of one file walked.
int WriteTree(const Options& options, Output& out);
// --flowchart: the flowchart of one file's program, as SVG.
int WriteFlowchart(const Options& options, Output& out);

}  // namespace minipas::batch
