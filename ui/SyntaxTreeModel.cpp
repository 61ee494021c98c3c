/*
 * Restart sorts the trace's nodes once into per-parent child lists and records each node's row
 * under its parent. A step then only sets how many leading nodes are shown. index, parent and
 * rowCount are worked out from those lists and that count, with the node number as each index's
 * internal id. data reads each row's text from the trace when the view asks for it.
 */
#include "SyntaxTreeModel.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "QtText.h"

namespace {

constexpr std::int32_t kWordsShown = 12;  // a node's row shows its first words only

}  // namespace

SyntaxTreeModel::SyntaxTreeModel(const minipas::Tables& tables, const minipas::SyntaxTrace& trace, QObject* parent)
    : QAbstractItemModel(parent), tables(tables), trace(trace)
{
}

void SyntaxTreeModel::Restart(std::int32_t upTo)
{
    beginResetModel();
    const auto count = static_cast<std::int32_t>(trace.nodes.size());
    roots.clear();
    // Nodes are visited in ascending order, so each list stays sorted by node number; for example,
    // parents -1, 0, 0 give roots [0], children[0] [1, 2] and rows 0, 0, 1.
    children.assign(count, {});
    row.assign(count, 0);
    for (std::int32_t node = 0; node < count; ++node) {
        auto& siblings = trace.nodes[node].parent < 0 ? roots : children[trace.nodes[node].parent];
        row[node] = static_cast<std::int32_t>(siblings.size());
        siblings.push_back(node);
    }
    step = upTo;
    shown = ShownAt(step);
    endResetModel();
}

// Nodes are entered in order, so those shown are the first ones, and the
// children shown of any node are its first ones.
void SyntaxTreeModel::StepTo(std::int32_t upTo)
{
    if (upTo != step + 1) {
        beginResetModel();
        step = upTo;
        shown = ShownAt(step);
        endResetModel();
        return;
    }
    step = upTo;
    // This is -1 when no node is entered yet, which also skips the loop below.
    const std::int32_t newest = ShownAt(step) - 1;
    while (shown <= newest) {
        const std::int32_t parentNode = trace.nodes[shown].parent;
        // The count is raised between begin and end, so rowCount already includes the new row when
        // endInsertRows runs.
        beginInsertRows(IndexOf(parentNode), row[shown], row[shown]);
        ++shown;
        endInsertRows();
    }
    // This walks from the newest node up through its parents until it reaches -1.
    for (std::int32_t node = newest; node >= 0; node = trace.nodes[node].parent)
        emit dataChanged(IndexOf(node), IndexOf(node));  // every node that took a word is around the newest
}

std::int32_t SyntaxTreeModel::ShownAt(std::int32_t upTo) const
{
    // partition_point requires the nodes to be ordered by firstStep; for first steps 0, 0, 1, 3
    // and upTo 1, it returns 3.
    const auto first = std::partition_point(trace.nodes.begin(), trace.nodes.end(),
                                            [upTo](const minipas::SyntaxNode& node) { return node.firstStep <= upTo; });
    return static_cast<std::int32_t>(first - trace.nodes.begin());
}

const std::vector<std::int32_t>& SyntaxTreeModel::ChildrenOf(std::int32_t node) const
{
    return node < 0 ? roots : children[node];
}

QModelIndex SyntaxTreeModel::IndexOf(std::int32_t node) const
{
    // A node that is not shown, including -1, maps to the invalid index, which is the root.
    return Shown(node) ? createIndex(row[node], 0, quintptr(node)) : QModelIndex();
}

QModelIndex SyntaxTreeModel::index(int rowNumber, int column, const QModelIndex& parentIndex) const
{
    if (column != 0 || rowNumber < 0 || rowNumber >= rowCount(parentIndex))
        return QModelIndex();
    const std::int32_t parentNode = parentIndex.isValid() ? NodeOf(parentIndex) : -1;
    return createIndex(rowNumber, 0, quintptr(ChildrenOf(parentNode)[rowNumber]));
}

QModelIndex SyntaxTreeModel::parent(const QModelIndex& child) const
{
    return child.isValid() ? IndexOf(trace.nodes[NodeOf(child)].parent) : QModelIndex();
}

int SyntaxTreeModel::rowCount(const QModelIndex& parentIndex) const
{
    if (parentIndex.column() > 0)
        return 0;
    const auto& nodes = ChildrenOf(parentIndex.isValid() ? NodeOf(parentIndex) : -1);
    // Because the lists are sorted, the shown children form a prefix, and this counts those below
    // shown.
    const auto end = std::partition_point(nodes.begin(), nodes.end(), [this](std::int32_t node) { return node < shown; });
    return static_cast<int>(end - nodes.begin());
}

int SyntaxTreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant SyntaxTreeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole)
        return QVariant();
    const std::int32_t node = NodeOf(index);
    const std::string line = minipas::SyntaxNodeLine(tables, trace, node, step, kWordsShown);
    // Two characters per depth are dropped because the view indents by itself; at depth 3 the line
    // loses its first 6 characters.
    return QStringFromCp1251(std::string_view(line).substr(2 * trace.nodes[node].depth));
}
