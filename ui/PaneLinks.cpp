#include "PaneLinks.h"

#include <QColor>
#include <QFocusEvent>
#include <QToolTip>

#include <algorithm>

#include "MemoEdit.h"
#include "errormark.h"
#include "Strings.h"
#include "TipTexts.h"
#include "QtText.h"
#include "codepage.h"

using minipas::PanePlace;
using minipas::WordSpan;

namespace {

using Sci = QsciScintillaBase;

using minipas::Links;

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
    : QObject(parent), links_(tables), memos_(memos)
{
    for (MemoEdit* memo : memos_) {
        for (int band = 0; band < kBandColours; ++band)
            SetUpIndicator(memo, kBandIndicator + band, kBandColour[band], 255, 0);
        SetUpIndicator(memo, kLinkIndicator, kLinkColour, 60, 255);  // over the bands
        SetUpIndicator(memo, kErrorIndicator, kErrorColour, 110, 255);
        Send(memo, Sci::SCI_SETMOUSEDWELLTIME, 400);
    }
    for (const minipas::PaneId m : minipas::kAllPanes) {
        MemoEdit* memo = memos_[m];
        connect(memo, &QsciScintilla::textChanged, this, [this, m] { Edited(m); });
        connect(memo, &QsciScintilla::cursorPositionChanged, this, [this, m] { CaretMoved(m); });
        memo->installEventFilter(this);  // a click that gives a pane the focus shows its caret's item
        connect(memo, &QsciScintillaBase::SCN_DWELLSTART, this,
                [this, m](int position, int x, int y) { Dwell(m, position, x, y); });
        connect(memo, &QsciScintillaBase::SCN_DWELLEND, this, &PaneLinks::DwellEnded);
    }
}

void PaneLinks::RunStarting()
{
    links_.RunStarting();
    for (int indicator : {kLinkIndicator, kErrorIndicator})
        ClearMarks(indicator);
}

void PaneLinks::PhasesRan(int first, int last)
{
    links_.PhasesRan(first, last);
    for (const minipas::PaneId m : minipas::kAllPanes)
        caretAt_[m] = Send(memos_[m], Sci::SCI_GETCURRENTPOS);  // where the phases left the carets
    if (first <= 4 && last >= 4)
        ShowError(true);
    ShowBands();
}

void PaneLinks::RunCancelled()
{
    links_.RunCancelled();
    ShowError(false);
    ShowBands();
    ShowMarked(false);
}

void PaneLinks::Reset()
{
    links_.Reset();
    for (const minipas::PaneId m : minipas::kAllPanes)
        caretAt_[m] = Send(memos_[m], Sci::SCI_GETCURRENTPOS);
    for (int indicator : {kLinkIndicator, kErrorIndicator})
        ClearMarks(indicator);
    for (int band = 0; band < kBandColours; ++band)
        ClearMarks(kBandIndicator + band);
}

// An edit by hand: the links through the pane drop, and so do the marks
// that stood for them.
void PaneLinks::Edited(minipas::PaneId memo)
{
    links_.Edited(memo);
    ClearMarks(kLinkIndicator);
    if (marked_.ChosenPane() != memo)
        ShowMarked(false);  // what still links stays marked
    Send(memos_[memo], Sci::SCI_SETINDICATORCURRENT, kErrorIndicator);
    Send(memos_[memo], Sci::SCI_INDICATORCLEARRANGE, 0, Send(memos_[memo], Sci::SCI_GETLENGTH));
    if (bands_ && (memo == minipas::kMemo1 || memo == minipas::kMemo8))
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

// A click that gives a pane the focus shows its caret's item; the pointer
// leaving a pane ends its resting there (the editor tells only of a
// pointer that moved on inside it).
bool PaneLinks::eventFilter(QObject* watched, QEvent* event)
{
    const bool clicked = event->type() == QEvent::FocusIn && static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason;
    for (const minipas::PaneId m : minipas::kAllPanes)
        if (watched == memos_[m]) {
            if (clicked && !links_.Busy()) {
                ChooseCaret(m);
                ShowMarked(false);
            } else if (event->type() == QEvent::Leave && marked_.Resting()) {
                DwellEnded();
            }
        }
    return QObject::eventFilter(watched, event);
}

// The editor also reports a caret that did not move, when its pane is
// first shown or was refilled: only a caret that moved changes the marks.
void PaneLinks::CaretMoved(minipas::PaneId memo)
{
    const long at = Send(memos_[memo], Sci::SCI_GETCURRENTPOS);
    const bool moved = at != caretAt_[memo];
    caretAt_[memo] = at;
    if (links_.Busy() || !moved)
        return;
    ChooseCaret(memo);
    ShowMarked(true);
}

// The pane's caret chosen as what the marks stand for; the window "Разбор"
// hears of the words it stands on.
void PaneLinks::ChooseCaret(minipas::PaneId memo)
{
    marked_.Choose(memo, PlaceOf(memos_[memo], Send(memos_[memo], Sci::SCI_GETCURRENTPOS)));
    const Links::Focus focus = marked_.Focus(links_);
    if (!focus.words.empty())
        emit CaretOnWords(focus.words.front().first, focus.words.back().second);
}

// The counterparts of what the marks stand for now; scrolled to when a
// caret, a line or words were just chosen.
void PaneLinks::ShowMarked(bool scroll)
{
    Show(marked_.Focus(links_), scroll);
}

void PaneLinks::FollowLine(minipas::PaneId memo, int line)
{
    if (line < 0)
        marked_.Forget();
    else
        marked_.Choose(memo, {line, 0});
    ShowMarked(true);
}

void PaneLinks::FollowWords(std::int32_t first, std::int32_t last)
{
    marked_.ChooseWords(first, last);
    ShowMarked(true);
}

std::int32_t PaneLinks::FirstWordOf(minipas::PaneId memo, int line) const
{
    if (line < 0 || links_.Busy())
        return 0;
    const Links::Focus focus = links_.FocusAt(memo, line, 0);
    return focus.words.empty() ? 0 : focus.words.front().first;
}

void PaneLinks::Dwell(minipas::PaneId memo, int position, int x, int y)
{
    if (links_.Busy() || position < 0)
        return;
    const PanePlace at = PlaceOf(memos_[memo], position);
    marked_.Rest(memo, at);
    ShowMarked(false);
    const QString tip = memo == minipas::kMemo6 ? LexemeNote(at.line) : QString();  // Memo8's is the main window's
    tipShown_ = !tip.isEmpty();
    if (tipShown_)
        QToolTip::showText(memos_[memo]->viewport()->mapToGlobal(QPoint(x, y)), tip, memos_[memo]);
}

void PaneLinks::DwellEnded()
{
    if (tipShown_)
        QToolTip::hideText();
    tipShown_ = false;
    marked_.RestEnded();
    if (!links_.Busy())
        ShowMarked(false);
}

// Marks the item's counterparts in every pane but its own; a caret move
// also scrolls each pane to its first mark.
void PaneLinks::Show(const Links::Focus& focus, bool scroll)
{
    ClearMarks(kLinkIndicator);
    const Links::Marks marks = links_.MarksOf(focus);
    for (const minipas::PaneId m : minipas::kAllPanes) {
        MemoEdit* memo = memos_[m];
        long firstMark = -1;
        std::size_t count = 0;
        for (const Links::Range& r : marks.lines[m]) {
            if (++count > Links::kMaxMarks)
                break;
            FillLines(memo, kLinkIndicator, r.first, r.second);
            if (firstMark < 0)
                firstMark = r.first;
        }
        if (m <= minipas::kMemo2) {
            for (const WordSpan& span : marks.spans[m]) {
                if (++count > Links::kMaxMarks)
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

// Tooltips.

QString PaneLinks::LexemeNote(int line) const
{
    return QString::fromStdString(links_.LexemeTip(line, MainText::kTipTexts));
}

// The statement's words joined by spaces (a long CASE cut short), and the
// source line it begins on.
QString PaneLinks::StatementOf(int line) const
{
    return QString::fromStdString(links_.StatementTip(line, MainText::kTipTexts));
}

// The error's place: the failing word marked in the source pane and its
// word and lexeme in Memo3 and Memo6; when asked, the caret put on it (or
// just after the last word) and each mark scrolled into view.
void PaneLinks::ShowError(bool bringIntoView)
{
    const std::optional<Links::ErrorMarks> error = links_.Error();
    if (!error)
        return;
    for (const auto& [memo, line] : {std::pair{2, error->wordLine}, std::pair{5, error->lexemeLine}})
        if (line >= 0) {
            FillLines(memos_[memo], kErrorIndicator, line, line);
            if (bringIntoView)
                ShowLine(memos_[memo], line);
        }
    if (!error->at)
        return;
    MemoEdit* source = memos_[minipas::kMemo1];
    const long at = PositionOf(source, error->at->line, error->at->column);
    if (error->last) {
        Fill(source, kErrorIndicator, at, PositionOf(source, error->last->line, error->last->column + 1));
    } else {  // past the last word
        const long length = Send(source, Sci::SCI_GETLENGTH);
        const long mark = minipas::PastEndMark(at, length, at < length ? char(Send(source, Sci::SCI_GETCHARAT, at)) : '\0');
        if (mark >= 0)
            Fill(source, kErrorIndicator, mark, mark + 1);
    }
    if (at < 0 || !bringIntoView)
        return;
    Send(source, Sci::SCI_GOTOPOS, at);  // scrolls it into view
    ShowLine(source, error->at->line);
    source->setFocus();
}

void PaneLinks::SetBands(bool on)
{
    bands_ = on;
    ShowBands();
}

// Each statement and its block of assembler lines in the same colour, the
// colours taken in turn.
void PaneLinks::ShowBands()
{
    for (int m : {0, 7})
        for (int band = 0; band < kBandColours; ++band) {
            Send(memos_[m], Sci::SCI_SETINDICATORCURRENT, kBandIndicator + band);
            Send(memos_[m], Sci::SCI_INDICATORCLEARRANGE, 0, Send(memos_[m], Sci::SCI_GETLENGTH));
        }
    if (!bands_)
        return;
    std::size_t n = 0;
    for (const Links::Band& b : links_.Bands()) {
        const int band = kBandIndicator + int(n++ % kBandColours);
        FillLines(memos_[minipas::kMemo8], band, b.asmLines.first, b.asmLines.second);
        if (b.source)
            Fill(memos_[minipas::kMemo1], band, PositionOf(memos_[minipas::kMemo1], b.source->first.line, b.source->first.column),
                 PositionOf(memos_[minipas::kMemo1], b.source->last.line, b.source->last.column + 1));
    }
}
