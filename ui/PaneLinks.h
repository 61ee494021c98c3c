#pragma once
// The links between the main window's panes, drawn on top of their texts
// (which stay byte for byte as the phases wrote them):
//
// - the failing word of a check, highlighted in the source pane with the
//   caret put on it, and its word and lexeme highlighted in Memo3 and Memo6;
// - the caret (keyboard or mouse) or the mouse pointer resting on an item
//   of any pane highlights its counterparts in every other pane: the source
//   span, the formatted line, the words, the lexemes, the table rows and
//   the assembler lines; once the pointer moves on or leaves the pane, the
//   caret's marks (or the run's line, or the tree's words) come back;
// - colour bands, switched on and off: each statement in the source pane
//   and its assembler block in Memo8 in the same soft colour;
// - tooltips: over a lexeme in Memo6 its word and its table entry; over an
//   assembler line the statement it comes from (StatementOf).
//
// What links to what, which links an edit by hand has dropped, and which
// item the marks stand for is the translator's (links.h: Links and
// MarkedItem); this class only draws what they say and follows the panes'
// signals.
//
// The panes' marks, all of them here: indicators 20 to 23 the statement
// bands (a colour each), 24 the linked counterparts, 25 the failing word,
// 26 in Memo8 the line about to run and 27 the line a run stopped on (the
// main window's, beside its marker 1); the editor draws a higher number
// over a lower one, so a band never hides a mark. Memo8's tooltip is the main window's: the line's note, then
// StatementOf().

#include <QObject>
#include <QString>

#include <array>

#include "links.h"
#include "tables.h"

class MemoEdit;

class PaneLinks : public QObject {
    Q_OBJECT

public:
    static constexpr int kBandIndicator = 20;  // the first of kBandColours
    static constexpr int kBandColours = 4;
    static constexpr int kLinkIndicator = 24;
    static constexpr int kErrorIndicator = 25;

    // memos: Memo1 to Memo8, whose texts the phases read and write.
    PaneLinks(const minipas::Tables& tables, const std::array<MemoEdit*, 8>& memos, QObject* parent = nullptr);

    // Before phases run: every mark goes, nothing links until PhasesRan;
    // phases cancelled leave the links as before, and their marks come back.
    void RunStarting();
    void RunCancelled();
    // Phases first to last (1 to 5) ran, in order, on the panes as they
    // are now; none when last < first. After a failed check the error's
    // place is shown.
    void PhasesRan(int first, int last);
    // The panes were emptied or refilled without their phases: no links.
    void Reset();
    // The statement bands in Memo1 and Memo8, on or off.
    void SetBands(bool on);
    // The counterparts of a line of a pane, as a caret at its
    // start would show them, scrolled to: the run window's line about to
    // run shows its statement in Memo1. Line -1 takes the marks away.
    void FollowLine(minipas::PaneId memo, int line);
    // The counterparts of the words first to last (numbers from 1), in
    // every pane, as a caret on them would show them, scrolled to: the
    // window "Разбор" shows a node of the check's tree or the word it is
    // looking at.
    void FollowWords(std::int32_t first, std::int32_t last);

    // The first word (from 1) of what a line of a pane stands for, as a
    // caret at its start would show it; 0 for none.
    std::int32_t FirstWordOf(minipas::PaneId memo, int line) const;

    // The tooltip texts; empty where there is nothing to say (or no link).
    QString LexemeNote(int memo6Line) const;
    QString StatementOf(int memo8Line) const;

signals:
    // A caret moved onto an item standing for the words first to last.
    void CaretOnWords(std::int32_t first, std::int32_t last);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;


private:
    void Edited(minipas::PaneId memo);
    void CaretMoved(minipas::PaneId memo);
    void ChooseCaret(minipas::PaneId memo);
    void ShowMarked(bool scroll);
    void Dwell(minipas::PaneId memo, int position, int x, int y);
    void DwellEnded();

    void Show(const minipas::Links::Focus& focus, bool scroll);
    void ShowError(bool bringIntoView);
    void ShowBands();
    void ClearMarks(int indicator);

    minipas::Links links_;  // the rules: what links to what
    minipas::MarkedItem marked_;  // and what the marks stand for
    std::array<MemoEdit*, minipas::kPaneCount> memos_;
    bool bands_ = false;
    std::array<long, minipas::kPaneCount> caretAt_{};  // each pane's caret as last reported
    bool tipShown_ = false;  // the tooltip shown is Memo6's
};
