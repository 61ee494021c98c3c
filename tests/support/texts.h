#pragma once
// Texts as the tests and fuzzers look at them.

#include <string>
#include <string_view>
#include <vector>

#include "textpane.h"

namespace minipas::test {

// The text with every line break, CR LF, a lone CR or a lone LF, as CR LF:
// what a save of the source pane writes for a loaded text, worked out
// apart from the panes' own line splitting, so that the hostile inputs'
// test and the runall fuzzer can hold the saved source against it.
inline std::string WithCrLf(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') {
            out += text[i];
            continue;
        }
        out += "\r\n";
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
    }
    return out;
}

// A pane's lines, copied.
inline std::vector<std::string> PaneLines(const TextPane& pane) {
    std::vector<std::string> lines;
    for (int i = 0; i < pane.Count(); ++i)
        lines.emplace_back(pane.Line(i));
    return lines;
}

}  // namespace minipas::test
