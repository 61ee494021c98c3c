#include "PhaseWork.h"

#include <QMetaObject>
#include <QSignalBlocker>
#include <QTimer>

#include <malloc.h>

#include <algorithm>
#include <new>
#include <string>
#include <system_error>
#include <utility>

#include "MemoEdit.h"
#include "QtTextPane.h"

namespace {

// The editor gets a pane's text in appends of about this many bytes: small
// enough that an append costs a few milliseconds, large enough that the
// appends' own cost is small.
constexpr std::size_t kPieceBytes = std::size_t(256) << 10;

// The window keeps the panes read-only while the work runs, which stops
// the program's own writes too: they are let through here.
class Writable {
public:
    explicit Writable(MemoEdit* editor)
        : editor(editor), readOnly(editor->SendScintilla(QsciScintillaBase::SCI_GETREADONLY))
    {
        editor->SendScintilla(QsciScintillaBase::SCI_SETREADONLY, 0L);
    }
    ~Writable() { editor->SendScintilla(QsciScintillaBase::SCI_SETREADONLY, readOnly); }
    Writable(const Writable&) = delete;
    Writable& operator=(const Writable&) = delete;

private:
    MemoEdit* editor;
    long readOnly;
};

// Thrown through the phases by a pane written to once the job is
// cancelled; caught where the job runs.
struct WorkStopped {};

}  // namespace

// The work's panes.

void WorkPane::Start(std::string_view text, const std::atomic<bool>* stopFlag)
{
    pane.Clear();
    editorText = text;
    loaded = text.empty();
    written = false;
    stop = stopFlag;
}

void WorkPane::Writing()
{
    if (stop && stop->load(std::memory_order_relaxed))
        throw WorkStopped();
    written = true;
}

void WorkPane::Load() const
{
    if (loaded)
        return;
    pane.SetText(QtTextPane::ToBytes(editorText));
    loaded = true;
}

void WorkPane::Clear()
{
    Writing();
    pane.Clear();
    loaded = true;  // the editor's text is never read now
}

int WorkPane::Count() const
{
    Load();
    return pane.Count();
}

std::string_view WorkPane::Line(int i) const
{
    Load();
    return pane.Line(i);
}

void WorkPane::Add(std::string_view line)
{
    Writing();
    Load();
    pane.Add(line);
}

void WorkPane::AddParts(std::initializer_list<std::string_view> parts)
{
    Writing();
    Load();
    pane.AddParts(parts);
}

void WorkPane::AddLines(const minipas::SharedLines& lines)
{
    Writing();
    Load();
    pane.AddLines(lines);
}

bool WorkPane::EndsWithLineBreak() const
{
    Load();
    return pane.EndsWithLineBreak();
}

std::string WorkPane::Piece(int& from, std::size_t bytes) const
{
    std::string piece;
    const int count = pane.Count();
    for (; from < count && piece.size() < bytes; ++from) {
        piece += pane.Line(from);
        if (from + 1 < count || pane.EndsWithLineBreak())
            piece += '\n';
    }
    return piece;
}

std::size_t WorkPane::Bytes() const
{
    std::size_t bytes = 0;
    for (int i = 0; i < pane.Count(); ++i)
        bytes += pane.Line(i).size() + 1;
    return bytes;
}

void WorkPane::Release()
{
    pane.Clear();
    written = false;
}

// The work.

PhaseWork::PhaseWork(minipas::Tables& tables, const std::array<MemoEdit*, minipas::kPaneCount>& memos,
                     const std::array<QtTextPane*, minipas::kPaneCount>& panes, minipas::PhaseHost& window,
                     QObject* parent)
    : QObject(parent), window(window), memos(memos), panes(panes), controller(tables, [this] {
          minipas::TextPane* p[minipas::kPaneCount];
          for (int m = 0; m < minipas::kPaneCount; ++m)
              p[m] = &work[m];
          return minipas::Panes{p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]};
      }(), *this)
{
}

PhaseWork::~PhaseWork()
{
    Wait();
}

void PhaseWork::Wait()
{
    if (worker.joinable())
        worker.join();
}

// Every editor's text is taken as it stands: the window changes none of
// them until the work ends (its editors are read-only meanwhile), so the
// worker may read them.
void PhaseWork::Start(Job command, bool onThread, bool mayCancel)
{
    busy = true;
    ++jobs;
    job = std::move(command);
    enabled.fill(std::nullopt);
    page = window.ActivePage();
    cancelledBox = false;
    atOnce = !onThread;
    cancellable = onThread && mayCancel;
    stop = false;
    stopped = false;
    fillStarted = false;
    if (cancellable)
        controller.SetAside();
    for (int m = 0; m < minipas::kPaneCount; ++m) {
        const auto length = static_cast<std::size_t>(memos[m]->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
        const auto* text = static_cast<const char*>(memos[m]->SendScintillaPtrResult(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
        work[m].Start(text ? std::string_view(text, length) : std::string_view(), &stop);
    }
    if (atOnce) {
        RunJob();
        JobDone();
        return;
    }
    try {
        worker = std::thread([this] {
            RunJob();
            QMetaObject::invokeMethod(this, &PhaseWork::JobDone, Qt::QueuedConnection);
        });
    } catch (const std::system_error&) {  // no thread to be had (memory is short): the work at once
        atOnce = true;
        RunJob();
        JobDone();
    }
}

void PhaseWork::RunJob()
{
    outOfMemory = false;
    try {
        result = job(controller);
        for (WorkPane& pane : work)
            if (pane.WasWritten())
                pane.Count();  // read now, on the worker, if a phase added to an editor's text
    } catch (const std::bad_alloc&) {
        outOfMemory = true;
    } catch (const WorkStopped&) {
        stopped = true;
    }
}

// Cancelled while the panes fill: given back at once, between two slices.
void PhaseWork::Cancel()
{
    if (!CanCancel() || stop)
        return;
    stop = true;
    if (!worker.joinable() && !job)
        EndCancelled();
}

void PhaseWork::JobDone()
{
    Wait();
    job = nullptr;
    if (stopped || stop) {
        EndCancelled();
        return;
    }
    if (outOfMemory) {
        for (WorkPane& pane : work)
            pane.Release();
        End(true);
        return;
    }
    for (WorkPane& pane : work)
        if (!pane.WasWritten())
            pane.Release();  // an editor's text read by a phase: not needed any more
    // What the phases freed on the worker stays with its heap unless given
    // back now: the editors, filled on this thread, could not use it, and
    // the peak memory of F10 on 10 MB grew by a fifth.
    malloc_trim(0);
    filling = 0;
    fillLine = 0;
    fillStarted = false;
    emit Filling();
    if (atOnce)
        Fill();
    else
        FillLater();
}

void PhaseWork::FillLater()
{
    QTimer::singleShot(0, this, [this, job = jobs] {
        if (busy && job == jobs && !Fill())
            FillLater();
    });
}

// A slice of the filling; memory that runs out loses the work.
bool PhaseWork::Fill()
{
    try {
        return FillSlice();
    } catch (const std::bad_alloc&) {
        if (fillStarted)
            memos[filling]->SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK, eventMask);
        for (WorkPane& pane : work)
            pane.Release();
        DropKept();
        End(true);
        return true;
    }
}

// Fills the editors of the written panes for up to kSliceMs; returns
// whether all are filled (and the work ended). Filling at once (no worker
// was started) goes on to the end.
bool PhaseWork::FillSlice()
{
    QElapsedTimer slice;
    slice.start();
    for (; filling < minipas::kPaneCount; ++filling, fillLine = 0, fillStarted = false) {
        WorkPane& pane = work[filling];
        if (!pane.WasWritten())
            continue;
        MemoEdit* editor = memos[filling];
        if (!fillStarted && cancellable)
            kept[filling] = editor->KeepDocument();  // the editor fills a new one, the old kept to go back to
        const Writable writable(editor);
        if (!fillStarted) {
            // The program's text, not the user's edit: no change notice and
            // no way back. A wrapped pane stops wrapping meanwhile; it wraps
            // again at the end only if some line may not fit.
            // The editor's notice of each append would be read by the
            // editor's own accessibility support, which counts the characters
            // from the start of the text to the append: the work would grow
            // with the square of the text. No notices while the pane fills.
            panes[filling]->Clear();
            eventMask = editor->SendScintilla(QsciScintillaBase::SCI_GETMODEVENTMASK);
            editor->SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK, 0L);
            editor->SendScintilla(QsciScintillaBase::SCI_SETWRAPMODE, long(QsciScintillaBase::SC_WRAP_NONE));
            editor->SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0L);
            // The whole text's room at once: growing by appends, the editor
            // would move its text to a larger buffer again and again.
            const std::size_t bytes = pane.Bytes();
            editor->SendScintilla(QsciScintillaBase::SCI_ALLOCATE, static_cast<unsigned long>(bytes + bytes / 16 + 1024));
            fillStarted = true;
        }
        while (fillLine < pane.Count()) {
            if (!atOnce && slice.elapsed() >= kSliceMs)
                return false;
            const std::string bytes = pane.Piece(fillLine, kPieceBytes);
            const QSignalBlocker noNotice(editor);
            editor->NoteLines(bytes);
            const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; });
            const std::string utf8 = ascii ? std::string() : QtTextPane::ToUtf8(bytes);  // ASCII is UTF-8 as it is
            const std::string_view shown = ascii ? std::string_view(bytes) : std::string_view(utf8);
            editor->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<unsigned long>(shown.size()), shown.data());
        }
        editor->SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK, eventMask);
        editor->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
        editor->SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 1L);
        editor->ApplyWrap();
        editor->ApplyScrollBarPolicies();
        panes[filling]->EditorChanged();  // its copy of the text is read anew
        pane.Release();
    }
    End(false);
    return true;
}

void PhaseWork::End(bool lost)
{
    busy = false;
    DropKept();
    controller.Keep();
    if (!lost)
        Tell();
    emit Finished(result, lost, false);
}

// Everything as before the job: the documents the filling replaced, the
// tables, the commands' availability and the page; nothing told.
void PhaseWork::EndCancelled()
{
    for (WorkPane& pane : work)
        pane.Release();
    if (fillStarted)
        memos[filling]->SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK, eventMask);
    fillStarted = false;
    for (int m = 0; m < minipas::kPaneCount; ++m)
        if (kept[m]) {
            memos[m]->PutBackDocument(*std::exchange(kept[m], std::nullopt));
            panes[m]->EditorChanged();
        }
    busy = false;
    controller.Cancel();
    emit Finished(false, false, true);
}

// The documents the filling replaced let go (their memory with them).
void PhaseWork::DropKept()
{
    for (int m = 0; m < minipas::kPaneCount; ++m)
        if (kept[m])
            memos[m]->DropDocument(*std::exchange(kept[m], std::nullopt));
}

// What the phases told, in their order: the commands made available, then
// the page of the last result, then the box.
void PhaseWork::Tell()
{
    for (int position = 0; position < 5; ++position)
        if (enabled[position])
            window.SetPhaseEnabled(position, *enabled[position]);
    controller.ShowPage(page);
    if (cancelledBox)
        window.ShowRunAllCancelled();
}

// What the phases tell the window: at once outside a job, kept during one.

void PhaseWork::SetPhaseEnabled(int position, bool on)
{
    if (!busy)
        window.SetPhaseEnabled(position, on);
    else if (position >= 0 && position < 5)
        enabled[position] = on;
}

int PhaseWork::ActivePage() const
{
    return busy ? page : window.ActivePage();
}

void PhaseWork::NextPage()
{
    if (busy)
        page = (page + 1) % 5;
    else
        window.NextPage();
}

void PhaseWork::ShowRunAllCancelled()
{
    if (busy)
        cancelledBox = true;
    else
        window.ShowRunAllCancelled();
}

void PhaseWork::PhaseStarting(int k)
{
    if (atOnce || !busy) {
        window.PhaseStarting(k);
        return;
    }
    QMetaObject::invokeMethod(this, [this, k] { window.PhaseStarting(k); }, Qt::QueuedConnection);
}
