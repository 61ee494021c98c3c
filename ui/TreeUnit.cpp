#include "TreeUnit.h"
#include "ui_TreeUnit.h"

#include <QListWidgetItem>

#include <new>
#include <string_view>

#include "QtText.h"
#include "MemoryEdge.h"
#include "Strings.h"
#include "SyntaxTreeModel.h"
#include "codepage.h"
#include "diagrams.h"

TTreeForm::TTreeForm(const minipas::Tables& tables, QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::TTreeForm)
    , tables(tables)
    , model(new SyntaxTreeModel(tables, trace, this))
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("TreeForm"));
    ui->TreeView1->setModel(model);

    connect(ui->Button1, &QPushButton::clicked, this, GuardedSlot(this, &TTreeForm::Button1Click));
    connect(ui->Button2, &QPushButton::clicked, this, GuardedSlot(this, &TTreeForm::Button2Click));
    connect(ui->Button3, &QPushButton::clicked, this, GuardedSlot(this, &TTreeForm::Button3Click));
    connect(ui->Button4, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->TreeView1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            GuardedSlot(this, &TTreeForm::NodeClicked));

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
    step = 0;
    model->Restart(step);
    GoTo(trace.ok ? 0 : LastStep());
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
    GoTo(std::min(step + 1, LastStep()));
}

void TTreeForm::Button2Click()
{
    GoTo(LastStep());
}

void TTreeForm::Button3Click()
{
    GoTo(0);
}

// Qt's view cannot survive memory running out partway (the program ends),
// so the room for the rows it may lay out is looked at first, and a tree
// that would not fit is memory run out before the view is told of it.
void TTreeForm::GoTo(std::int32_t to)
{
    if (static_cast<std::size_t>(model->ShownAt(to)) > memoryLeft() / kMemoryPerRow)
        throw std::bad_alloc();
    step = to;
    model->StepTo(step);
    ShowStep();
}

// The tree as of the step, its current node selected, the word looked at
// marked in the panes.
void TTreeForm::ShowStep()
{
    if (trace.nodes.empty())
        return;
    const minipas::SyntaxMoment moment = minipas::MomentAt(trace, step);
    SelectNode(moment.node);
    ShowExpectation(moment);
    ShowDiagram();
    ui->Button1->setEnabled(step < LastStep());
    ui->Button2->setEnabled(step < LastStep());
    const std::int32_t word = moment.word ? moment.word : moment.takenUpTo;
    if (word >= 1 && word <= tables.WordTable.Count())
        emit WordsChosen(word, word);
}

void TTreeForm::SelectNode(std::int32_t node)
{
    showing = true;
    const QModelIndex index = model->IndexOf(node);
    for (QModelIndex above = index.parent(); above.isValid(); above = above.parent())
        ui->TreeView1->expand(above);
    ui->TreeView1->setCurrentIndex(index);
    ui->TreeView1->scrollTo(index);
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

// The diagram of the rule where the step stands, the boxes its test
// accepts marked (in red for the failing word); past the last word the
// program's diagram, nothing marked.
void TTreeForm::ShowDiagram()
{
    if (step < static_cast<std::int32_t>(trace.steps.size()))
        ui->Picture1->Show(minipas::StepDiagramSvg(trace, step));
    else
        ui->Picture1->Show(minipas::RuleDiagramSvg(minipas::SyntaxRule::kProgram));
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
    const QModelIndex current = ui->TreeView1->currentIndex();
    if (showing || !current.isValid())
        return;
    const std::int32_t node = SyntaxTreeModel::NodeOf(current);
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
    while (node > 0 && !model->Shown(node))
        node = trace.nodes[node].parent;  // not reached yet: the nearest node shown around it
    if (model->Shown(node))
        SelectNode(node);
}
