#include "RunMarker.h"

#include <algorithm>

#include "MemoEdit.h"
#include "PaneLinks.h"
#include "textpane.h"

namespace {

constexpr int kRunMarker = 1;  // Memo8's marker of the line about to run (the panes' marks: PaneLinks.h)
constexpr int kRunIndicator = 26;   // the same line, drawn over the statement bands
constexpr int kStopIndicator = 27;  // the line a stopped run stopped on

}  // namespace

RunMarker::RunMarker(MemoEdit* memo8, PaneLinks* links, QObject* parent)
    : QObject(parent), memo8(memo8), links(links)
{
    memo8->markerDefine(QsciScintilla::Background, kRunMarker);
    memo8->setMarkerBackgroundColor(QColor(255, 210, 120), kRunMarker);  // pale orange
    const struct {
        int indicator;
        QColor colour;
    } lineMarks[] = {{kRunIndicator, QColor(255, 150, 0)}, {kStopIndicator, QColor(220, 0, 0)}};
    for (const auto& mark : lineMarks) {
        memo8->SendScintilla(QsciScintillaBase::SCI_INDICSETSTYLE, mark.indicator, long(QsciScintillaBase::INDIC_STRAIGHTBOX));
        memo8->SendScintilla(QsciScintillaBase::SCI_INDICSETFORE, mark.indicator, mark.colour);
        memo8->SendScintilla(QsciScintillaBase::SCI_INDICSETALPHA, mark.indicator, 90L);
        memo8->SendScintilla(QsciScintillaBase::SCI_INDICSETOUTLINEALPHA, mark.indicator, 255L);
        memo8->SendScintilla(QsciScintillaBase::SCI_INDICSETUNDER, mark.indicator, 1L);
    }
}

void RunMarker::AboutToRun(int line)
{
    memo8->markerDeleteAll(kRunMarker);
    MarkLine(kRunIndicator, line);
    const bool shown = line >= 0 && line < memo8->lines();
    links->FollowLine(minipas::kMemo8, shown ? line : -1);  // its statement in Memo1, through the links
    if (!shown)
        return;
    memo8->markerAdd(line, kRunMarker);
    memo8->ensureLineVisible(line);
}

void RunMarker::StoppedAt(int line)
{
    MarkLine(kStopIndicator, line);
}

void RunMarker::Clear()
{
    AboutToRun(-1);
    StoppedAt(-1);
}

// A whole line of Memo8 marked by an indicator, or none for -1.
void RunMarker::MarkLine(int indicator, int line)
{
    memo8->SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, indicator);
    memo8->SendScintilla(QsciScintillaBase::SCI_INDICATORCLEARRANGE, 0L, memo8->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
    if (line < 0 || line >= memo8->lines())
        return;
    const long from = memo8->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, long(line));
    const long to = memo8->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, long(line));
    memo8->SendScintilla(QsciScintillaBase::SCI_INDICATORFILLRANGE, from, std::max(to - from, 1L));
    memo8->ensureLineVisible(line);
}
