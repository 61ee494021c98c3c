/*
 * Draws the checked program's flowchart and keeps one statement marked on it. Start rebuilds the
 * whole picture and must run first; until it does, the shapes are empty. Caret moves
 * (SelectWords), run steps (RunAt) and clicks on the picture all end in Mark. Mark shifts the
 * drawn range when the statement has no shape in it, then redraws and scrolls. The fields range,
 * shapes, current, ranLast and taken are shared by these paths, and Draw renders only from them.
 */
#include "SchemeUnit.h"
#include "ui_SchemeUnit.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include "MemoryEdge.h"
#include "Strings.h"
#include "statements.h"

TSchemeForm::TSchemeForm(const minipas::Tables& tables, QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::TSchemeForm)
    , tables(tables)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("SchemeForm"));

    connect(ui->Picture1, &SvgPicture::Clicked, this, GuardedSlot(this, &TSchemeForm::PictureClicked));
    connect(ui->Button1, &QPushButton::clicked, this, GuardedSlot(this, &TSchemeForm::Button1Click));
    connect(ui->Button2, &QPushButton::clicked, this, &QDialog::accept);

    setWindowTitle(QString::fromUtf8(SchemeText::kCaption));
    ui->Button1->setText(QString::fromUtf8(SchemeText::kSave));
    ui->Button2->setText(QString::fromUtf8(SchemeText::kClose));
}

TSchemeForm::~TSchemeForm()
{
    delete ui;
}

void TSchemeForm::Start()
{
    count = minipas::StatementCount(tables);
    current = ranLast = 0;
    taken = {};
    // With count 150 the default range is kept, which draws the program whole; with count 250 only
    // statements within kRadius (40) of statement 1 are drawn.
    range = count <= kWholeUpTo ? minipas::StatementRange{} : minipas::AroundStatement(1, kRadius);
    shapes = minipas::FlowShapes(tables, range);
    Draw();
    ui->ScrollBox1->ensureVisible(0, 0);
}

void TSchemeForm::SelectWords(std::int32_t first, std::int32_t)
{
    if (isVisible())
        Mark(minipas::StatementOfWord(tables, first), true);
}

// A statement the window does not draw moves the window to it.
// The branch is read once, as the run comes to the CASE: its selector
// stays as it was while its comparisons run.
void TSchemeForm::RunAt(std::int32_t word, const minipas::Executor* run)
{
    if (!isVisible())
        return;
    const std::int32_t statement = word > 0 ? minipas::StatementOfWord(tables, word) : 0;
    // The branch is recomputed only when the statement changes, so repeated steps inside one
    // statement keep the branch read on arrival.
    const bool moved = statement != ranLast;
    if (moved) {
        ranLast = statement;
        // An unset variable yields no value, which leaves BranchOfRun to decide without it.
        taken = run ? minipas::BranchOfRun(tables, statement, [run](std::string_view name) {
            for (const minipas::RunVariable& variable : run->Variables())
                if (variable.name == name && variable.value)
                    return std::optional<std::int64_t>(*variable.value);
            return std::optional<std::int64_t>();
        })
                    : minipas::BranchTaken{};
    }
    // Passing moved as redraw forces a new picture when only the taken branch changed, for example
    // when the caret had already marked this statement.
    Mark(statement, true, moved);
}

void TSchemeForm::Mark(std::int32_t statement, bool scroll, bool redraw)
{
    // Statement 0 never shifts the range; any other statement outside the drawn shapes recentres
    // it, so the next FlowShapes call gives it a shape.
    const bool moved = statement > 0 && !minipas::ShapeOfStatement(shapes, statement);
    if (moved) {
        range = minipas::AroundStatement(statement, kRadius);
        shapes = minipas::FlowShapes(tables, range);
    }
    // Skipping Draw when nothing changed avoids rebuilding the SVG on every caret move within one
    // statement.
    if (moved || redraw || statement != current) {
        current = statement;
        Draw();
    }
    if (scroll)
        ScrollTo(statement);
}

void TSchemeForm::Draw()
{
    ui->Picture1->Show(minipas::FlowchartSvg(tables, range, {current, taken}));
}

void TSchemeForm::ScrollTo(std::int32_t statement)
{
    // The shape's centre is kept visible with margins of half its width plus 20 and its full
    // height plus 20. For x=100, width=60, y=200, height=40 that is point (130,220) with margins
    // 50 and 60.
    if (const minipas::FlowShape* shape = minipas::ShapeOfStatement(shapes, statement))
        ui->ScrollBox1->ensureVisible(shape->x + shape->width / 2, shape->y + shape->height / 2, shape->width / 2 + 20,
                                      shape->height + 20);
}

void TSchemeForm::PictureClicked(QPoint at)
{
    const std::int32_t statement = minipas::StatementAt(shapes, at.x(), at.y());
    const minipas::FlowShape* shape = minipas::ShapeOfStatement(shapes, statement);
    // A click outside every shape neither marks nor signals.
    if (!shape)
        return;
    // No scroll, since the clicked shape is already in view.
    Mark(statement, false);
    emit WordsChosen(shape->firstWord, shape->lastWord);
}

// The suffix chosen decides the form; a name without one takes the
// filter's.
void TSchemeForm::Button1Click()
{
    QString filter;
    QString path = QFileDialog::getSaveFileName(this, QString::fromUtf8(SchemeText::kSaveCaption), QString(),
                                                QString::fromUtf8(SchemeText::kSaveFilters), &filter);
    if (path.isEmpty())
        return;
    // "chart" saved with the PNG filter becomes "chart.png"; "a.txt" keeps its suffix and
    // SavePicture writes it as SVG.
    if (QFileInfo(path).suffix().isEmpty())
        path += filter.contains(QLatin1String("*.png")) ? QLatin1String(".png") : QLatin1String(".svg");
    SavePicture(path);
}

bool TSchemeForm::SavePicture(const QString& path)
{
    const QString failure = ui->Picture1->SaveTo(path);
    if (!failure.isEmpty())
        QMessageBox::warning(this, QString::fromUtf8(SchemeText::kCaption),
                             QString::fromUtf8(SchemeText::kNotSaved).arg(failure));
    return failure.isEmpty();
}
