// Phase control: which phase commands are available, the steps around
// every phase (make the next command available, run the phase, show the
// page of its result), the source-changed step, and the run-all command.
#pragma once

#include <bitset>
#include <cstdint>
#include <memory>

#include "tables.h"
#include "textpane.h"

namespace minipas {

// What the controller needs of the window.
class PhaseHost {
public:
    virtual ~PhaseHost() = default;
    // Mirrors the availability of a phase command; positions 1 to 4 of
    // the phase menu are phases 2 to 5.
    virtual void SetPhaseEnabled(int position, bool enabled) = 0;
    // The index of the active result page (0 to 4), and a move to the
    // next visible page, wrapping from the last to the first.
    virtual int ActivePage() const = 0;
    virtual void NextPage() = 0;
    // The run-all command's modal message box: the translation was
    // cancelled by an error in the source.
    virtual void ShowRunAllCancelled() = 0;
    // Phase k (1 to 5) is about to run: a window names it in its progress.
    virtual void PhaseStarting(int /*k*/) {}
};

// A host with no window: the batch front end's.
class NullHost : public PhaseHost {
public:
    void SetPhaseEnabled(int, bool) override {}
    int ActivePage() const override { return page_; }
    void NextPage() override { page_ = (page_ + 1) % 5; }
    void ShowRunAllCancelled() override {}

private:
    int page_ = 4;
};

// The commands whose availability the session decides: the five phases,
// the run of the assembler text, the check's tree and the flowchart (the
// run-all command always is available). ORDER Command: AvailableCommands.
enum class Command : std::uint8_t { kPhase1, kPhase2, kPhase3, kPhase4, kPhase5, kRun, kTree, kScheme };
inline constexpr int kCommandCount = 8;

// The result pages, by index.
enum Page { kTextPage = 0, kWordsPage = 1, kLexemesPage = 2, kErrorsPage = 3, kResultPage = 4 };

class PhaseController {
public:
    PhaseController(Tables& tables, const Panes& panes, PhaseHost& host);

    // Phase k (1 to 5) by its command; a command that is not available
    // does nothing and returns false.
    bool RunPhase(int k);
    // Phases 1 to 4, then phase 5 only when the error pane's first line
    // says there are no errors; otherwise the message box. Returns whether
    // phase 5 ran.
    bool RunAll();
    // F10's step k (1 to 5), for a face that draws between the phases:
    // phases 1 to 4 as they are, the fifth only after a clean check (else
    // the run-all box). True when the step's phase ran.
    bool RunAllStep(int k);
    // The source pane changed: phases 2 to 5 become unavailable, and the
    // check's tree. The window also calls it when it is created.
    void SourceChanged();
    // A new program in the source pane (a file loaded into it, or the pane
    // emptied for a new one): the old program's results go, the result
    // panes and the tables, and with them phases 2 to 5 and the check's tree.
    void NewSource();

    // Moves forward page by page, wrapping, until the page is active.
    void ShowPage(int page);
    // Whether position 1 to 4 (phases 2 to 5) is available; position 0,
    // phase 1, always is.
    bool IsEnabled(int position) const;
    // Whether the check's tree stands for the tables as they are: phase 4
    // ran since the source changed, and no earlier phase ran after it.
    bool Checked() const { return checked_; }

    // Cancelling a command. One that begins with phase 1 (F1 and F10; the
    // phase is 1, or 0 for all) can be taken back whole: phase 1 starts
    // from empty tables, so the tables as they were, the commands'
    // availability and the page shown are set aside at no cost of copying
    // (SetAside), and either given back (Cancel), the panes left as they
    // were being the face's part, or let go once the command has ended
    // (Keep). Any other command reads the tables it changes and runs to
    // its end.
    static bool CanCancel(int phase) { return phase <= 1; }
    void SetAside();
    void Cancel();
    void Keep();

private:
    void Enable(int position);

    Tables& tables_;
    Panes panes_;
    PhaseHost& host_;
    bool enabled_[5] = {true, false, false, false, false};
    bool checked_ = false;
    struct Aside {
        Tables tables;
        bool enabled[5];
        int page;
        bool checked;
    };
    std::unique_ptr<Aside> aside_;  // while a command that can be cancelled runs
};

// Which commands are available, by Command: the phases as the controller
// says, the run while the assembler pane (as the face holds it) has a
// line, the tree while the check stands, the flowchart while it stands
// clean (phase 5 available).
std::bitset<kCommandCount> AvailableCommands(const PhaseController& controller, const TextPane& assembler);

}  // namespace minipas
