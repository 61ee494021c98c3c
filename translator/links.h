// The links between the eight panes, as rules on the translator's records
// (provenance.h): which links still hold, what an item at a place in a pane
// stands for, and what its counterparts are in every other pane. No
// drawing and no toolkit: the window (ui/PaneLinks) and any other face
// mark what this says.
//
// Panes are numbered 0 to 7 (Memo1 to Memo8). Each link between two kinds
// of item (an "edge") is made when its phase runs and remembers how many
// times each pane at its ends had been edited by hand by then; an edit of
// either end since, or a new run of an earlier phase, drops it until its
// phase runs again. The per-line indexes a look-up needs are built once
// per run, on first use.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "provenance.h"
#include "textpane.h"

namespace minipas {

struct Tables;

class Links {
public:
    // Past this many marks in one pane a highlight stops: a variable used
    // a hundred thousand times shows its first uses, and the caret stays
    // quick.
    static constexpr std::size_t kMaxMarks = 1000;

    // A link between two kinds of item. ORDER Edge: kEdges in links.cpp,
    // listed by the phase that makes them.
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

    using Range = std::pair<std::int32_t, std::int32_t>;  // first and last, both included

    // What an item stands for: words (numbered as lexemes when those are
    // linked), a table row, Memo8 lines; and the line it sits on.
    struct Focus {
        int origin = -1;  // the pane it was found in (a PaneId), or -1
        std::vector<Range> words, lexemes;
        std::int32_t rowClass = 0, row = 0;
        std::vector<Range> asmLines;
        std::int32_t formattedLine = -1, sourceLine = -1;  // a line without a word
    };

    // The counterparts to mark: whole lines by pane (the item's own pane
    // left empty), and the bytes of the words in Memo1 and Memo2.
    struct Marks {
        std::array<std::vector<Range>, kPaneCount> lines;
        std::array<std::vector<WordSpan>, 2> spans;
    };

    // A statement and its assembler lines, for the colour bands.
    struct Band {
        Range asmLines;
        std::optional<WordSpan> source;  // its bytes in Memo1, while linked
    };

    // Where the failing word of a check is shown: its lines in Memo3 and
    // Memo6 (-1 where not linked) and its bytes in Memo1 (the caret goes
    // to `at`; `last` may be missing after the last word).
    struct ErrorMarks {
        std::int32_t wordLine = -1, lexemeLine = -1;
        std::optional<PanePlace> at, last;
    };

    // The tooltip of a Memo6 line: the word it was read from (while
    // linked), and its table entry (class 1 to 3; 0 for none).
    struct LexemeNote {
        std::int32_t lexeme = 0;
        std::optional<std::string_view> word;
        std::int32_t entryClass = 0, entryRow = 0;
        std::string_view entry;
    };

    // The tooltip of a Memo8 line: a declaration names its identifier; a
    // statement gives its words (cut after kStatementChars, `cut` says so)
    // and the source line it begins on.
    struct StatementNote {
        std::optional<std::string_view> declared;
        std::vector<std::string_view> words;
        bool cut = false;
        std::int32_t sourceLine = -1;  // from 0; -1 when not linked
    };
    static constexpr std::size_t kStatementChars = 80;

    // The tooltips' texts as a face holds them (UTF-8), "%1" and "%2"
    // filled in: the lexeme's word (%1 the lexeme, %2 the word), its table
    // entry by lexeme class 1 to 3 (%1 the row, %2 the entry), the
    // statement (%1 its words), the declaration (%1 the identifier) and
    // the source line a statement begins on (%1, from 1).
    struct TipTexts {
        std::string_view word;
        std::array<std::string_view, 3> entries;
        std::string_view statement, declaration, atSourceLine;
    };

    explicit Links(const Tables& tables) : tables_(tables) {}

    // Phases are about to run: nothing links until PhasesRan, or until
    // RunCancelled when they were cancelled and left everything as it was.
    void RunStarting() { busy_ = true; }
    void RunCancelled() { busy_ = false; }
    // Phases first to last (1 to 5) ran, in order, on the panes as they
    // are now; none when last < first.
    void PhasesRan(int first, int last);
    // The panes were emptied or refilled without their phases: no links.
    void Reset();
    // The pane was edited by hand.
    void Edited(PaneId pane) { ++edits_[pane]; }

    bool Busy() const { return busy_; }
    bool Valid(Edge edge) const;

    // The item at a place of a pane (line and byte column from 0), with
    // all it stands for, and its counterparts.
    Focus FocusAt(PaneId pane, std::int32_t line, std::int32_t column) const;
    Marks MarksOf(const Focus& focus) const;
    // Words first to last (from 1) from no pane, so that every pane shows
    // them; empty while the words are not linked.
    Focus FocusOfWords(std::int32_t first, std::int32_t last) const;

    std::optional<ErrorMarks> Error() const;  // after a failed check, while linked
    std::vector<Band> Bands() const;          // empty while Memo8 is not linked
    std::optional<LexemeNote> NoteOfLexemeLine(std::int32_t line) const;
    std::optional<StatementNote> NoteOfAsmLine(std::int32_t line) const;
    // The same as the tooltips' text in UTF-8, lines joined by "\n"; empty
    // for none. The statement's words are joined by spaces, " …" after a
    // cut.
    std::string LexemeTip(std::int32_t line, const TipTexts& texts) const;
    std::string StatementTip(std::int32_t line, const TipTexts& texts) const;

    // The per-line indexes, numbered as in provenance.h.
    // The word (from 1) whose bytes in Memo2 hold the place, or the place
    // just after them; 0 for none.
    std::int32_t WordAt(std::int32_t formattedLine, std::int32_t column) const;
    std::int32_t FormattedLineOf(std::int32_t sourceLine) const;  // -1 for none
    // The lexemes naming the identifier or literal row, the first kMaxMarks.
    std::vector<std::int32_t> LexemesOfRow(std::int32_t lexemeClass, std::int32_t row) const;
    std::int32_t DataLineOf(std::int32_t identifier) const;  // its Memo8 line, or -1
    const AsmBlock* StatementOfLexeme(std::int32_t lexeme) const;
    // The assembler lines made from lexemes first to last: the blocks of
    // the statements among them and the data lines of the variables they
    // name outside a statement, runs that meet merged, the first kMaxMarks
    // runs. A single lexeme gives its statement's block or its data line;
    // a node of the check's tree, all it was translated into.
    std::vector<Range> AsmLinesOfLexemes(Range lexemes) const;

private:
    struct EdgeState {
        bool alive = false;
        std::array<std::uint64_t, kPaneCount> edits{};  // the panes' edit counts when it was made
    };

    void Make(Edge edge) { edges_[edge] = {true, edits_}; }
    void Expand(Focus& focus) const;
    std::vector<WordSpan> Spans(const std::vector<Range>& words, PaneId pane) const;
    std::string_view LexemeText(std::int32_t lexeme) const;
    bool SourceLinked() const;

    const Tables& tables_;
    std::array<std::uint64_t, kPaneCount> edits_{};  // edits by hand, by pane
    std::array<EdgeState, kEdgeCount> edges_{};
    bool busy_ = false;  // phases are running: the records are half made

    // Built on first use after a run (see the header comment).
    mutable std::vector<std::int32_t> wordsByLine_;  // by Memo2 line: the first word (from 0) on it or after
    mutable std::array<std::vector<std::int32_t>, 2> rowStarts_, rowLexemes_;  // identifiers, literals
    mutable std::vector<std::int32_t> dataLines_;    // by identifier row: its Memo8 line, or -1
};

// The assembler lines of a statement's or a declaration's block, first to
// last.
Links::Range LinesOf(const AsmBlock& block);

// What the link marks stand for at a moment, the same in every face: the
// last place chosen (a caret moved in a pane, a line followed: the run's
// line about to run, or words followed: a node of the check's tree, the
// word it looks at; nothing once that is taken away), except while the
// pointer rests on an item since: then that item, until the pointer moves
// on or leaves the pane, or a place is chosen again.
class MarkedItem {
public:
    // A caret moved to the place, or a line followed (column 0).
    void Choose(PaneId pane, PanePlace place);
    // Words first to last (from 1), marked in every pane.
    void ChooseWords(std::int32_t first, std::int32_t last);
    // Nothing chosen: the run or the tree that chose took its marks away.
    void Forget();
    // The pointer resting on the place, and moving on or leaving.
    void Rest(PaneId pane, PanePlace place);
    void RestEnded();

    bool Resting() const { return resting_; }
    // The pane of the chosen caret or line; nothing for words or nothing.
    std::optional<PaneId> ChosenPane() const;
    // What to mark now.
    Links::Focus Focus(const Links& links) const;

private:
    struct Choice {
        enum Kind { kNothing, kPlace, kWords } kind = kNothing;
        PaneId pane = kMemo1;
        PanePlace place;
        Links::Range words;
    };
    static Links::Focus FocusOf(const Links& links, const Choice& choice);

    Choice chosen_;
    Choice rest_;  // while resting_
    bool resting_ = false;
};

}  // namespace minipas
