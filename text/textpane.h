// A pane of the main window seen as an ordered list of text lines:
// 8-bit Windows-1251 characters, no line terminators.
#pragma once

#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "linestore.h"

namespace minipas {

class TextPane {
public:
    virtual ~TextPane() = default;
    // Empties the pane; gives no change notice.
    virtual void Clear() = 0;
    // The number of lines; an empty last line is not counted, so a text
    // that ends with a line break has no extra line.
    virtual int Count() const = 0;
    // Line i (from 0) without its line break; the empty text for any i at
    // or past Count(), which the phases' loops from 0 to Count rely on.
    // The view lasts until the pane changes.
    virtual std::string_view Line(int i) const = 0;
    // Appends a line; the text then ends with a line break.
    virtual void Add(std::string_view line) = 0;
    // Appends one line made of these parts, as Add of the parts joined; a
    // pane may write the parts straight into its own memory instead.
    virtual void AddParts(std::initializer_list<std::string_view> parts) {
        std::string line;
        for (std::string_view part : parts)
            line += part;
        Add(line);
    }
    // Appends every one of these lines, as Add would one by one. A pane
    // held in memory takes them without a copy while it is empty.
    virtual void AddLines(const SharedLines& lines) {
        for (std::size_t i = 0; i < lines->Size(); ++i)
            Add(lines->At(i));
    }
    // Whether the pane's text ends with a line break (what a save writes
    // after the last line).
    virtual bool EndsWithLineBreak() const = 0;
};

// A pane held in memory: the batch front end's panes and the tests'.
class MemoryPane : public TextPane {
public:
    MemoryPane() = default;
    // A pane holding these lines, its text ending with a line break.
    explicit MemoryPane(std::vector<std::string> lines);

    void Clear() override;
    int Count() const override { return static_cast<int>(lines_.lines->Size()); }
    std::string_view Line(int i) const override;
    void Add(std::string_view line) override;
    void AddParts(std::initializer_list<std::string_view> parts) override;
    void AddLines(const SharedLines& lines) override;
    bool EndsWithLineBreak() const override { return endsWithBreak_; }

    // Replaces the whole text by an 8-bit text whose lines end with CR LF,
    // a lone CR or a lone LF.
    void SetText(std::string_view text);
    // The lines themselves, to share without a copy (see SharedLines).
    const SharedLines& Lines() const { return lines_.lines; }
    // Room for this many bytes in that many lines (LineStore::Reserve).
    void Reserve(std::size_t bytes, std::size_t lines) { Owned(lines_.lines).Reserve(bytes, lines); }

private:
    LinesMember lines_;  // a copy of the pane shares them too
    bool endsWithBreak_ = false;
};

// Calls line(text) for every line of an 8-bit text, split at CR LF, a lone
// CR and a lone LF; a text that ends with a line break has no extra empty
// last line. Returns whether the text ends with a line break.
template <class Sink>
inline bool ForEachLine(std::string_view text, Sink line) {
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

// Splits an 8-bit text into lines at CR LF, a lone CR and a lone LF; a text
// that ends with a line break has no extra empty last line.
std::vector<std::string> SplitLines(std::string_view text, bool* endsWithBreak = nullptr);

// The eight panes of the main window, in their order: the source, then the
// results of the five phases. Arrays of panes are indexed by it; users see
// the number plus one (Memo1 to Memo8).
enum PaneId : int { kMemo1, kMemo2, kMemo3, kMemo4, kMemo5, kMemo6, kMemo7, kMemo8, kPaneCount };
inline constexpr PaneId kAllPanes[] = {kMemo1, kMemo2, kMemo3, kMemo4, kMemo5, kMemo6, kMemo7, kMemo8};

// The eight panes of the main window, by their names.
struct Panes {
    TextPane* Memo1;  // source text
    TextPane* Memo2;  // formatted text (phase 1)
    TextPane* Memo3;  // words (phase 2)
    TextPane* Memo4;  // identifier table (phase 3)
    TextPane* Memo5;  // literal table (phase 3)
    TextPane* Memo6;  // lexeme list (phase 3)
    TextPane* Memo7;  // error message (phase 4)
    TextPane* Memo8;  // assembler text (phase 5)

    // The pane of this place in the order.
    TextPane* operator[](PaneId id) const {
        static constexpr TextPane* Panes::*kByOrder[kPaneCount] = {
            &Panes::Memo1, &Panes::Memo2, &Panes::Memo3, &Panes::Memo4,
            &Panes::Memo5, &Panes::Memo6, &Panes::Memo7, &Panes::Memo8};
        return this->*kByOrder[id];
    }
};

// Eight panes in memory, for the batch front end, tests and benchmarks.
struct MemoryPanes {
    MemoryPane memo[kPaneCount];
    Panes View() {
        return {&memo[kMemo1], &memo[kMemo2], &memo[kMemo3], &memo[kMemo4],
                &memo[kMemo5], &memo[kMemo6], &memo[kMemo7], &memo[kMemo8]};
    }
};

}  // namespace minipas
