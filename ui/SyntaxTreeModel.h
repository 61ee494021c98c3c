#pragma once
// The check's tree as of one step, as a model for a tree view: a row for
// each node the check has entered by then, under its parent, its text the
// node's line as of the step. Nothing is copied per node: the rows are read
// from the trace when the view asks for them, so a tree of millions of
// nodes costs the view only the rows it has laid out.

#include <QAbstractItemModel>

#include <cstdint>
#include <vector>

#include "syntax.h"
#include "tables.h"

class SyntaxTreeModel : public QAbstractItemModel {
public:
    SyntaxTreeModel(const minipas::Tables& tables, const minipas::SyntaxTrace& trace, QObject* parent = nullptr);

    // The trace recorded anew: the tree as of STEP.
    void Restart(std::int32_t step);
    // The tree as of STEP: one step on adds the rows the step entered and
    // writes again the rows around the newest; a jump lays out all anew.
    void StepTo(std::int32_t step);
    // The nodes shown as of the step: those the check has entered.
    std::int32_t ShownCount() const { return shown; }
    bool Shown(std::int32_t node) const { return node >= 0 && node < ShownCount(); }
    // The nodes shown as of another step.
    std::int32_t ShownAt(std::int32_t step) const;
    QModelIndex IndexOf(std::int32_t node) const;
    static std::int32_t NodeOf(const QModelIndex& index) { return static_cast<std::int32_t>(index.internalId()); }

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    const std::vector<std::int32_t>& ChildrenOf(std::int32_t node) const;

    const minipas::Tables& tables;
    const minipas::SyntaxTrace& trace;
    std::vector<std::int32_t> roots;                  // the nodes without a parent
    std::vector<std::vector<std::int32_t>> children;  // by node, in the order entered
    std::vector<std::int32_t> row;                    // by node, its row under its parent
    std::int32_t step = 0;
    std::int32_t shown = 0;  // the first nodes, those entered by the step
};
