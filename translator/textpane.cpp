#include "textpane.h"

namespace minipas {

namespace {

// Calls line(text) for every line of an 8-bit text, split at CR LF, a lone
// CR and a lone LF; a text that ends with a line break has no extra empty
// last line. Returns whether the text ends with a line break.
template <class Sink>
bool ForEachLine(std::string_view text, Sink line) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        line(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;  // CR LF is one line break
        start = i + 1;
    }
    bool trailing = start == text.size() && !text.empty();
    if (!trailing && !text.empty())
        line(text.substr(start));  // the last line has no break
    return trailing;
}

}  // namespace

MemoryPane::MemoryPane(std::vector<std::string> lines) : endsWithBreak_(!lines.empty()) {
    for (const std::string& line : lines)
        lines_.Append(line);
}

void MemoryPane::Clear() {
    lines_.Clear();
    endsWithBreak_ = false;
}

std::string_view MemoryPane::Line(int i) const {
    return i >= 0 && i < Count() ? lines_.At(static_cast<std::size_t>(i)) : std::string_view();
}

void MemoryPane::Add(std::string_view line) {
    lines_.Append(line);
    endsWithBreak_ = true;
}

void MemoryPane::SetText(std::string_view text) {
    lines_.Clear();
    endsWithBreak_ = ForEachLine(text, [this](std::string_view line) { lines_.Append(line); });
}

std::vector<std::string> SplitLines(std::string_view text, bool* endsWithBreak) {
    std::vector<std::string> lines;
    bool trailing = ForEachLine(text, [&lines](std::string_view line) { lines.emplace_back(line); });
    if (endsWithBreak)
        *endsWithBreak = trailing;
    return lines;
}

}  // namespace minipas
