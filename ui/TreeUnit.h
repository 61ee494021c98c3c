#pragma once
// The window "Разбор": the syntax check at work. It shows the tree the
// check walks, growing word by word, the word the check looks at and what
// it expects there, and the grammar with the rule of the current node
// highlighted, and its syntax diagram with the place the check has reached
// marked; step to the next word, run to the end, start again. The
// tree and the steps come from the translator (syntax.h); the window only
// draws them. Selecting a node asks for its words to be marked in the
// panes; a caret in a pane selects the deepest node holding its words.

#include <QDialog>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "syntax.h"
#include "systemmemory.h"
#include "tables.h"

class SyntaxTreeModel;

namespace Ui {
class TTreeForm;
}

class TTreeForm : public QDialog {
    Q_OBJECT

public:
    explicit TTreeForm(const minipas::Tables& tables, QWidget* parent = nullptr);
    ~TTreeForm() override;

    // The check run again, recorded, on the tables as phase 4 left them.
    // A clean check starts at its first word; a failed one opens on its
    // failing node, the expectation that was not met below the tree.
    void Start();
    // The node of the check's tree that holds the words first to last
    // (from 1) the deepest, selected as the current one; the panes are not
    // marked again (the caret that asked has marked them).
    void SelectWords(std::int32_t first, std::int32_t last);


    const minipas::SyntaxTrace& Trace() const { return trace; }

    // The memory the window may still take, looked at before the tree
    // grows: a row the view lays out takes some 40 bytes; the rest is a
    // margin.
    static constexpr std::size_t kMemoryPerRow = 128;
    std::function<std::size_t()> memoryLeft = minipas::files::AvailableMemory;
    std::int32_t Step() const { return step; }

signals:
    // Words to mark in the panes: the node picked, or the word looked at.
    void WordsChosen(std::int32_t first, std::int32_t last);
    // Memory ran out in a command of the window; what it had shown is
    // unfinished.
    void OutOfMemory();

private:
    std::int32_t LastStep() const;
    void GoTo(std::int32_t to);
    void ShowStep();
    void SelectNode(std::int32_t node);
    void ShowExpectation(const minipas::SyntaxMoment& moment);
    void ShowGrammar(std::int32_t node);
    void ShowDiagram();
    void NodeClicked();

    void Button1Click();  // the next word
    void Button2Click();  // to the end
    void Button3Click();  // start again

    Ui::TTreeForm* ui;
    const minipas::Tables& tables;
    minipas::SyntaxTrace trace;
    std::string message;                  // the error pane's line (Windows-1251)
    std::int32_t step = 0;                // the check as of this step (MomentAt)
    SyntaxTreeModel* model;               // the tree as of the step, read from the trace
    bool showing = false;                 // the window itself is selecting
};
