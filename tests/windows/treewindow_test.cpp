// The window "Разбор" driven through its real widgets on the offscreen
// platform: opened after F10 on the example, stepped to the first
// assignment, a node picked and its words marked in the panes, a caret in a
// pane picking its node, and a failed check opening on its failing node.

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QAbstractItemModelTester>
#include <QTreeView>
#include <QtTest>

#include "MainUnit.h"
#include "MemoEdit.h"
#include "PaneLinks.h"
#include "SvgPicture.h"
#include "TreeUnit.h"
#include "widgets.h"

namespace {

using Sci = QsciScintillaBase;
using enum minipas::PaneId;

// The main window, its tree window once opened.
struct Fixture {
    TMainForm form;
    TTreeForm* tree = nullptr;

    void Trigger(const char* action) { Child<QAction>(&form, action)->trigger(); }
    void Open()
    {
        Trigger("N21");
        tree = form.findChild<TTreeForm*>();
        QVERIFY(tree && tree->isVisible());
        if (!tree->findChild<QAbstractItemModelTester*>())  // every change the model tells checked against its rows
            new QAbstractItemModelTester(Tree()->model(), QAbstractItemModelTester::FailureReportingMode::QtTest, tree);
    }
    MemoEdit* Memo(minipas::PaneId pane) { return Pane(&form, pane); }
    void Click(const char* button, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            Child<QPushButton>(tree, button)->click();
    }
    QTreeView* Tree() { return Child<QTreeView>(tree, "TreeView1"); }
    QString Text(const QModelIndex& index) { return index.data().toString(); }
    QString Current() { return Text(Tree()->currentIndex()); }
    // The row of the tree under PARENT (the top when invalid).
    QModelIndex Row(int row, const QModelIndex& parent = QModelIndex()) { return Tree()->model()->index(row, 0, parent); }
    QString Expectation() { return Child<QLabel>(tree, "Label2")->text(); }
    // The grammar's highlighted line, by its number from 0; -1 for none.
    int GrammarRow()
    {
        auto* list = Child<QListWidget>(tree, "ListBox1");
        for (int row = 0; row < list->count(); ++row)
            if (list->item(row)->font().bold())
                return row;
        return -1;
    }
    // The diagram shown: its rule, then each marked box and how ("5 current").
    QString Diagram()
    {
        static const QRegularExpression rule(QStringLiteral("data-rule=\"([^\"]+)\"")),
            box(QStringLiteral("data-box=\"([^\"]+)\"[^>]*data-highlight=\"([a-z]+)\""));
        const QString svg = QString::fromUtf8(Child<SvgPicture>(tree, "Picture1")->Svg());
        QString out = rule.match(svg).captured(1);
        for (auto it = box.globalMatch(svg); it.hasNext();) {
            const auto match = it.next();
            out += QStringLiteral(" | %1 %2").arg(match.captured(1), match.captured(2));
        }
        return out;
    }
    // The tree's items, two spaces a level, one a line.
    QString Items()
    {
        QString out;
        const QAbstractItemModel* model = Tree()->model();
        std::function<void(const QModelIndex&, int)> walk = [&](const QModelIndex& parent, int depth) {
            for (int i = 0; i < model->rowCount(parent); ++i) {
                out += QString(2 * depth, QLatin1Char(' ')) + Text(Row(i, parent)) + QLatin1Char('\n');
                walk(Row(i, parent), depth + 1);
            }
        };
        walk(QModelIndex(), 0);
        return out;
    }
};

}  // namespace

class TreeWindowTest : public QObject {
    Q_OBJECT

private slots:
    void opensAfterF10OnTheExample();
    void stepsToTheFirstAssignment();
    void aPickedNodeMarksItsWordsAndACaretPicksANode();
    void aFailedCheckOpensOnItsFailingNode();
    void theDiagramFollowsTheSteps();
};

void TreeWindowTest::opensAfterF10OnTheExample()
{
    Fixture f;
    QAction* item = Child<QAction>(&f.form, "N21");
    QCOMPARE(item->text(), QString::fromUtf8("&Разбор..."));
    QVERIFY(!item->isEnabled());
    f.Trigger("N16");  // phases 1 to 3: no check yet
    f.Trigger("N17");
    f.Trigger("N14");
    QVERIFY(!item->isEnabled());
    f.Trigger("N19");
    QVERIFY(item->isEnabled());
    f.Open();
    QCOMPARE(f.Items(), QString::fromUtf8("Программа []:\n"));
    QCOMPARE(f.Expectation(), QString::fromUtf8("Слово 1 «PROGRAM»: ожидается PROGRAM."));
    QCOMPARE(f.GrammarRow(), 0);
    QCOMPARE(Marked(f.Memo(kMemo1), PaneLinks::kLinkIndicator), QStringLiteral("program"));
    QCOMPARE(Marked(f.Memo(kMemo3), PaneLinks::kLinkIndicator), QStringLiteral("PROGRAM"));

    f.Memo(kMemo1)->setText(f.Memo(kMemo1)->text() + QStringLiteral(" "));  // the source changed: the tree is gone
    QVERIFY(!item->isEnabled());
    QVERIFY(!f.tree->isVisible());
}

void TreeWindowTest::stepsToTheFirstAssignment()
{
    Fixture f;
    f.Trigger("N19");
    f.Open();
    f.Click("Button1", 15);  // words 1 to 15 taken: the assignment holds its target
    QCOMPARE(f.Items(), QString::fromUtf8("Программа [1-15]: PROGRAM LUM ; VAR A , B : INTEGER ; C : ...\n"
                                          "  Заголовок программы [1-3]: PROGRAM LUM ;\n"
                                          "  Раздел описаний [4-13]: VAR A , B : INTEGER ; C : INTEGER\n"
                                          "    Группа имён [5-10]: A , B : INTEGER ;\n"
                                          "    Группа имён [11-13]: C : INTEGER\n"
                                          "  Раздел операторов [14-15]: BEGIN A\n"
                                          "    Присваивание [15-15]: A\n"));
    QCOMPARE(f.Current(), QString::fromUtf8("Присваивание [15-15]: A"));
    QCOMPARE(f.Expectation(), QString::fromUtf8("Слово 16 «:=»: ожидается \":=\"."));
    QCOMPARE(f.GrammarRow(), 5);
    QCOMPARE(Marked(f.Memo(kMemo1), PaneLinks::kLinkIndicator), QStringLiteral(":="));
    QCOMPARE(Marked(f.Memo(kMemo3), PaneLinks::kLinkIndicator), QStringLiteral(":="));

    f.Click("Button2");  // to the end
    QCOMPARE(f.Expectation(), QString::fromUtf8("Разбор закончен: ошибок нет."));
    QCOMPARE(f.Text(f.Row(0)).left(18), QString::fromUtf8("Программа [1-42]: "));
    QVERIFY(!Child<QPushButton>(f.tree, "Button1")->isEnabled());
    f.Click("Button3");  // start again
    QCOMPARE(f.Items(), QString::fromUtf8("Программа []:\n"));
    QVERIFY(Child<QPushButton>(f.tree, "Button1")->isEnabled());
}

void TreeWindowTest::aPickedNodeMarksItsWordsAndACaretPicksANode()
{
    Fixture f;
    f.form.show();  // the panes tell of caret moves as they update on screen
    QVERIFY(QTest::qWaitForWindowExposed(&f.form));
    f.Trigger("N19");
    f.Open();
    f.Click("Button2");
    const QModelIndex statements = f.Row(2, f.Row(0));
    f.Tree()->setCurrentIndex(f.Row(2, statements));  // the CASE
    QCOMPARE(f.Current().left(22), QString::fromUtf8("Оператор CASE [23-38]:"));
    QCOMPARE(f.GrammarRow(), 6);
    QCOMPARE(Marked(f.Memo(kMemo1), PaneLinks::kLinkIndicator), QStringLiteral("case a of /    5: c:=b;/   10: b:=c;/  end"));
    QCOMPARE(Marked(f.Memo(kMemo3), PaneLinks::kLinkIndicator), QStringLiteral("CASE/A/OF/5/:/C/:=/B/;/10/:/B/:=/C/;/END"));
    const QString caseLines = Marked(f.Memo(kMemo8), PaneLinks::kLinkIndicator);  // the CASE's 21 assembler lines
    QVERIFY2(caseLines.startsWith(QStringLiteral("     ; CASE/     mov AX,A/")) && caseLines.endsWith(QStringLiteral("/_M2a:/_N1:")),
             qPrintable(caseLines));
    QCOMPARE(caseLines.count(QLatin1Char('/')), 20);
    f.Tree()->setCurrentIndex(f.Row(1, f.Row(0)));  // the declarations: the variables' data lines
    QCOMPARE(Marked(f.Memo(kMemo8), PaneLinks::kLinkIndicator).simplified(), QStringLiteral("A dw ?/ B dw ?/ C dw ?"));

    // A caret on the word "B" of the second alternative: its assignment.
    Child<QTabWidget>(&f.form, "PageControl1")->setCurrentIndex(1);
    f.Memo(kMemo3)->setFocus();
    f.Memo(kMemo3)->setCursorPosition(35, 0);  // word 36
    QTRY_COMPARE(f.Current(), QString::fromUtf8("Присваивание [34-37]: B := C ;"));
    QCOMPARE(f.GrammarRow(), 5);
}

void TreeWindowTest::aFailedCheckOpensOnItsFailingNode()
{
    Fixture f;
    f.Memo(kMemo1)->setText(QStringLiteral("program p; var a:integer begin\n  case a of 1: a:=a; a end"));
    for (const auto& command : TMainForm::kPhaseCommands)
        if (command.phase >= 1 && command.phase <= 4)
            f.Trigger(command.action);
    f.Open();
    QCOMPARE(f.Current(), QString::fromUtf8("Оператор CASE [9-17]: CASE A OF 1 : A := A ;"));
    QCOMPARE(f.Expectation(),
             QString::fromUtf8("Ошибка на слове 18 «A»: ожидалось метка CASE (литерал) или END. "
                               "Не найдена <МЕТКА CASE>"));
    QCOMPARE(f.GrammarRow(), 6);
    QVERIFY(!Child<QPushButton>(f.tree, "Button1")->isEnabled());
    f.Click("Button3");
    QVERIFY(Child<QPushButton>(f.tree, "Button1")->isEnabled());
    f.Click("Button2");  // to the end: the failing node again
    QCOMPARE(f.Current(), QString::fromUtf8("Оператор CASE [9-17]: CASE A OF 1 : A := A ;"));
}

// The rule's diagram and the boxes the check's test accepts, step by step;
// past the last word the program's diagram with nothing marked; the
// failing word's place in red.
void TreeWindowTest::theDiagramFollowsTheSteps()
{
    Fixture f;
    f.Trigger("N19");
    f.Open();
    QStringList steps;
    for (int i = 0; i < 16; ++i, f.Click("Button1"))
        steps << f.Diagram();
    QCOMPARE(steps.join(QLatin1Char('\n')), QString::fromUtf8("Заголовок программы | 0 current\n"  // PROGRAM
                                                              "Заголовок программы | 1 current\n"
                                                              "Заголовок программы | 2 current\n"
                                                              "Раздел описаний | 0 current\n"  // VAR
                                                              "Группа имён | 0 current\n"
                                                              "Группа имён | 1 current | 3 current\n"  // "," or ":"
                                                              "Группа имён | 2 current\n"
                                                              "Группа имён | 1 current | 3 current\n"
                                                              "Группа имён | 4 current\n"  // INTEGER
                                                              "Раздел описаний | 2 current | end current\n"
                                                              "Группа имён | 0 current\n"
                                                              "Группа имён | 1 current | 3 current\n"
                                                              "Группа имён | 4 current\n"
                                                              "Раздел описаний | 2 current | end current\n"
                                                              "Раздел операторов | 1 current | 3 current | 4 current | 5 current\n"
                                                              "Присваивание | 1 current"));  // ":="
    f.Click("Button2");
    QCOMPARE(f.Diagram(), QString::fromUtf8("Программа"));
    f.Click("Button3");
    QCOMPARE(f.Diagram(), steps.front());

    f.Memo(kMemo1)->setText(QStringLiteral("program p; var a:integer begin\n  case a of 1: a:=a; a end"));
    for (const auto& command : TMainForm::kPhaseCommands)
        if (command.phase >= 1 && command.phase <= 4)
            f.Trigger(command.action);
    f.Open();
    QCOMPARE(f.Diagram(), QString::fromUtf8("Оператор CASE | 4 failed | 5 failed"));  // a label or END
}

QTEST_MAIN(TreeWindowTest)
#include "treewindow_test.moc"
