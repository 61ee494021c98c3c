// The links between the main window's panes, on the offscreen platform:
// the error's place after F10, the counterparts of the caret's item, the
// links dropped by an edit by hand, the statement bands and the tooltips.

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <QToolTip>
#include <QtTest>

#include <memory>
#include <utility>
#include <vector>

#include "MainUnit.h"
#include "MemoEdit.h"
#include "PaneLinks.h"
#include "widgets.h"

namespace {

using Sci = QsciScintillaBase;
using enum minipas::PaneId;

// The caret's line and character column, from 1: "2:6".
QString Caret(MemoEdit* memo)
{
    int line = 0, index = 0;
    memo->getCursorPosition(&line, &index);
    const long start = memo->SendScintilla(Sci::SCI_POSITIONFROMLINE, long(line));
    const long column = memo->SendScintilla(Sci::SCI_COUNTCHARACTERS, start, memo->SendScintilla(Sci::SCI_GETCURRENTPOS));
    return QStringLiteral("%1:%2").arg(line + 1).arg(column + 1);
}

}  // namespace

class PaneLinksTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void errorPlaceAfterF10_data();
    void errorPlaceAfterF10();
    void caretInTheAssemblerMarksItsStatement();
    void caretInTheSourceMarksEveryOtherPane();
    void editsByHandDropTheirLinks();
    void statementBandsAndTooltips();
    void thePointerRestingOnAnItem();
    void linksShowOverTheBands();
    void marksStayWhenAPageIsFirstShown();
    void thePointerLeavingAPane();

private:
    MemoEdit* Memo(minipas::PaneId pane) const { return Pane(form, pane); }
    PaneLinks* Links() const { return form->findChild<PaneLinks*>(); }
    // F10, closing the box of a cancelled translation.
    void RunAll();
    // The caret put at the line and character column (from 0) of a pane.
    void PutCaret(minipas::PaneId memo, int line, int column);
    // Every pane's link marks, "Memo1[...] Memo2[...] ...", empty panes left out.
    QString Links1To8() const;

    TMainForm* form = nullptr;
};

void PaneLinksTest::init()
{
    form = new TMainForm;
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form));
}

void PaneLinksTest::cleanup()
{
    delete form;
    form = nullptr;
}

void PaneLinksTest::RunAll()
{
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    closer.start(10);
    QTest::keyClick(form, Qt::Key_F10);
    QApplication::processEvents();
}

void PaneLinksTest::PutCaret(minipas::PaneId memo, int line, int column)
{
    MemoEdit* pane = Memo(memo);
    constexpr int kPageOf[] = {-1, 0, 1, 2, 2, 2, 3, 4};  // by pane
    if (kPageOf[memo] >= 0)
        form->findChild<QTabWidget*>()->setCurrentIndex(kPageOf[memo]);  // a hidden editor tells of no caret
    pane->setFocus();
    // The editor tells of its caret while it paints: once a whole painting
    // after the move has ended, the links have heard of it.
    QSignalSpy painted(pane, &QsciScintillaBase::SCN_PAINTED);
    const long start = pane->SendScintilla(Sci::SCI_POSITIONFROMLINE, long(line));
    pane->SendScintilla(Sci::SCI_GOTOPOS, pane->SendScintilla(Sci::SCI_POSITIONRELATIVE, start, long(column)));
    pane->viewport()->update();  // a painting even where the caret stayed
    QTRY_VERIFY_WITH_TIMEOUT(!painted.isEmpty(), 30000);
}

QString PaneLinksTest::Links1To8() const
{
    QString all;
    for (minipas::PaneId pane : minipas::kAllPanes) {
        const QString marks = Marked(Memo(pane), PaneLinks::kLinkIndicator);
        if (!marks.isEmpty())
            all += QStringLiteral("%1%2[%3]").arg(all.isEmpty() ? QString() : QStringLiteral(" "), PaneName(pane), marks);
    }
    return all;
}

// The caret, the failing word in the source, and its word and lexeme.
void PaneLinksTest::errorPlaceAfterF10_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("expected");  // caret, marks in Memo1, Memo3 and Memo6
    QTest::newRow("a literal as the target") << "program p; var a:integer begin\n  a:=5 end"
                                             << "2:6 [5] [5] [<3,1>]";
    QTest::newRow("after blank lines and Cyrillic letters")
        << "program p; var a:integer begin\n\n\n  a:=a; шщ:=a end" << "4:9 [шщ] [ШЩ] [<3,1>]";
    // Past the last word: the byte after it is marked, or its own last byte
    // when nothing visible follows.
    QTest::newRow("an early end: just after the last word") << "program p; var a:integer begin a:=a"
                                                            << "1:36 [a] [] []";
    QTest::newRow("an early end before blanks") << "program p; var a:integer begin a:=a  \n"
                                                << "1:36 [ ] [] []";
}

void PaneLinksTest::errorPlaceAfterF10()
{
    QFETCH(QString, source);
    QFETCH(QString, expected);
    Memo(kMemo1)->setText(source);
    RunAll();
    QVERIFY(!Memo(kMemo7)->text().startsWith(QStringLiteral("Ошибок нет")));
    QCOMPARE(QStringLiteral("%1 [%2] [%3] [%4]")
                 .arg(Caret(Memo(kMemo1)), Marked(Memo(kMemo1), PaneLinks::kErrorIndicator),
                      Marked(Memo(kMemo3), PaneLinks::kErrorIndicator), Marked(Memo(kMemo6), PaneLinks::kErrorIndicator)),
             expected);
    QCOMPARE(form->findChild<QTabWidget*>()->currentIndex(), 3);  // the error page, as before
}

// Memo8 line 13 is made from "a:=b;" on source line 5 (lexemes 15 to 17).
void PaneLinksTest::caretInTheAssemblerMarksItsStatement()
{
    RunAll();
    PutCaret(kMemo8, 13, 2);
    QCOMPARE(Links1To8(), QStringLiteral("Memo1[a:=b] Memo2[A:=B] Memo3[A/:=/B] Memo6[<2,2>/<1,9>/<2,3>]"));
    PutCaret(kMemo8, 1, 0);  // a data line: the variable's row and every use
    QCOMPARE(Links1To8(), QStringLiteral("Memo1[a|a|a|a|a] Memo2[A|A|A|A|A] Memo3[A|A|A|A|A] "
                                         "Memo4[2.\"A\"] Memo6[<2,2>|<2,2>|<2,2>|<2,2>|<2,2>]"));
    PutCaret(kMemo8, 0, 0);  // the frame of the program: nothing
    QCOMPARE(Links1To8(), QString());
}

// From the source pane: the word's formatted bytes, word, lexeme, table row
// and the block of its statement; a line with no word marks its formatted line.
void PaneLinksTest::caretInTheSourceMarksEveryOtherPane()
{
    RunAll();
    PutCaret(kMemo1, 10, 2);  // on the "c" of "  c:=a"
    const QString c = Links1To8();
    QVERIFY2(c.startsWith(QStringLiteral("Memo2[C] Memo3[C] Memo4[4.\"C\"] Memo6[<2,4>] Memo8[")), qPrintable(c));
    QCOMPARE(Marked(Memo(kMemo8), PaneLinks::kLinkIndicator).count(QLatin1Char('/')), 3);  // its four lines
    PutCaret(kMemo1, 3, 5);  // just after "begin"
    QCOMPARE(Links1To8(), QStringLiteral("Memo2[BEGIN] Memo3[BEGIN] Memo6[<1,3>]"));
}

// An edited pane loses the links into it and out of it; the others stay.
void PaneLinksTest::editsByHandDropTheirLinks()
{
    RunAll();
    PutCaret(kMemo3, 0, 0);
    QTest::keyClicks(Memo(kMemo3), QStringLiteral("X"));
    PutCaret(kMemo3, 14, 0);  // was the "A" of "a:=b"
    QCOMPARE(Links1To8(), QString());
    PutCaret(kMemo8, 13, 2);
    QCOMPARE(Links1To8(), QStringLiteral("Memo1[a:=b] Memo2[A:=B] Memo6[<2,2>/<1,9>/<2,3>]"));
    PutCaret(kMemo1, 0, 0);
    QTest::keyClicks(Memo(kMemo1), QStringLiteral(" "));  // the source changed: links into it go
    PutCaret(kMemo8, 14, 1);  // the same statement
    QCOMPARE(Links1To8(), QStringLiteral("Memo2[A:=B] Memo6[<2,2>/<1,9>/<2,3>]"));
    RunAll();  // until the phases run again
    PutCaret(kMemo8, 13, 2);
    QCOMPARE(Links1To8(), QStringLiteral("Memo1[a:=b] Memo2[A:=B] Memo3[A/:=/B] Memo6[<2,2>/<1,9>/<2,3>]"));
}

void PaneLinksTest::statementBandsAndTooltips()
{
    auto* options = form->findChild<QMenu*>(QStringLiteral("N7"));
    QAction* bands = options->actions().last();
    QCOMPARE(bands->text(), QStringLiteral("&Раскраска операторов"));
    QVERIFY(bands->isCheckable() && !bands->isChecked());
    RunAll();
    QCOMPARE(Marked(Memo(kMemo1), PaneLinks::kBandIndicator), QString());
    bands->trigger();
    QString marked;
    for (int band = 0; band < PaneLinks::kBandColours; ++band)
        marked += QStringLiteral("[%1]").arg(Marked(Memo(kMemo1), PaneLinks::kBandIndicator + band));
    const auto colour = [](MemoEdit* memo, int line, int column) {
        const long at = memo->SendScintilla(Sci::SCI_POSITIONFROMLINE, long(line)) + column;
        for (int band = 0; band < PaneLinks::kBandColours; ++band)
            if (memo->SendScintilla(Sci::SCI_INDICATORVALUEAT, PaneLinks::kBandIndicator + band, at))
                return band + 1;
        return 0;
    };
    QCOMPARE(marked, QStringLiteral("[a:=b][a:=c][case a of /    5: c:=b;/   10: b:=c;/  end][c:=a]"));
    QVERIFY(colour(Memo(kMemo1), 4, 2) != 0);

    QCOMPARE(colour(Memo(kMemo8), 13, 0), colour(Memo(kMemo1), 4, 2));
    QCOMPARE(colour(Memo(kMemo8), 17, 0), colour(Memo(kMemo1), 5, 2));
    QCOMPARE(colour(Memo(kMemo8), 41, 0), colour(Memo(kMemo1), 10, 2));
    bands->trigger();
    QCOMPARE(colour(Memo(kMemo8), 13, 0), 0);

    QCOMPARE(Links()->StatementOf(13), QStringLiteral("Оператор: A := B (строка 5 исходного текста)"));
    QCOMPARE(Links()->StatementOf(2), QStringLiteral("Объявление переменной B"));
    QCOMPARE(Links()->StatementOf(0), QString());
    QCOMPARE(Links()->LexemeNote(14), QStringLiteral("Слово 15: A\nТаблица символических имён, строка 2: A"));
    QCOMPARE(Links()->LexemeNote(15), QStringLiteral("Слово 16: :=\nТаблица ключевых слов, строка 9: :="));
}

// The pointer resting on lexeme 15 in Memo6: its counterparts and its
// tooltip; moving on gives back the caret's marks (none here).
void PaneLinksTest::thePointerRestingOnAnItem()
{
    RunAll();
    PutCaret(kMemo6, 14, 0);
    const QString caretMarks = Links1To8();
    QVERIFY2(caretMarks.startsWith(QStringLiteral("Memo1[a] Memo2[A] Memo3[A] Memo4[2.\"A\"] Memo8[")), qPrintable(caretMarks));
    PutCaret(kMemo2, 0, 1);
    QCOMPARE(Links1To8(), QStringLiteral("Memo1[program] Memo3[PROGRAM] Memo6[<1,1>]"));
    const long at = Memo(kMemo6)->SendScintilla(Sci::SCI_POSITIONFROMLINE, 14L) + 1;
    emit Memo(kMemo6)->SCN_DWELLSTART(int(at), 5, 5);
    QCOMPARE(Links1To8(), caretMarks);
    QTRY_COMPARE(QToolTip::text(), QStringLiteral("Слово 15: A\nТаблица символических имён, строка 2: A"));
    emit Memo(kMemo6)->SCN_DWELLEND(int(at), 5, 5);
    QCOMPARE(Links1To8(), QStringLiteral("Memo1[program] Memo3[PROGRAM] Memo6[<1,1>]"));
}

// The pointer (moved through the window system, as a mouse would) resting
// on BEGIN in Memo2 marks its counterparts; leaving the pane for another
// part of the window takes them away and gives back the caret's.
void PaneLinksTest::thePointerLeavingAPane()
{
    RunAll();
    PutCaret(kMemo2, 0, 1);
    const QString caretMarks = QStringLiteral("Memo1[program] Memo3[PROGRAM] Memo6[<1,1>]");
    QCOMPARE(Links1To8(), caretMarks);
    MemoEdit* memo2 = Memo(kMemo2);
    const long at = memo2->positionFromLineIndex(3, 1);
    const QPoint pos(int(memo2->SendScintilla(Sci::SCI_POINTXFROMPOSITION, 0, at)) + 2,
                     int(memo2->SendScintilla(Sci::SCI_POINTYFROMPOSITION, 0, at)) + memo2->textHeight(3) / 2);
    QTest::mouseMove(form->windowHandle(), memo2->viewport()->mapTo(form, pos));
    QTRY_COMPARE_WITH_TIMEOUT(Links1To8(), QStringLiteral("Memo1[begin] Memo3[BEGIN] Memo6[<1,3>]"), 30000);
    QWidget* heading = form->findChild<QWidget*>(QStringLiteral("Label1"));  // over the source pane
    QTest::mouseMove(form->windowHandle(), heading->mapTo(form, QPoint(2, 2)));
    QTRY_COMPARE(Links1To8(), caretMarks);
}

QTEST_MAIN(PaneLinksTest)
#include "panelinks_test.moc"

// With the bands on, a caret that marks counterparts changes pixels of
// the source pane: the marks lie over the bands, not under them.
void PaneLinksTest::linksShowOverTheBands()
{
    RunAll();
    form->findChild<QAction*>(QStringLiteral("StatementBands"))->setChecked(true);
    PutCaret(kMemo8, 0, 0);  // the frame of the program: nothing marked
    const QImage plain = Memo(kMemo1)->viewport()->grab().toImage();
    PutCaret(kMemo8, 13, 2);
    QCOMPARE(Marked(Memo(kMemo1), PaneLinks::kLinkIndicator), QStringLiteral("a:=b"));
    QVERIFY(Memo(kMemo1)->viewport()->grab().toImage() != plain);
}

// Showing a page for the first time moves no mark: its editor reports a
// caret that did not move.
void PaneLinksTest::marksStayWhenAPageIsFirstShown()
{
    RunAll();
    PutCaret(kMemo8, 13, 2);
    const QString marks = Links1To8();
    QCOMPARE(marks, QStringLiteral("Memo1[a:=b] Memo2[A:=B] Memo3[A/:=/B] Memo6[<2,2>/<1,9>/<2,3>]"));
    auto* pages = form->findChild<QTabWidget*>();
    for (int page = 0; page < pages->count(); ++page) {
        // Each editor of the page tells of its caret in its first painting:
        // the marks are read once every editor shown has painted.
        std::vector<std::pair<MemoEdit*, std::unique_ptr<QSignalSpy>>> painted;
        for (MemoEdit* memo : pages->widget(page)->findChildren<MemoEdit*>())
            painted.emplace_back(memo, std::make_unique<QSignalSpy>(memo, &QsciScintillaBase::SCN_PAINTED));
        pages->setCurrentIndex(page);
        for (const auto& [memo, spy] : painted)
            if (memo->isVisible()) {
                memo->viewport()->update();  // the page shown already paints only when asked
                QTRY_VERIFY_WITH_TIMEOUT(!spy->isEmpty(), 30000);
            }
        QCOMPARE(Links1To8(), marks);
    }
}
