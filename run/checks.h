// Where phase 5's text cannot mean what the source program means
// (StopKind::kMismatch): a CASE label no INTEGER can equal, a label
// compared twice in one CASE, a variable named like a register or not
// named as the assembler reads names. The reader calls each check where
// it meets what it looks at; the message says which line.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "program.h"

namespace minipas::run {

// A data line's variable name.
std::optional<std::string> CheckVariableName(int line, std::string_view name);
// A cmp's second operand, a CASE label: a name the data segment lacks.
std::string LabelNotNumber(int line, std::string_view text);
// A cmp's second operand, a CASE label read as a number.
std::optional<std::string> CheckCaseLabel(int line, const Operand& label);
// Every CASE chain (cmp, je, jmp to the next cmp of the same operand): a
// label compared twice, and the line of its second comparison.
std::optional<std::string> CheckRepeatedLabels(const Program& program, std::int32_t& line);

}  // namespace minipas::run
