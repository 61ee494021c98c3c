// The main window driven through its real widgets: keys, menu items,
// buttons and dialogs, on the offscreen platform.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QToolTip>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>

#include "AboutUnit.h"
#include "MainUnit.h"
#include "MemoEdit.h"
#include "SaveUnit.h"
#include "codepage.h"
#include "defaultsource.h"
#include "panefile.h"
#include "widgets.h"

using enum minipas::PaneId;

namespace {

// The window with its file dialog replaced: the test names the file that
// the user "picks", an empty text being a cancel.
class TestForm : public TMainForm {
public:
    QString pick;
    bool useDialog = false;
    using TMainForm::OpenDialog;
    using TMainForm::progressDelayMs;
    using TMainForm::progressAtOnceBytes;
    using TMainForm::workerFromBytes;
    using TMainForm::Working;

protected:
    QString ChooseSourceFile() override { return useDialog ? TMainForm::ChooseSourceFile() : pick; }
};

// Acts on the next modal window as soon as it shows, while the command
// under test waits in that window's exec(). The watch ends with the object.
class OnNextModal {
public:
    explicit OnNextModal(std::function<void(QWidget*)> act)
        : act(std::move(act))
    {
        QObject::connect(&timer, &QTimer::timeout, [this] { Poll(); });
        timer.start(10);
    }
    bool Seen() const { return seen; }

private:
    void Poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        timer.stop();
        seen = true;
        act(modal);
    }

    QTimer timer;
    std::function<void(QWidget*)> act;
    bool seen = false;
};

// Calls act on every window that shows while the object lives: a window
// that a command shows and hides again before a timer could look at it.
class OnShow : public QObject {
public:
    explicit OnShow(std::function<void(QWidget*)> act)
        : act(std::move(act))
    {
        qApp->installEventFilter(this);
    }
    ~OnShow() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
            act(static_cast<QWidget*>(watched));
        return false;
    }

private:
    std::function<void(QWidget*)> act;
};

// Closes a modal window that no step of the test expected (one still
// open after two looks, 2 s apart), so that a wrong command fails its
// test instead of hanging it.
class StrayModalCloser {
public:
    StrayModalCloser()
    {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal == last) {
                closed = true;
                modal->close();
            }
            last = modal;
        });
        timer.start(2000);
    }
    bool Closed() const { return closed; }

private:
    QTimer timer;
    QPointer<QWidget> last;
    bool closed = false;
};

QString Utf8(std::string_view bytes1251)
{
    return QString::fromStdString(minipas::ToUtf8(bytes1251));
}

// Drags `data` over `target` and drops it there, as the desktop would;
// whether the drop was taken.
bool Drop(QWidget* target, const QMimeData& data)
{
    const QPoint at(12, 12);
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(QPointF(at), actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

// Presses and releases a key as the platform would deliver it: `place`
// is its X key code, 0 where the platform tells none (as here).
void PressKey(QWidget* target, int key, quint32 place, const QString& text, Qt::KeyboardModifiers modifiers)
{
    if (place == 0) {
        for (QTest::KeyAction action : {QTest::Press, QTest::Release})
            QTest::sendKeyEvent(action, target, Qt::Key(key), text, modifiers);
        return;
    }
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, key, modifiers, place, 0, 0, text);
        QApplication::sendEvent(target, &event);
    }
}

// A translation's progress window, its caption, close box and «Отмена»
// checked, then cancelled HOW: "button", "escape" or "close" (as its close
// box and Alt+F4 do).
void CancelFrom(QProgressDialog* progress, const QString& how)
{
    QCOMPARE(progress->windowTitle(), QStringLiteral("Трансляция"));
    QVERIFY(progress->windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!(progress->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QPushButton* button = progress->findChild<QPushButton*>();
    QVERIFY(button && button->text() == QStringLiteral("Отмена"));
    if (how == QLatin1String("button"))
        button->click();
    else if (how == QLatin1String("escape"))
        QTest::keyClick(progress, Qt::Key_Escape);
    else
        progress->close();
}

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startState();
    void phasesInOrderByKeys();
    void disabledPhasesIgnoreTheirKeys();
    void runAllOnTheExample();
    void runAllOnAFaultySource();
    void typingIntoTheSourceDisablesPhases2To5();
    void newSourceEmptiesPanesAndKeepsPhases();
    void editingAResultPaneDisablesNothing();
    void resultPanesAreReadAsTextLinesNotScreenLines();
    void sourceTakesAtMost500TypedCharacters();
    void aPasteOrDropThatDoesNotFitSaysSo();
    void newSourceCanBeUndone();
    void panesLookLikePlainMemos_data();
    void panesLookLikePlainMemos();
    void tabInsertsOnlyInTheSource();
    void contextMenuInRussian();
    void commandsThatRunToTheirEnd_data();
    void commandsThatRunToTheirEnd();
    void aTranslationCanBeCancelled_data();
    void aTranslationCanBeCancelled();
    void progressNamesEachPhaseFromTheStart();
    void largeSourcesWorkOnAWorker_data();
    void largeSourcesWorkOnAWorker();
    void closingWhileTheWorkerWorks();
    void scrollBarsStayAfterANewSource();
    void fontDialogAppliesOnlyWhenAccepted();
    void openDialogSettings();
    void loadingThroughTheOpenDialog();
    void loadingFiles_data();
    void loadingFiles();
    void aFailedLoadLosesNothing();
    void loadingUtf8Files();
    void refusedFileReadAsWindows1251();
    void droppedFilesLoadDroppedTextInserts();
    void saveCommandsShowTheSavingWindowWithTheirCode();
    void aboutAndExit();
    void menuShortcutsAndMnemonics();
    void ctrlKeysRunTheFileCommands();
    void altLetterOpensItsMenu();
    void altOpensMenusByTheKeysPlace_data();
    void altOpensMenusByTheKeysPlace();
    void menuItemsTakeTheirLettersKey();
    void pageKeysTurnThePages();
    void tabGoesRoundTheWindow_data();
    void tabGoesRoundTheWindow();
    void buttonsAndPanesHaveNames();

private:
    MemoEdit* Memo(minipas::PaneId pane) const { return Pane(form, pane); }
    QAction* Action(const char* name) const { return form->findChild<QAction*>(QLatin1String(name)); }
    int Page() const { return form->findChild<QTabWidget*>(QStringLiteral("PageControl1"))->currentIndex(); }
    // Which of phases 1 to 5 are available, as "11000".
    QString Enabled() const;
    void Press(Qt::Key key) { QTest::keyClick(form, key); }
    void RunAll();
    void TypeIntoSource(const QString& text);
    // Memo8's tooltip over a line: its note, then the statement it comes from.
    QString Memo8Tip(int line);
    QString WriteFile(const QString& name, const QByteArray& bytes);

    TestForm* form = nullptr;
    QTemporaryDir dir;
    std::unique_ptr<StrayModalCloser> strays;
};

QString MainWindowTest::Enabled() const
{
    QString flags;
    for (const auto& command : TMainForm::kPhaseCommands)
        if (command.phase != TMainForm::kAllPhases)
            flags += Action(command.action)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    return flags;
}

void MainWindowTest::RunAll()
{
    Press(Qt::Key_F10);
    QCOMPARE(Enabled(), QStringLiteral("11111"));
}

// Types at the end of the source pane.
void MainWindowTest::TypeIntoSource(const QString& text)
{
    Memo(kMemo1)->setFocus();
    Memo(kMemo1)->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    QTest::keyClicks(Memo(kMemo1), text);
}

QString MainWindowTest::Memo8Tip(int line)
{
    MemoEdit* memo8 = Memo(kMemo8);
    memo8->ensureLineVisible(line);
    const long at = memo8->positionFromLineIndex(line, 0);
    const QPoint pos(int(memo8->SendScintilla(QsciScintilla::SCI_POINTXFROMPOSITION, 0, at)) + 2,
                     int(memo8->SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0, at)) + memo8->textHeight(line) / 2);
    QHelpEvent help(QEvent::ToolTip, pos, memo8->viewport()->mapToGlobal(pos));
    QCoreApplication::sendEvent(memo8->viewport(), &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

QString MainWindowTest::WriteFile(const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void MainWindowTest::init()
{
    strays = std::make_unique<StrayModalCloser>();
    form = new TestForm;
    SaveForm = new TSaveForm(form->GetPanes(), form);
    AboutForm = new TAboutForm(form);
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form));  // shortcuts reach the active window only
}

void MainWindowTest::cleanup()
{
    delete form;  // and the two other windows with it
    form = nullptr;
    SaveForm = nullptr;
    AboutForm = nullptr;
    QVERIFY2(!strays->Closed(), "a window that no step expected was shown");
}

void MainWindowTest::startState()
{
    QCOMPARE(form->windowTitle().left(1), QStringLiteral(" "));
    QCOMPARE(form->centralWidget()->size(), QSize(547, 402));
    QCOMPARE(form->minimumSize(), form->maximumSize());  // a fixed window
    QCOMPARE(Page(), 4);
    QCOMPARE(Enabled(), QStringLiteral("10000"));
    QVERIFY(Action("N19")->isEnabled());
    for (minipas::PaneId pane : kResultPanes)
        QVERIFY2(Memo(pane)->text().isEmpty(), qPrintable(PaneName(pane)));

    QString source;
    for (const std::string& line : minipas::DefaultSource())
        source += Utf8(line) + QLatin1Char('\n');  // the twelfth line ends with a break too
    QCOMPARE(Memo(kMemo1)->text(), source);
    const minipas::Panes panes = form->GetPanes();
    QCOMPARE(QByteArray::fromStdString(minipas::PaneFileBytes(*panes[kMemo1])),
             ReadBytes(QStringLiteral(MINIPAS_EXAMPLES "/lum.pas")));  // twelve lines, each ended by CR LF
}

void MainWindowTest::phasesInOrderByKeys()
{
    struct Step {
        Qt::Key key;
        int page;
        const char* enabled;
        minipas::PaneId memo;  // the pane that the phase filled
        int lines;  // and its line count
    };
    const Step steps[] = {
        {Qt::Key_F1, 0, "11000", kMemo2, 12}, {Qt::Key_F2, 1, "11100", kMemo3, 42},
        {Qt::Key_F3, 2, "11110", kMemo6, 42}, {Qt::Key_F4, 3, "11111", kMemo7, 1},
        {Qt::Key_F5, 4, "11111", kMemo8, 49},
    };
    const minipas::Panes panes = form->GetPanes();
    for (const Step& step : steps) {
        Press(step.key);
        QCOMPARE(Page(), step.page);
        QCOMPARE(Enabled(), QLatin1String(step.enabled));
        QCOMPARE(panes[step.memo]->Count(), step.lines);
        QCOMPARE(Memo(step.memo)->lines(), step.lines + 1);  // the editor shows them, each ended by a break
    }
    QCOMPARE(Memo(kMemo7)->text(), QStringLiteral("Ошибок нет.\n"));
}

void MainWindowTest::disabledPhasesIgnoreTheirKeys()
{
    for (Qt::Key key : {Qt::Key_F2, Qt::Key_F3, Qt::Key_F4, Qt::Key_F5})
        Press(key);
    QCOMPARE(Page(), 4);
    QCOMPARE(Enabled(), QStringLiteral("10000"));
    for (minipas::PaneId pane : kResultPanes)
        QVERIFY(Memo(pane)->text().isEmpty());

    Press(Qt::Key_F1);  // now only F2 is added
    Press(Qt::Key_F3);
    Press(Qt::Key_F5);
    QCOMPARE(Page(), 0);
    QCOMPARE(Enabled(), QStringLiteral("11000"));
    QVERIFY(Memo(kMemo3)->text().isEmpty());
}

void MainWindowTest::runAllOnTheExample()
{
    const OnNextModal box([](QWidget* modal) { modal->close(); });
    RunAll();
    QCOMPARE(Page(), 4);
    const QByteArray expected = ReadBytes(QStringLiteral(MINIPAS_EXAMPLES "/lum.asm"));
    QVERIFY(!expected.isEmpty());
    QCOMPARE(QByteArray::fromStdString(minipas::PaneFileBytes(*form->GetPanes()[kMemo8])), expected);
    QCOMPARE(form->GetPanes()[kMemo8]->Count(), 49);
    // A box comes within F10 (the watch sees it from the box's own loop);
    // one queued for later would have no moment to wait for: the test lets
    // it come in 50 ms. A slow machine can only let such a box slip by,
    // never fail a window that shows none.
    QTest::qWait(50);
    QVERIFY(!box.Seen());
}

void MainWindowTest::runAllOnAFaultySource()
{
    Memo(kMemo1)->setText(QStringLiteral("begin\nend\n"));
    QString text, caption;
    int buttons = -1, pageBehind = -1, width = -1, titleRoom = 0;
    const OnNextModal watch([&](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            text = box->text();
            caption = box->windowTitle();
            buttons = int(box->buttons().size());
            pageBehind = Page();
            width = box->width();
            QFont bar = QApplication::font("QMdiSubWindowTitleBar");
            bar.setBold(true);
            titleRoom = QFontMetrics(bar).horizontalAdvance(caption) +
                        4 * box->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, box);
        }
        modal->close();
    });
    Press(Qt::Key_F10);
    QCOMPARE(pageBehind, 3);  // the error page is already shown behind the box
    QCOMPARE(text, QStringLiteral("Ошибка в исходном тексте"));
    QCOMPARE(caption, QStringLiteral("Трансляция отменена."));
    QCOMPARE(buttons, 1);
    QVERIFY2(width >= titleRoom,  // the whole title beside the title bar's icon and three buttons
             qPrintable(QStringLiteral("%1 px wide, the title needs %2").arg(width).arg(titleRoom)));
    QCOMPARE(Page(), 3);
    QCOMPARE(Memo(kMemo7)->text(), QStringLiteral("не найдено PROGRAM\n"));
    QCOMPARE(Enabled(), QStringLiteral("11110"));
    QVERIFY(Memo(kMemo8)->text().isEmpty());
}

void MainWindowTest::typingIntoTheSourceDisablesPhases2To5()
{
    RunAll();
    const QString result = Memo(kMemo8)->text();
    TypeIntoSource(QStringLiteral("x"));
    QCOMPARE(Enabled(), QStringLiteral("10000"));
    QCOMPARE(Memo(kMemo8)->text(), result);  // kept until phase 1 clears it

    RunAll();
    QTest::keyClick(Memo(kMemo1), Qt::Key_Backspace);
    QCOMPARE(Enabled(), QStringLiteral("10000"));
}

void MainWindowTest::newSourceEmptiesPanesAndKeepsPhases()
{
    RunAll();
    Action("N2")->trigger();
    for (minipas::PaneId pane : minipas::kAllPanes)
        QVERIFY(Memo(pane)->text().isEmpty());
    QCOMPARE(Enabled(), QStringLiteral("11111"));

    Press(Qt::Key_F5);  // the tables are untouched: phase 5 translates the last lexemes again
    QCOMPARE(form->GetPanes()[kMemo8]->Count(), 49);
    form->findChild<QToolButton*>(QStringLiteral("SpeedButton9"))->click();
    QVERIFY(Memo(kMemo8)->text().isEmpty());
    QCOMPARE(Enabled(), QStringLiteral("11111"));
}

void MainWindowTest::editingAResultPaneDisablesNothing()
{
    RunAll();
    MemoEdit* text = Memo(kMemo2);
    text->setFocus();
    text->SendScintilla(QsciScintillaBase::SCI_DOCUMENTSTART);
    QTest::keyClicks(text, QStringLiteral("X"));  // "XPROGRAM LUM;": phase 4 rejects it
    QCOMPARE(Enabled(), QStringLiteral("11111"));
    Press(Qt::Key_F2);
    Press(Qt::Key_F4);
    QCOMPARE(Memo(kMemo7)->text(), QStringLiteral("не найдено PROGRAM\n"));
    QCOMPARE(Enabled(), QStringLiteral("11111"));  // phase 5 stays available from the clean run
}

// Memo3 wraps long lines on the screen; phase 3 still reads one word per
// text line, whatever the font and the width.
void MainWindowTest::resultPanesAreReadAsTextLinesNotScreenLines()
{
    Press(Qt::Key_F1);
    Press(Qt::Key_F2);
    MemoEdit* words = Memo(kMemo3);
    words->setSelection(0, 0, 0, words->text(0).size() - 1);
    words->replaceSelectedText(QString(200, QLatin1Char('Z')));  // the first word becomes 200 letters long
    QTRY_VERIFY(words->SendScintilla(QsciScintillaBase::SCI_WRAPCOUNT, 0L) > 1);  // wrapped on the screen
    Press(Qt::Key_F3);
    QCOMPARE(form->GetPanes()[kMemo6]->Count(), 42);  // still one lexeme a word
    QCOMPARE(form->GetPanes()[kMemo4]->Count(), 5);   // the long name, LUM, A, B, C
}

void MainWindowTest::sourceTakesAtMost500TypedCharacters()
{
    MemoEdit* source = Memo(kMemo1);
    source->setText(QString(498, QLatin1Char('a')));
    TypeIntoSource(QStringLiteral("b"));
    QTest::keyClick(source, Qt::Key_Return);  // a line break counts as one character
    QTest::keyClick(source, Qt::Key_C);
    QTest::keyClick(source, Qt::Key_Return);
    QTest::keyClick(source, Qt::Key_I, Qt::ControlModifier);  // a tab
    QCOMPARE(source->text(), QString(498, QLatin1Char('a')) + QStringLiteral("b\n"));

    source->SendScintilla(QsciScintillaBase::SCI_CHARLEFTEXTEND);  // typing over a selection
    QTest::keyClick(source, Qt::Key_I, Qt::ControlModifier);
    QCOMPARE(source->text(), QString(498, QLatin1Char('a')) + QStringLiteral("b\t"));

    source->setText(QString(495, QLatin1Char('a')));  // pasting: what fits goes in
    source->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    QApplication::clipboard()->setText(QStringLiteral("12\r\n34567890"));
    QTest::keyClick(source, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(source->text(), QString(495, QLatin1Char('a')) + QStringLiteral("12\n34"));
    QTest::keyClick(source, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(source->text().size(), 500);
}

// What fits goes in; the rest is left out with a beep and a tooltip naming
// the limit and the characters left out.
void MainWindowTest::aPasteOrDropThatDoesNotFitSaysSo()
{
    MemoEdit* source = Memo(kMemo1);
    source->setFocus();
    for (bool drop : {false, true}) {
        QToolTip::hideText();
        source->setText(QString(495, QLatin1Char('a')));
        source->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
        QMimeData data;
        data.setText(QStringLiteral("12\r\n34567890"));
        if (drop) {
            const QPoint at(5, 5);  // before the first line's text, as a file manager drops
            QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QDropEvent event(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            for (QEvent* step : {static_cast<QEvent*>(&enter), static_cast<QEvent*>(&move), static_cast<QEvent*>(&event)})
                QApplication::sendEvent(source->viewport(), step);
        } else {
            QApplication::clipboard()->setMimeData(new QMimeData);
            QApplication::clipboard()->setText(data.text());
            QTest::keyClick(source, Qt::Key_V, Qt::ControlModifier);
        }
        QVERIFY2(source->Characters() == 500, qPrintable(source->text().right(12)));
        QVERIFY2(source->text().contains(QStringLiteral("12\n34")), qPrintable(source->text().right(10)));
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QStringLiteral("Вставлено не всё: исходный текст вмещает не больше 500 символов, 6 не поместились."));
    }
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());
    QApplication::clipboard()->setText(QStringLiteral("ok"));  // a paste that fits says nothing
    source->setText(QString());
    const QSignalSpy cut(source, &MemoEdit::TextCut);  // what the tooltip says is told within the paste
    QTest::keyClick(source, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(source->text(), QStringLiteral("ok"));
    QCOMPARE(cut.count(), 0);
    QVERIFY(!QToolTip::isVisible());
}

// "Создать новый" empties the panes without touching the phase commands;
// undo in the source pane brings its text back, as the user's own edit.
void MainWindowTest::newSourceCanBeUndone()
{
    TypeIntoSource(QStringLiteral("x"));
    RunAll();
    const QString before = Memo(kMemo1)->text();
    Action("N2")->trigger();
    QVERIFY(Memo(kMemo1)->text().isEmpty());
    QCOMPARE(Enabled(), QStringLiteral("11111"));
    QTest::keyClick(Memo(kMemo1), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Memo(kMemo1)->text(), before);
    QCOMPARE(Enabled(), QStringLiteral("10000"));  // the source is the user's again
    QTest::keyClick(Memo(kMemo1), Qt::Key_Z, Qt::ControlModifier);  // and the "x" typed before
    QCOMPARE(Memo(kMemo1)->text() + QLatin1Char('x'), before);
    for (minipas::PaneId pane : kResultPanes)  // the program's own texts leave nothing to undo
        QVERIFY2(!Memo(pane)->isUndoAvailable(), qPrintable(PaneName(pane)));
}

void MainWindowTest::panesLookLikePlainMemos_data()
{
    QTest::addColumn<int>("memo");
    QTest::addColumn<bool>("wrapped");
    QTest::addColumn<bool>("across");  // a horizontal scroll bar
    QTest::addColumn<bool>("down");    // a vertical one
    const struct {
        bool wrapped, across, down;
    } panes[] = {{false, true, true}, {false, true, true}, {true, false, true}, {true, false, true},
                 {true, false, true}, {true, false, true}, {true, false, false}, {false, true, true}};
    for (minipas::PaneId pane : minipas::kAllPanes) {
        const auto& p = panes[pane];
        QTest::addRow("%s", qPrintable(PaneName(pane))) << int(pane) << p.wrapped << p.across << p.down;
    }
}

void MainWindowTest::panesLookLikePlainMemos()
{
    QFETCH(int, memo);
    QFETCH(bool, wrapped);
    QFETCH(bool, across);
    QFETCH(bool, down);
    RunAll();
    MemoEdit* pane = Memo(minipas::PaneId(memo));
    QCOMPARE(pane->Wrapped(), wrapped);
    QCOMPARE(pane->horizontalScrollBar()->isVisibleTo(pane), across);  // the pane's page may be hidden
    QCOMPARE(pane->verticalScrollBar()->isVisibleTo(pane), down);
    for (int margin = 0; margin < 5; ++margin)
        QCOMPARE(pane->marginWidth(margin), 0);  // no line numbers, symbols or folding
    QVERIFY(!pane->SendScintilla(QsciScintillaBase::SCI_GETCARETLINEVISIBLE));
    QCOMPARE(pane->braceMatching(), QsciScintilla::NoBraceMatch);
    QCOMPARE(pane->folding(), QsciScintilla::NoFoldStyle);
    const QImage shown = pane->viewport()->grab().toImage();
    QCOMPARE(QColor(shown.pixel(shown.width() - 3, shown.height() - 3)), QColor(253, 252, 206));
}

// Ctrl+I types a tab in the source pane only, in place of the selection;
// Tab and Shift+Tab move the focus from every pane, the source's too, and
// type nothing.
void MainWindowTest::tabInsertsOnlyInTheSource()
{
    RunAll();
    TypeIntoSource(QString());
    const QString source = Memo(kMemo1)->text();
    QTest::keyClick(Memo(kMemo1), Qt::Key_I, Qt::ControlModifier);
    QCOMPARE(Memo(kMemo1)->text(), source + QLatin1Char('\t'));
    QVERIFY(Memo(kMemo1)->hasFocus());
    Memo(kMemo1)->SendScintilla(QsciScintillaBase::SCI_CHARLEFTEXTEND);
    std::unique_ptr<QMenu>(Memo(kMemo1)->CreateContextMenu())->actions().at(6)->trigger();  // "Вставить табуляцию"
    QCOMPARE(Memo(kMemo1)->text(), source + QLatin1Char('\t'));

    Press(Qt::Key_F1);  // the text page, Memo2 on it
    const QString text = Memo(kMemo2)->text();
    for (minipas::PaneId pane : {kMemo1, kMemo2}) {
        const QString before = Memo(pane)->text();
        for (auto [key, modifiers] : {std::pair(Qt::Key_Tab, Qt::NoModifier), std::pair(Qt::Key_Backtab, Qt::ShiftModifier)}) {
            Memo(pane)->setFocus();
            QTest::keyClick(Memo(pane), key, modifiers);
            QVERIFY2(!Memo(pane)->hasFocus(), qPrintable(PaneName(pane)));
            QCOMPARE(Memo(pane)->text(), before);
        }
    }
    Memo(kMemo2)->setFocus();
    QTest::keyClick(Memo(kMemo2), Qt::Key_I, Qt::ControlModifier);
    QCOMPARE(Memo(kMemo2)->text(), text);
}

void MainWindowTest::contextMenuInRussian()
{
    const auto items = [](const QMenu& menu) {
        QStringList items;
        for (QAction* action : menu.actions())
            items << (action->isSeparator() ? QStringLiteral("-")
                                            : action->text().section(QLatin1Char('\t'), 0, 0) +
                                                  (action->isEnabled() ? QString() : QStringLiteral("(off)")));
        return items.join(QLatin1Char('|'));
    };
    MemoEdit* source = Memo(kMemo1);
    source->setSelection(0, 0, 0, 7);  // "PROGRAM" selected, nothing done yet
    std::unique_ptr<QMenu> menu(source->CreateContextMenu());
    QCOMPARE(items(*menu), QStringLiteral("Отменить(off)|Повторить(off)|-|Вырезать|Копировать|"
                                          "Вставить|Вставить табуляцию|Удалить|-|Выделить всё"));
    QCOMPARE(menu->actions().at(6)->text().section(QLatin1Char('\t'), 1), QStringLiteral("Ctrl+I"));
    QCOMPARE(items(*std::unique_ptr<QMenu>(Memo(kMemo2)->CreateContextMenu())),  // a pane that takes no tabs
             QStringLiteral("Отменить(off)|Повторить(off)|-|Вырезать(off)|Копировать(off)|"
                            "Вставить|Удалить(off)|-|Выделить всё(off)"));
    menu->actions().at(3)->trigger();  // cut
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("program"));
    QVERIFY(!source->text().startsWith(QStringLiteral("program")));
    menu.reset(source->CreateContextMenu());
    QVERIFY(menu->actions().at(0)->isEnabled());
    menu->actions().at(0)->trigger();  // undo
    QVERIFY(source->text().startsWith(QStringLiteral("program")));
}

// Past its delay (none here) a long command shows a progress window with
// no cancel button; the window's own close does not stop the work, and
// the panes and phase commands end as after a quiet run.
void MainWindowTest::commandsThatRunToTheirEnd_data()
{
    QTest::addColumn<bool>("worker");
    QTest::newRow("F10 at once on a small source") << false;
    QTest::newRow("F3 on the worker: it reads the tables it changes") << true;
}

// A command that cannot be cancelled shows a progress window with its
// caption and no button, no close box and no minimise or maximise box;
// closing it or Escape leaves it there, and the command runs to its end.
void MainWindowTest::commandsThatRunToTheirEnd()
{
    QFETCH(bool, worker);
    if (worker) {
        Press(Qt::Key_F1);
        Press(Qt::Key_F2);
        QCOMPARE(Enabled(), QStringLiteral("11100"));
        form->workerFromBytes = 0;
    }
    form->progressDelayMs = 0;
    int shown = 0;
    QString caption;
    Qt::WindowFlags flags;
    QList<QPushButton*> buttons;
    bool stayed = false;
    const OnShow watch([&](QWidget* window) {
        auto* progress = qobject_cast<QProgressDialog*>(window);
        if (!progress)
            return;
        ++shown;
        caption = progress->windowTitle();
        flags = progress->windowFlags();
        buttons = progress->findChildren<QPushButton*>();
        QTimer::singleShot(0, progress, [progress, &stayed] {
            QTest::keyClick(progress, Qt::Key_Escape);  // the user tries to stop it
            progress->close();
            stayed = progress->isVisible();
        });
    });
    Press(worker ? Qt::Key_F3 : Qt::Key_F10);
    QTRY_VERIFY_WITH_TIMEOUT(!form->Working(), 30000);
    QCOMPARE(shown, 1);
    QCOMPARE(caption, QStringLiteral("Трансляция"));
    QVERIFY(buttons.isEmpty());
    QVERIFY(!(flags & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(worker || stayed);  // (the worker may have ended before the timer)
    QCOMPARE(Enabled(), worker ? QStringLiteral("11110") : QStringLiteral("11111"));
    if (!worker)
        QCOMPARE(QByteArray::fromStdString(minipas::PaneFileBytes(*form->GetPanes()[kMemo8])),
                 ReadBytes(QStringLiteral(MINIPAS_EXAMPLES "/lum.asm")));
    QVERIFY(!form->findChild<QProgressDialog*>()->isVisible());
    QVERIFY(!QApplication::overrideCursor());  // the busy cursor is gone
}

void MainWindowTest::aTranslationCanBeCancelled_data()
{
    QTest::addColumn<bool>("filling");  // cancelled once the panes fill, else as the window shows
    QTest::addColumn<QString>("how");   // closed (its close box, Alt+F4), Escape, «Отмена»
    QTest::newRow("closed while the phases work") << false << "close";
    QTest::newRow("Escape while the phases work") << false << "escape";
    QTest::newRow("«Отмена» while the panes fill") << true << "button";
    QTest::newRow("closed while the panes fill") << true << "close";
}

// F10 on the worker, cancelled: the box «Трансляция отменена.» says so,
// and everything is as before: the panes' texts, scroll and links, the
// tables (Memo8's tooltip names its statement), the commands and the page.
void MainWindowTest::aTranslationCanBeCancelled()
{
    QFETCH(bool, filling);
    QFETCH(QString, how);
    RunAll();  // the example, at once
    QString big = QStringLiteral("program p; var a,b:integer begin\n") + QStringLiteral("a:=b;\n").repeated(100000);
    Memo(kMemo1)->setText(big + QStringLiteral("a:=b end\n"));  // phases 2 to 5 go, and the links into the source
    const QString tip = Memo8Tip(13);
    QCOMPARE(tip, QStringLiteral("mov AX,B — скопировать значение переменной B в регистр AX\nОператор: A := B"));
    Memo(kMemo8)->setFirstVisibleLine(10);
    const auto panes = [&] {
        QStringList texts;
        for (minipas::PaneId pane : minipas::kAllPanes)
            texts << Memo(pane)->text();
        return texts.join(QLatin1Char('|')) + QStringLiteral("|%1|%2").arg(Enabled()).arg(Page());
    };
    const QString before = panes();
    QCOMPARE(Enabled(), QStringLiteral("10000"));
    const int memo3Length = Memo(kMemo3)->length();
    form->progressDelayMs = 0;
    QPointer<QProgressDialog> progress;
    int shown = 0;
    const OnShow watch([&](QWidget* window) {
        if (auto* shownProgress = qobject_cast<QProgressDialog*>(window)) {
            ++shown;
            progress = shownProgress;
            if (!filling)
                CancelFrom(progress, how);  // the worker has just started
        }
    });
    QTimer fillWatch;  // between two slices of the filling: Memo2 filled, Memo3 begun
    QObject::connect(&fillWatch, &QTimer::timeout, [&] {
        if (filling && progress && progress->isVisible() && Memo(kMemo3)->length() != memo3Length) {
            fillWatch.stop();
            QVERIFY(Memo(kMemo2)->lines() > 100000);
            CancelFrom(progress, how);
        }
    });
    fillWatch.start(0);
    QString box;
    const OnNextModal boxWatch([&](QWidget* modal) {
        auto* shownBox = qobject_cast<QMessageBox*>(modal);
        box = shownBox ? shownBox->windowTitle() + QLatin1Char('|') + shownBox->text() : QString();
        modal->close();
    });
    Press(Qt::Key_F10);
    QVERIFY(form->Working());
    QTRY_VERIFY_WITH_TIMEOUT(!form->Working(), 60000);
    QTRY_VERIFY(boxWatch.Seen());
    QCOMPARE(box, QStringLiteral("Трансляция отменена.|Трансляция прервана: результаты остались прежними."));
    QCOMPARE(shown, 1);  // closed, it came back no more
    QVERIFY(!progress->isVisible());
    QCOMPARE(panes(), before);
    QCOMPARE(Memo(kMemo8)->firstVisibleLine(), 10);
    QCOMPARE(Memo8Tip(13), tip);  // the links and the tables as they were
    QVERIFY(!Memo(kMemo1)->isReadOnly());
    QVERIFY(!QApplication::overrideCursor());
}

// A large source shows the progress window at once, whatever the delay,
// and it names each phase as it starts, then the showing of the results.
void MainWindowTest::progressNamesEachPhaseFromTheStart()
{
    form->progressDelayMs = 60000;
    form->progressAtOnceBytes = 100;  // the example is larger
    QStringList labels;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* progress = form->findChild<QProgressDialog*>();
        if (progress && progress->isVisible() && (labels.isEmpty() || labels.last() != progress->labelText()))
            labels << progress->labelText();
    });
    look.start(0);
    RunAll();
    QCOMPARE(labels.join(QLatin1Char('|')),
             QStringLiteral("Форматирование текста...|Разбиение на слова...|Лексический анализ...|"
                            "Синтаксический анализ...|Трансляция в ASM...|Вывод результатов..."));
}

void MainWindowTest::largeSourcesWorkOnAWorker_data()
{
    QTest::addColumn<QString>("source");  // empty: the example
    QTest::addColumn<QString>("box");     // the run-all box's text, if any
    QTest::newRow("the example") << QString() << QString();
    QTest::newRow("an error: the box") << QStringLiteral("begin\nend\n") << QStringLiteral("Ошибка в исходном тексте");
}

// A source from workerFromBytes on is translated on a worker thread: the
// window answers meanwhile, with every command that would change or read
// the panes held and the panes read-only; the panes, the phase commands,
// the page and the run-all box end as when the work runs at once.
void MainWindowTest::largeSourcesWorkOnAWorker()
{
    QFETCH(QString, source);
    QFETCH(QString, box);
    if (!source.isEmpty())
        Memo(kMemo1)->setText(source);
    QStringList boxes;
    const auto panes = [&] {
        QStringList texts;
        for (minipas::PaneId pane : minipas::kAllPanes)
            texts << Memo(pane)->text();
        return texts.join(QLatin1Char('|'));
    };
    const auto state = [&] {
        return panes() + QStringLiteral("|%1|%2|%3").arg(Enabled()).arg(Page()).arg(boxes.join(QLatin1Char(';')));
    };
    QTimer boxWatch;
    QObject::connect(&boxWatch, &QTimer::timeout, [&] {
        if (auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            boxes << shown->text();
            shown->close();
        }
    });
    boxWatch.start(5);
    Action("N19")->trigger();  // at once: the source is small
    QTRY_COMPARE(boxes.size(), box.isEmpty() ? 0 : 1);
    const QString atOnce = state();
    form->findChild<QTabWidget*>(QStringLiteral("PageControl1"))->setCurrentIndex(0);
    boxes.clear();
    Action("N16")->trigger();  // phase 1 again: the panes after it differ from F10's
    const QString before = panes();

    form->workerFromBytes = 0;
    Action("N19")->trigger();
    QVERIFY(form->Working());
    QCOMPARE(panes(), before);  // nothing shown before the work ends
    for (const char* held : {"N16", "N19", "N2", "N3", "N4", "N20", "N21", "N22", "StatementBands"})
        QVERIFY2(!Action(held)->isEnabled(), held);
    QVERIFY(Action("N9")->isEnabled());  // what changes no pane stays
    for (minipas::PaneId pane : minipas::kAllPanes)
        QVERIFY(Memo(pane)->isReadOnly());
    Action("N19")->trigger();  // held: ignored
    QTRY_VERIFY_WITH_TIMEOUT(!form->Working(), 30000);  // the worker may wait for a core
    QCOMPARE(state(), atOnce);
    QCOMPARE(boxes.size(), box.isEmpty() ? 0 : 1);
    QVERIFY(!Memo(kMemo1)->isReadOnly());
    QVERIFY(Action("N2")->isEnabled());
    QVERIFY(!QApplication::overrideCursor());
}

// Closing the window while the worker works waits for it and ends cleanly.
void MainWindowTest::closingWhileTheWorkerWorks()
{
    form->workerFromBytes = 0;
    QTest::keyClick(form, Qt::Key_F10);
    QVERIFY(form->Working());
    form->close();
    delete form;
    form = nullptr;
    QVERIFY(!QApplication::overrideCursor());
}

// The panes keep the scroll bars of their form through F10 and "Создать
// новый", whatever their editor would show for an empty text.
void MainWindowTest::scrollBarsStayAfterANewSource()
{
    const bool down[] = {true, true, true, true, true, true, false, true};
    for (int step = 0; step < 3; ++step) {
        if (step == 1)
            RunAll();
        if (step == 2)
            Action("N2")->trigger();
        for (minipas::PaneId id : minipas::kAllPanes) {
            MemoEdit* pane = Memo(id);
            QVERIFY2(pane->verticalScrollBar()->isVisibleTo(pane) == down[id],
                     qPrintable(QStringLiteral("%1 after step %2").arg(PaneName(id)).arg(step)));
        }
    }
}

void MainWindowTest::fontDialogAppliesOnlyWhenAccepted()
{
    RunAll();
    const QFont before = Memo(kMemo1)->font();
    QVERIFY(before.bold());
    QFont chosen(QStringLiteral("DejaVu Serif"), 14);
    chosen.setItalic(true);
    for (bool accept : {false, true}) {
        const OnNextModal watch([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFontDialog*>(modal);
            if (dialog && accept) {
                dialog->setCurrentFont(chosen);
                dialog->accept();
            } else if (dialog) {
                dialog->setCurrentFont(chosen);  // chosen, then cancelled
                dialog->reject();
            } else {
                modal->close();
            }
        });
        Action("N8")->trigger();
        for (minipas::PaneId pane : minipas::kAllPanes) {
            const QFont font = Memo(pane)->font();
            QCOMPARE(font.family(), accept ? chosen.family() : before.family());
            QCOMPARE(font.italic(), accept);
            QCOMPARE(font.bold(), !accept);
        }
    }
    QCOMPARE(Enabled(), QStringLiteral("11111"));  // a font is no change of the source
}

void MainWindowTest::openDialogSettings()
{
    QVERIFY(!form->findChild<QFileDialog*>());  // made on first use, not at start
    form->OpenDialog();
    auto* dialog = form->findChild<QFileDialog*>(QStringLiteral("OpenDialog1"));
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Выберите исходный файл"));
    QCOMPARE(dialog->nameFilters(), QStringList({QStringLiteral("Pascal files (*.pas)"),
                                                 QStringLiteral("Text files (*.txt)"),
                                                 QStringLiteral("All files (not recomended) (*.*)")}));
    QCOMPARE(dialog->selectedNameFilter(), QStringLiteral("Pascal files (*.pas)"));
    QCOMPARE(dialog->defaultSuffix(), QStringLiteral("pas"));
    QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFile);
    QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptOpen);
}

// The real dialog: a typed name without a suffix gets ".pas"; cancelling
// changes nothing.
void MainWindowTest::loadingThroughTheOpenDialog()
{
    WriteFile(QStringLiteral("prog.pas"), "program p;\r\nvar a:integer\r\nbegin a:=a end\r\n");
    form->useDialog = true;
    RunAll();
    const QString before = Memo(kMemo1)->text();
    const OnNextModal cancel([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    Action("N3")->trigger();
    QCOMPARE(Memo(kMemo1)->text(), before);
    QCOMPARE(Enabled(), QStringLiteral("11111"));

    const OnNextModal pick([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog) {
            modal->close();
            return;
        }
        dialog->setDirectory(dir.path());
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (name)
            name->setText(QStringLiteral("prog"));  // typed without its suffix
        static_cast<QDialog*>(dialog)->accept();
    });
    form->findChild<QToolButton*>(QStringLiteral("SpeedButton10"))->click();
    QCOMPARE(Memo(kMemo1)->text(), QStringLiteral("program p;\nvar a:integer\nbegin a:=a end\n"));
    QCOMPARE(Enabled(), QStringLiteral("10000"));
}

void MainWindowTest::loadingFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");     // Memo1's text afterwards
    QTest::addColumn<QString>("enabled");   // the phases afterwards, after a full translation before

    QByteArray long800 = QByteArray("a:=bc;\n").repeated(100) + QByteArray(100, 'z');
    const QString long800Text = QString::fromLatin1(long800);
    QTest::newRow("800 characters, longer than typing allows") << long800 << long800Text << "10000";
    QTest::newRow("empty file: a new program like any other") << QByteArray() << QString() << "10000";
    QTest::newRow("CR LF, lone CR, lone LF; Cyrillic")
        << QByteArray("\xEF\xF0\xE8\xE2\xE5\xF2\r\nb\rc\n\nd") << QStringLiteral("привет\nb\nc\n\nd") << "10000";
    QTest::newRow("a lone line break") << QByteArray("\r\n") << QStringLiteral("\n") << "10000";
}

void MainWindowTest::loadingFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    QFETCH(QString, enabled);
    RunAll();
    form->pick = WriteFile(QStringLiteral("source.pas"), bytes);
    Action("N3")->trigger();
    QCOMPARE(Memo(kMemo1)->text(), shown);
    QCOMPARE(Enabled(), enabled);
    QVERIFY(!Action("N21")->isEnabled());  // "Разбор" walked the program before
    QCOMPARE(QByteArray::fromStdString(minipas::PaneFileBytes(*form->GetPanes()[kMemo1])),
             bytes.replace("\r\n", "\n").replace('\r', '\n').replace("\n", "\r\n"));  // saved back as read
}

// A file that cannot be read (a folder here: tests run as root, so
// permission bits would not stop the reading) leaves everything as it was.
void MainWindowTest::aFailedLoadLosesNothing()
{
    RunAll();
    TypeIntoSource(QStringLiteral("my work "));
    const QString before = Memo(kMemo1)->text();
    Press(Qt::Key_F1);
    form->pick = dir.path();
    QString message;
    const OnNextModal watch([&](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            message = box->text();
        modal->close();
    });
    form->findChild<QToolButton*>(QStringLiteral("SpeedButton10"))->click();
    QVERIFY2(message.contains(QDir::toNativeSeparators(dir.path())), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("каталог")), qPrintable(message));  // the reason, in Russian
    QCOMPARE(Memo(kMemo1)->text(), before);
    QCOMPARE(Enabled(), QStringLiteral("11000"));
}

// UTF-8 with or without a mark is shown as written and saved back as
// Windows-1251; a character that Windows-1251 lacks refuses the file.
void MainWindowTest::loadingUtf8Files()
{
    const struct {
        const char* bytes;
        const char* shown;  // Memo1 afterwards, or the start of the message
    } cases[] = {
        {"\xEF\xBB\xBFпрограмма ё\r\n№ 1", "программа ё\n№ 1"},
        {"программа ё\r\n№ 1", "программа ё\n№ 1"},
        {"ok\r\nab中", "Не удалось прочитать файл"},
    };
    for (const auto& c : cases) {
        form->OpenFile(QStringLiteral(MINIPAS_EXAMPLES "/lum.pas"));
        RunAll();
        const QString before = Memo(kMemo1)->text();
        form->pick = WriteFile(QStringLiteral("utf8.pas"), c.bytes);
        QString message;
        const OnNextModal watch([&](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal))
                message = box->text();
            modal->close();
        });
        Action("N3")->trigger();
        if (message.isEmpty()) {
            QCOMPARE(Memo(kMemo1)->text(), QString::fromUtf8(c.shown));
            QCOMPARE(QByteArray::fromStdString(minipas::PaneFileBytes(*form->GetPanes()[kMemo1])),
                     QByteArray::fromStdString(minipas::Cp1251FromUtf8("программа ё\r\n№ 1")));
            QCOMPARE(Enabled(), QStringLiteral("10000"));
        } else {
            QVERIFY2(message.startsWith(QString::fromUtf8(c.shown)), qPrintable(message));
            QVERIFY2(message.contains(QStringLiteral("Строка 2, позиция 3: символа «中» (U+4E2D)")), qPrintable(message));
            QCOMPARE(Memo(kMemo1)->text(), before);  // nothing loaded
            QCOMPARE(Enabled(), QStringLiteral("11111"));
        }
    }
}

// A Windows-1251 file valid as UTF-8 by chance loads without a word; a
// refused file loads as Windows-1251 when the box's way out is taken.
void MainWindowTest::refusedFileReadAsWindows1251()
{
    const struct {
        const char* bytes;
        bool box;           // the refusal comes up and its way out is taken
        const char* shown;  // Memo1 afterwards
    } cases[] = {
        {"VAR N\xC9\xAF" "2W5RQ", false, "VAR NЙЇ2W5RQ"},
        {"ok\r\nab\xE4\xB8\xAD", true, "ok\nabдё\u00AD"},
    };
    for (const auto& c : cases) {
        form->pick = WriteFile(QStringLiteral("chance.pas"), c.bytes);
        bool boxed = false;
        const OnNextModal watch([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box) {
                modal->close();
                return;
            }
            boxed = true;
            for (QAbstractButton* button : box->buttons())
                if (button->text() == QString::fromUtf8("Читать как Windows-1251"))
                    button->click();
        });
        Action("N3")->trigger();
        QCOMPARE(boxed, c.box);
        QCOMPARE(Memo(kMemo1)->text(), QString::fromUtf8(c.shown));
    }
}

// A file from a file manager, dropped on the source pane, on a result pane
// or on the window, is loaded into the source pane; dropped text goes into
// the pane it is dropped on, as before.
void MainWindowTest::droppedFilesLoadDroppedTextInserts()
{
    const QString path = WriteFile(QStringLiteral("dropped.pas"), "program dropped;\r\n");
    QMimeData file;
    file.setUrls({QUrl::fromLocalFile(path)});
    file.setText(QUrl::fromLocalFile(path).toString());  // what file managers add
    for (QWidget* target : {Memo(kMemo1)->viewport(), Memo(kMemo5)->viewport(), static_cast<QWidget*>(form)}) {
        form->OpenFile(QStringLiteral(MINIPAS_EXAMPLES "/lum.pas"));
        RunAll();
        QVERIFY(Drop(target, file));
        QTRY_COMPARE(Memo(kMemo1)->text(), QStringLiteral("program dropped;\n"));
        QCOMPARE(Enabled(), QStringLiteral("10000"));
    }
    Memo(kMemo1)->setText(QString());

    QMimeData text;
    text.setText(QStringLiteral("xyz"));
    QMimeData web;
    web.setUrls({QUrl(QStringLiteral("https://example.org/a.pas"))});
    web.setText(QStringLiteral("https://example.org/a.pas"));
    for (const QMimeData* data : {&text, &web}) {
        Memo(kMemo2)->setText(QString());
        QVERIFY(Drop(Memo(kMemo2)->viewport(), *data));
        QCOMPARE(Memo(kMemo2)->text(), data->text());
        QCOMPARE(Memo(kMemo1)->text(), QString());
    }
    QVERIFY(!Drop(form, text));  // the window itself takes files only
}

void MainWindowTest::saveCommandsShowTheSavingWindowWithTheirCode()
{
    const struct {
        const char* control;
        const char* code;
    } commands[] = {
        {"SpeedButton11", "1"}, {"N4", "1"},   {"SpeedButton2", "2"}, {"SpeedButton3", "3"},
        {"SpeedButton1", "456"}, {"SpeedButton4", "7"}, {"SpeedButton5", "8"},
    };
    for (const auto& command : commands) {
        QWidget* shown = nullptr;
        QString code;
        const OnNextModal save([&](QWidget* modal) {
            shown = modal;
            code = SaveForm->SelectorCode();
            modal->close();  // the close box: nothing is written
        });
        if (auto* button = form->findChild<QToolButton*>(QLatin1String(command.control)))
            button->click();
        else
            Action(command.control)->trigger();
        QVERIFY2(shown == SaveForm, command.control);
        QCOMPARE(code, QLatin1String(command.code));
    }
}

void MainWindowTest::aboutAndExit()
{
    QWidget* shown = nullptr;
    const OnNextModal about([&](QWidget* modal) {
        shown = modal;
        modal->close();
    });
    Action("N9")->trigger();
    QCOMPARE(shown, static_cast<QWidget*>(AboutForm));
    QVERIFY(form->isVisible());

    Action("N6")->trigger();
    QVERIFY(!form->isVisible());
}

// Each item as "caption|shortcut|mnemonic", in menu order; the captions
// are the specified ones, the "&" of a mnemonic aside.
void MainWindowTest::menuShortcutsAndMnemonics()
{
    const QStringList expected = {
        "Исходный текст||И",
        "Создать новый|Ctrl+N|С", "Читать из файла...|Ctrl+O|Ч", "Сохранить в файле...|Ctrl+S|Ф", "Выход|Ctrl+Q|В",
        "Параметры||П", "Шрифт...||Ш", "Раскраска операторов||Р",
        "Фазы транслятора||Ф",
        "1. Форматирование текста|F1|1", "2. Разбиение на слова|F2|2", "3. Лексический анализ|F3|3",
        "4. Синтаксический анализ|F4|4", "5. Трансляция в ASM|F5|5", "Выполнить все фазы|F10|В",
        "Выполнение...||П", "Разбор...||Р", "Схема...||С",
        "О программе||О",
    };
    QStringList items;
    const auto describe = [](const QAction* action) {
        QString caption = action->text();
        const int amp = caption.indexOf(QLatin1Char('&'));
        const QString mnemonic = amp < 0 ? QString() : caption.mid(amp + 1, 1).toUpper();
        return caption.remove(QLatin1Char('&')) + QLatin1Char('|') + action->shortcut().toString() +
               QLatin1Char('|') + mnemonic;
    };
    for (QAction* top : form->menuBar()->actions()) {
        items << describe(top);
        if (top->menu())
            for (QAction* item : top->menu()->actions())
                if (!item->isSeparator())
                    items << describe(item);
    }
    QCOMPARE(items, expected);
}

void MainWindowTest::ctrlKeysRunTheFileCommands()
{
    RunAll();
    Memo(kMemo1)->setFocus();  // the keys work from inside the source pane
    QTest::keyClick(Memo(kMemo1), Qt::Key_N, Qt::ControlModifier);
    QVERIFY(Memo(kMemo1)->text().isEmpty());
    QVERIFY(Memo(kMemo8)->text().isEmpty());

    form->pick = WriteFile(QStringLiteral("ctrl-o.pas"), "program o;\r\n");
    QTest::keyClick(Memo(kMemo1), Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(Memo(kMemo1)->text(), QStringLiteral("program o;\n"));

    QTest::keyClick(Memo(kMemo1), Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(!form->isVisible());
    form->show();  // for the last key
    QVERIFY(QTest::qWaitForWindowActive(form));

    QString code;
    const OnNextModal save([&](QWidget* modal) {
        code = modal == SaveForm ? SaveForm->SelectorCode() : QStringLiteral("another window");
        modal->close();
    });
    QTest::keyClick(Memo(kMemo1), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(code, QStringLiteral("1"));
}

// Alt with a letter opens the menu it marks instead of typing the letter
// into the pane that has the focus.
void MainWindowTest::altLetterOpensItsMenu()
{
    const QString before = Memo(kMemo1)->text();
    Memo(kMemo1)->setFocus();
    QMenu* phases = form->findChild<QMenu*>(QStringLiteral("N13"));
    for (QTest::KeyAction action : {QTest::Press, QTest::Release})
        QTest::sendKeyEvent(action, Memo(kMemo1), Qt::Key(0x0424), QStringLiteral("ф"), Qt::AltModifier);  // Alt+Ф
    QTRY_VERIFY(phases->isVisible());
    QTest::keyClick(phases, Qt::Key_1);  // the first phase by its mnemonic
    QTRY_VERIFY(!phases->isVisible());
    QCOMPARE(Page(), 0);
    QCOMPARE(Memo(kMemo1)->text(), before);
}

// Alt and the key that carries a menu's Russian letter opens the menu,
// with its first item chosen, whatever the layout; an Alt chord that is
// no command does nothing, and never types, in the source or in a result
// pane.
void MainWindowTest::altOpensMenusByTheKeysPlace_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<uint>("place");  // the X key code, or 0: not told
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("opens");  // the menu, or the item of the menu bar run, or nothing
    QTest::newRow("Alt+B (И), Latin") << int(Qt::Key_B) << 0u << "b" << "N1";
    QTest::newRow("Alt+G (П), Latin") << int(Qt::Key_G) << 0u << "g" << "N7";
    QTest::newRow("Alt+A (Ф), Latin") << int(Qt::Key_A) << 0u << "a" << "N13";
    QTest::newRow("Alt+J (О), Latin: About") << int(Qt::Key_J) << 0u << "j" << "N9";
    QTest::newRow("Alt+И, Russian") << 0x0418 << 0u << "и" << "N1";
    QTest::newRow("the key of B under another Latin layout") << int(Qt::Key_X) << 56u << "x" << "N1";
    QTest::newRow("the key of J told by its place") << int(Qt::Key_H) << 44u << "h" << "N9";
    QTest::newRow("Alt+Z (Я), Latin: no menu") << int(Qt::Key_Z) << 0u << "z" << "";
    QTest::newRow("Alt+Я, Russian: no menu") << 0x042F << 0u << "я" << "";
    QTest::newRow("Alt+1") << int(Qt::Key_1) << 0u << "1" << "";
}

void MainWindowTest::altOpensMenusByTheKeysPlace()
{
    QFETCH(int, key);
    QFETCH(uint, place);
    QFETCH(QString, text);
    QFETCH(QString, opens);
    Press(Qt::Key_F1);  // Memo2 holds text too
    for (minipas::PaneId pane : {kMemo1, kMemo2}) {
        const QString before = Memo(pane)->text();
        QWidget* shown = nullptr;
        const OnNextModal about([&](QWidget* modal) {
            shown = modal;
            modal->close();
        });
        Memo(pane)->setFocus();
        PressKey(Memo(pane), key, place, text, Qt::AltModifier);
        if (opens == QLatin1String("N9")) {
            QTRY_COMPARE(shown, static_cast<QWidget*>(AboutForm));
        } else if (!opens.isEmpty()) {
            auto* menu = form->findChild<QMenu*>(opens);
            QTRY_VERIFY(menu->isVisible());
            QCOMPARE(menu->activeAction(), menu->actions().at(0));
            menu->close();
        } else {
            QVERIFY(!QApplication::activePopupWidget());
        }
        QCOMPARE(Memo(pane)->text(), before);
    }
}

// In an open menu an item's Russian letter is taken by its key's place:
// with a Latin layout, Alt+A then D is "Фазы транслятора", "Выполнить все
// фазы".
void MainWindowTest::menuItemsTakeTheirLettersKey()
{
    Memo(kMemo1)->setFocus();
    PressKey(Memo(kMemo1), Qt::Key_A, 0, QStringLiteral("a"), Qt::AltModifier);
    QMenu* phases = form->findChild<QMenu*>(QStringLiteral("N13"));
    QTRY_VERIFY(phases->isVisible());
    QTest::keyClick(phases, Qt::Key_D);
    QTRY_VERIFY(!phases->isVisible());
    QCOMPARE(Page(), 4);
    QCOMPARE(Enabled(), QStringLiteral("11111"));
}

// Ctrl+Tab and Ctrl+PgDn turn to the next page, Ctrl+Shift+Tab and
// Ctrl+PgUp to the one before, round the ends, wherever the focus is; Up
// and Down on the page tabs. Focus on a page that goes moves to the page
// that comes.
void MainWindowTest::pageKeysTurnThePages()
{
    RunAll();  // on the page "Результат"
    const QString source = Memo(kMemo1)->text();
    QTabBar* tabs = form->findChild<QTabWidget*>(QStringLiteral("PageControl1"))->tabBar();
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int page;
    } keys[] = {
        {Qt::Key_Tab, Qt::ControlModifier, 0},
        {Qt::Key_PageDown, Qt::ControlModifier, 1},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 0},
        {Qt::Key_PageUp, Qt::ControlModifier, 4},
        {Qt::Key_Up, Qt::NoModifier, 3},  // on the tabs; in a pane they move the caret
        {Qt::Key_Down, Qt::NoModifier, 4},
    };
    for (QWidget* focus : std::initializer_list<QWidget*>{Memo(kMemo1), tabs}) {
        focus->setFocus();
        for (const auto& k : keys) {
            const int page = k.modifiers == Qt::NoModifier && focus != tabs ? Page() : k.page;
            QTest::keyClick(focus, k.key, k.modifiers);
            QCOMPARE(Page(), page);
            QVERIFY(focus->hasFocus());
        }
    }
    QCOMPARE(Memo(kMemo1)->text(), source);

    Memo(kMemo8)->setFocus();
    QTest::keyClick(Memo(kMemo8), Qt::Key_PageDown, Qt::ControlModifier);
    QCOMPARE(Page(), 0);
    QVERIFY(Memo(kMemo2)->hasFocus());
}

// Tab goes round the window: the page tabs, the shown page's panes each
// before the page's save button, the buttons over the source pane, the
// source pane; Shift+Tab goes back the same way. A result pane takes the
// caret and scrolls by its keys; its save button takes Space.
void MainWindowTest::tabGoesRoundTheWindow_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("panes");  // and the save button
    QTest::addColumn<QString>("code");   // what the save button saves
    QTest::newRow("Текст") << 0 << "Memo2 SpeedButton2" << "2";
    QTest::newRow("Слова") << 1 << "Memo3 SpeedButton3" << "3";
    QTest::newRow("Лексемы") << 2 << "Memo4 Memo5 Memo6 SpeedButton1" << "456";
    QTest::newRow("Ошибки") << 3 << "Memo7 SpeedButton4" << "7";
    QTest::newRow("Результат") << 4 << "Memo8 SpeedButton5" << "8";
}

void MainWindowTest::tabGoesRoundTheWindow()
{
    QFETCH(int, page);
    QFETCH(QString, panes);
    QFETCH(QString, code);
    RunAll();
    auto* pages = form->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    pages->setCurrentIndex(page);
    const auto focusName = [pages] {
        QWidget* focus = QApplication::focusWidget();
        return focus == pages->tabBar() ? QStringLiteral("tabs") : focus ? focus->objectName() : QStringLiteral("none");
    };
    const QStringList round =
        (QStringLiteral("tabs ") + panes + QStringLiteral(" SpeedButton9 SpeedButton10 SpeedButton11 Memo1")).split(u' ');
    for (bool forward : {true, false}) {
        Memo(kMemo1)->setFocus();
        QStringList visited;
        for (qsizetype i = 0; i < round.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), forward ? Qt::Key_Tab : Qt::Key_Backtab,
                            forward ? Qt::NoModifier : Qt::ShiftModifier);
            visited << focusName();
        }
        QStringList expected = round;
        if (!forward) {
            std::reverse(expected.begin(), expected.end());
            expected.append(expected.takeFirst());  // from Memo1 back to Memo1
        }
        QCOMPARE(visited, expected);
    }

    Memo(kMemo1)->setFocus();
    QTest::keyClick(Memo(kMemo1), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);  // the page's first pane
    auto* pane = qobject_cast<MemoEdit*>(QApplication::focusWidget());
    QVERIFY(pane);
    const QString text = pane->text();
    QTest::keyClick(pane, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(pane->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS), pane->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
    const long lines = pane->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT);
    QVERIFY(pane->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE) +
                pane->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN) >= lines);  // the end is shown
    QTest::keyClick(pane, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(pane->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE), 0L);
    QCOMPARE(pane->text(), text);

    while (!qobject_cast<QToolButton*>(QApplication::focusWidget()))
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QString saved;
    const OnNextModal save([&](QWidget* modal) {
        saved = modal == SaveForm ? SaveForm->SelectorCode() : QStringLiteral("another window");
        modal->close();
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QTRY_COMPARE(saved, code);
}

void MainWindowTest::buttonsAndPanesHaveNames()
{
    QStringList buttons;
    for (const char* name : {"SpeedButton9", "SpeedButton10", "SpeedButton11", "SpeedButton2", "SpeedButton3",
                             "SpeedButton1", "SpeedButton4", "SpeedButton5"}) {
        const auto* button = form->findChild<QToolButton*>(QLatin1String(name));
        buttons << button->accessibleName() + QLatin1Char('|') + button->toolTip();
    }
    QCOMPARE(buttons, QStringList({
                          "Создать новый|Создать новый (Ctrl+N)",
                          "Читать из файла...|Читать из файла... (Ctrl+O)",
                          "Сохранить в файле...|Сохранить в файле... (Ctrl+S)",
                          "Сохранить отформатированный текст в файле...|Сохранить отформатированный текст в файле...",
                          "Сохранить таблицу слов в файле...|Сохранить таблицу слов в файле...",
                          "Сохранить таблицы и список лексем в файле...|Сохранить таблицы и список лексем в файле...",
                          "Сохранить вывод ошибок в файле...|Сохранить вывод ошибок в файле...",
                          "Сохранить текст на языке Assembler в файле...|Сохранить текст на языке Assembler в файле...",
                      }));
    QStringList panes;
    for (minipas::PaneId pane : minipas::kAllPanes)
        panes << Memo(pane)->accessibleName();
    QCOMPARE(panes, QStringList({"Исходный текст", "Отформатированный текст", "Таблица слов",
                                 "Таблица символических имён", "Таблица литералов", "Список лексем", "Вывод ошибок",
                                 "Текст на языке Assembler"}));
    QStringList menusAndPages;  // the names of the menus without their "&", the pages by their tabs
    for (const char* name : {"N1", "N7", "N13"})
        menusAndPages << form->findChild<QMenu*>(QLatin1String(name))->accessibleName();
    auto* pages = form->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    for (int page = 0; page < pages->count(); ++page)
        menusAndPages << pages->widget(page)->accessibleName();
    QCOMPARE(menusAndPages, QStringList({"Исходный текст", "Параметры", "Фазы транслятора", "Текст", "Слова",
                                         "Лексемы", "Ошибки", "Результат"}));
}

QTEST_MAIN(MainWindowTest)
#include "mainwindow_test.moc"
