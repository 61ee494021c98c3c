// The window "Схема" driven through its real widgets on the offscreen
// platform: opened after F10 on the example with a shape for every
// statement, a click on a shape marking its statement in the panes, a
// caret in a pane marking its shape, a run marking the statement about to
// run and the branch it took, a window of statements on a large program,
// the picture saved, and a failed check leaving it unavailable.

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "MainUnit.h"
#include "MemoEdit.h"
#include "PaneLinks.h"
#include "RunUnit.h"
#include "SchemeUnit.h"
#include "SvgPicture.h"
#include "widgets.h"

namespace {

using enum minipas::PaneId;

// The main window shown (the panes tell of caret moves as they update on
// screen) and its scheme window once opened.
struct Fixture {
    TMainForm form;
    TSchemeForm* scheme = nullptr;

    Fixture()
    {
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
    }
    QAction* Item() { return Child<QAction>(&form, "N22"); }
    void Trigger(const char* action) { Child<QAction>(&form, action)->trigger(); }
    void Open()
    {
        Trigger("N22");
        scheme = form.findChild<TSchemeForm*>();
        QVERIFY(scheme && scheme->isVisible());
    }
    SvgPicture* Picture() { return Child<SvgPicture>(scheme, "Picture1"); }
    QString Svg() { return QString::fromUtf8(Picture()->Svg()); }
    // The statement whose group the picture marks, 0 for none (and never two).
    int Highlighted()
    {
        static const QRegularExpression marked(QStringLiteral("data-statement=\"(\\d+)\"[^>]*data-highlight=\"current\""));
        const auto matches = marked.globalMatch(Svg());
        int statement = 0, count = 0;
        for (auto it = matches; it.hasNext(); ++count)
            statement = it.next().captured(1).toInt();
        return count == 1 ? statement : count == 0 ? 0 : -1;
    }
    // The branch drawn thicker ("2", "none"), empty for none.
    QString Taken()
    {
        static const QRegularExpression taken(QStringLiteral("data-branch=\"([^\"]+)\"[^>]*data-taken"));
        return taken.match(Svg()).captured(1);
    }
    void ClickShape(const minipas::FlowShape& shape)
    {
        QTest::mouseClick(Picture(), Qt::LeftButton, {}, QPoint(shape.x + shape.width / 2, shape.y + shape.height / 2));
    }
    MemoEdit* Memo(minipas::PaneId pane) { return Pane(&form, pane); }
};

// The example's statements as the source pane marks them.
const char* const kExampleStatements[] = {
    "a:=b;", "a:=c;", "case a of /    5: c:=b;/   10: b:=c;/  end", "c:=b;", "b:=c;", "c:=a",
};

}  // namespace

class SchemeWindowTest : public QObject {
    Q_OBJECT

private slots:
    void opensAfterACleanCheckWithAShapeForEveryStatement();
    void aClickOnAShapeMarksItsStatementInThePanes();
    void aCaretInAPaneMarksItsShape();
    void aLargeProgramShowsAWindowThatFollowsTheCaret();
    void aRunMarksTheStatementAboutToRunAndTheBranchTaken();
    void savesThePictureAsSvgOrPng();
    void aFailedCheckLeavesItUnavailable();
};

void SchemeWindowTest::opensAfterACleanCheckWithAShapeForEveryStatement()
{
    Fixture f;
    QCOMPARE(f.Item()->text(), QString::fromUtf8("&Схема..."));
    const QList<QAction*> menu = Child<QMenu>(&f.form, "N13")->actions();
    QCOMPARE(menu.indexOf(f.Item()), menu.indexOf(Child<QAction>(&f.form, "N21")) + 1);
    QVERIFY(!f.Item()->isEnabled());
    f.Trigger("N19");
    QVERIFY(f.Item()->isEnabled());
    f.Open();
    QCOMPARE(f.scheme->windowTitle(), QString::fromUtf8("Схема"));
    QCOMPARE(f.scheme->Shapes().size(), std::size(kExampleStatements));
    QCOMPARE(f.Svg().count(QStringLiteral("data-statement=")), qsizetype(std::size(kExampleStatements)));
    QCOMPARE(f.Picture()->size().isEmpty(), false);
    QCOMPARE(f.Highlighted(), 0);
}

void SchemeWindowTest::aClickOnAShapeMarksItsStatementInThePanes()
{
    Fixture f;
    f.Trigger("N19");
    f.Open();
    for (const minipas::FlowShape& shape : f.scheme->Shapes()) {
        f.ClickShape(shape);
        QCOMPARE(Marked(f.Memo(kMemo1), PaneLinks::kLinkIndicator),
                 QString::fromUtf8(kExampleStatements[shape.statement - 1]));
        QCOMPARE(f.Highlighted(), shape.statement);
    }
    const minipas::FlowShape& first = f.scheme->Shapes().front();
    QTest::mouseClick(f.Picture(), Qt::LeftButton, {}, QPoint(first.x - 5, first.y - 5));  // beside every shape
    QCOMPARE(f.Highlighted(), 6);  // nothing changes
}

void SchemeWindowTest::aCaretInAPaneMarksItsShape()
{
    Fixture f;
    f.Trigger("N19");
    f.Open();
    MemoEdit* source = f.Memo(kMemo1);
    source->setFocus();
    // line, column of the caret: the statement marked (a label belongs to its CASE)
    const int carets[][3] = {{5, 4, 2}, {7, 7, 4}, {7, 5, 3}, {10, 3, 6}, {0, 2, 0}, {4, 4, 1}};
    for (const auto& [line, column, statement] : carets) {
        source->setCursorPosition(line, column);
        QTRY_COMPARE(f.Highlighted(), statement);
        QCOMPARE(f.scheme->Current(), statement);
    }
}

// Many more statements than the window draws whole: a window around the
// first, then around the statement of the caret near the end, scrolled to.
void SchemeWindowTest::aLargeProgramShowsAWindowThatFollowsTheCaret()
{
    constexpr int kStatements = 3 * TSchemeForm::kWholeUpTo;
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("large.pas")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("program large; var a,b:integer begin\r\n");
    for (int i = 0; i < kStatements; ++i)
        file.write("  a:=b;\r\n");
    file.write("  a:=b\r\nend\r\n");
    file.close();
    Fixture f;
    f.form.OpenFile(file.fileName());
    f.Trigger("N19");
    f.Open();
    QCOMPARE(f.scheme->Range().first, 1);
    QCOMPARE(int(f.scheme->Shapes().size()), TSchemeForm::kRadius + 1);
    f.Memo(kMemo1)->setFocus();
    f.Memo(kMemo1)->setCursorPosition(kStatements, 3);  // statement kStatements
    QTRY_COMPARE(f.Highlighted(), kStatements);
    QCOMPARE(f.scheme->Range().first, kStatements - TSchemeForm::kRadius);
    QVERIFY(int(f.scheme->Shapes().size()) <= 2 * TSchemeForm::kRadius + 1);
    const minipas::FlowShape* shape = minipas::ShapeOfStatement(f.scheme->Shapes(), kStatements);
    QVERIFY(shape);
    const QScrollArea* area = Child<QScrollArea>(f.scheme, "ScrollBox1");
    const int top = area->verticalScrollBar()->value();
    QVERIFY(shape->y >= top && shape->y + shape->height <= top + area->viewport()->height());
}

// C's starting value, which A takes before the CASE, picks the branch
// drawn thicker while the CASE runs (its alternatives' lines are its own).
void SchemeWindowTest::aRunMarksTheStatementAboutToRunAndTheBranchTaken()
{
    const struct {
        const char* c;
        const char* taken;
    } runs[] = {{"5", "1"}, {"10", "2"}, {"7", "none"}};
    for (const auto& run : runs) {
        Fixture f;
        f.Trigger("N19");
        f.Open();
        f.Trigger("N20");
        auto* form = f.form.findChild<TRunForm*>();
        QVERIFY(form);
        auto* grid = Child<QTableWidget>(form, "StringGrid1");
        grid->item(1, 1)->setText(QStringLiteral("1"));  // B
        grid->item(2, 1)->setText(QString::fromLatin1(run.c));
        QList<int> statements;
        QString takenInCase;
        for (int step = 0; step < 100 && !statements.contains(6); ++step) {
            Child<QPushButton>(form, "Button1")->click();
            if (f.Highlighted() == 3)
                takenInCase = f.Taken();
            if (statements.isEmpty() || statements.back() != f.Highlighted())
                statements << f.Highlighted();
        }
        QCOMPARE(statements, QList<int>({0, 1, 2, 3, 6}));  // 0: the lines before the first statement
        QCOMPARE(takenInCase, QString::fromLatin1(run.taken));
        QCOMPARE(f.Taken(), QString());  // past the CASE
    }
}

void SchemeWindowTest::savesThePictureAsSvgOrPng()
{
    Fixture f;
    f.Trigger("N19");
    f.Open();
    QTemporaryDir dir;
    const QString svg = dir.filePath(QStringLiteral("p.svg")), png = dir.filePath(QStringLiteral("p.PNG"));
    QVERIFY(f.scheme->SavePicture(svg));
    QFile saved(svg);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), f.Picture()->Svg());
    QVERIFY(f.scheme->SavePicture(png));
    const QImage image(png, "png");
    QCOMPARE(image.size(), f.Picture()->size());
    QCOMPARE(image.pixelColor(1, 1), QColor(Qt::white));
}

void SchemeWindowTest::aFailedCheckLeavesItUnavailable()
{
    Fixture f;
    f.Trigger("N19");
    f.Open();
    f.Memo(kMemo1)->setText(QStringLiteral("program p; var a:integer begin\n  case a of 1: a:=a; a end"));
    QVERIFY(!f.Item()->isEnabled());
    QVERIFY(!f.scheme->isVisible());  // its program is gone
    for (const auto& command : TMainForm::kPhaseCommands)
        if (command.phase >= 1 && command.phase <= 4)
            f.Trigger(command.action);
    QVERIFY(!f.Item()->isEnabled());
    QVERIFY(Child<QAction>(&f.form, "N21")->isEnabled());  // the tree shows the failing check
}

QTEST_MAIN(SchemeWindowTest)
#include "schemewindow_test.moc"
