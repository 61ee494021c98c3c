#include "RunUnit.h"
#include "ui_RunUnit.h"

#include <QDockWidget>
#include <QHeaderView>
#include <QMainWindow>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidgetItem>
#include <QToolTip>

#include <algorithm>

#include "CentreOnScreen.h"
#include "MemoryEdge.h"
#include "QtText.h"
#include "RunStrings.h"
#include "codepage.h"

namespace {

const QColor kChangedColour(190, 240, 190);  // what the last step changed, pale green
enum Column { kNameColumn = 0, kStartColumn = 1, kValueColumn = 2, kHexColumn = 3 };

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

    setWindowTitle(QString::fromUtf8(RunText::kCaption));
    QStringList columns;
    for (const char* column : RunText::kColumns)
        columns << QString::fromUtf8(column);
    columns << QString::fromUtf8(RunText::kHexColumn);
    ui->StringGrid1->setColumnCount(int(columns.size()));
    ui->StringGrid1->setHorizontalHeaderLabels(columns);
    ui->StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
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
        open();  // window-modal: the panes stay as the run read them
        return;
    }
    focusBefore = main->focusWidget();
    HoldMain(main);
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
        ReleaseMain();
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

// As a window-modal window would: the menus and the panes wait for the panel.
void TRunForm::HoldMain(QMainWindow* main)
{
    for (QWidget* part : main->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (part == panel || part->isWindow() || !part->isEnabled())
            continue;
        part->setEnabled(false);
        held << part;
    }
}

void TRunForm::ReleaseMain()
{
    for (const QPointer<QWidget>& part : held)
        if (part)
            part->setEnabled(true);
    held.clear();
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
    ui->StringGrid1->setRowCount(static_cast<int>(variables.size()));
    for (int row = 0; row < static_cast<int>(variables.size()); ++row) {
        auto* name = new QTableWidgetItem(QStringFromCp1251(variables[row].name));
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        ui->StringGrid1->setItem(row, kNameColumn, name);
        auto* start = new QTableWidgetItem(ValueText(variables[row].value));
        start->setData(Qt::UserRole, start->text());  // the last good starting value
        ui->StringGrid1->setItem(row, kStartColumn, start);
        for (int column : {kValueColumn, kHexColumn}) {
            auto* value = new QTableWidgetItem;
            value->setFlags(value->flags() & ~Qt::ItemIsEditable);
            ui->StringGrid1->setItem(row, column, value);
        }
    }
    showing = false;
    ShowState();
}

// A starting value typed in: the run starts again from the new values.
void TRunForm::StartValueEdited(int row, int column)
{
    if (showing || column != kStartColumn || !executor)
        return;
    QTableWidgetItem* item = ui->StringGrid1->item(row, column);
    const minipas::RunVariable& variable = executor->Variables()[static_cast<std::size_t>(row)];
    std::optional<std::int16_t> value;
    if (!minipas::ParseStartValue(item->text().toStdString(), value)) {  // refused at once, and said where
        ui->Label7->setText(QString::fromUtf8(RunText::kBadStart));
        const QRect cell = ui->StringGrid1->visualItemRect(item);
        QToolTip::showText(ui->StringGrid1->viewport()->mapToGlobal(cell.bottomLeft()),
                           QString::fromUtf8(RunText::kBadStart), ui->StringGrid1->viewport());
        const QSignalBlocker quiet(ui->StringGrid1);
        item->setText(item->data(Qt::UserRole).toString());
        return;
    }
    const QSignalBlocker quiet(ui->StringGrid1);
    item->setText(ValueText(value));  // as the run reads it
    item->setData(Qt::UserRole, item->text());
    executor->SetStart(variable.name, value);
    Button3Click();
}

void TRunForm::Button1Click()
{
    if (executor) {
        lastLine = executor->CurrentLine();
        executor->Step();
    }
    ShowState();
}

// Step by step, so that the line a stopped run stopped on is known; the
// executor ends a run that never stops by its step limit.
void TRunForm::Button2Click()
{
    while (executor && executor->Kind() == minipas::StopKind::kRunning) {
        lastLine = executor->CurrentLine();
        executor->Step();
    }
    ShowState();
}

void TRunForm::Button3Click()
{
    lastLine = -1;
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
    emit StoppedAt(StopLine());
}

void TRunForm::ShowVariables()
{
    const auto& changes = executor->LastChanges();
    const auto& variables = executor->Variables();
    showing = true;
    for (int row = 0; row < static_cast<int>(variables.size()); ++row) {
        QTableWidgetItem* value = ui->StringGrid1->item(row, kValueColumn);
        value->setText(ValueText(variables[row].value));
        bool changed = std::find(changes.begin(), changes.end(), variables[row].name) != changes.end();
        value->setBackground(changed ? QBrush(kChangedColour) : QBrush());
        ui->StringGrid1->item(row, kHexColumn)->setText(HexText(variables[row].value));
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

// The line a run stopped on without ending: the last one it ran.
int TRunForm::StopLine() const
{
    const minipas::StopKind kind = executor ? executor->Kind() : minipas::StopKind::kRunning;
    if (kind == minipas::StopKind::kRunning || kind == minipas::StopKind::kEnded)
        return -1;
    return lastLine >= 0 && lastLine < int(lines_.size()) ? lastLine : -1;
}

void TRunForm::ShowNextLine()
{
    const int line = executor->CurrentLine();
    const int stopped = StopLine();
    if (stopped >= 0) {  // where and on what the run stopped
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
