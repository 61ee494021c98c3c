// The window "Выполнение" driven through its real widgets on the offscreen
// platform: the menu item, step, run to the end, start again, starting
// values, the mark in Memo8 and the notes as Memo8's tooltips; a panel of
// the main window where the screen has no room beside it; the panes live
// while it is open; a text refused before its first step.

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QToolButton>
#include <QToolTip>
#include <QtTest>

#include "MainUnit.h"
#include "MemoEdit.h"
#include "widgets.h"
#include "PaneLinks.h"
#include "RunUnit.h"

class RunWindowTest : public QObject {
    Q_OBJECT

private slots:
    void MenuItemFollowsTheAssemblerPane();
    void StepRunToTheEndAndStartAgain();
    void StartingValuesAndAnUnsetVariable();
    void NotesAsTooltipsInMemo8();
    void APanelWhereTheScreenHasNoRoomBeside();
    void PanesStayLiveWhileTheRunIsOpen_data();
    void PanesStayLiveWhileTheRunIsOpen();
    void ARefusedTextShowsWhereItFails();
};

namespace {

// The main window after F10 on the example program (or SOURCE), and its
// run window: a panel of the main window, as the offscreen screen (800x600)
// leaves no room beside it; a window of its own beside a small main window
// put in the screen's corner.
struct Fixture {
    TMainForm form;
    TRunForm* run = nullptr;

    explicit Fixture(bool beside = false, const QString& source = QString())
    {
        if (beside) {
            form.setMinimumSize(0, 0);
            form.setGeometry(QRect(form.screen()->availableGeometry().topLeft(), QSize(200, 150)));
        }
        form.show();
        if (!source.isEmpty())
            Pane(&form, minipas::kMemo1)->setText(source);
        Child<QAction>(&form, "N19")->trigger();
        Child<QAction>(&form, "N20")->trigger();
        run = form.findChild<TRunForm*>();
    }
    QString Label(const char* name) { return Child<QLabel>(run, name)->text(); }
    void Click(const char* name, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            Child<QPushButton>(run, name)->click();
    }
    QTableWidget* Grid() { return Child<QTableWidget>(run, "StringGrid1"); }
    // The variables as "name start value" rows joined by "|"; a row across
    // the table as "[its text]".
    QString Table()
    {
        QStringList rows;
        for (int row = 0; row < Grid()->rowCount(); ++row)
            rows << (Grid()->columnSpan(row, 0) > 1 ? "[" + Grid()->item(row, 0)->text() + "]"
                                                    : Grid()->item(row, 0)->text() + " " + Grid()->item(row, 1)->text() +
                                                          " " + Grid()->item(row, 2)->text());
        return rows.join('|');
    }
    // The line marked in Memo8 (from 0), -1 when none.
    int Marked()
    {
        return Pane(&form, minipas::kMemo8)->markerFindNext(0, 1 << 1);  // the run marker
    }
    // The line of Memo8 (from 0) that a stopped run marks, -1 when none.
    int StopMarked()
    {
        MemoEdit* memo = Pane(&form, minipas::kMemo8);
        for (int line = 0; line < memo->lines(); ++line)
            if (memo->SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT, 27, memo->positionFromLineIndex(line, 0)))
                return line;
        return -1;
    }
    // The source text that the links mark (the example is ASCII: a byte a
    // character).
    QString SourceMarked()
    {
        MemoEdit* memo = Pane(&form, minipas::kMemo1);
        const QString text = memo->text();
        QString marked;
        for (int at = 0; at < text.size(); ++at)
            if (memo->SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT, PaneLinks::kLinkIndicator, long(at)))
                marked += text[at];
        return marked;
    }
};

}  // namespace

void RunWindowTest::MenuItemFollowsTheAssemblerPane()
{
    TMainForm form;
    QAction* item = Child<QAction>(&form, "N20");
    const QList<QAction*> menu = Child<QMenu>(&form, "N13")->actions();
    QCOMPARE(menu.size(), 11);
    const char* positions[] = {"N16", "N17", "N14", "N15", "ASM1", "", "N19", "", "N20", "N21", "N22"};
    const char* keys[] = {"F1", "F2", "F3", "F4", "F5", "", "F10", "", "", "", ""};
    for (int i = 0; i < menu.size(); ++i) {
        QCOMPARE(menu[i]->objectName(), QString::fromLatin1(positions[i]));
        QCOMPARE(menu[i]->shortcut().toString(), QString::fromLatin1(keys[i]));
    }
    QCOMPARE(item->text(), QString::fromUtf8("Вы&полнение..."));
    QVERIFY(!item->isEnabled());
    Child<QAction>(&form, "N19")->trigger();
    QVERIFY(item->isEnabled());
    Child<QToolButton>(&form, "SpeedButton9")->click();  // new source: every pane empty
    QVERIFY(!item->isEnabled());
    Pane(&form, minipas::kMemo8)->setText("START:\nEND START");  // typed by hand
    QVERIFY(item->isEnabled());
}

void RunWindowTest::StepRunToTheEndAndStartAgain()
{
    Fixture f;
    QVERIFY(f.run && f.run->isVisible());
    QCOMPARE(f.run->windowTitle(), QString::fromUtf8("Выполнение"));
    QCOMPARE(f.Table(), QString("A ? ?|B ? ?|C ? ?"));
    f.Grid()->item(1, 1)->setText("7");
    f.Grid()->item(2, 1)->setText("10");
    QCOMPARE(f.Table(), QString("A ? ?|B 7 7|C 10 10"));
    QCOMPARE(f.Grid()->item(2, 3)->text(), QString("000Ah"));
    QCOMPARE(f.Label("Label4"), QString("?"));  // no comparison yet: the zero flag is unknown
    QCOMPARE(f.Label("Label5"), QString::fromUtf8("Следующая строка (10):"));
    QCOMPARE(f.Label("Label6"), QString::fromUtf8("mov ax,data — загрузить в ax адрес сегмента данных"));
    QCOMPARE(f.Marked(), 9);

    f.Click("Button1", 3);  // mov ax,data; mov ds,ax; mov AX,B
    QCOMPARE(f.Label("Label2"), QString("7 (0007h)"));  // and in hexadecimal
    QVERIFY(!Child<QLabel>(f.run, "Label2")->styleSheet().isEmpty());  // AX changed by the last step
    QCOMPARE(f.Label("Label6"), QString::fromUtf8("mov A,AX — скопировать значение регистра AX в переменную A"));
    QCOMPARE(f.Marked(), 14);
    QCOMPARE(f.SourceMarked(), QString("a:=b"));  // its statement in the source
    f.Click("Button1");
    QCOMPARE(f.Table(), QString("A ? 7|B 7 7|C 10 10"));
    QVERIFY(f.Grid()->item(0, 2)->background().style() != Qt::NoBrush);  // A changed
    QVERIFY(f.Grid()->item(1, 2)->background().style() == Qt::NoBrush);
    QVERIFY(Child<QLabel>(f.run, "Label2")->styleSheet().isEmpty());

    f.Click("Button2");
    QCOMPARE(f.Label("Label2"), QString("19456 (4C00h)"));  // as the text wrote it
    QCOMPARE(f.Label("Label4"), QString("1"));
    QCOMPARE(f.StopMarked(), -1);  // ended, not stopped
    QCOMPARE(f.Table(), QString("A ? 10|B 7 10|C 10 10"));
    QCOMPARE(f.Label("Label7"), QString::fromUtf8("Выполнено шагов: 19. Программа завершена."));
    QCOMPARE(f.Label("Label5"), QString::fromUtf8("Следующей строки нет."));
    QVERIFY(!Child<QPushButton>(f.run, "Button1")->isEnabled());
    QCOMPARE(f.Marked(), -1);

    f.Click("Button3");
    QCOMPARE(f.Table(), QString("A ? ?|B 7 7|C 10 10"));
    QCOMPARE(f.Label("Label7"), QString::fromUtf8("Выполнено шагов: 0"));
    QVERIFY(Child<QPushButton>(f.run, "Button1")->isEnabled());
    QCOMPARE(f.Marked(), 9);
    f.Click("Button4");  // closing takes the mark away
    QCOMPARE(f.Marked(), -1);
    QCOMPARE(f.SourceMarked(), QString());
    Child<QAction>(&f.form, "N20")->trigger();  // open again on the same program: the values stay
    QCOMPARE(f.Table(), QString("A ? ?|B 7 7|C 10 10"));
    QCOMPARE(f.Marked(), 9);
}

// A starting value that is no INTEGER stays in its cell to be corrected,
// the reason in a row of its own under it: across the table, over no other
// row, the columns as wide as before; the run keeps the last value taken.
void RunWindowTest::StartingValuesAndAnUnsetVariable()
{
    Fixture f;
    f.run->show();
    const QString refusal = QString::fromUtf8("Начальное значение — целое число от -32768 до 32767 или \"?\"");
    QList<int> widths;
    for (int column = 0; column < f.Grid()->columnCount(); ++column)
        widths << f.Grid()->columnWidth(column);
    for (const char* bad : {"40000", "abc", "1.5"}) {
        f.Grid()->item(1, 1)->setText(bad);
        QCOMPARE(f.Table(), QString("A ? ?|B %1 ?|[%2]|C ? ?").arg(bad, refusal));
        QCOMPARE(f.Label("Label7"), refusal);
    }
    QTableWidget* grid = f.Grid();
    const QRect note = grid->visualRect(grid->model()->index(2, 0));
    QVERIFY2(grid->viewport()->rect().contains(note), "the refusal lies within the table");
    for (int row : {0, 1, 3})
        QVERIFY(!note.intersects(grid->visualRect(grid->model()->index(row, 0))));
    QVERIFY(note.height() >= QFontMetrics(grid->font()).height());
    QList<int> widthsNow;
    for (int column = 0; column < grid->columnCount(); ++column)
        widthsNow << grid->columnWidth(column);
    QCOMPARE(widthsNow, widths);
    f.Grid()->item(3, 1)->setText("x");  // a second refusal, under C's row
    QCOMPARE(f.Table(), QString("A ? ?|B 1.5 ?|[%1]|C x ?|[%1]").arg(refusal));
    f.Grid()->item(3, 1)->setText("10");  // corrected: its refusal goes, the run takes the value
    QCOMPARE(f.Table(), QString("A ? ?|B 1.5 ?|[%1]|C 10 10").arg(refusal));
    f.Grid()->item(1, 1)->setText(" -5 ");
    f.Grid()->item(2, 1)->setText("?");
    f.Click("Button2");  // C unset: A := C leaves A unset, and CASE A compares it
    QCOMPARE(f.Table(), QString("A ? ?|B -5 -5|C ? ?"));
    QCOMPARE(f.Label("Label7"),
             QString::fromUtf8("Выполнено шагов: 8. Строка 23: значение переменной C не задано (\"?\"), "
                               "сравнивать его нельзя"));
    QCOMPARE(f.Marked(), -1);
    QCOMPARE(f.StopMarked(), 22);  // where it stopped, with its instruction
    QVERIFY2(f.Label("Label5").startsWith(QString::fromUtf8("Остановка на строке 23: ")), qPrintable(f.Label("Label5")));
    f.Click("Button3");
    QCOMPARE(f.StopMarked(), -1);
}

void RunWindowTest::NotesAsTooltipsInMemo8()
{
    TMainForm form;
    form.show();
    Child<QAction>(&form, "N19")->trigger();
    MemoEdit* memo8 = Pane(&form, minipas::kMemo8);
    auto noteAt = [&](int line) {
        memo8->ensureLineVisible(line);
        const long at = memo8->positionFromLineIndex(line, 0);
        const QPoint pos(static_cast<int>(memo8->SendScintilla(QsciScintilla::SCI_POINTXFROMPOSITION, 0, at)) + 2,
                         static_cast<int>(memo8->SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0, at)) +
                             memo8->textHeight(line) / 2);
        QHelpEvent help(QEvent::ToolTip, pos, memo8->viewport()->mapToGlobal(pos));
        QCoreApplication::sendEvent(memo8->viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    // The note, then the statement the line comes from.
    QCOMPARE(noteAt(13), QString::fromUtf8("mov AX,B — скопировать значение переменной B в регистр AX\n"
                                           "Оператор: A := B (строка 5 исходного текста)"));
    QCOMPARE(noteAt(23), QString::fromUtf8("je  _M1 — перейти к метке _M1, если ZF = 1 (сравнённые значения равны)\n"
                                           "Оператор: CASE A OF 5 : C := B ; 10 : B := C ; END (строка 7 исходного текста)"));
    memo8->setText("mov AX,B\n");  // edited by hand: the notes follow the text, the statements go
    QCOMPARE(noteAt(0), QString::fromUtf8("mov AX,B — скопировать значение переменной B в регистр AX"));
}

void RunWindowTest::APanelWhereTheScreenHasNoRoomBeside()
{
    {  // a small main window in the corner: room on its right
        TMainForm form;
        form.setMinimumSize(0, 0);
        form.setGeometry(QRect(form.screen()->availableGeometry().topLeft(), QSize(200, 150)));
        form.show();
        Child<QAction>(&form, "N19")->trigger();
        Child<QAction>(&form, "N20")->trigger();
        TRunForm* run = form.findChild<TRunForm*>();
        QVERIFY(run && run->isWindow() && run->isVisible() && !run->Panel());
        QVERIFY(!run->frameGeometry().intersects(form.frameGeometry()));
    }
    QRect alone;  // where a main window stands without the panel
    {
        TMainForm form;
        form.show();
        alone = QRect(form.pos(), form.size());
    }
    Fixture f;
    QVERIFY(f.run->Panel() && f.run->Panel()->isVisible() && f.run->isVisible());
    const QRect grown(f.form.pos(), f.form.size());
    QVERIFY(grown.height() > alone.height() && grown.top() < alone.top());  // moved up to hold the panel
    QCOMPARE(f.run->window(), &f.form);
    // (that the main window stays within the screen: endtoend_run_panel, on a real display)
    const QRect panel(f.run->mapTo(&f.form, QPoint()), f.run->size());
    QVERIFY(f.form.rect().contains(panel));
    QVERIFY(!panel.intersects(f.form.centralWidget()->geometry()));
    QVERIFY(Pane(&f.form, minipas::kMemo8)->isEnabled());  // live, but as the run read them
    QVERIFY(Pane(&f.form, minipas::kMemo8)->isReadOnly());
    QVERIFY(!Child<QAction>(&f.form, "N19")->isEnabled());
    f.Click("Button1");
    QCOMPARE(f.Marked(), 10);
    f.form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.form));
    QTest::keyClick(Child<QPushButton>(f.run, "Button1"), Qt::Key_F10);  // the phases' keys wait too
    QCOMPARE(f.Marked(), 10);
    f.form.findChild<QDockWidget*>("RunPanel")->close();  // its own close button closes the window in it
    QVERIFY(!f.run->Panel()->isVisible());
    QCOMPARE(f.form.focusWidget(), Pane(&f.form, minipas::kMemo1));  // the keyboard back where it was
    QTRY_COMPARE(QRect(f.form.pos(), f.form.size()), alone);  // back to its size and place
    QCOMPARE(f.Marked(), -1);
    QVERIFY(!Pane(&f.form, minipas::kMemo8)->isReadOnly());
    QVERIFY(Child<QAction>(&f.form, "N19")->isEnabled());
    Child<QAction>(&f.form, "N20")->trigger();  // and opens as a panel again
    QVERIFY(f.run->Panel()->isVisible());
    QTRY_COMPARE(f.form.pos(), grown.topLeft());
    f.form.findChild<QDockWidget*>("RunPanel")->close();
    f.form.move(alone.topLeft() + QPoint(10, 10));  // moved by the student: stays
    Child<QAction>(&f.form, "N20")->trigger();
    f.form.move(f.form.pos() + QPoint(5, 0));
    f.form.findChild<QDockWidget*>("RunPanel")->close();
    QTRY_COMPARE(f.form.size(), alone.size());
    QCOMPARE(f.form.pos().x(), alone.left() + 15);
}

void RunWindowTest::PanesStayLiveWhileTheRunIsOpen_data()
{
    QTest::addColumn<bool>("beside");
    QTest::newRow("a window beside the main one") << true;
    QTest::newRow("a panel in the main window") << false;
}

// Nothing holds the main window while the run is open: the pointer resting
// on a line of Memo8 (through the window system, as a mouse would) marks
// its statement and gives its note; leaving the pane gives back the marks
// of the line about to run. What would change the panes waits.
void RunWindowTest::PanesStayLiveWhileTheRunIsOpen()
{
    QFETCH(bool, beside);
    Fixture f(beside);
    QCOMPARE(f.run->Panel() == nullptr, beside);
    QVERIFY(!QApplication::activeModalWidget());
    f.Click("Button1", 3);
    QCOMPARE(f.SourceMarked(), QString("a:=b"));  // the statement of line 15, about to run
    f.form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.form));
    MemoEdit* memo8 = Pane(&f.form, minipas::kMemo8);
    memo8->setFirstVisibleLine(15);
    const long at = memo8->positionFromLineIndex(18, 1);  // "mov A,AX" of a:=c
    const QPoint pos(int(memo8->SendScintilla(QsciScintilla::SCI_POINTXFROMPOSITION, 0, at)) + 2,
                     int(memo8->SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0, at)) + memo8->textHeight(18) / 2);
    QVERIFY(memo8->viewport()->rect().contains(pos));
    QTest::mouseMove(f.form.windowHandle(), memo8->viewport()->mapTo(&f.form, pos));
    QTRY_COMPARE_WITH_TIMEOUT(f.SourceMarked(), QString("a:=c"), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(QToolTip::isVisible(), 30000);
    QVERIFY2(QToolTip::text().endsWith(QString::fromUtf8("Оператор: A := C (строка 6 исходного текста)")),
             qPrintable(QToolTip::text()));
    QWidget* tabs = Child<QWidget>(&f.form, "PageControl1");
    QTest::mouseMove(f.form.windowHandle(), tabs->mapTo(&f.form, QPoint(2, 2)));  // off the pane
    QTRY_COMPARE(f.SourceMarked(), QString("a:=b"));
    QVERIFY(memo8->isReadOnly());
    QVERIFY(!Child<QAction>(&f.form, "N19")->isEnabled());
    QVERIFY(!Child<QAction>(&f.form, "N3")->isEnabled());
    QVERIFY(Child<QAction>(&f.form, "N9")->isEnabled());  // About changes no pane
    f.Click("Button4");
    QVERIFY(!memo8->isReadOnly());
    QVERIFY(Child<QAction>(&f.form, "N19")->isEnabled());
    auto* save = Child<QToolButton>(&f.form, "SpeedButton5");  // held while the run is open
    save->setFocus();
    Child<QAction>(&f.form, "N20")->trigger();
    f.Click("Button4");
    QCOMPARE(f.form.focusWidget(), save);  // the keyboard back where it was
}

// A CASE label no INTEGER holds, far down the text: the run is refused
// before its first step, and the line at fault is marked in red, scrolled
// into view and named under the state.
void RunWindowTest::ARefusedTextShowsWhereItFails()
{
    QString source = "program p; var a,b:integer begin\n";
    for (int i = 0; i < 15; ++i)
        source += "a:=b;\n";
    source += "case a of 40000: a:=b; end end\n";
    Fixture f(false, source);
    MemoEdit* memo8 = Pane(&f.form, minipas::kMemo8);
    const int line = f.StopMarked();
    QVERIFY2(line > 60 && memo8->text(line).contains("40000"), qPrintable(QString::number(line)));
    QVERIFY(line >= memo8->firstVisibleLine() && line < memo8->firstVisibleLine() + memo8->SendScintilla(QsciScintilla::SCI_LINESONSCREEN));
    QVERIFY(f.Label("Label5").startsWith(QString::fromUtf8("Остановка на строке %1: ").arg(line + 1)));
    QVERIFY(f.Label("Label5").endsWith(QString::fromUtf8("cmp AX,40000")));
    QVERIFY(f.Label("Label7").contains(QString::fromUtf8("метка CASE 40000 не помещается")));
    QVERIFY(!Child<QPushButton>(f.run, "Button1")->isEnabled());
}

QTEST_MAIN(RunWindowTest)
#include "runwindow_test.moc"
