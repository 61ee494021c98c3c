#pragma once
// The main window's long work (loading, the phase commands): a busy cursor
// throughout, and once the work has lasted a delay (at once for a large
// source) a progress window naming the step at work, with a caption and no
// minimise or maximise button. Work that can be cancelled (a translation
// from phase 1 on the worker: PhaseWork) offers «Отмена», and closing the
// window (its close box, Alt+F4, Escape) cancels it too; other work always
// runs to its end, so its window has no close box and stays. Work on the
// window's thread lets painting through at each step; work on a worker
// leaves the window answering (an arrow with the busy mark, and a progress
// window that takes no focus until clicked).

#include <QElapsedTimer>

#include <functional>

class QWidget;
class ProgressWindow;

class WorkProgress {
public:
    explicit WorkProgress(QWidget* window) : window(window) {}

    // caption: the progress window's title (UTF-8); cancel: what cancels
    // the work, or none for work that runs to its end.
    void Begin(bool onWorker, bool atOnce, int delayMs, const char* caption, std::function<void()> cancel = {});
    // Names the step; shows the progress window once it is due and not
    // closed. Returns whether it shows.
    bool Show(const char* what);
    // A step of work on the window's thread: the window repaints and takes
    // no command.
    void Step(const char* what);
    void End();
    // The step named last, or none.
    const char* Text() const { return text; }

private:
    void Cancelled();

    QWidget* window;
    ProgressWindow* dialog = nullptr;  // made on the first long work
    QElapsedTimer timer;               // since the work began; invalid between works
    bool onWorker = false;
    bool atOnce = false;
    int delayMs = 500;
    const char* caption = "";
    std::function<void()> cancel;  // empty: the work runs to its end, or was cancelled
    bool closed = false;           // the window was closed: not shown again for this work
    const char* text = nullptr;
};
