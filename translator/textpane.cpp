#include "textpane.h"

namespace minipas {

MemoryPane::MemoryPane(std::vector<std::string> lines)
    : lines_(std::move(lines)), endsWithBreak_(!lines_.empty()) {}

void MemoryPane::Clear() {
    lines_.clear();
    endsWithBreak_ = false;
}

std::string MemoryPane::Get(int i) const {
    return i >= 0 && i < Count() ? lines_[i] : std::string();
}

void MemoryPane::Add(std::string_view line) {
    lines_.emplace_back(line);
    endsWithBreak_ = true;
}

void MemoryPane::SetText(std::string_view text) {
    lines_ = SplitLines(text, &endsWithBreak_);
}

std::vector<std::string> SplitLines(std::string_view text, bool* endsWithBreak) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        lines.emplace_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;  // CR LF is one line break
        start = i + 1;
    }
    bool trailing = start == text.size() && !text.empty();
    if (!trailing)
        lines.emplace_back(text.substr(start));  // the last line has no break
    if (text.empty())
        lines.clear();
    if (endsWithBreak)
        *endsWithBreak = trailing;
    return lines;
}

}  // namespace minipas
