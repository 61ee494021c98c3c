#pragma once
// The window "Выполнение": runs the assembler pane's text a line at a time.
// It shows the data segment's variables with their starting values (which
// the student edits), AX and the zero flag, the line about to run with its
// note, and what the last step changed; step, run to the end, start again.

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

#include "executor.h"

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

signals:
    // The line about to run (from 0), or -1 when the run has stopped.
    void LineAboutToRun(int line);
    // A run that stopped on a line it could not run: that line (from 0),
    // or -1 when no run stands stopped.
    void StoppedAt(int line);

private:
    void ShowState();
    void ShowVariables();
    void ShowRegisters();
    void ShowNextLine();
    int StopLine() const;
    void StartValueEdited(int row, int column);

    void Button1Click();  // one step
    void Button2Click();  // to the end
    void Button3Click();  // start again

    Ui::TRunForm* ui;
    std::unique_ptr<minipas::Executor> executor;
    bool showing = false;  // the window itself is filling the table
    std::vector<std::string> lines_;  // what the run reads
    int lastLine = -1;                // the line the last step ran
};
