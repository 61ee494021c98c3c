/*
 * MemoryPane keeps its lines in a LineStore held by lines_, reached through Owned before each
 * change, and tracks separately whether the text ends with a line break. SetText and SplitLines
 * both split text with ForEachLine, which also reports that final break.
 */
#include "textpane.h"

namespace minipas {

// Any nonempty list counts as ending with a break; an empty one leaves the pane empty without one.
MemoryPane::MemoryPane(std::vector<std::string> lines) : endsWithBreak_(!lines.empty()) {
    for (const std::string& line : lines)
        lines_.lines->Append(line);
}

void MemoryPane::Clear() {
    Owned(lines_.lines, false).Clear();
    endsWithBreak_ = false;
}

std::string_view MemoryPane::Line(int i) const {
    return i >= 0 && i < Count() ? lines_.lines->At(static_cast<std::size_t>(i)) : std::string_view();
}

void MemoryPane::Add(std::string_view line) {
    Owned(lines_.lines).Append(line);
    endsWithBreak_ = true;
}

void MemoryPane::AddParts(std::initializer_list<std::string_view> parts) {
    Owned(lines_.lines).AppendParts(parts);
    endsWithBreak_ = true;
}

void MemoryPane::AddLines(const SharedLines& lines) {
    if (lines->Size() == 0)
        return;  // no line: the text stays as it was
    // An empty pane takes the other store itself instead of copying it; otherwise the base class
    // appends each line through Add.
    if (lines_.lines->Size() == 0) {
        lines_.lines = lines;  // shared until either side changes
        endsWithBreak_ = true;
        return;
    }
    TextPane::AddLines(lines);
}

void MemoryPane::SetText(std::string_view text) {
    LineStore& store = Owned(lines_.lines, false);
    store.Clear();
    // For example, "a\r\n" gives the line "a" and true, "a" gives false, and the empty text gives
    // no line and false.
    endsWithBreak_ = ForEachLine(text, [&store](std::string_view line) { store.Append(line); });
}

std::vector<std::string> SplitLines(std::string_view text, bool* endsWithBreak) {
    std::vector<std::string> lines;
    bool trailing = ForEachLine(text, [&lines](std::string_view line) { lines.emplace_back(line); });
    if (endsWithBreak)
        *endsWithBreak = trailing;
    return lines;
}

}  // namespace minipas
