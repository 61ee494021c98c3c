// The flowchart of a program that the syntax check accepted, drawn from
// its tables with the shapes of program schemes: a terminator for
// «Начало» and «Конец», a process box for each assignment (its words), a
// decision for each CASE (its selector) with a branch for each
// alternative (its label beside it, its assignment's box below) and one
// for no label matched («иначе»), the branches meeting again under it. The
// statements go down one line in the order of the source; there is no
// other nesting to lay out, since an alternative holds one assignment.
//
// A window of the statements (statements.h) is drawn the same way, a
// connector circle standing for the statements left out before or after
// it; the alternatives of a CASE that a window leaves out are a dashed
// branch with "…".
//
// What the SVG says of each shape: data-shape ("terminator", "connector",
// "process", "decision"); a statement's shape is a group with
// data-statement="N" (its number, from 1), id="statement-N" and
// data-words="FIRST-LAST"; a CASE with its branches is a group with
// data-case="N"; every edge that leaves a decision has data-branch, the
// alternative's number among the CASE's (from 1, with data-label, its
// label) or "none" for no label matched; a dashed branch has
// data-left-out, the number of alternatives it stands for.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "statements.h"
#include "svg.h"
#include "tables.h"

namespace minipas {

// What a chart marks: the statement a face looks at, its shape filled
// and with data-highlight="current" (0 for none), and the branch a run
// took (statements.h), drawn thicker with data-taken.
struct FlowMarks {
    std::int32_t current = 0;
    BranchTaken taken;
};

// The flowchart of the statements of the range, all of them by default.
void WriteFlowchart(const Tables& tables, StatementRange range, SvgWriter::Put put, FlowMarks marks = {});
std::string FlowchartSvg(const Tables& tables, StatementRange range = {}, FlowMarks marks = {});

// Where the chart of a range puts a statement's shape, in the SVG's pixels.
struct FlowShape {
    enum class Kind : std::uint8_t { kProcess, kDecision };
    Kind kind = Kind::kProcess;
    std::int32_t statement = 0, firstWord = 0, lastWord = 0;
    int x = 0, y = 0, width = 0, height = 0;
};
// The shapes of the statements the chart of the range draws, in the order
// of their numbers.
std::vector<FlowShape> FlowShapes(const Tables& tables, StatementRange range = {});
// The statement whose shape holds the point; 0 for none.
std::int32_t StatementAt(const std::vector<FlowShape>& shapes, int x, int y);
// The shape of a statement, or null when the chart does not draw it.
const FlowShape* ShapeOfStatement(const std::vector<FlowShape>& shapes, std::int32_t statement);

}  // namespace minipas
