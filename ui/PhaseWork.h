#pragma once
// The phase commands' work, kept off the window's thread so that the
// window answers while a large program is translated.
//
// The phases run on a worker thread into panes held in memory. Each starts
// as its editor's text, read only if a phase reads it before clearing it,
// so F10 reads the source pane alone. The panes a phase wrote then go into
// their editors on the window's thread, a piece at a time, each turn of
// the event loop holding it for at most kSliceMs: menus open and the window
// repaints meanwhile. What the phases tell the window (a phase command made
// available, the page to show, the run-all box) is kept until the panes
// are filled, then told in the order the phases told it.
//
// A small source runs the same steps at once on the window's thread: a
// thread would cost more than the work.
//
// A command on the worker that begins with phase 1 (F1, F10) can be
// cancelled until its end (PhaseController::CanCancel): the phases stop at
// the next line they write, and what was already filled goes back, each
// editor given back the document it had (its text, caret and scroll), so
// that the panes, the tables and the commands are as before the command.

#include <QElapsedTimer>
#include <QObject>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <thread>

#include "MemoEdit.h"
#include "pipeline.h"
#include "tables.h"
#include "textpane.h"

class QtTextPane;

// A pane of the work: its editor's text (UTF-8, read lazily) until a phase
// clears it or adds to it, then lines in memory.
class WorkPane : public minipas::TextPane {
public:
    // The editor's text; it must stay unchanged while the pane may read it.
    // A phase that writes to the pane once `stop` is set stops there (it
    // throws WorkStopped).
    void Start(std::string_view editorText, const std::atomic<bool>* stop);
    void Clear() override;
    int Count() const override;
    std::string_view Line(int i) const override;
    void Add(std::string_view line) override;
    void AddParts(std::initializer_list<std::string_view> parts) override;
    void AddLines(const minipas::SharedLines& lines) override;
    bool EndsWithLineBreak() const override;
    // Whether a phase changed the pane: its editor is to be filled again.
    bool WasWritten() const { return written; }
    // The pane's lines as 8-bit text, each with its line break but the last
    // where the text has none, from line `from` on, at least `bytes` of
    // them (whole lines); `from` moves past them.
    std::string Piece(int& from, std::size_t bytes) const;
    // The bytes of its lines, with their breaks.
    std::size_t Bytes() const;
    // Lets the lines go.
    void Release();

private:
    void Load() const;
    void Writing();  // a phase writes: it stops here once the job is cancelled

    mutable minipas::MemoryPane pane;
    const std::atomic<bool>* stop = nullptr;
    mutable bool loaded = true;
    bool written = false;
    std::string_view editorText;
};

class PhaseWork : public QObject, public minipas::PhaseHost {
    Q_OBJECT

public:
    // What a command does with the controller; its result comes back in
    // Finished.
    using Job = std::function<bool(minipas::PhaseController&)>;
    // The longest the event loop is held by filling the panes.
    static constexpr int kSliceMs = 25;

    PhaseWork(minipas::Tables& tables, const std::array<MemoEdit*, minipas::kPaneCount>& memos,
              const std::array<QtTextPane*, minipas::kPaneCount>& panes, minipas::PhaseHost& window,
              QObject* parent = nullptr);
    ~PhaseWork() override;

    // The controller of the phase commands; outside a job its calls reach
    // the window at once.
    minipas::PhaseController& Controller() { return controller; }
    bool Busy() const { return busy; }
    // Starts a job, on a worker thread or at once; Finished follows either
    // way. A job on the worker that may be cancelled sets the tables aside
    // first (PhaseController::SetAside).
    void Start(Job job, bool onThread, bool cancellable);
    // Whether the job at work can still be cancelled, and cancelling it:
    // Finished follows, at once while the panes fill, else once the worker
    // has stopped.
    bool CanCancel() const { return busy && cancellable; }
    void Cancel();
    // Waits for the worker (the window closing); the panes are not filled.
    void Wait();

signals:
    // The phases have run; the panes are being filled.
    void Filling();
    // The panes are filled and what the phases told the window is told (or
    // memory ran out: the work is lost, nothing told; or the job was
    // cancelled: everything is as before it, nothing told).
    void Finished(bool result, bool outOfMemory, bool cancelled);

    // minipas::PhaseHost, while a job runs.
private:
    void SetPhaseEnabled(int position, bool enabled) override;
    int ActivePage() const override;
    void NextPage() override;
    void ShowRunAllCancelled() override;
    void PhaseStarting(int k) override;

    void RunJob();
    void JobDone();
    bool Fill();
    bool FillSlice();
    void FillLater();
    void End(bool outOfMemory);
    void EndCancelled();
    void DropKept();
    void Tell();

    minipas::PhaseHost& window;
    std::array<MemoEdit*, minipas::kPaneCount> memos;
    std::array<QtTextPane*, minipas::kPaneCount> panes;
    std::array<WorkPane, minipas::kPaneCount> work;
    minipas::PhaseController controller;

    bool busy = false;
    bool atOnce = false;  // the job runs and the panes fill on the window's thread
    bool cancellable = false;
    std::atomic<bool> stop{false};  // cancelled: the worker's panes stop the phases
    std::uint64_t jobs = 0;         // jobs started: a slice of an earlier job's filling does nothing
    Job job;
    std::thread worker;
    bool result = false;
    bool outOfMemory = false;
    bool stopped = false;  // the worker's phases stopped at a cancel
    std::array<std::optional<MemoEdit::KeptDocument>, minipas::kPaneCount> kept;  // the documents the filling replaced

    // Kept while the job runs (its thread alone writes them), told at the end.
    std::array<std::optional<bool>, 5> enabled{};
    int page = 0;
    bool cancelledBox = false;

    // The filling: the pane and the line it has come to.
    int filling = 0;
    int fillLine = 0;
    bool fillStarted = false;
    long eventMask = 0;  // the editor's, while it fills
};
