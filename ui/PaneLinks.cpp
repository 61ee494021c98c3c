#include "PaneLinks.h"

#include <QColor>
#include <QFocusEvent>
#include <QToolTip>

#include <algorithm>

#include "MemoEdit.h"
#include "errormark.h"
#include "Strings.h"
#include "codepage.h"

using minipas::AsmBlock;
using minipas::PanePlace;
using minipas::WordSpan;

namespace {

using Sci = QsciScintillaBase;

// Past this many marks in one pane a highlight stops: a variable used a
// hundred thousand times shows its first uses, and the caret stays quick.
constexpr std::size_t kMaxMarks = 1000;

// The phase that makes each edge, and the panes it depends on (bit m - 1
// for Memo m), in the order of PaneLinks::Edge.
constexpr int kEdgePhase[] = {1, 2, 2, 3, 3, 3, 3, 5};
constexpr unsigned kEdgePanes[] = {0x03, 0x02, 0x04, 0x00, 0x08, 0x10, 0x20, 0x80};

// Soft colours of the statement bands, taken in turn.
const QColor kBandColour[PaneLinks::kBandColours] = {{255, 228, 196}, {204, 238, 255}, {214, 245, 206}, {238, 221, 255}};
const QColor kLinkColour(0, 70, 255);  // a box far from every band's colour, with a solid border
const QColor kErrorColour(255, 40, 40);

long Send(MemoEdit* memo, unsigned int message, unsigned long w = 0, long l = 0)
{
    return memo->SendScintilla(message, w, l);
}

long Colour(const QColor& c)
{
    return c.red() | c.green() << 8 | c.blue() << 16;
}

// The editor's position of a byte column (one character a byte) in a
// pane line, kept within the line.
long PositionOf(MemoEdit* memo, std::int32_t line, std::int32_t column)
{
    if (line < 0 || line >= Send(memo, Sci::SCI_GETLINECOUNT))
        return -1;
    const long start = Send(memo, Sci::SCI_POSITIONFROMLINE, line);
    const long end = Send(memo, Sci::SCI_GETLINEENDPOSITION, line);
    const long at = Send(memo, Sci::SCI_POSITIONRELATIVE, start, column);
    return column > 0 && (at == 0 || at > end) ? end : at;
}

PanePlace PlaceOf(MemoEdit* memo, long position)
{
    const auto line = static_cast<std::int32_t>(Send(memo, Sci::SCI_LINEFROMPOSITION, position));
    const long start = Send(memo, Sci::SCI_POSITIONFROMLINE, line);
    return {line, static_cast<std::int32_t>(Send(memo, Sci::SCI_COUNTCHARACTERS, start, position))};
}

void Fill(MemoEdit* memo, int indicator, long from, long to)
{
    if (from < 0 || to <= from)
        return;
    Send(memo, Sci::SCI_SETINDICATORCURRENT, indicator);
    Send(memo, Sci::SCI_INDICATORFILLRANGE, from, to - from);
}

void FillLines(MemoEdit* memo, int indicator, std::int32_t first, std::int32_t last)
{
    const long lines = Send(memo, Sci::SCI_GETLINECOUNT);
    if (first < 0 || first >= lines)
        return;
    Fill(memo, indicator, Send(memo, Sci::SCI_POSITIONFROMLINE, first),
         Send(memo, Sci::SCI_GETLINEENDPOSITION, std::min<long>(last, lines - 1)));
}

// Scrolls the pane so that the line shows, a third of the way down.
void ShowLine(MemoEdit* memo, long line)
{
    const long shown = Send(memo, Sci::SCI_VISIBLEFROMDOCLINE, line);
    const long top = Send(memo, Sci::SCI_GETFIRSTVISIBLELINE);
    const long height = Send(memo, Sci::SCI_LINESONSCREEN);
    if (shown < top || shown >= top + height)
        Send(memo, Sci::SCI_SETFIRSTVISIBLELINE, std::max(0L, shown - height / 3));
}

QString FromBytes(std::string_view bytes)
{
    const std::string utf8 = minipas::ToUtf8(bytes);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

void SetUpIndicator(MemoEdit* memo, int indicator, const QColor& colour, int alpha, int outline = -1)
{
    Send(memo, Sci::SCI_INDICSETSTYLE, indicator, Sci::INDIC_STRAIGHTBOX);
    Send(memo, Sci::SCI_INDICSETFORE, indicator, Colour(colour));
    Send(memo, Sci::SCI_INDICSETALPHA, indicator, alpha);
    Send(memo, Sci::SCI_INDICSETOUTLINEALPHA, indicator, outline < 0 ? alpha : outline);
    Send(memo, Sci::SCI_INDICSETUNDER, indicator, 1);  // the text stays black on top
}

}  // namespace

PaneLinks::PaneLinks(const minipas::Tables& tables, const std::array<MemoEdit*, 8>& memos, QObject* parent)
    : QObject(parent), tables_(tables), memos_(memos)
{
    for (MemoEdit* memo : memos_) {
        for (int band = 0; band < kBandColours; ++band)
            SetUpIndicator(memo, kBandIndicator + band, kBandColour[band], 255, 0);
        SetUpIndicator(memo, kLinkIndicator, kLinkColour, 60, 255);  // over the bands
        SetUpIndicator(memo, kErrorIndicator, kErrorColour, 110, 255);
        Send(memo, Sci::SCI_SETMOUSEDWELLTIME, 400);
    }
    for (int m = 0; m < 8; ++m) {
        MemoEdit* memo = memos_[m];
        connect(memo, &QsciScintilla::textChanged, this, [this, m] { Edited(m); });
        connect(memo, &QsciScintilla::cursorPositionChanged, this, [this, m] { CaretMoved(m); });
        memo->installEventFilter(this);  // a click that gives a pane the focus shows its caret's item
        connect(memo, &QsciScintillaBase::SCN_DWELLSTART, this,
                [this, m](int position, int x, int y) { Dwell(m, position, x, y); });
        connect(memo, &QsciScintillaBase::SCN_DWELLEND, this, &PaneLinks::DwellEnded);
    }
}

// Edges and their states.

bool PaneLinks::Valid(Edge edge) const
{
    const EdgeState& state = edges_[edge];
    if (busy_ || !state.alive)
        return false;
    for (int m = 0; m < 8; ++m)
        if ((kEdgePanes[edge] >> m & 1) && state.edits[m] != edits_[m])
            return false;
    return true;
}

void PaneLinks::Make(Edge edge)
{
    edges_[edge] = {true, edits_};
}

void PaneLinks::RunStarting()
{
    busy_ = true;
    for (int indicator : {kLinkIndicator, kErrorIndicator})
        ClearMarks(indicator);
}

// A phase undoes what it and every later phase linked: phase 1 empties
// every table, phase 2 makes new words, phase 3 new lexemes. Word x is
// lexeme x only when phase 3 read the word pane that phase 2 wrote.
void PaneLinks::PhasesRan(int first, int last)
{
    busy_ = false;
    for (int k = first; k <= last; ++k) {
        for (int e = 0; e < kEdgeCount; ++e)
            if (kEdgePhase[e] >= k)
                edges_[e].alive = false;
        const bool wordsAsWritten = k == 3 && edges_[kWordsPane].alive && Valid(kWordsPane);
        for (int e = 0; e < kEdgeCount; ++e)
            if (kEdgePhase[e] == k && (e != kWordsLexemes || wordsAsWritten))
                Make(Edge(e));
    }
    wordsByLine_.clear();
    rowStarts_ = {};
    rowLexemes_ = {};
    dataLines_.clear();
    for (int m = 0; m < 8; ++m)
        caretAt_[m] = Send(memos_[m], Sci::SCI_GETCURRENTPOS);  // where the phases left the carets
    if (first <= 4 && last >= 4)
        ShowError();
    ShowBands();
}

void PaneLinks::Reset()
{
    busy_ = false;
    edges_ = {};
    for (int m = 0; m < 8; ++m)
        caretAt_[m] = Send(memos_[m], Sci::SCI_GETCURRENTPOS);
    for (int indicator : {kLinkIndicator, kErrorIndicator})
        ClearMarks(indicator);
    for (int band = 0; band < kBandColours; ++band)
        ClearMarks(kBandIndicator + band);
}

// An edit by hand: the edges through the pane drop (Valid sees the count),
// and so do the marks that stood for them.
void PaneLinks::Edited(int memo)
{
    ++edits_[memo];
    ClearMarks(kLinkIndicator);
    if (caretMemo_ != memo)
        ShowCaretItem(false);  // what still links stays marked
    Send(memos_[memo], Sci::SCI_SETINDICATORCURRENT, kErrorIndicator);
    Send(memos_[memo], Sci::SCI_INDICATORCLEARRANGE, 0, Send(memos_[memo], Sci::SCI_GETLENGTH));
    if (bands_ && (memo == 0 || memo == 7))
        ShowBands();
}

void PaneLinks::ClearMarks(int indicator)
{
    for (MemoEdit* memo : memos_) {
        Send(memo, Sci::SCI_SETINDICATORCURRENT, indicator);
        Send(memo, Sci::SCI_INDICATORCLEARRANGE, 0, Send(memo, Sci::SCI_GETLENGTH));
    }
}

// The caret and the mouse.

bool PaneLinks::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason)
        for (int m = 0; m < 8; ++m)
            if (watched == memos_[m] && !busy_) {
                caretMemo_ = m;
                ShowCaretItem(false);
            }
    return QObject::eventFilter(watched, event);
}

// The editor also reports a caret that did not move, when its pane is
// first shown or was refilled: only a caret that moved changes the marks.
void PaneLinks::CaretMoved(int memo)
{
    const long at = Send(memos_[memo], Sci::SCI_GETCURRENTPOS);
    const bool moved = at != caretAt_[memo];
    caretAt_[memo] = at;
    if (busy_ || !moved)
        return;
    caretMemo_ = memo;
    ShowCaretItem(true);
}

// The counterparts of the item at the last moved caret; scrolled to when
// the caret has just moved.
void PaneLinks::ShowCaretItem(bool scroll)
{
    if (caretMemo_ < 0) {
        ClearMarks(kLinkIndicator);
        return;
    }
    MemoEdit* memo = memos_[caretMemo_];
    const PanePlace at = PlaceOf(memo, Send(memo, Sci::SCI_GETCURRENTPOS));
    Show(FocusAt(caretMemo_, at.line, at.column), scroll);
}

void PaneLinks::FollowLine(int memo, int line)
{
    caretMemo_ = -1;  // until a caret moves again
    if (line < 0)
        ClearMarks(kLinkIndicator);
    else if (!busy_)
        Show(FocusAt(memo, line, 0), true);
}

void PaneLinks::Dwell(int memo, int position, int x, int y)
{
    if (busy_ || position < 0)
        return;
    const PanePlace at = PlaceOf(memos_[memo], position);
    Show(FocusAt(memo, at.line, at.column), false);
    const QString tip = memo == 5 ? LexemeNote(at.line) : QString();  // Memo8's is the main window's
    tipShown_ = !tip.isEmpty();
    if (tipShown_)
        QToolTip::showText(memos_[memo]->viewport()->mapToGlobal(QPoint(x, y)), tip, memos_[memo]);
}

// The pointer moved on: the caret's marks come back.
void PaneLinks::DwellEnded()
{
    if (tipShown_)
        QToolTip::hideText();
    tipShown_ = false;
    if (!busy_)
        ShowCaretItem(false);
}

// From a place in a pane to the item there.
PaneLinks::Focus PaneLinks::FocusAt(int memo, std::int32_t line, std::int32_t column) const
{
    Focus focus;
    focus.origin = memo;
    switch (memo) {
    case 0:
        if (!Valid(kSourceText))
            break;
        focus.sourceLine = line;
        line = FormattedLineOf(line);
        if (line < 0)
            break;
        [[fallthrough]];
    case 1:
        if (memo == 1 && !Valid(kTextWords) && !Valid(kSourceText))
            break;
        focus.formattedLine = line;
        if (const std::int32_t w = Valid(kTextWords) ? WordAt(line, column) : 0)
            focus.words.push_back({w, w});
        break;
    case 2:
        if (Valid(kWordsPane) && line < tables_.WordTable.Count())
            focus.words.push_back({line + 1, line + 1});
        break;
    case 3:
    case 4:
        if (Valid(memo == 3 ? kIdentifierPane : kLiteralPane)) {
            focus.rowClass = memo == 3 ? minipas::kIdentifierClass : minipas::kLiteralClass;
            focus.row = line + 1;
        }
        break;
    case 5:
        if (Valid(kLexemePane) && line < tables_.LexemeList.Count())
            focus.lexemes.push_back({line + 1, line + 1});
        break;
    case 7:
        if (!Valid(kLexemesAsm))
            break;
        if (const AsmBlock* block = minipas::AsmBlockOfLine(tables_, line)) {
            focus.asmLines.push_back({block->firstLine, block->firstLine + block->lineCount - 1});
            if (block->identifier) {
                focus.rowClass = minipas::kIdentifierClass;
                focus.row = block->identifier;
            } else {
                focus.lexemes.push_back({block->firstLexeme, block->lastLexeme});
            }
        }
        break;
    }
    Expand(focus);
    return focus;
}

// From the item to all it stands for: words and lexemes (one numbering
// while they are linked), the table row of a single name, the uses of a
// row, and the assembler lines made from them.
void PaneLinks::Expand(Focus& focus) const
{
    const bool linked = Valid(kWordsLexemes);
    if (linked && focus.lexemes.empty())
        focus.lexemes = focus.words;
    if (focus.lexemes.size() == 1 && focus.lexemes[0].first == focus.lexemes[0].second && !focus.row) {
        const minipas::Lexeme lexeme = tables_.LexemeList[focus.lexemes[0].first];
        if (lexeme.class_ == minipas::kIdentifierClass || lexeme.class_ == minipas::kLiteralClass) {
            focus.rowClass = lexeme.class_;
            focus.row = lexeme.index;
        }
        if (Valid(kLexemesAsm) && focus.origin != 7) {
            const std::int32_t x = focus.lexemes[0].first;
            if (const AsmBlock* block = StatementOfLexeme(x))
                focus.asmLines.push_back({block->firstLine, block->firstLine + block->lineCount - 1});
            else if (lexeme.class_ == minipas::kIdentifierClass && DataLineOf(lexeme.index) >= 0)
                focus.asmLines.push_back({DataLineOf(lexeme.index), DataLineOf(lexeme.index)});
        }
    }
    if (focus.row && focus.lexemes.empty()) {
        for (std::int32_t x : LexemesOfRow(focus.rowClass, focus.row))
            focus.lexemes.push_back({x, x});
        if (Valid(kLexemesAsm) && focus.origin != 7 && focus.rowClass == minipas::kIdentifierClass &&
            DataLineOf(focus.row) >= 0)
            focus.asmLines.push_back({DataLineOf(focus.row), DataLineOf(focus.row)});
    }
    if (linked && focus.words.empty())
        focus.words = focus.lexemes;
}

// Marks the item's counterparts in every pane but its own; a caret move
// also scrolls each pane to its first mark.
void PaneLinks::Show(const Focus& focus, bool scroll)
{
    ClearMarks(kLinkIndicator);
    std::array<std::vector<Range>, 8> lines;  // whole lines to mark, by pane
    if (Valid(kWordsPane))
        for (const Range& r : focus.words)
            lines[2].push_back({r.first - 1, r.second - 1});
    if (Valid(kLexemePane))
        for (const Range& r : focus.lexemes)
            lines[5].push_back({r.first - 1, r.second - 1});
    if (focus.row && Valid(focus.rowClass == minipas::kIdentifierClass ? kIdentifierPane : kLiteralPane))
        lines[focus.rowClass == minipas::kIdentifierClass ? 3 : 4].push_back({focus.row - 1, focus.row - 1});
    if (Valid(kLexemesAsm))
        lines[7] = focus.asmLines;
    if (focus.words.empty() && focus.formattedLine >= 0) {
        if (Valid(kSourceText) && focus.formattedLine < std::int32_t(tables_.Origins.FormattedSource.size()))
            lines[0].push_back({tables_.Origins.FormattedSource[focus.formattedLine],
                                tables_.Origins.FormattedSource[focus.formattedLine]});
        lines[1].push_back({focus.formattedLine, focus.formattedLine});
    }
    for (int m = 0; m < 8; ++m) {
        if (m == focus.origin)
            continue;
        MemoEdit* memo = memos_[m];
        long firstMark = -1;
        std::size_t marks = 0;
        for (const Range& r : lines[m]) {
            if (++marks > kMaxMarks)
                break;
            FillLines(memo, kLinkIndicator, r.first, r.second);
            if (firstMark < 0)
                firstMark = r.first;
        }
        if (m <= 1) {
            for (const Span& span : Spans(focus.words, m)) {
                if (++marks > kMaxMarks)
                    break;
                Fill(memo, kLinkIndicator, PositionOf(memo, span.first.line, span.first.column),
                     PositionOf(memo, span.last.line, span.last.column + 1));
                if (firstMark < 0)
                    firstMark = span.first.line;
            }
        }
        if (scroll && firstMark >= 0)
            ShowLine(memo, firstMark);
    }
}

std::vector<PaneLinks::Span> PaneLinks::Spans(const std::vector<Range>& words, int memo) const
{
    std::vector<Span> spans;
    if (!Valid(kTextWords) || (memo == 0 && !Valid(kSourceText)))
        return spans;
    const auto& all = tables_.Origins.WordSpans;
    for (const Range& r : words) {
        if (r.first < 1 || r.second > std::int32_t(all.size()) || spans.size() >= kMaxMarks)
            continue;
        Span span{all[r.first - 1].first, all[r.second - 1].last};
        if (memo == 0 && !(minipas::SourcePlaceOfWord(tables_, r.first, false, span.first) &&
                           minipas::SourcePlaceOfWord(tables_, r.second, true, span.last)))
            continue;
        spans.push_back(span);
    }
    return spans;
}

// The word (from 1) whose bytes hold the place, or the place just after
// them; 0 for none. A ":=" begun on an earlier line covers this one up to
// its "=".
std::int32_t PaneLinks::WordAt(std::int32_t line, std::int32_t column) const
{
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
    const auto before = [](const PanePlace& a, const PanePlace& b) {
        return a.line != b.line ? a.line < b.line : a.column < b.column;
    };
    // The last word starting at or before the place: on this line, or the one before it.
    const auto first = spans.begin() + (wordsByLine_[line] > 0 ? wordsByLine_[line] - 1 : 0);
    const auto end = spans.begin() + wordsByLine_[line + 1];
    auto it = std::upper_bound(first, end, at, [&](const PanePlace& p, const WordSpan& w) { return before(p, w.first); });
    if (it == first)
        return 0;
    --it;
    const PanePlace after{it->last.line, it->last.column + 1};
    return before(after, at) ? 0 : std::int32_t(it - spans.begin()) + 1;
}

std::int32_t PaneLinks::FormattedLineOf(std::int32_t sourceLine) const
{
    const auto& lines = tables_.Origins.FormattedSource;  // in rising order
    const auto it = std::lower_bound(lines.begin(), lines.end(), sourceLine);
    return it != lines.end() && *it == sourceLine ? std::int32_t(it - lines.begin()) : -1;
}

// The lexemes naming each row, gathered in one pass over the lexeme list.
std::vector<std::int32_t> PaneLinks::LexemesOfRow(std::int32_t lexemeClass, std::int32_t row) const
{
    const int t = lexemeClass == minipas::kIdentifierClass ? 0 : 1;
    std::vector<std::int32_t>& starts = rowStarts_[t];
    std::vector<std::int32_t>& lexemes = rowLexemes_[t];
    if (starts.empty()) {
        const std::int32_t rows = t == 0 ? tables_.IdentifierTable.Count() : tables_.LiteralTable.Count();
        const std::int32_t count = tables_.LexemeList.Count();
        starts.assign(std::size_t(rows) + 2, 0);
        for (std::int32_t x = 1; x <= count; ++x)
            if (const minipas::Lexeme l = tables_.LexemeList[x]; l.class_ == lexemeClass && l.index >= 1 && l.index <= rows)
                ++starts[l.index + 1];
        for (std::size_t r = 1; r < starts.size(); ++r)
            starts[r] += starts[r - 1];
        lexemes.resize(std::size_t(starts.back()));
        std::vector<std::int32_t> next(starts.begin(), starts.end() - 1);
        for (std::int32_t x = 1; x <= count; ++x)
            if (const minipas::Lexeme l = tables_.LexemeList[x]; l.class_ == lexemeClass && l.index >= 1 && l.index <= rows)
                lexemes[next[l.index]++] = x;
    }
    if (row < 1 || row + 1 >= std::int32_t(starts.size()))
        return {};
    const auto from = lexemes.begin() + starts[row];
    return {from, from + std::min<std::int32_t>(starts[row + 1] - starts[row], kMaxMarks)};
}

std::int32_t PaneLinks::DataLineOf(std::int32_t identifier) const
{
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
const AsmBlock* PaneLinks::StatementOfLexeme(std::int32_t lexeme) const
{
    const auto& blocks = tables_.Origins.AsmBlocks;
    auto it = std::upper_bound(blocks.begin(), blocks.end(), lexeme,
                               [](std::int32_t x, const AsmBlock& b) { return x < b.firstLexeme; });
    if (it == blocks.begin())
        return nullptr;
    --it;
    return !it->identifier && it->firstLexeme >= 1 && lexeme <= it->lastLexeme ? &*it : nullptr;
}

// Tooltips.

QString PaneLinks::LexemeText(std::int32_t lexeme) const
{
    if (Valid(kWordsLexemes))
        return FromBytes(tables_.WordTable[lexeme]);
    const minipas::Lexeme l = tables_.LexemeList[lexeme];
    switch (l.class_) {
    case minipas::kKeywordClass: return FromBytes(tables_.KeywordTable[l.index].text);
    case minipas::kIdentifierClass: return FromBytes(tables_.IdentifierTable[l.index].name);
    case minipas::kLiteralClass: return FromBytes(tables_.LiteralTable[l.index].value);
    default: return QString();
    }
}

QString PaneLinks::LexemeNote(int line) const
{
    const std::int32_t x = line + 1;
    if (!Valid(kLexemePane) || x < 1 || x > tables_.LexemeList.Count())
        return QString();
    QStringList note;
    if (Valid(kWordsLexemes))
        note << QString::fromUtf8(MainText::kLexemeWord).arg(x).arg(FromBytes(tables_.WordTable[x]));
    const minipas::Lexeme l = tables_.LexemeList[x];
    if (l.class_ >= minipas::kKeywordClass && l.class_ <= minipas::kLiteralClass) {
        const std::string_view entry = l.class_ == minipas::kKeywordClass ? std::string_view(tables_.KeywordTable[l.index].text)
                                       : l.class_ == minipas::kIdentifierClass ? std::string_view(tables_.IdentifierTable[l.index].name)
                                                                                : std::string_view(tables_.LiteralTable[l.index].value);
        note << QString::fromUtf8(MainText::kLexemeEntries[l.class_ - 1]).arg(l.index).arg(FromBytes(entry));
    }
    return note.join(QLatin1Char('\n'));
}

// The statement's words joined by spaces (a long CASE cut short), and the
// source line it begins on.
QString PaneLinks::StatementOf(int line) const
{
    if (!Valid(kLexemesAsm))
        return QString();
    const AsmBlock* block = minipas::AsmBlockOfLine(tables_, line);
    if (!block)
        return QString();
    if (block->identifier)
        return QString::fromUtf8(MainText::kFromDeclaration).arg(FromBytes(tables_.IdentifierTable[block->identifier].name));
    QString words;
    for (std::int32_t x = block->firstLexeme; x <= block->lastLexeme && words.size() < 80; ++x)
        words += (words.isEmpty() ? QString() : QStringLiteral(" ")) + LexemeText(x);
    if (block->lastLexeme > block->firstLexeme && words.size() >= 80)
        words += QStringLiteral(" …");
    QString text = QString::fromUtf8(MainText::kFromStatement).arg(words);
    PanePlace place;
    if (Valid(kWordsLexemes) && Valid(kTextWords) && Valid(kSourceText) &&
        minipas::SourcePlaceOfWord(tables_, block->firstLexeme, false, place))
        text += QString::fromUtf8(MainText::kAtSourceLine).arg(place.line + 1);
    return text;
}

// The error's place: the failing word marked in the source pane with the
// caret on it (or the caret just after the last word), and its word and
// lexeme marked in Memo3 and Memo6.
void PaneLinks::ShowError()
{
    PanePlace place;
    if (!minipas::ErrorPlace(tables_, place) || !Valid(kWordsLexemes))
        return;
    const std::int32_t word = tables_.ErrorWord;
    for (const auto& [memo, edge] : {std::pair{2, kWordsPane}, std::pair{5, kLexemePane}})
        if (Valid(edge)) {
            FillLines(memos_[memo], kErrorIndicator, word - 1, word - 1);
            ShowLine(memos_[memo], word - 1);
        }
    if (!Valid(kTextWords) || !Valid(kSourceText))
        return;
    MemoEdit* source = memos_[0];
    const long at = PositionOf(source, place.line, place.column);
    PanePlace last;
    if (minipas::SourcePlaceOfWord(tables_, word, true, last)) {
        Fill(source, kErrorIndicator, at, PositionOf(source, last.line, last.column + 1));
    } else {  // past the last word
        const long length = Send(source, Sci::SCI_GETLENGTH);
        const long mark = minipas::PastEndMark(at, length, at < length ? char(Send(source, Sci::SCI_GETCHARAT, at)) : '\0');
        if (mark >= 0)
            Fill(source, kErrorIndicator, mark, mark + 1);
    }
    if (at < 0)
        return;
    Send(source, Sci::SCI_GOTOPOS, at);  // scrolls it into view
    ShowLine(source, place.line);
    source->setFocus();
}

void PaneLinks::SetBands(bool on)
{
    bands_ = on;
    ShowBands();
}

// Each statement and its block of assembler lines in the same colour, the
// colours taken in turn; only while both ends are linked.
void PaneLinks::ShowBands()
{
    for (int m : {0, 7})
        for (int band = 0; band < kBandColours; ++band) {
            Send(memos_[m], Sci::SCI_SETINDICATORCURRENT, kBandIndicator + band);
            Send(memos_[m], Sci::SCI_INDICATORCLEARRANGE, 0, Send(memos_[m], Sci::SCI_GETLENGTH));
        }
    if (!bands_ || !Valid(kLexemesAsm))
        return;
    const bool source = Valid(kWordsLexemes) && Valid(kTextWords) && Valid(kSourceText);
    std::size_t n = 0;
    for (const AsmBlock& block : tables_.Origins.AsmBlocks) {
        if (block.identifier)
            continue;
        const int band = kBandIndicator + int(n++ % kBandColours);
        FillLines(memos_[7], band, block.firstLine, block.firstLine + block.lineCount - 1);
        PanePlace first, last;
        if (source && minipas::SourcePlaceOfWord(tables_, block.firstLexeme, false, first) &&
            minipas::SourcePlaceOfWord(tables_, block.lastLexeme, true, last))
            Fill(memos_[0], band, PositionOf(memos_[0], first.line, first.column),
                 PositionOf(memos_[0], last.line, last.column + 1));
    }
}
