#include "textpane.h"

#include <cstring>

namespace minipas {

namespace {

// Calls line(text) for every line of an 8-bit text, split at CR LF, a lone
// CR and a lone LF; a text that ends with a line break has no extra empty
// last line. Returns whether the text ends with a line break.
template <class Sink>
bool ForEachLine(std::string_view text, Sink line) {
    const char* p = text.data();
    const char* end = p + text.size();
    const char* lf = nullptr;  // the next LF at or after p, once looked for
    bool moreLf = true;        // whether an LF may follow
    while (p < end) {
        // The next LF, then a CR before it: memchr looks at many bytes a
        // step. An LF found stays good until p passes it, so text with lone
        // CRs only is searched for LFs once.
        if (moreLf && (!lf || lf < p)) {
            lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
            moreLf = lf != nullptr;
        }
        const char* stop = lf ? lf : end;
        auto cr = static_cast<const char*>(std::memchr(p, '\r', static_cast<std::size_t>(stop - p)));
        if (!cr && !lf) {
            line(std::string_view(p, static_cast<std::size_t>(end - p)));  // the last line has no break
            return false;
        }
        const char* brk = cr ? cr : lf;
        line(std::string_view(p, static_cast<std::size_t>(brk - p)));
        p = brk + 1;
        if (*brk == '\r' && p < end && *p == '\n')
            ++p;  // CR LF is one line break
    }
    return !text.empty();
}

}  // namespace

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

void MemoryPane::AddLines(const SharedLines& lines) {
    if (lines->Size() == 0)
        return;  // no line: the text stays as it was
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
