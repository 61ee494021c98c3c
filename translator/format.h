// Phase 1, text formatting: resets the translator, empties the result
// panes, and copies every source line that is not blank, upper-cased, into
// the formatted-text pane.
#pragma once

#include "tables.h"
#include "textpane.h"

namespace minipas {

// A line is blank when it is empty or holds nothing but spaces (code 32);
// a tab or a no-break space makes it not blank.
bool IsBlank(std::string_view line);

void FormatText(Tables& tables, const Panes& panes);

}  // namespace minipas
