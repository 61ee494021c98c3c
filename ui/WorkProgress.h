#pragma once
// The main window's long work (loading, the phase commands): a busy cursor
// throughout, and once the work has lasted a delay (at once for a large
// source) a progress window naming the step at work. It offers no
// cancelling: a command always runs to its end, so the panes and the phase
// commands are never left half-way. Work on the window's thread lets
// painting through at each step; work on a worker leaves the window
// answering (an arrow with the busy mark, and a progress window that takes
// no focus).

#include <QElapsedTimer>

class QProgressDialog;
class QWidget;

class WorkProgress {
public:
    explicit WorkProgress(QWidget* window) : window(window) {}

    void Begin(bool onWorker, bool atOnce, int delayMs);
    // Names the step; shows the progress window once it is due. Returns
    // whether it shows.
    bool Show(const char* what);
    // A step of work on the window's thread: the window repaints and takes
    // no command.
    void Step(const char* what);
    void End();
    // The step named last, or none.
    const char* Text() const { return text; }

private:
    QWidget* window;
    QProgressDialog* dialog = nullptr;  // made on the first long work
    QElapsedTimer timer;                // since the work began; invalid between works
    bool onWorker = false;
    bool atOnce = false;
    int delayMs = 500;
    const char* text = nullptr;
};
