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
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextLayout>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

#include "AboutUnit.h"
#include "MainUnit.h"
#include "SaveUnit.h"
#include "codepage.h"
#include "defaultsource.h"
#include "panefile.h"

namespace {

// The window with its file dialog replaced: the test names the file that
// the user "picks", an empty text being a cancel.
class TestForm : public TMainForm {
public:
    QString pick;
    bool useDialog = false;
    using TMainForm::OpenDialog;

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
    void fontDialogAppliesOnlyWhenAccepted();
    void openDialogSettings();
    void loadingThroughTheOpenDialog();
    void loadingFiles_data();
    void loadingFiles();
    void aFailedLoadLosesNothing();
    void saveCommandsShowTheSavingWindowWithTheirCode();
    void aboutAndExit();

private:
    QPlainTextEdit* Memo(int n) const { return form->findChild<QPlainTextEdit*>(QStringLiteral("Memo%1").arg(n)); }
    QAction* Action(const char* name) const { return form->findChild<QAction*>(QLatin1String(name)); }
    int Page() const { return form->findChild<QTabWidget*>(QStringLiteral("PageControl1"))->currentIndex(); }
    // Which of phases 1 to 5 are available, as "11000".
    QString Enabled() const;
    void Press(Qt::Key key) { QTest::keyClick(form, key); }
    void RunAll();
    void TypeIntoSource(const QString& text);
    QString WriteFile(const QString& name, const QByteArray& bytes);

    TestForm* form = nullptr;
    QTemporaryDir dir;
    std::unique_ptr<StrayModalCloser> strays;
};

QString MainWindowTest::Enabled() const
{
    QString flags;
    for (const char* name : {"N16", "N17", "N14", "N15", "ASM1"})
        flags += Action(name)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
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
    Memo(1)->setFocus();
    Memo(1)->moveCursor(QTextCursor::End);
    QTest::keyClicks(Memo(1), text);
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
    for (int n = 2; n <= 8; ++n)
        QVERIFY2(Memo(n)->toPlainText().isEmpty(), qPrintable(QStringLiteral("Memo%1").arg(n)));

    QString source;
    for (const std::string& line : minipas::DefaultSource())
        source += Utf8(line) + QLatin1Char('\n');  // the twelfth line ends with a break too
    QCOMPARE(Memo(1)->toPlainText(), source);
    const minipas::Panes panes = form->GetPanes();
    QCOMPARE(QByteArray::fromStdString(minipas::PaneFileBytes(*panes.Memo1)),
             ReadBytes(QStringLiteral(MINIPAS_EXAMPLES "/lum.pas")));  // twelve lines, each ended by CR LF
}

void MainWindowTest::phasesInOrderByKeys()
{
    struct Step {
        Qt::Key key;
        int page;
        const char* enabled;
        int memo;   // the pane that the phase filled
        int lines;  // and its line count
    };
    const Step steps[] = {
        {Qt::Key_F1, 0, "11000", 2, 12}, {Qt::Key_F2, 1, "11100", 3, 42}, {Qt::Key_F3, 2, "11110", 6, 42},
        {Qt::Key_F4, 3, "11111", 7, 1},  {Qt::Key_F5, 4, "11111", 8, 49},
    };
    const minipas::Panes panes = form->GetPanes();
    const minipas::TextPane* memos[] = {nullptr, panes.Memo1, panes.Memo2, panes.Memo3, panes.Memo4,
                                        panes.Memo5, panes.Memo6, panes.Memo7, panes.Memo8};
    for (const Step& step : steps) {
        Press(step.key);
        QCOMPARE(Page(), step.page);
        QCOMPARE(Enabled(), QLatin1String(step.enabled));
        QCOMPARE(memos[step.memo]->Count(), step.lines);
        QCOMPARE(Memo(step.memo)->blockCount(), step.lines + 1);  // the editor shows them, each ended by a break
    }
    QCOMPARE(Memo(7)->toPlainText(), QStringLiteral("Ошибок нет.\n"));
}

void MainWindowTest::disabledPhasesIgnoreTheirKeys()
{
    for (Qt::Key key : {Qt::Key_F2, Qt::Key_F3, Qt::Key_F4, Qt::Key_F5})
        Press(key);
    QCOMPARE(Page(), 4);
    QCOMPARE(Enabled(), QStringLiteral("10000"));
    for (int n = 2; n <= 8; ++n)
        QVERIFY(Memo(n)->toPlainText().isEmpty());

    Press(Qt::Key_F1);  // now only F2 is added
    Press(Qt::Key_F3);
    Press(Qt::Key_F5);
    QCOMPARE(Page(), 0);
    QCOMPARE(Enabled(), QStringLiteral("11000"));
    QVERIFY(Memo(3)->toPlainText().isEmpty());
}

void MainWindowTest::runAllOnTheExample()
{
    const OnNextModal box([](QWidget* modal) { modal->close(); });
    RunAll();
    QCOMPARE(Page(), 4);
    const QByteArray expected = ReadBytes(QStringLiteral(MINIPAS_EXAMPLES "/lum.asm"));
    QVERIFY(!expected.isEmpty());
    QCOMPARE(QByteArray::fromStdString(minipas::PaneFileBytes(*form->GetPanes().Memo8)), expected);
    QCOMPARE(form->GetPanes().Memo8->Count(), 49);
    QTest::qWait(50);
    QVERIFY(!box.Seen());
}

void MainWindowTest::runAllOnAFaultySource()
{
    Memo(1)->setPlainText(QStringLiteral("begin\nend\n"));
    QString text, caption;
    int buttons = -1, pageBehind = -1;
    const OnNextModal watch([&](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            text = box->text();
            caption = box->windowTitle();
            buttons = int(box->buttons().size());
            pageBehind = Page();
        }
        modal->close();
    });
    Press(Qt::Key_F10);
    QCOMPARE(pageBehind, 3);  // the error page is already shown behind the box
    QCOMPARE(text, QStringLiteral("Ошибка в исходном тексте"));
    QCOMPARE(caption, QStringLiteral("Трансляция отменена."));
    QCOMPARE(buttons, 1);
    QCOMPARE(Page(), 3);
    QCOMPARE(Memo(7)->toPlainText(), QStringLiteral("не найдено PROGRAM\n"));
    QCOMPARE(Enabled(), QStringLiteral("11110"));
    QVERIFY(Memo(8)->toPlainText().isEmpty());
}

void MainWindowTest::typingIntoTheSourceDisablesPhases2To5()
{
    RunAll();
    const QString result = Memo(8)->toPlainText();
    TypeIntoSource(QStringLiteral("x"));
    QCOMPARE(Enabled(), QStringLiteral("10000"));
    QCOMPARE(Memo(8)->toPlainText(), result);  // kept until phase 1 clears it

    RunAll();
    QTest::keyClick(Memo(1), Qt::Key_Backspace);
    QCOMPARE(Enabled(), QStringLiteral("10000"));
}

void MainWindowTest::newSourceEmptiesPanesAndKeepsPhases()
{
    RunAll();
    Action("N2")->trigger();
    for (int n = 1; n <= 8; ++n)
        QVERIFY(Memo(n)->toPlainText().isEmpty());
    QCOMPARE(Enabled(), QStringLiteral("11111"));

    Press(Qt::Key_F5);  // the tables are untouched: phase 5 translates the last lexemes again
    QCOMPARE(form->GetPanes().Memo8->Count(), 49);
    form->findChild<QToolButton*>(QStringLiteral("SpeedButton9"))->click();
    QVERIFY(Memo(8)->toPlainText().isEmpty());
    QCOMPARE(Enabled(), QStringLiteral("11111"));
}

void MainWindowTest::editingAResultPaneDisablesNothing()
{
    RunAll();
    QPlainTextEdit* text = Memo(2);
    text->setFocus();
    text->moveCursor(QTextCursor::Start);
    QTest::keyClicks(text, QStringLiteral("X"));  // "XPROGRAM LUM;": phase 4 rejects it
    QCOMPARE(Enabled(), QStringLiteral("11111"));
    Press(Qt::Key_F2);
    Press(Qt::Key_F4);
    QCOMPARE(Memo(7)->toPlainText(), QStringLiteral("не найдено PROGRAM\n"));
    QCOMPARE(Enabled(), QStringLiteral("11111"));  // phase 5 stays available from the clean run
}

// Memo3 wraps long lines on the screen; phase 3 still reads one word per
// text line, whatever the font and the width.
void MainWindowTest::resultPanesAreReadAsTextLinesNotScreenLines()
{
    Press(Qt::Key_F1);
    Press(Qt::Key_F2);
    QPlainTextEdit* words = Memo(3);
    QTextCursor cursor(words->document());
    cursor.select(QTextCursor::BlockUnderCursor);
    cursor.insertText(QString(200, QLatin1Char('Z')));  // the first word becomes 200 letters long
    QVERIFY(words->document()->firstBlock().layout()->lineCount() > 1);  // wrapped on the screen
    Press(Qt::Key_F3);
    QCOMPARE(form->GetPanes().Memo6->Count(), 42);  // still one lexeme a word
    QCOMPARE(form->GetPanes().Memo4->Count(), 5);   // the long name, LUM, A, B, C
}

void MainWindowTest::sourceTakesAtMost500TypedCharacters()
{
    QPlainTextEdit* source = Memo(1);
    source->setPlainText(QString(498, QLatin1Char('a')));
    TypeIntoSource(QStringLiteral("b"));
    QTest::keyClick(source, Qt::Key_Return);  // a line break counts as one character
    QTest::keyClick(source, Qt::Key_C);
    QTest::keyClick(source, Qt::Key_Return);
    QTest::keyClick(source, Qt::Key_Tab);
    QCOMPARE(source->toPlainText(), QString(498, QLatin1Char('a')) + QStringLiteral("b\n"));

    source->moveCursor(QTextCursor::Left, QTextCursor::KeepAnchor);  // typing over a selection
    QTest::keyClick(source, Qt::Key_Tab);
    QCOMPARE(source->toPlainText(), QString(498, QLatin1Char('a')) + QStringLiteral("b\t"));

    source->setPlainText(QString(495, QLatin1Char('a')));  // pasting: what fits goes in
    source->moveCursor(QTextCursor::End);
    QApplication::clipboard()->setText(QStringLiteral("12\r\n34567890"));
    QTest::keyClick(source, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(source->toPlainText(), QString(495, QLatin1Char('a')) + QStringLiteral("12\n34"));
    QTest::keyClick(source, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(source->toPlainText().size(), 500);
}

void MainWindowTest::fontDialogAppliesOnlyWhenAccepted()
{
    RunAll();
    const QFont before = Memo(1)->font();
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
        for (int n = 1; n <= 8; ++n) {
            const QFont font = Memo(n)->font();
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
    const QString before = Memo(1)->toPlainText();
    const OnNextModal cancel([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    Action("N3")->trigger();
    QCOMPARE(Memo(1)->toPlainText(), before);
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
    QCOMPARE(Memo(1)->toPlainText(), QStringLiteral("program p;\nvar a:integer\nbegin a:=a end\n"));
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
    QTest::newRow("empty file: no change notice") << QByteArray() << QString() << "11111";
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
    QCOMPARE(Memo(1)->toPlainText(), shown);
    QCOMPARE(Enabled(), enabled);
    QCOMPARE(QByteArray::fromStdString(minipas::PaneFileBytes(*form->GetPanes().Memo1)),
             bytes.replace("\r\n", "\n").replace('\r', '\n').replace("\n", "\r\n"));  // saved back as read
}

// A file that cannot be read (a folder here: tests run as root, so
// permission bits would not stop the reading) leaves everything as it was.
void MainWindowTest::aFailedLoadLosesNothing()
{
    RunAll();
    TypeIntoSource(QStringLiteral("my work "));
    const QString before = Memo(1)->toPlainText();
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
    QCOMPARE(Memo(1)->toPlainText(), before);
    QCOMPARE(Enabled(), QStringLiteral("11000"));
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

QTEST_MAIN(MainWindowTest)
#include "mainwindow_test.moc"
