// The plain Russian note of each line of the assembler text, the line
// itself first: "mov AX,B — скопировать значение переменной B в регистр AX".
#pragma once

#include <string>

#include "program.h"

namespace minipas::run {

// Empty for an empty line and for a line the executor cannot read.
std::string NoteOf(const Program& program, int line);

}  // namespace minipas::run
