#pragma once
// The run of the assembler text as the panes show it: in Memo8 the line
// about to run (a pale background and a box drawn over the statement
// bands) and the line a stopped run stopped on (a red box); the statement
// of the line about to run in Memo1, through the links.

#include <QObject>

class MemoEdit;
class PaneLinks;

class RunMarker : public QObject {
    Q_OBJECT

public:
    RunMarker(MemoEdit* memo8, PaneLinks* links, QObject* parent = nullptr);

    // The line about to run, scrolled into view; -1 takes the marks away.
    void AboutToRun(int line);
    // The line the run stopped on; -1 takes the mark away.
    void StoppedAt(int line);
    // No run: no marks.
    void Clear();

private:
    void MarkLine(int indicator, int line);

    MemoEdit* memo8;
    PaneLinks* links;
};
