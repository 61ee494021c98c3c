#pragma once
// The links between the main window's panes, drawn on top of their texts
// (which stay byte for byte as the phases wrote them):
//
// - the failing word of a check, highlighted in the source pane with the
//   caret put on it, and its word and lexeme highlighted in Memo3 and Memo6;
// - the caret (keyboard or mouse) or the mouse pointer resting on an item
//   of any pane highlights its counterparts in every other pane: the source
//   span, the formatted line, the words, the lexemes, the table rows and
//   the assembler lines;
// - colour bands, switched on and off: each statement in the source pane
//   and its assembler block in Memo8 in the same soft colour;
// - tooltips: over a lexeme in Memo6 its word and its table entry; over an
//   assembler line the statement it comes from (StatementOf).
//
// The links come from the translator's records (provenance.h) and belong
// to the run that wrote the panes. Each link between two panes (an "edge"
// below) is made when its phase runs and remembers how many times each
// pane at its ends had been edited by hand by then; an edit of either end
// since, or a new run of an earlier phase, drops it until its phase runs
// again. A caret move looks up only what it needs: per-line indexes are
// built once per run, on first use.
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
#include <cstdint>
#include <utility>
#include <vector>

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

    // Before phases run: every mark goes, nothing links until PhasesRan.
    void RunStarting();
    // Phases first to last (1 to 5) ran, in order, on the panes as they
    // are now; none when last < first. After a failed check the error's
    // place is shown.
    void PhasesRan(int first, int last);
    // The panes were emptied or refilled without their phases: no links.
    void Reset();
    // The statement bands in Memo1 and Memo8, on or off.
    void SetBands(bool on);
    // The counterparts of a line of a pane (memo 0 to 7), as a caret at its
    // start would show them, scrolled to: the run window's line about to
    // run shows its statement in Memo1. Line -1 takes the marks away.
    void FollowLine(int memo, int line);

    // The tooltip texts; empty where there is nothing to say (or no link).
    QString LexemeNote(int memo6Line) const;
    QString StatementOf(int memo8Line) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A link between two kinds of item, made by one phase and depending on
    // the panes it reads from (by bit: 1 << (Memo number - 1)). Order
    // relied on: edges are listed by the phase that makes them.
    enum Edge {
        kSourceText,      // Memo1 line <-> Memo2 line (phase 1)
        kTextWords,       // Memo2 bytes <-> word (phase 2)
        kWordsPane,       // word <-> Memo3 line (phase 2)
        kWordsLexemes,    // word x <-> lexeme x (phase 3)
        kIdentifierPane,  // identifier row <-> Memo4 line (phase 3)
        kLiteralPane,     // literal row <-> Memo5 line (phase 3)
        kLexemePane,      // lexeme <-> Memo6 line (phase 3)
        kLexemesAsm,      // statement's lexemes, identifier <-> Memo8 lines (phase 5)
        kEdgeCount
    };
    struct EdgeState {
        bool alive = false;
        std::array<std::uint64_t, 8> edits{};  // the panes' edit counts when it was made
    };
    using Range = std::pair<std::int32_t, std::int32_t>;  // first and last, both included
    // What an item stands for: words (numbered as lexemes when those are
    // linked), a table row, Memo8 lines; and the line it sits on.
    struct Focus {
        int origin = -1;  // the pane it was found in, 0 to 7
        std::vector<Range> words, lexemes;
        std::int32_t rowClass = 0, row = 0;
        std::vector<Range> asmLines;
        std::int32_t formattedLine = -1, sourceLine = -1;  // a line without a word
    };

    bool Valid(Edge edge) const;
    void Make(Edge edge);
    void Edited(int memo);
    void CaretMoved(int memo);
    void ShowCaretItem(bool scroll);
    void Dwell(int memo, int position, int x, int y);
    void DwellEnded();

    Focus FocusAt(int memo, std::int32_t line, std::int32_t column) const;
    void Expand(Focus& focus) const;
    void Show(const Focus& focus, bool scroll);
    // The bytes of the words, from the first's first byte to the last's last
    // byte of each range, in Memo1 (memo 0) or Memo2 (memo 1).
    using Span = minipas::WordSpan;
    std::vector<Span> Spans(const std::vector<Range>& words, int memo) const;

    std::int32_t WordAt(std::int32_t formattedLine, std::int32_t column) const;
    std::int32_t FormattedLineOf(std::int32_t sourceLine) const;
    std::vector<std::int32_t> LexemesOfRow(std::int32_t lexemeClass, std::int32_t row) const;
    std::int32_t DataLineOf(std::int32_t identifier) const;
    const minipas::AsmBlock* StatementOfLexeme(std::int32_t lexeme) const;
    QString LexemeText(std::int32_t lexeme) const;

    void ShowError();
    void ShowBands();
    void ClearMarks(int indicator);

    const minipas::Tables& tables_;
    std::array<MemoEdit*, 8> memos_;
    std::array<std::uint64_t, 8> edits_{};  // edits by hand, by pane
    std::array<EdgeState, kEdgeCount> edges_{};
    bool busy_ = false;     // phases are running: the records are half made
    bool bands_ = false;
    int caretMemo_ = -1;    // the pane whose caret gave the marks shown
    std::array<long, 8> caretAt_{};  // each pane's caret as last reported
    bool tipShown_ = false;  // the tooltip shown is Memo6's

    // Built on first use after a run (see the header comment).
    mutable std::vector<std::int32_t> wordsByLine_;  // by Memo2 line: the first word (from 0) on it or after
    mutable std::array<std::vector<std::int32_t>, 2> rowStarts_, rowLexemes_;  // identifiers, literals
    mutable std::vector<std::int32_t> dataLines_;    // by identifier row - 1: its Memo8 line, or -1
};
