#pragma once
// The window "Выполнение": runs the assembler pane's text a line at a time.
// It shows the data segment's variables with their starting values (which
// the student edits), AX and the zero flag, the line about to run with its
// note, and what the last step changed; step, run to the end, start again.

#include <QDialog>
#include <QPointer>

#include <memory>
#include <string>
#include <vector>

#include "executor.h"

class QDockWidget;
class QMainWindow;

namespace Ui {
class TRunForm;
}

class TRunForm : public QDialog {
    Q_OBJECT

public:
    explicit TRunForm(QWidget* parent = nullptr);
    ~TRunForm() override;

    // A new run of these lines (Windows-1251), every variable unset; the
    // same lines as the last run keep their starting values and start again.
    void Start(std::vector<std::string> lines);
    const minipas::Executor* Run() const { return executor.get(); }
    // Shows the window beside `main` so that it covers none of the panes it
    // marks; where the screen has no room beside it, as a panel inside
    // `main` instead. Either way the panes stay live (they scroll, mark
    // what the pointer rests on, give their tooltips); `main` holds the
    // commands that would change them until the window closes (finished).
    // Where it opens is decided once; the student may move it afterwards.
    void OpenBeside(QMainWindow* main);
    const QDockWidget* Panel() const { return panel; }  // null: a window of its own

signals:
    // The line about to run (from 0), or -1 when the run has stopped.
    void LineAboutToRun(int line);
    // A run that stopped on a line it could not run: that line (from 0),
    // or -1 when no run stands stopped.
    void StoppedAt(int line);
    // Memory ran out in a command of the window; the run is unfinished.
    void OutOfMemory();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Dock(QMainWindow* main);
    void GrowMain(QMainWindow* main);
    int TableWidthForColumns() const;
    void WidenTable(QMainWindow* main);
    void ShowState();
    void ShowVariables();
    void ShowRegisters();
    void ShowNextLine();
    void StartValueEdited(int row, int column);
    // The table's rows: each variable's, and under a variable whose cell
    // holds a refused starting value a row saying why.
    int RowOf(int variable) const;
    int VariableOf(int row) const;  // -1 for a refusal's row
    void ShowRefusal(int variable, const QString& refusal);  // empty: none
    void FitRefusals();

    void Button1Click();  // one step
    void Button2Click();  // to the end
    void Button3Click();  // start again

    Ui::TRunForm* ui;
    std::unique_ptr<minipas::Executor> executor;
    bool showing = false;  // the window itself is filling the table
    std::vector<std::string> lines_;  // what the run reads
    std::vector<bool> refused;        // by variable: its cell holds a refused text
    bool placed = false;              // where it opens is decided
    QDockWidget* panel = nullptr;     // holds the window docked in the main one
    QPointer<QWidget> focusBefore;    // what had the focus in the main window before the panel opened
    QPoint mainAt;                    // where the main window stood before the panel opened
    QPoint mainMovedTo;               // and where the panel moved it
};
