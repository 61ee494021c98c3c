#include "RunUnit.h"
#include "ui_RunUnit.h"

#include <QDockWidget>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMainWindow>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidgetItem>

#include <algorithm>

#include "CentreOnScreen.h"
#include "MemoryEdge.h"
#include "QtText.h"
#include "RunStrings.h"
#include "codepage.h"

namespace {

const QColor kChangedColour(190, 240, 190);  // what the last step changed, pale green
const QColor kRefusedColour(170, 0, 0);      // a refused starting value and the refusal under it
const QColor kRefusalPaper(255, 235, 235);
enum Column { kNameColumn = 0, kStartColumn = 1, kValueColumn = 2, kHexColumn = 3 };
constexpr int kRefusalRole = Qt::UserRole + 1;  // set on a refusal's row
constexpr int kRefusalMargin = 4;               // pixels around its text

// A refusal's row: its text across the row, wrapped, no wider than the
// table; it asks for no width, so the columns keep theirs.
class RefusalDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QSize hint = QStyledItemDelegate::sizeHint(option, index);
        return index.data(kRefusalRole).toBool() ? QSize(0, hint.height()) : hint;
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (!index.data(kRefusalRole).toBool()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        painter->fillRect(option.rect, kRefusalPaper);
        painter->setPen(kRefusedColour);
        painter->drawText(option.rect.adjusted(kRefusalMargin, 0, -kRefusalMargin, 0),
                          Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter, index.data().toString());
    }
};

QString ValueText(const std::optional<std::int16_t>& value)
{
    return value ? QString::number(*value) : QString::fromUtf8(RunText::kUnset);
}

// 19456 as 4C00h, -1 as 0FFFFh: four digits, a leading 0 before a letter.
QString HexText(const std::optional<std::int16_t>& value)
{
    if (!value)
        return QString::fromUtf8(RunText::kUnset);
    return QString::fromStdString(minipas::HexText(*value));
}

}  // namespace

TRunForm::TRunForm(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::TRunForm)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("RunForm"));

    connect(ui->Button1, &QPushButton::clicked, this, GuardedSlot(this, &TRunForm::Button1Click));
    connect(ui->Button2, &QPushButton::clicked, this, GuardedSlot(this, &TRunForm::Button2Click));
    connect(ui->Button3, &QPushButton::clicked, this, GuardedSlot(this, &TRunForm::Button3Click));
    connect(ui->Button4, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->StringGrid1, &QTableWidget::cellChanged, this, GuardedSlot(this, &TRunForm::StartValueEdited));
    connect(ui->StringGrid1->horizontalHeader(), &QHeaderView::sectionResized, this, &TRunForm::FitRefusals);

    setWindowTitle(QString::fromUtf8(RunText::kCaption));
    QStringList columns;
    for (const char* column : RunText::kColumns)
        columns << QString::fromUtf8(column);
    columns << QString::fromUtf8(RunText::kHexColumn);
    ui->StringGrid1->setColumnCount(int(columns.size()));
    ui->StringGrid1->setHorizontalHeaderLabels(columns);
    ui->StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ui->StringGrid1->setItemDelegate(new RefusalDelegate(ui->StringGrid1));
    ui->Label1->setText(QString::fromUtf8(RunText::kAx));
    ui->Label3->setText(QString::fromUtf8(RunText::kZeroFlag));
    ui->Button1->setText(QString::fromUtf8(RunText::kStep));
    ui->Button2->setText(QString::fromUtf8(RunText::kRun));
    ui->Button3->setText(QString::fromUtf8(RunText::kRestart));
    ui->Button4->setText(QString::fromUtf8(RunText::kClose));
}

TRunForm::~TRunForm()
{
    delete ui;
}

void TRunForm::OpenBeside(QMainWindow* main)
{
    if (!placed) {
        placed = true;
        if (!PlaceBeside(this, main))
            Dock(main);
    }
    if (!panel) {
        show();
        raise();
        activateWindow();
        return;
    }
    focusBefore = main->focusWidget();
    mainAt = main->pos();
    if (main->dockWidgetArea(panel) == Qt::RightDockWidgetArea)
        WidenTable(main);
    panel->show();
    show();
    GrowMain(main);
    (ui->Button1->isEnabled() ? ui->Button1 : ui->Button4)->setFocus();
}

// Beside the tab area where the screen is wide enough for both, else below
// it.
void TRunForm::Dock(QMainWindow* main)
{
    panel = new QDockWidget(windowTitle(), main);
    panel->setObjectName(QStringLiteral("RunPanel"));
    panel->setFeatures(QDockWidget::DockWidgetClosable);  // never a window of its own again
    setWindowFlags(Qt::Widget);
    panel->setWidget(this);
    panel->installEventFilter(this);
    const QRect area = main->screen()->availableGeometry();
    const QSize extra = main->frameGeometry().size() - main->size();  // the window manager's borders
    // Wide enough when both fit at their smallest: the tab area gives way.
    const QSize least = main->minimumSizeHint().expandedTo(main->minimumSize()) + extra;
    const QSize mine = minimumSizeHint().expandedTo(minimumSize());
    const bool right = least.width() + mine.width() <= area.width() ||
                       least.height() + mine.height() > area.height();
    main->addDockWidget(right ? Qt::RightDockWidgetArea : Qt::BottomDockWidgetArea, panel);
    connect(this, &QDialog::finished, this, [this, main] {
        panel->hide();
        if (focusBefore)
            focusBefore->setFocus();  // the keyboard goes back where it was, as from a window
        if (main->pos() == mainMovedTo)
            main->move(mainAt);  // back where it stood, unless the student moved it
    });
}

// The table's width that shows every column whole, each as wide as its
// heading and its values, with room for a scroll bar down should the rows
// need one.
int TRunForm::TableWidthForColumns() const
{
    const QTableWidget* table = ui->StringGrid1;
    const QAbstractItemView* cells = table;  // where the values' widths are told
    int columns = 0;
    for (int column = 0; column < table->columnCount(); ++column)
        columns += std::max(table->horizontalHeader()->sectionSizeHint(column), cells->sizeHintForColumn(column));
    return 2 * table->frameWidth() + columns + table->verticalScrollBar()->sizeHint().width();
}

// Beside the tab area the panel asks for the table's whole width, as far as
// the screen is wide enough for it beside the main window (measured before
// the panel shows; the main window moves over to make room).
void TRunForm::WidenTable(QMainWindow* main)
{
    const QStyle* style = main->style();
    const QMargins margins = layout()->contentsMargins();
    const int around = style->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, main) +
                       2 * style->pixelMetric(QStyle::PM_DockWidgetFrameWidth, nullptr, panel) + margins.left() +
                       margins.right();
    const int room = main->screen()->availableGeometry().width() - main->frameGeometry().width() - around;
    ui->StringGrid1->setMinimumWidth(std::max(0, std::min(TableWidthForColumns(), room)));
}

// The main window grows by the panel as far as the screen lets it, moved
// as little as it must to stay on the screen.
void TRunForm::GrowMain(QMainWindow* main)
{
    const bool right = main->dockWidgetArea(panel) == Qt::RightDockWidgetArea;
    const QRect area = main->screen()->availableGeometry();
    const QRect frame = main->frameGeometry();
    const QSize extra = frame.size() - main->size();
    QSize grown = main->size() + (right ? QSize(std::max(width(), minimumSizeHint().width()), 0) : QSize(0, height()));
    grown = grown.boundedTo(area.size() - extra);
    main->resize(grown);
    mainMovedTo = QPoint(std::clamp(frame.left(), area.left(), std::max(area.left(), area.right() - grown.width() - extra.width() + 1)),
                         std::clamp(frame.top(), area.top(), std::max(area.top(), area.bottom() - grown.height() - extra.height() + 1)));
    main->move(mainMovedTo);
}

// The panel's own close button closes the window in it.
bool TRunForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == panel && event->type() == QEvent::Close) {
        reject();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// One row a variable: its name, its starting value (editable) and its value.
void TRunForm::Start(std::vector<std::string> lines)
{
    if (executor && lines == lines_) {
        Button3Click();  // the same program: its starting values stay
        return;
    }
    lines_ = lines;
    executor = std::make_unique<minipas::Executor>(std::move(lines));
    showing = true;
    const auto& variables = executor->Variables();
    refused.assign(variables.size(), false);
    ui->StringGrid1->clearSpans();
    ui->StringGrid1->setRowCount(static_cast<int>(variables.size()));
    for (int row = 0; row < static_cast<int>(variables.size()); ++row) {
        auto* name = new QTableWidgetItem(QStringFromCp1251(variables[row].name));
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        ui->StringGrid1->setItem(row, kNameColumn, name);
        ui->StringGrid1->setItem(row, kStartColumn, new QTableWidgetItem(ValueText(variables[row].value)));
        for (int column : {kValueColumn, kHexColumn}) {
            auto* value = new QTableWidgetItem;
            value->setFlags(value->flags() & ~Qt::ItemIsEditable);
            ui->StringGrid1->setItem(row, column, value);
        }
    }
    showing = false;
    ShowState();
}

int TRunForm::RowOf(int variable) const
{
    return variable + static_cast<int>(std::count(refused.begin(), refused.begin() + variable, true));
}

int TRunForm::VariableOf(int row) const
{
    for (int variable = 0; variable < static_cast<int>(refused.size()); ++variable) {
        const int at = RowOf(variable);
        if (at == row)
            return variable;
        if (at > row)
            break;
    }
    return -1;
}

// A starting value typed in: the run starts again from the new values. One
// that is refused stays in its cell to be corrected, the reason in a row
// under it; the run keeps the last value taken.
void TRunForm::StartValueEdited(int row, int column)
{
    const int variable = VariableOf(row);
    if (showing || column != kStartColumn || !executor || variable < 0)
        return;
    QTableWidgetItem* item = ui->StringGrid1->item(row, column);
    const std::string typed = item->text().toStdString();
    const std::string_view refusal = minipas::StartValueRefusal(typed);
    ShowRefusal(variable, QStringFromUtf8(refusal));
    if (!refusal.empty()) {
        ui->Label7->setText(QStringFromUtf8(refusal));
        return;
    }
    std::optional<std::int16_t> value;
    minipas::ParseStartValue(typed, value);
    const QSignalBlocker quiet(ui->StringGrid1);
    item->setText(ValueText(value));  // as the run reads it
    executor->SetStart(executor->Variables()[static_cast<std::size_t>(variable)].name, value);
    Button3Click();
}

// The refusal's row under the variable's, across the table and as high as
// its wrapped text; its cell in the refusal's colour. None: both go.
void TRunForm::ShowRefusal(int variable, const QString& refusal)
{
    QTableWidget* table = ui->StringGrid1;
    const int row = RowOf(variable);
    showing = true;
    table->item(row, kStartColumn)->setForeground(refusal.isEmpty() ? QBrush() : QBrush(kRefusedColour));
    if (refused[std::size_t(variable)]) {
        table->removeRow(row + 1);
        refused[std::size_t(variable)] = false;
    }
    if (!refusal.isEmpty()) {
        table->insertRow(row + 1);
        auto* note = new QTableWidgetItem(refusal);
        note->setFlags(Qt::ItemIsEnabled);
        note->setData(kRefusalRole, true);
        table->setItem(row + 1, kNameColumn, note);
        table->setSpan(row + 1, kNameColumn, 1, table->columnCount());
        refused[std::size_t(variable)] = true;
        FitRefusals();
        table->scrollToItem(note);
    }
    showing = false;
}

// Each refusal's row as high as its text wrapped at the row's width.
void TRunForm::FitRefusals()
{
    QTableWidget* table = ui->StringGrid1;
    int width = 0;
    for (int column = 0; column < table->columnCount(); ++column)
        width += table->columnWidth(column);
    const QFontMetrics metrics(table->font());
    for (int variable = 0; variable < static_cast<int>(refused.size()); ++variable) {
        if (!refused[std::size_t(variable)])
            continue;
        const int row = RowOf(variable) + 1;
        const QRect text = metrics.boundingRect(QRect(0, 0, std::max(1, width - 2 * kRefusalMargin), 1 << 16),
                                                Qt::TextWordWrap, table->item(row, kNameColumn)->text());
        table->setRowHeight(row, std::max(table->verticalHeader()->defaultSectionSize(), text.height() + kRefusalMargin));
    }
}

void TRunForm::Button1Click()
{
    if (executor)
        executor->Step();
    ShowState();
}

// The executor ends a run that never stops by its step limit.
void TRunForm::Button2Click()
{
    if (executor)
        executor->Run();
    ShowState();
}

void TRunForm::Button3Click()
{
    if (executor)
        executor->Restart();
    ShowState();
}

void TRunForm::ShowState()
{
    if (!executor)
        return;
    ShowVariables();
    ShowRegisters();
    ShowNextLine();
    const bool running = executor->Kind() == minipas::StopKind::kRunning;
    ui->Button1->setEnabled(running);
    ui->Button2->setEnabled(running);
    const QString steps = QString::fromUtf8(RunText::kSteps).arg(executor->Steps());
    ui->Label7->setText(running ? steps : steps + QStringLiteral(". ") + QStringFromUtf8(executor->Message()));
    emit LineAboutToRun(executor->CurrentLine());
    emit StoppedAt(executor->StopLine());
}

void TRunForm::ShowVariables()
{
    const auto& changes = executor->LastChanges();
    const auto& variables = executor->Variables();
    showing = true;
    for (int variable = 0; variable < static_cast<int>(variables.size()); ++variable) {
        const int row = RowOf(variable);
        QTableWidgetItem* value = ui->StringGrid1->item(row, kValueColumn);
        value->setText(ValueText(variables[variable].value));
        bool changed = std::find(changes.begin(), changes.end(), variables[variable].name) != changes.end();
        value->setBackground(changed ? QBrush(kChangedColour) : QBrush());
        ui->StringGrid1->item(row, kHexColumn)->setText(HexText(variables[variable].value));
    }
    showing = false;
}

void TRunForm::ShowRegisters()
{
    const auto& changes = executor->LastChanges();
    auto mark = [&](QLabel* label, const char* name) {
        bool changed = std::find(changes.begin(), changes.end(), name) != changes.end();
        label->setStyleSheet(changed ? QStringLiteral("background: rgb(190, 240, 190)") : QString());
    };
    const std::optional<std::int16_t> ax = executor->Ax();
    ui->Label2->setText(ax ? QStringLiteral("%1 (%2)").arg(QStringFromUtf8(executor->AxText()), HexText(ax))
                           : QStringFromUtf8(executor->AxText()));
    const std::optional<bool> zero = executor->ZeroFlag();  // unknown before the first comparison
    ui->Label4->setText(!zero ? QString::fromUtf8(RunText::kUnset) : *zero ? QStringLiteral("1") : QStringLiteral("0"));
    mark(ui->Label2, "AX");
    mark(ui->Label4, "ZF");
}

void TRunForm::ShowNextLine()
{
    const int line = executor->CurrentLine();
    const int stopped = executor->StopLine();
    if (stopped >= 0 && stopped < int(lines_.size())) {  // where and on what the run stopped
        ui->Label5->setText(QString::fromUtf8(RunText::kStoppedAt)
                                .arg(stopped + 1)
                                .arg(QStringFromCp1251(lines_[std::size_t(stopped)])));
        ui->Label6->setText(QStringFromUtf8(executor->Note(stopped)));
        return;
    }
    if (line < 0) {
        ui->Label5->setText(QString::fromUtf8(RunText::kNoNextLine));
        ui->Label6->clear();
        return;
    }
    ui->Label5->setText(QString::fromUtf8(RunText::kNextLine).arg(line + 1));
    ui->Label6->setText(QStringFromUtf8(executor->Note(line)));
}
