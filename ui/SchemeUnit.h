#pragma once
// The window "Схема": the flowchart of the program the check accepted, as
// the core draws it (flowchart.h). A click on a statement's shape asks for
// its words to be marked in the panes; a caret in a pane marks the shape
// of the statement under it. A program of more statements than it draws
// whole shows a window of them around the statement marked last, moving
// with the caret. During a run the statement about to run is marked and
// the branch it took out of a CASE drawn thicker. The picture shown saves
// as SVG or PNG.

#include <QDialog>

#include <cstdint>
#include <string>
#include <vector>

#include "executor.h"
#include "flowchart.h"
#include "tables.h"

namespace Ui {
class TSchemeForm;
}

class TSchemeForm : public QDialog {
    Q_OBJECT

public:
    // A program of up to kWholeUpTo statements is drawn whole; a larger one
    // kRadius statements either side of the one marked.
    static constexpr std::int32_t kWholeUpTo = 200;
    static constexpr std::int32_t kRadius = 40;

    explicit TSchemeForm(const minipas::Tables& tables, QWidget* parent = nullptr);
    ~TSchemeForm() override;

    // The chart of the program as phase 4 left it, nothing marked.
    void Start();
    // The words first to last (from 1) have the caret: their statement's
    // shape marked and scrolled to (no mark outside every statement).
    void SelectWords(std::int32_t first, std::int32_t last);
    // The run's line about to run stands for a statement holding this word
    // (0 for none): its shape marked and, for a CASE, the branch the run's
    // values take out of it drawn thicker.
    void RunAt(std::int32_t word, const minipas::Executor* run);
    // Writes the picture shown: PNG for a ".png" name, else SVG; false
    // (and the student told why) when it could not.
    bool SavePicture(const QString& path);

    const std::vector<minipas::FlowShape>& Shapes() const { return shapes; }
    minipas::StatementRange Range() const { return range; }
    std::int32_t Current() const { return current; }

signals:
    // Words to mark in the panes: the statement whose shape was clicked.
    void WordsChosen(std::int32_t first, std::int32_t last);
    // Memory ran out in a command of the window.
    void OutOfMemory();

private:
    void Mark(std::int32_t statement, bool scroll, bool redraw = false);
    void Draw();
    void ScrollTo(std::int32_t statement);
    void PictureClicked(QPoint at);
    void Button1Click();  // save the picture

    Ui::TSchemeForm* ui;
    const minipas::Tables& tables;
    minipas::StatementRange range;           // the statements drawn
    std::vector<minipas::FlowShape> shapes;  // where the chart of the range puts them
    std::int32_t count = 0;                  // the program's statements
    std::int32_t current = 0;                // the statement marked, or 0
    std::int32_t ranLast = 0;                // the run's statement about to run
    minipas::BranchTaken taken;              // the branch the run takes out of it
};
