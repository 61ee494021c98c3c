/*
 * Runs the translator's five phases over shared Tables and Panes, and tells a host which phase
 * commands are on and which page to show. The enabled_ flag at position k-1 lets phase k run, and
 * running phase k switches on position k, except that phase 4 does so only after a passing check.
 * checked_ records whether the latest of phases 1 to 4 was the check. SetAside, then Cancel or
 * Keep, wraps a run so that a cancelled run puts back the tables, flags, page and checked_ as they
 * were. AvailableCommands turns this state into the set of commands a face offers.
 */
#include "pipeline.h"

#include <algorithm>
#include <iterator>

#include "asmgen.h"
#include "codepage.h"
#include "format.h"
#include "lexer.h"
#include "messages.h"
#include "syntax.h"
#include "words.h"

namespace minipas {

PhaseController::PhaseController(Tables& tables, const Panes& panes, PhaseHost& host)
    : tables_(tables), panes_(panes), host_(host) {}

bool PhaseController::IsEnabled(int position) const {
    // Positions outside 0 to 4 count as off, so RunPhase refuses any k outside 1 to 5 before its
    // switch.
    return position >= 0 && position <= 4 && enabled_[position];
}

void PhaseController::Enable(int position) {
    enabled_[position] = true;
    host_.SetPhaseEnabled(position, true);
}

void PhaseController::SourceChanged() {
    // Position 0 is left on, so phase 1 can always run again on the new text.
    for (int position = 1; position <= 4; ++position) {
        enabled_[position] = false;
        host_.SetPhaseEnabled(position, false);
    }
    checked_ = false;
}

void PhaseController::NewSource() {
    for (const PaneId id : kAllPanes)
        if (id != kMemo1)
            panes_[id]->Clear();
    tables_.ResetTables();
    SourceChanged();
}

void PhaseController::ShowPage(int page) {
    if (page < kTextPage || page > kResultPage)
        return;  // no such page: moving would never end
    // NextPage is called until the host reports the wanted page as active.
    while (host_.ActivePage() != page)
        host_.NextPage();
}

// Each command first makes its successor available (phase 4 only after a
// clean check), then runs its phase, then shows the page of the result.
bool PhaseController::RunPhase(int k) {
    if (!IsEnabled(k - 1))
        return false;
    host_.PhaseStarting(k);
    // Phases 1 to 3 clear checked_. For example, running phase 3 after a check hides the tree
    // command until the check runs again.
    if (k <= 4)
        checked_ = k == 4;  // phase 5 leaves the check's tables as they were
    switch (k) {
    case 1: Enable(1); FormatText(tables_, panes_); break;
    case 2: Enable(2); SplitWords(tables_, panes_); break;
    case 3: Enable(3); LexicalAnalysis(tables_, panes_); break;
    case 4:
        if (SyntaxAnalysis(tables_, panes_))
            Enable(4);
        break;
    case 5: GenerateAssembler(tables_, panes_); break;
    default: return false;
    }
    // Phase k shows page k-1.
    ShowPage(k - 1);
    return true;
}

void PhaseController::SetAside() {
    // The tables are moved into the snapshot and replaced by empty ones. The two Record flags are
    // copied over so the new run records as the old one did.
    aside_ = std::make_unique<Aside>(Aside{std::move(tables_), {}, host_.ActivePage(), checked_});
    std::copy(std::begin(enabled_), std::end(enabled_), aside_->enabled);
    tables_ = Tables();
    tables_.RecordOrigins = aside_->tables.RecordOrigins;
    tables_.RecordWordSpans = aside_->tables.RecordWordSpans;
}

void PhaseController::Cancel() {
    if (!aside_)
        return;
    // Position 0 is never turned off, so only flags 1 to 4 are restored and passed to the host.
    tables_ = std::move(aside_->tables);
    for (int position = 1; position <= 4; ++position) {
        enabled_[position] = aside_->enabled[position];
        host_.SetPhaseEnabled(position, enabled_[position]);
    }
    checked_ = aside_->checked;
    ShowPage(aside_->page);
    aside_.reset();
}

void PhaseController::Keep() { aside_.reset(); }

// The verdict is read back from the error pane, as the user sees it.
bool PhaseController::RunAll() {
    // The results of steps 1 to 4 are ignored. A failed check shows up at step 5, because the
    // error pane then holds some other message.
    for (int k = 1; k <= 4; ++k)
        RunAllStep(k);
    return RunAllStep(5);
}

bool PhaseController::RunAllStep(int k) {
    if (k <= 4)
        return RunPhase(k);
    // Message 17 is converted to Windows-1251 so it can be compared with the pane's own bytes.
    if (panes_.Memo7->Line(0) == Cp1251FromUtf8(messages::kSyntax[messages::kNoErrors]))
        return RunPhase(5);
    host_.ShowRunAllCancelled();
    return false;
}

std::bitset<kCommandCount> AvailableCommands(const PhaseController& controller, const TextPane& assembler) {
    std::bitset<kCommandCount> available;
    for (int position = 0; position <= 4; ++position)
        available[position] = controller.IsEnabled(position);
    // Run needs only a non-empty Memo8. Scheme also needs a check that passed, which is what
    // position 4 being on means.
    available[int(Command::kRun)] = assembler.Count() > 0;
    available[int(Command::kTree)] = controller.Checked();
    available[int(Command::kScheme)] = controller.Checked() && controller.IsEnabled(4);
    return available;
}

}  // namespace minipas
