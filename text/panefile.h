// The files that the saving window writes: one pane's whole text, and the
// lexical report of the three panes of the page of lexemes. Both are 8-bit
// Windows-1251 text with CR LF line ends.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "textpane.h"

namespace minipas {

// A pane's text exactly as it holds it, lines separated by CR LF, ending
// with CR LF exactly when the text ends with a line break.
std::string PaneFileBytes(const TextPane& pane);

// Three headings, each followed by the lines of its pane and one empty
// line; every line ends with CR LF.
std::string LexicalReportBytes(const TextPane& identifiers, const TextPane& literals,
                               const TextPane& lexemes);

// The save codes, in the order of the save buttons: the code a save
// button, --pane and the page name, and the panes it writes (one pane, or
// "456" the lexical report of Memo4 to Memo6).
struct SaveCode {
    const char* code;
    PaneId first, last;
};
inline constexpr SaveCode kSaveCodes[] = {
    {"1", kMemo1, kMemo1},   {"2", kMemo2, kMemo2}, {"3", kMemo3, kMemo3},
    {"456", kMemo4, kMemo6}, {"7", kMemo7, kMemo7}, {"8", kMemo8, kMemo8},
};

// The entry of a code, or null for an unknown one.
const SaveCode* FindSaveCode(std::string_view code);
// The code that writes this pane.
const char* SaveCodeOf(PaneId pane);

// What a save with this selector code writes: "1", "2", "3", "7" and "8"
// a single pane, "456" the lexical report; any other code writes nothing.
std::optional<std::string> SaveBytes(std::string_view selectorCode, const Panes& panes);

// The same bytes in pieces, each a line or a line break "\r\n", handed to
// put in order, so that a large pane is written without being held twice.
// Returns false, having put nothing, for an unknown code.
bool ForEachSavedPiece(std::string_view selectorCode, const Panes& panes,
                       const std::function<void(std::string_view)>& put);

}  // namespace minipas
