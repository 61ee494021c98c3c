#include "TreeUnit.h"
#include "ui_TreeUnit.h"

#include <QListWidgetItem>
#include <QTreeWidgetItem>

#include <new>
#include <string_view>

#include "QtText.h"
#include "MemoryEdge.h"
#include "Strings.h"
#include "codepage.h"

namespace {

constexpr std::int32_t kWordsShown = 12;  // a node's item shows its first words only
constexpr int kNodeRole = Qt::UserRole;

}  // namespace

TTreeForm::TTreeForm(const minipas::Tables& tables, QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::TTreeForm)
    , tables(tables)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("TreeForm"));

    connect(ui->Button1, &QPushButton::clicked, this, GuardedSlot(this, &TTreeForm::Button1Click));
    connect(ui->Button2, &QPushButton::clicked, this, GuardedSlot(this, &TTreeForm::Button2Click));
    connect(ui->Button3, &QPushButton::clicked, this, GuardedSlot(this, &TTreeForm::Button3Click));
    connect(ui->Button4, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->TreeView1, &QTreeWidget::itemSelectionChanged, this, GuardedSlot(this, &TTreeForm::NodeClicked));

    setWindowTitle(QString::fromUtf8(TreeText::kCaption));
    ui->Label1->setText(QString::fromUtf8(TreeText::kTreeHeading));
    ui->Label3->setText(QString::fromUtf8(TreeText::kGrammarHeading));
    ui->Button1->setText(QString::fromUtf8(TreeText::kStep));
    ui->Button2->setText(QString::fromUtf8(TreeText::kRun));
    ui->Button3->setText(QString::fromUtf8(TreeText::kRestart));
    ui->Button4->setText(QString::fromUtf8(TreeText::kClose));
    for (int rule = 0; rule < minipas::kSyntaxRuleCount; ++rule)
        ui->ListBox1->addItem(QStringFromUtf8(minipas::GrammarLine(static_cast<minipas::SyntaxRule>(rule))));
}

TTreeForm::~TTreeForm()
{
    delete ui;
}

void TTreeForm::Start()
{
    message = minipas::CheckSyntax(tables, &trace).line;
    ui->TreeView1->clear();
    items.assign(trace.nodes.size(), nullptr);
    step = trace.ok ? 0 : LastStep();
    ShowStep(true);
}

// The last step shown: past the last word after a clean check, the failing
// word after a failed one.
std::int32_t TTreeForm::LastStep() const
{
    const auto count = static_cast<std::int32_t>(trace.steps.size());
    return trace.ok ? count : std::max(count - 1, 0);
}

void TTreeForm::Button1Click()
{
    if (step < LastStep())
        ++step;
    ShowStep(false);
}

void TTreeForm::Button2Click()
{
    step = LastStep();
    ShowStep(true);
}

void TTreeForm::Button3Click()
{
    step = 0;
    ui->TreeView1->clear();
    items.assign(trace.nodes.size(), nullptr);
    ShowStep(true);
}

// The tree as of the step, its current node selected, the word looked at
// marked in the panes. After one step only the nodes around the newest
// change; after a jump every node is written again.
void TTreeForm::ShowStep(bool all)
{
    if (trace.nodes.empty())
        return;
    const minipas::SyntaxMoment moment = minipas::MomentAt(trace, step);
    const std::int32_t newest = GrowTo(step);
    if (all) {
        for (std::int32_t node = 0; node <= newest; ++node)
            Refresh(node);
    } else {
        for (std::int32_t node = newest; node >= 0; node = trace.nodes[node].parent)
            Refresh(node);  // every node that took a word is open, so around the newest
    }
    SelectNode(moment.node);
    ShowExpectation(moment);
    ui->Button1->setEnabled(step < LastStep());
    ui->Button2->setEnabled(step < LastStep());
    const std::int32_t word = moment.word ? moment.word : moment.takenUpTo;
    if (word >= 1 && word <= tables.WordTable.Count())
        emit WordsChosen(word, word);
}

// Items for the nodes entered by the step, in the order they were entered;
// returns the newest node shown. Qt's tree cannot survive memory running
// out partway (the program ends), so the room for the new items is looked
// at first, and a tree that would not fit is memory run out before any
// item is made.
std::int32_t TTreeForm::GrowTo(std::int32_t upTo)
{
    std::int32_t end = 0;
    std::size_t missing = 0;
    for (; end < static_cast<std::int32_t>(trace.nodes.size()) && trace.nodes[end].firstStep <= upTo; ++end)
        missing += items[end] == nullptr;
    if (missing > memoryLeft() / kMemoryPerItem)
        throw std::bad_alloc();
    for (std::int32_t node = 0; node < end; ++node) {
        if (items[node])
            continue;
        const std::int32_t parent = trace.nodes[node].parent;
        items[node] = parent < 0 ? new QTreeWidgetItem(ui->TreeView1) : new QTreeWidgetItem(items[parent]);
        items[node]->setData(0, kNodeRole, node);
    }
    return end - 1;
}

void TTreeForm::Refresh(std::int32_t node)
{
    const std::string line = minipas::SyntaxNodeLine(tables, trace, node, step, kWordsShown);
    items[node]->setText(0, QStringFromCp1251(std::string_view(line).substr(2 * trace.nodes[node].depth)));
}

void TTreeForm::SelectNode(std::int32_t node)
{
    showing = true;
    for (QTreeWidgetItem* item = items[node]->parent(); item; item = item->parent())
        item->setExpanded(true);
    ui->TreeView1->setCurrentItem(items[node]);
    ui->TreeView1->scrollToItem(items[node]);
    showing = false;
    ShowGrammar(node);
}

void TTreeForm::ShowGrammar(std::int32_t node)
{
    ui->ListBox1->setCurrentRow(-1);
    for (int row = 0; row < ui->ListBox1->count(); ++row) {
        const bool current = row == static_cast<int>(trace.nodes[node].rule);
        QListWidgetItem* item = ui->ListBox1->item(row);
        QFont font = item->font();
        font.setBold(current);
        item->setFont(font);
        item->setBackground(current ? palette().highlight() : QBrush());
        item->setForeground(current ? palette().highlightedText() : QBrush());
    }
    ui->ListBox1->scrollToItem(ui->ListBox1->item(static_cast<int>(trace.nodes[node].rule)));
}

// What the check expects at the word it looks at, or why it stopped.
void TTreeForm::ShowExpectation(const minipas::SyntaxMoment& moment)
{
    if (!moment.word) {
        ui->Label2->setText(QString::fromUtf8(TreeText::kDone));
        return;
    }
    const QString expected = QStringFromUtf8(minipas::ExpectationText(trace.steps[step].expected));
    const bool pastEnd = moment.word > tables.WordTable.Count();
    const QString word = QStringFromCp1251(tables.WordTable[moment.word]);
    QString text;
    if (moment.failing && pastEnd)
        text = QString::fromUtf8(TreeText::kFailedPastEnd).arg(expected, QStringFromCp1251(message));
    else if (moment.failing)
        text = QString::fromUtf8(TreeText::kFailed).arg(QString::number(moment.word), word, expected, QStringFromCp1251(message));
    else if (pastEnd)
        text = QString::fromUtf8(TreeText::kExpectingPastEnd).arg(expected);
    else
        text = QString::fromUtf8(TreeText::kExpecting).arg(QString::number(moment.word), word, expected);
    ui->Label2->setText(text);
}

// A node picked in the tree: its words as of the step, marked in the panes.
void TTreeForm::NodeClicked()
{
    QTreeWidgetItem* item = ui->TreeView1->currentItem();
    if (showing || !item)
        return;
    const std::int32_t node = item->data(0, kNodeRole).toInt();
    ShowGrammar(node);
    std::int32_t first, last;
    minipas::NodeRangeAt(trace, node, step, first, last);
    if (first <= last)
        emit WordsChosen(first, last);
}

void TTreeForm::SelectWords(std::int32_t first, std::int32_t last)
{
    if (!isVisible())
        return;
    std::int32_t node = minipas::DeepestNodeOf(trace, first, last);
    while (node > 0 && !items[node])
        node = trace.nodes[node].parent;  // not reached yet: the nearest node shown around it
    if (node >= 0 && items[node])
        SelectNode(node);
}
