#pragma once
// What a save of the source pane writes for a loaded text, worked out
// apart from the panes' own line splitting: the oracle that the hostile
// inputs' test and the runall fuzzer hold the saved source against.

#include <string>
#include <string_view>

namespace minipas::test {

// The text with every line break, CR LF, a lone CR or a lone LF, as CR LF.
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

}  // namespace minipas::test
