// The links: which hold, what a place in a pane stands for, its counterparts
// in the other panes, and the per-line indexes behind them (what the faces
// draw of them is in linkviews.cpp).
#include "links.h"

#include <algorithm>

#include "codepage.h"
#include "tables.h"

namespace minipas {

namespace {

// The phase that makes each edge, and the panes it depends on (a bit a
// PaneId). ORDER Edge.
struct EdgeInfo {
    int phase;
    unsigned panes;
};
constexpr EdgeInfo kEdges[] = {
    {1, 1u << kMemo1 | 1u << kMemo2},  // kSourceText
    {2, 1u << kMemo2},  // kTextWords
    {2, 1u << kMemo3},  // kWordsPane
    {3, 0x00},  // kWordsLexemes: the tables only
    {3, 1u << kMemo4},  // kIdentifierPane
    {3, 1u << kMemo5},  // kLiteralPane
    {3, 1u << kMemo6},  // kLexemePane
    {5, 1u << kMemo8},  // kLexemesAsm
};
static_assert(std::size(kEdges) == Links::kEdgeCount);

bool Before(const PanePlace& a, const PanePlace& b) {
    return a.line != b.line ? a.line < b.line : a.column < b.column;
}


}  // namespace

Links::Range LinesOf(const AsmBlock& block) { return {block.firstLine, block.firstLine + block.lineCount - 1}; }

// Edges and their states.

bool Links::Valid(Edge edge) const {
    const EdgeState& state = edges_[edge];
    if (busy_ || !state.alive)
        return false;
    for (int p = kMemo1; p < kPaneCount; ++p)
        if ((kEdges[edge].panes >> p & 1) && state.edits[p] != edits_[p])
            return false;
    return true;
}

// A phase undoes what it and every later phase linked: phase 1 empties
// every table, phase 2 makes new words, phase 3 new lexemes. Word x is
// lexeme x only when phase 3 read the word pane that phase 2 wrote.
void Links::PhasesRan(int first, int last) {
    busy_ = false;
    for (int k = first; k <= last; ++k) {
        for (int e = 0; e < kEdgeCount; ++e)
            if (kEdges[e].phase >= k)
                edges_[e].alive = false;
        const bool wordsAsWritten = k == 3 && edges_[kWordsPane].alive && Valid(kWordsPane);
        for (int e = 0; e < kEdgeCount; ++e)
            if (kEdges[e].phase == k && (e != kWordsLexemes || wordsAsWritten))
                Make(Edge(e));
    }
    wordsByLine_.clear();
    rowStarts_ = {};
    rowLexemes_ = {};
    dataLines_.clear();
}

void Links::Reset() {
    busy_ = false;
    edges_ = {};
}

bool Links::SourceLinked() const { return Valid(kWordsLexemes) && Valid(kTextWords) && Valid(kSourceText); }

// From a place in a pane to the item there.
Links::Focus Links::FocusAt(PaneId pane, std::int32_t line, std::int32_t column) const {
    Focus focus;
    focus.origin = pane;
    if (busy_)
        return focus;
    switch (pane) {
    case kMemo1:
        if (!Valid(kSourceText))
            break;
        focus.sourceLine = line;
        line = FormattedLineOf(line);
        if (line < 0)
            break;
        [[fallthrough]];
    case kMemo2:
        if (pane == kMemo2 && !Valid(kTextWords) && !Valid(kSourceText))
            break;
        focus.formattedLine = line;
        if (const std::int32_t w = Valid(kTextWords) ? WordAt(line, column) : 0)
            focus.words.push_back({w, w});
        break;
    case kMemo3:
        if (Valid(kWordsPane) && line >= 0 && line < tables_.WordTable.Count())
            focus.words.push_back({line + 1, line + 1});
        break;
    case kMemo4:
    case kMemo5:
        if (Valid(pane == kMemo4 ? kIdentifierPane : kLiteralPane)) {
            focus.rowClass = pane == kMemo4 ? kIdentifierClass : kLiteralClass;
            focus.row = line + 1;
        }
        break;
    case kMemo6:
        if (Valid(kLexemePane) && line >= 0 && line < tables_.LexemeList.Count())
            focus.lexemes.push_back({line + 1, line + 1});
        break;
    case kMemo8:
        if (!Valid(kLexemesAsm))
            break;
        if (const AsmBlock* block = AsmBlockOfLine(tables_, line)) {
            focus.asmLines.push_back(LinesOf(*block));
            if (block->identifier) {
                focus.rowClass = kIdentifierClass;
                focus.row = block->identifier;
            } else {
                focus.lexemes.push_back({block->firstLexeme, block->lastLexeme});
            }
        }
        break;
    case kMemo7:  // the error pane stands for no item
    case kPaneCount:
        break;
    }
    Expand(focus);
    return focus;
}

// From the item to all it stands for: words and lexemes (one numbering
// while they are linked), the table row of a single name, the uses of a
// row, and the assembler lines made from them.
Links::Focus Links::FocusOfWords(std::int32_t first, std::int32_t last) const {
    Focus focus;
    if (busy_ || !Valid(kWordsPane) || first < 1 || first > last)
        return focus;
    focus.words.push_back({first, last});
    Expand(focus);
    return focus;
}

void Links::Expand(Focus& focus) const {
    const bool linked = Valid(kWordsLexemes);
    if (linked && focus.lexemes.empty())
        focus.lexemes = focus.words;
    if (!focus.row && focus.asmLines.empty() && Valid(kLexemesAsm) && focus.origin != kMemo8)
        for (const Range& r : focus.lexemes)
            for (const Range& lines : AsmLinesOfLexemes(r))
                if (focus.asmLines.size() < kMaxMarks)
                    focus.asmLines.push_back(lines);
    if (focus.lexemes.size() == 1 && focus.lexemes[0].first == focus.lexemes[0].second && !focus.row) {
        const Lexeme lexeme = tables_.LexemeList[focus.lexemes[0].first];
        if (lexeme.class_ == kIdentifierClass || lexeme.class_ == kLiteralClass) {
            focus.rowClass = lexeme.class_;
            focus.row = lexeme.index;
        }
    }
    if (focus.row && focus.lexemes.empty()) {
        for (std::int32_t x : LexemesOfRow(focus.rowClass, focus.row))
            focus.lexemes.push_back({x, x});
        if (Valid(kLexemesAsm) && focus.origin != kMemo8 && focus.rowClass == kIdentifierClass && DataLineOf(focus.row) >= 0)
            focus.asmLines.push_back({DataLineOf(focus.row), DataLineOf(focus.row)});
    }
    if (linked && focus.words.empty())
        focus.words = focus.lexemes;
}

// The item's counterparts in every pane but its own.
Links::Marks Links::MarksOf(const Focus& focus) const {
    Marks marks;
    if (busy_)
        return marks;
    if (Valid(kWordsPane))
        for (const Range& r : focus.words)
            marks.lines[kMemo3].push_back({r.first - 1, r.second - 1});
    if (Valid(kLexemePane))
        for (const Range& r : focus.lexemes)
            marks.lines[kMemo6].push_back({r.first - 1, r.second - 1});
    if (focus.row && Valid(focus.rowClass == kIdentifierClass ? kIdentifierPane : kLiteralPane))
        marks.lines[focus.rowClass == kIdentifierClass ? kMemo4 : kMemo5].push_back({focus.row - 1, focus.row - 1});
    if (Valid(kLexemesAsm))
        marks.lines[kMemo8] = focus.asmLines;
    if (focus.words.empty() && focus.formattedLine >= 0) {
        const auto& sourceLines = tables_.Origins.FormattedSource;
        if (Valid(kSourceText) && focus.formattedLine < std::int32_t(sourceLines.size()))
            marks.lines[kMemo1].push_back({sourceLines[focus.formattedLine], sourceLines[focus.formattedLine]});
        marks.lines[kMemo2].push_back({focus.formattedLine, focus.formattedLine});
    }
    for (PaneId p : {kMemo1, kMemo2})
        marks.spans[p] = Spans(focus.words, p);
    if (focus.origin >= kMemo1 && focus.origin < kPaneCount) {
        marks.lines[focus.origin].clear();
        if (focus.origin <= kMemo2)
            marks.spans[focus.origin].clear();
    }
    return marks;
}

// The bytes of the words, from the first's first byte to the last's last
// byte of each range, in Memo1 or Memo2.
std::vector<WordSpan> Links::Spans(const std::vector<Range>& words, PaneId pane) const {
    std::vector<WordSpan> spans;
    if (!Valid(kTextWords) || (pane == kMemo1 && !Valid(kSourceText)))
        return spans;
    const auto& all = tables_.Origins.WordSpans;
    for (const Range& r : words) {
        if (r.first < 1 || r.second > std::int32_t(all.size()) || spans.size() >= kMaxMarks)
            continue;
        WordSpan span{all[r.first - 1].first, all[r.second - 1].last};
        if (pane == kMemo1 && !(SourcePlaceOfWord(tables_, r.first, false, span.first) &&
                           SourcePlaceOfWord(tables_, r.second, true, span.last)))
            continue;
        spans.push_back(span);
    }
    return spans;
}

// The per-line indexes.

// A ":=" begun on an earlier line covers this one up to its "=".
std::int32_t Links::WordAt(std::int32_t line, std::int32_t column) const {
    const auto& spans = tables_.Origins.WordSpans;
    if (wordsByLine_.empty()) {
        const std::int32_t lines = spans.empty() ? 0 : spans.back().last.line + 1;
        wordsByLine_.assign(std::size_t(lines) + 1, std::int32_t(spans.size()));
        for (std::int32_t w = std::int32_t(spans.size()) - 1; w >= 0; --w)
            wordsByLine_[spans[w].first.line] = w;
        for (std::int32_t l = lines - 1; l >= 0; --l)
            wordsByLine_[l] = std::min(wordsByLine_[l], wordsByLine_[l + 1]);
    }
    if (line < 0 || line + 1 >= std::int32_t(wordsByLine_.size()))
        return 0;
    const PanePlace at{line, column};
    // The last word starting at or before the place: on this line, or the one before it.
    const auto first = spans.begin() + (wordsByLine_[line] > 0 ? wordsByLine_[line] - 1 : 0);
    const auto end = spans.begin() + wordsByLine_[line + 1];
    auto it = std::upper_bound(first, end, at, [](const PanePlace& p, const WordSpan& w) { return Before(p, w.first); });
    if (it == first)
        return 0;
    --it;
    const PanePlace after{it->last.line, it->last.column + 1};
    return Before(after, at) ? 0 : std::int32_t(it - spans.begin()) + 1;
}

std::int32_t Links::FormattedLineOf(std::int32_t sourceLine) const {
    const auto& lines = tables_.Origins.FormattedSource;  // in rising order
    const auto it = std::lower_bound(lines.begin(), lines.end(), sourceLine);
    return it != lines.end() && *it == sourceLine ? std::int32_t(it - lines.begin()) : -1;
}

// The lexemes naming each row, gathered in one pass over the lexeme list.
std::vector<std::int32_t> Links::LexemesOfRow(std::int32_t lexemeClass, std::int32_t row) const {
    const int t = lexemeClass == kIdentifierClass ? 0 : 1;
    std::vector<std::int32_t>& starts = rowStarts_[t];
    std::vector<std::int32_t>& lexemes = rowLexemes_[t];
    if (starts.empty()) {
        const std::int32_t rows = t == 0 ? tables_.IdentifierTable.Count() : tables_.LiteralTable.Count();
        const std::int32_t count = tables_.LexemeList.Count();
        starts.assign(std::size_t(rows) + 2, 0);
        for (std::int32_t x = 1; x <= count; ++x)
            if (const Lexeme l = tables_.LexemeList[x]; l.class_ == lexemeClass && l.index >= 1 && l.index <= rows)
                ++starts[l.index + 1];
        for (std::size_t r = 1; r < starts.size(); ++r)
            starts[r] += starts[r - 1];
        lexemes.resize(std::size_t(starts.back()));
        std::vector<std::int32_t> next(starts.begin(), starts.end() - 1);
        for (std::int32_t x = 1; x <= count; ++x)
            if (const Lexeme l = tables_.LexemeList[x]; l.class_ == lexemeClass && l.index >= 1 && l.index <= rows)
                lexemes[next[l.index]++] = x;
    }
    if (row < 1 || row + 1 >= std::int32_t(starts.size()))
        return {};
    const auto from = lexemes.begin() + starts[row];
    return {from, from + std::min<std::int32_t>(starts[row + 1] - starts[row], kMaxMarks)};
}

std::int32_t Links::DataLineOf(std::int32_t identifier) const {
    if (dataLines_.empty()) {
        dataLines_.assign(std::size_t(tables_.IdentifierTable.Count()) + 1, -1);
        for (const AsmBlock& block : tables_.Origins.AsmBlocks)
            if (block.identifier >= 1 && block.identifier < std::int32_t(dataLines_.size()) &&
                dataLines_[block.identifier] < 0)
                dataLines_[block.identifier] = block.firstLine;
    }
    return identifier >= 1 && identifier < std::int32_t(dataLines_.size()) ? dataLines_[identifier] : -1;
}

// The statement blocks follow the data lines (whose first lexeme is 0) in
// the order of their lexemes.
const AsmBlock* Links::StatementOfLexeme(std::int32_t lexeme) const {
    const auto& blocks = tables_.Origins.AsmBlocks;
    auto it = std::upper_bound(blocks.begin(), blocks.end(), lexeme,
                               [](std::int32_t x, const AsmBlock& b) { return x < b.firstLexeme; });
    if (it == blocks.begin())
        return nullptr;
    --it;
    return !it->identifier && it->firstLexeme >= 1 && lexeme <= it->lastLexeme ? &*it : nullptr;
}

// The statement blocks follow the data lines in the order of their
// lexemes, so the lexemes are walked once, a statement's at a jump; the
// lexemes outside statements (the heading, the declarations) one by one.
std::vector<Links::Range> Links::AsmLinesOfLexemes(Range lexemes) const {
    std::vector<Range> lines;
    const auto add = [&lines](Range r) {
        if (!lines.empty() && r.first >= lines.back().first && r.first <= lines.back().second + 1)
            lines.back().second = std::max(lines.back().second, r.second);
        else
            lines.push_back(r);
    };
    const auto& blocks = tables_.Origins.AsmBlocks;
    auto block = std::lower_bound(blocks.begin(), blocks.end(), lexemes.first, [](const AsmBlock& b, std::int32_t x) {
        return b.identifier != 0 || b.lastLexeme < x;
    });
    const std::int32_t last = std::min(lexemes.second, tables_.LexemeList.Count());
    for (std::int32_t x = std::max(lexemes.first, 1); x <= last && lines.size() < kMaxMarks;) {
        if (block != blocks.end() && block->firstLexeme <= x) {
            add(LinesOf(*block));
            x = block++->lastLexeme + 1;
            continue;
        }
        const Lexeme lexeme = tables_.LexemeList[x];
        if (const std::int32_t line = lexeme.class_ == kIdentifierClass ? DataLineOf(lexeme.index) : -1; line >= 0)
            add({line, line});
        ++x;
    }
    return lines;
}

// What the marks stand for.

void MarkedItem::Choose(PaneId pane, PanePlace place) {
    chosen_ = {Choice::kPlace, pane, place, {}};
    resting_ = false;
}

void MarkedItem::ChooseWords(std::int32_t first, std::int32_t last) {
    chosen_ = {Choice::kWords, kMemo1, {}, {first, last}};
    resting_ = false;
}

void MarkedItem::Forget() {
    chosen_ = {};
    resting_ = false;
}

void MarkedItem::Rest(PaneId pane, PanePlace place) {
    rest_ = {Choice::kPlace, pane, place, {}};
    resting_ = true;
}

void MarkedItem::RestEnded() { resting_ = false; }

std::optional<PaneId> MarkedItem::ChosenPane() const {
    return chosen_.kind == Choice::kPlace ? std::optional<PaneId>(chosen_.pane) : std::nullopt;
}

Links::Focus MarkedItem::Focus(const Links& links) const { return FocusOf(links, resting_ ? rest_ : chosen_); }

Links::Focus MarkedItem::FocusOf(const Links& links, const Choice& choice) {
    switch (choice.kind) {
    case Choice::kPlace: return links.FocusAt(choice.pane, choice.place.line, choice.place.column);
    case Choice::kWords: return links.FocusOfWords(choice.words.first, choice.words.second);
    case Choice::kNothing: break;
    }
    return {};
}

}  // namespace minipas
