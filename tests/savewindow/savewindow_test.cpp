// The saving window on the offscreen platform: where it writes, what it
// writes for each selector code, and that no failure loses a file.
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QProgressDialog>
#include <QTimer>
#include <QtTest>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <vector>
#include <thread>

#include "DirectoryListBox.h"
#include "DriveComboBox.h"
#include "fileaccess.h"
#include "SaveUnit.h"
#include "codepage.h"
#include "helpers.h"
#include "slowdisk.h"
#include "defaultsource.h"
#include "pipeline.h"
#include "tables.h"

namespace {

using minipas::test::Translation;  // the panes held in memory

// Lines written in UTF-8, as the Windows-1251 file with CR LF line ends.
QByteArray Cp1251File(const QStringList& lines)
{
    std::string out;
    for (const QString& line : lines)
        out += minipas::Cp1251FromUtf8(line.toStdString()) + "\r\n";
    return QByteArray::fromStdString(out);
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Every folder and file under a folder, with each file's bytes: what a
// failed save must leave exactly as it was.
QMap<QString, QByteArray> Tree(const QString& folder)
{
    QMap<QString, QByteArray> tree;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        tree[QDir(folder).relativeFilePath(path)] = info.isDir() ? "<folder>" : info.isFile() ? ReadAll(path) : "<device>";
    }
    return tree;
}

// A saving window that records failed saves instead of showing the box,
// unless asked to show it as well.
class RecordingSaveForm : public TSaveForm {
public:
    using TSaveForm::TSaveForm;

    QStringList errorPaths;
    QStringList errorReasons;
    bool showBox = false;

protected:
    void ShowSaveError(const QString& path, const QString& reason) override
    {
        errorPaths << path;
        errorReasons << reason;
        if (showBox)
            TSaveForm::ShowSaveError(path, reason);
    }
};

template <typename T>
T* Part(TSaveForm& form, const char* name)
{
    T* widget = form.findChild<T*>(QString::fromLatin1(name));
    if (widget == nullptr)
        qFatal("the saving window has no %s", name);
    return widget;
}

void ClickSave(TSaveForm& form)
{
    QTest::mouseClick(Part<QPushButton>(form, "SpeedButton2"), Qt::LeftButton);
}

// A double click as the window system delivers it: press, release, press,
// double click, release.
void DoubleClick(QListWidget* list, QListWidgetItem* item)
{
    const QPoint at = list->visualItemRect(item).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
}

void TypeName(TSaveForm& form, const QString& name)
{
    Part<QLineEdit>(form, "Edit1")->setText(name);
}

// Shows the window modally, as the save commands do, and runs `steps` while
// it is shown. Returns whether it was still open after them; if it was, it
// is cancelled so that the test goes on.
bool ShowModally(TSaveForm& form, const std::function<void()>& steps)
{
    bool open = false;
    QTimer::singleShot(0, &form, [&] {
        steps();
        open = form.isVisible();
        if (open)
            form.reject();
    });
    form.exec();
    return open;
}

// Limits the size of any file this process writes, as a disk that fills up
// after `bytes` would; the limit goes when the object does.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved);
        oldHandler = std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
        rlimit limit = saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
    }

private:
    rlimit saved{};
    void (*oldHandler)(int) = nullptr;
};

// The saving window in a process of its own (save_child), started as a
// user starts the program: the signals below at their default action but
// `ignored` (as nohup ignores SIGHUP), and under a file size limit when
// one is given (ulimit -f).
class SaveChild {
public:
    explicit SaveChild(const QStringList& arguments, rlim_t fileSizeLimit = RLIM_INFINITY, int ignored = 0)
    {
        std::vector<QByteArray> words{MINIPAS_SAVE_CHILD};
        for (const QString& argument : arguments)
            words.push_back(QFile::encodeName(argument));
        std::vector<char*> argv;
        for (QByteArray& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = fileSizeLimit;
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0)
            return;
        pid = fork();
        if (pid == 0) {  // only calls safe after a fork, until the exec
            dup2(ends[1], STDOUT_FILENO);
            for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGPIPE, SIGXFSZ})
                std::signal(signal, signal == ignored ? SIG_IGN : SIG_DFL);
            sigset_t none;
            sigemptyset(&none);
            sigprocmask(SIG_SETMASK, &none, nullptr);
            setrlimit(RLIMIT_FSIZE, &limit);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(ends[1]);
        out = ends[0];
    }
    ~SaveChild()
    {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (out >= 0)
            close(out);
    }
    SaveChild(const SaveChild&) = delete;
    SaveChild& operator=(const SaveChild&) = delete;

    pid_t Pid() const { return pid; }

    // The child's next line; "" when it ended first or printed none within 45 s.
    QString NextLine()
    {
        while (!buffer.contains('\n') && Read()) {
        }
        const qsizetype end = buffer.indexOf('\n');
        if (end < 0)
            return QString();
        const QString line = QString::fromUtf8(buffer.left(end));
        buffer.remove(0, end + 1);
        return line;
    }

    // Every line the child printed after those taken, then how it ended:
    // "exit N" or "killed by NAME" ("still running" after 45 s, when
    // it is killed).
    QString Ending()
    {
        while (Read()) {
        }
        int status = 0;
        if (!closed) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            pid = -1;
            return QString::fromUtf8(buffer) + "still running";
        }
        waitpid(pid, &status, 0);  // its output closed: it is ending
        pid = -1;
        const QString how = WIFSIGNALED(status) ? QString("killed by %1").arg(sigabbrev_np(WTERMSIG(status)))
                                                : QString("exit %1").arg(WEXITSTATUS(status));
        return QString::fromUtf8(buffer) + how;
    }

private:
    // Reads what the child prints; false at its end, or after 45 s
    // with nothing.
    bool Read()
    {
        pollfd ready{out, POLLIN, 0};
        if (out < 0 || poll(&ready, 1, 45000) != 1)
            return false;
        char piece[4096];
        const ssize_t n = read(out, piece, sizeof piece);
        closed = n == 0;
        if (n <= 0)
            return false;
        buffer.append(piece, n);
        return true;
    }

    pid_t pid = -1;
    int out = -1;
    bool closed = false;  // the child's output, at its end
    QByteArray buffer;
};

// What a process does with each of the signals `numbers`, from /proc: "HUP ignored,
// INT caught, TERM default".
QString Dispositions(pid_t pid, std::initializer_list<int> numbers)
{
    QFile status(QString("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return "no status";
    quint64 ignored = 0, caught = 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("SigIgn:"))
            ignored = line.mid(7).trimmed().toULongLong(nullptr, 16);
        if (line.startsWith("SigCgt:"))
            caught = line.mid(7).trimmed().toULongLong(nullptr, 16);
    }
    QStringList out;
    for (int signal : numbers) {
        const quint64 bit = quint64(1) << (signal - 1);
        out << QString("%1 %2").arg(sigabbrev_np(signal), ignored & bit ? "ignored" : caught & bit ? "caught" : "default");
    }
    return out.join(", ");
}

// The default example after F10, pane by pane, as written out by hand.
const QStringList kSource = {
    "program lum;", "var a,b:integer;", "      c:integer", "begin", "  a:=b;", "  a:=c;",
    "  case a of ", "    5: c:=b;", "   10: b:=c;", "  end", "  c:=a", "end",
};

const QStringList kFormatted = {
    "PROGRAM LUM;", "VAR A,B:INTEGER;", "      C:INTEGER", "BEGIN", "  A:=B;", "  A:=C;",
    "  CASE A OF ", "    5: C:=B;", "   10: B:=C;", "  END", "  C:=A", "END",
};

const QStringList kWords = QString(
    "PROGRAM LUM ; VAR A , B : INTEGER ; C : INTEGER BEGIN A := B ; A := C ; "
    "CASE A OF 5 : C := B ; 10 : B := C ; END C := A END").split(u' ');

const QStringList kLexemes = QString(
    "<1,1> <2,1> <1,12> "
    "<1,2> <2,2> <1,8> <2,3> <1,10> <1,5> <1,12> "
    "<2,4> <1,10> <1,5> "
    "<1,3> "
    "<2,2> <1,9> <2,3> <1,12> "
    "<2,2> <1,9> <2,4> <1,12> "
    "<1,6> <2,2> <1,7> "
    "<3,1> <1,10> <2,4> <1,9> <2,3> <1,12> "
    "<3,2> <1,10> <2,3> <1,9> <2,4> <1,12> "
    "<1,4> "
    "<2,4> <1,9> <2,2> "
    "<1,4>").split(u' ');

const QStringList kReport = QStringList{"Таблица символических имён:", "1.\"LUM\"", "2.\"A\"", "3.\"B\"", "4.\"C\"", "",
                                        "Таблица литералов:", "1.\"5\"", "2.\"10\"", "",
                                        "Список лексем :"} +
                            kLexemes + QStringList{""};

const QStringList kEmptyReport = {"Таблица символических имён:", "", "Таблица литералов:", "", "Список лексем :", ""};

const QStringList kAssembler = {
    "Data Segment", "     A    dw    ?", "     B    dw    ?", "     C    dw    ?", "Data ends", "",
    "Code Segment", "     assume cs:code,ds:data", "START:", "     mov ax,data", "     mov ds,ax", "",
    "     ; A:=B", "     mov AX,B", "     mov A,AX", "",
    "     ; A:=C", "     mov AX,C", "     mov A,AX", "",
    "     ; CASE", "     mov AX,A", "     cmp AX,5", "     je  _M1", "     jmp _M1a", "_M1:",
    "     ; C:=B", "     mov AX,B", "     mov C,AX", "     jmp _N1", "_M1a:",
    "     cmp AX,10", "     je  _M2", "     jmp _M2a", "_M2:",
    "     ; B:=C", "     mov AX,C", "     mov B,AX", "     jmp _N1", "_M2a:", "_N1:",
    "     ; C:=A", "     mov AX,A", "     mov C,AX", "",
    "     mov ax,4c00h", "     int 21h", "Code ends", "END START",
};

}  // namespace

class SaveFormTest : public QObject {
    Q_OBJECT

private slots:
    void init();

    void showsTheFormWithItsTexts();
    void startsAtTheProcessFolder();
    void buildsThePath_data();
    void buildsThePath();
    void savesUnderTheTypedName_data();
    void savesUnderTheTypedName();
    void writesWhatTheSelectorNames_data();
    void writesWhatTheSelectorNames();
    void unknownSelectorWritesNothingAndCloses_data();
    void unknownSelectorWritesNothingAndCloses();
    void replacesAnExistingFile();
    void cancelAndCloseBoxWriteNothing_data();
    void cancelAndCloseBoxWriteNothing();
    void keepsFolderNameAndDriveBetweenShowings();
    void enterAndEscapeDoNothing_data();
    void enterAndEscapeDoNothing();
    void folderListShowsPathThenSubfolders();
    void folderListAtTheRoot();
    void folderListOpensOnlyOnDoubleClickOrEnter_data();
    void folderListOpensOnlyOnDoubleClickOrEnter();
    void choosingADriveMovesNothing();
    void failedSaveLosesNothing_data();
    void failedSaveLosesNothing();
    void errorBoxShowsTheReason();
    void savesIntoAPipeThatIsRead();
    void pipeReaderThatLeaves();
    void pipeReaderThatNeverReads();
    void keepsOwnerGroupAndNames_data();
    void keepsOwnerGroupAndNames();
    void groupMemberKeepsTheOwner_data();
    void groupMemberKeepsTheOwner();
    void folderListShowsEveryName();
    void fileSizeLimit_data();
    void fileSizeLimit();
    void cancelWhileTheDiskSyncs_data();
    void cancelWhileTheDiskSyncs();
    void signalEndsTheProgramCleanly_data();
    void signalEndsTheProgramCleanly();
    void signalIgnoredAtTheStartStaysIgnored();

private:
    std::unique_ptr<QTemporaryDir> temp;
    QString Temp(const QString& name = QString()) const { return name.isEmpty() ? temp->path() : temp->filePath(name); }
};

void SaveFormTest::init()
{
    temp = std::make_unique<QTemporaryDir>();
    QVERIFY(temp->isValid());
}

void SaveFormTest::showsTheFormWithItsTexts()
{
    Translation t;
    TSaveForm form(t.panes.View());
    QCOMPARE(form.windowTitle(), QString("  Сохранение"));
    QCOMPARE(form.size(), QSize(336, 408));
    QCOMPARE(form.minimumSize(), form.maximumSize());  // fixed
    QCOMPARE(Part<QLabel>(form, "Label5")->text(), QString("Выберите диск:"));
    QCOMPARE(Part<QLabel>(form, "Label6")->text(), QString("Выберите каталог:"));
    QCOMPARE(Part<QLabel>(form, "Label7")->text(), QString("Введите имя файла:"));
    QCOMPARE(Part<QLineEdit>(form, "Edit1")->text(), QString("noname.txt"));
    QCOMPARE(Part<QPushButton>(form, "SpeedButton2")->text(), QString("Сохранить"));
    QCOMPARE(Part<QPushButton>(form, "SpeedButton1")->text(), QString("Отмена"));
    QCOMPARE(form.SelectorCode(), QString("1"));
    QCOMPARE(Part<QLabel>(form, "Image1")->pixmap().size(), QSize(338, 450));  // the photograph, decoded

    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(!Part<QLabel>(form, "Label4")->isVisible());
    QVERIFY(!form.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!form.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    // Tab goes drive list, name, folder list, and never to the buttons.
    auto* drives = Part<QComboBox>(form, "DriveComboBox1");
    QCOMPARE(QApplication::focusWidget(), drives);
    QWidget* order[] = {Part<QLineEdit>(form, "Edit1"), Part<QListWidget>(form, "DirectoryListBox1"), drives};
    for (QWidget* next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
    QCOMPARE(Part<QPushButton>(form, "SpeedButton2")->focusPolicy(), Qt::NoFocus);
    QCOMPARE(Part<QPushButton>(form, "SpeedButton1")->focusPolicy(), Qt::NoFocus);
}

void SaveFormTest::startsAtTheProcessFolder()
{
    const QString saved = QDir::currentPath();
    QVERIFY(QDir::setCurrent(Temp()));
    Translation t;
    TSaveForm form(t.panes.View());
    const QString expected = QDir::currentPath();
    QDir::setCurrent(saved);
    QCOMPARE(form.Directory(), expected);
}

void SaveFormTest::buildsThePath_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");
    QTest::newRow("root") << "/" << "noname.txt" << "/noname.txt";
    QTest::newRow("folder") << "/srv/work" << "a.txt" << "/srv/work/a.txt";
    QTest::newRow("no extension") << "/srv/work" << "out" << "/srv/work/out";
    QTest::newRow("not trimmed") << "/srv/work" << " a.txt " << "/srv/work/ a.txt ";
    QTest::newRow("empty name names the folder") << "/srv/work" << "" << "/srv/work/";
}

void SaveFormTest::buildsThePath()
{
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(QString, path);
    Translation t;
    TSaveForm form(t.panes.View());
    form.SetDirectory(folder);
    TypeName(form, name);
    QCOMPARE(form.Directory(), folder);
    QCOMPARE(form.TargetPath(), path);
}

void SaveFormTest::savesUnderTheTypedName_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("default") << "noname.txt";
    QTest::newRow("no extension added") << "out";
    QTest::newRow("spaces kept") << " a b .txt ";
    QTest::newRow("Cyrillic") << "отчёт.asm";
}

void SaveFormTest::savesUnderTheTypedName()
{
    QFETCH(QString, name);
    Translation t;
    RecordingSaveForm form(t.panes.View());
    form.SetDirectory(Temp());
    form.SetSelectorCode("1");
    const bool open = ShowModally(form, [&] {
        TypeName(form, name);
        ClickSave(form);
    });
    QVERIFY(!open);
    QCOMPARE(form.errorReasons, QStringList());
    QCOMPARE(QDir(Temp()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
    QCOMPARE(ReadAll(Temp(name)), Cp1251File(kSource));
}

void SaveFormTest::writesWhatTheSelectorNames_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("translate");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("1 source") << "1" << true << Cp1251File(kSource);
    QTest::newRow("2 formatted text") << "2" << true << Cp1251File(kFormatted);
    QTest::newRow("3 words") << "3" << true << Cp1251File(kWords);
    QTest::newRow("456 lexical report") << "456" << true << Cp1251File(kReport);
    QTest::newRow("7 errors") << "7" << true << Cp1251File({"Ошибок нет."});
    QTest::newRow("8 assembler") << "8" << true << Cp1251File(kAssembler);
    QTest::newRow("456 of empty panes") << "456" << false << Cp1251File(kEmptyReport);
    QTest::newRow("8 of an empty pane") << "8" << false << QByteArray();
}

void SaveFormTest::writesWhatTheSelectorNames()
{
    QFETCH(QString, code);
    QFETCH(bool, translate);
    QFETCH(QByteArray, bytes);
    QCOMPARE(kReport.size(), 54);  // the counts the example promises
    QCOMPARE(kAssembler.size(), 49);

    Translation t;
    if (translate)
        t.RunAll();
    RecordingSaveForm form(t.panes.View());
    form.SetDirectory(Temp());
    TypeName(form, "pane.txt");
    form.SetSelectorCode(code);
    QVERIFY(!ShowModally(form, [&] { ClickSave(form); }));
    QCOMPARE(ReadAll(Temp("pane.txt")), bytes);
}

void SaveFormTest::unknownSelectorWritesNothingAndCloses_data()
{
    QTest::addColumn<QString>("code");
    QTest::newRow("empty") << "";
    QTest::newRow("4") << "4";
    QTest::newRow("45") << "45";
    QTest::newRow("9") << "9";
    QTest::newRow("1 with a space") << "1 ";
}

void SaveFormTest::unknownSelectorWritesNothingAndCloses()
{
    QFETCH(QString, code);
    Translation t;
    t.RunAll();
    RecordingSaveForm form(t.panes.View());
    form.SetDirectory(Temp());
    form.SetSelectorCode(code);
    QVERIFY(!ShowModally(form, [&] { ClickSave(form); }));
    QCOMPARE(form.errorReasons, QStringList());
    QVERIFY(Tree(Temp()).isEmpty());
}

void SaveFormTest::replacesAnExistingFile()
{
    WriteAll(Temp("noname.txt"), QByteArray(5000, 'x'));  // longer than what replaces it
    Translation t;
    t.RunAll();
    RecordingSaveForm form(t.panes.View());
    form.SetDirectory(Temp());
    form.SetSelectorCode("7");
    QVERIFY(!ShowModally(form, [&] { ClickSave(form); }));
    QCOMPARE(form.errorReasons, QStringList());
    QCOMPARE(Tree(Temp()), (QMap<QString, QByteArray>{{"noname.txt", Cp1251File({"Ошибок нет."})}}));
}

void SaveFormTest::cancelAndCloseBoxWriteNothing_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Отмена") << false;
    QTest::newRow("close box") << true;
}

void SaveFormTest::cancelAndCloseBoxWriteNothing()
{
    QFETCH(bool, closeBox);
    Translation t;
    t.RunAll();
    RecordingSaveForm form(t.panes.View());
    form.SetDirectory(Temp());
    form.SetSelectorCode("8");
    int result = -1;
    QTimer::singleShot(0, &form, [&] {
        if (closeBox)
            form.close();  // what the title bar's close box asks for
        else
            QTest::mouseClick(Part<QPushButton>(form, "SpeedButton1"), Qt::LeftButton);
    });
    QTimer::singleShot(5000, &form, [&] { form.done(99); });  // never hang on a window left open
    result = form.exec();
    QCOMPARE(result, int(QDialog::Rejected));
    QVERIFY(form.isHidden());
    QVERIFY(Tree(Temp()).isEmpty());
}

void SaveFormTest::keepsFolderNameAndDriveBetweenShowings()
{
    QVERIFY(QDir(Temp()).mkdir("sub"));
    Translation t;
    t.RunAll();
    RecordingSaveForm form(t.panes.View());
    form.SetDirectory(Temp());
    auto* drives = Part<QComboBox>(form, "DriveComboBox1");
    const int drive = drives->count() - 1;  // another than the first, where there is one

    form.SetSelectorCode("8");
    ShowModally(form, [&] {
        auto* list = Part<TDirectoryListBox>(form, "DirectoryListBox1");
        QListWidgetItem* sub = list->findItems("sub", Qt::MatchExactly).value(0);
        QVERIFY(sub != nullptr);
        DoubleClick(list, sub);
        QTest::keyClicks(Part<QLineEdit>(form, "Edit1"), ".asm");
        drives->setCurrentIndex(drive);
        QTest::mouseClick(Part<QPushButton>(form, "SpeedButton1"), Qt::LeftButton);
    });
    auto same = [&] {
        QCOMPARE(form.Directory(), Temp("sub"));
        QCOMPARE(Part<QLineEdit>(form, "Edit1")->text(), QString("noname.txt.asm"));
        QCOMPARE(drives->currentIndex(), drive);
    };
    same();

    form.SetSelectorCode("7");  // the next save command, this time saving
    QVERIFY(!ShowModally(form, [&] {
        same();
        ClickSave(form);
    }));
    same();
    QCOMPARE(ReadAll(Temp("sub/noname.txt.asm")), Cp1251File({"Ошибок нет."}));
}

void SaveFormTest::enterAndEscapeDoNothing_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    const char* widgets[] = {"Edit1", "DriveComboBox1"};
    for (const char* widget : widgets) {
        QTest::addRow("Return in %s", widget) << widget << int(Qt::Key_Return);
        QTest::addRow("keypad Enter in %s", widget) << widget << int(Qt::Key_Enter);
        QTest::addRow("Escape in %s", widget) << widget << int(Qt::Key_Escape);
    }
}

void SaveFormTest::enterAndEscapeDoNothing()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    Translation t;
    RecordingSaveForm form(t.panes.View());
    form.SetDirectory(Temp());
    const bool open = ShowModally(form, [&] {
        auto* widget = form.findChild<QWidget*>(focus);
        widget->setFocus();
        QTest::keyClick(widget, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    });
    QVERIFY(open);
    QVERIFY(Tree(Temp()).isEmpty());
}

void SaveFormTest::folderListShowsPathThenSubfolders()
{
    const QString top = Temp("top");
    for (const char* sub : {"top", "top/Beta", "top/alpha", "top/gamma", "top/Beta/deeper", "top/.hidden"})
        QVERIFY(QDir(Temp()).mkpath(sub));
    WriteAll(Temp("top/file.txt"), "not a folder");

    Translation t;
    TSaveForm form(t.panes.View());
    form.SetDirectory(top);
    auto* list = Part<TDirectoryListBox>(form, "DirectoryListBox1");

    QStringList expected{"/"};  // "/", each folder on the way, the current one
    for (const QString& name : top.split(u'/', Qt::SkipEmptyParts))
        expected << QDir(expected.last()).filePath(name);
    const int depth = int(expected.size()) - 1;
    expected << top + "/alpha" << top + "/Beta" << top + "/gamma";  // in any letter case, hidden ones left out

    QStringList paths;
    for (int row = 0; row < list->count(); ++row)
        paths << list->item(row)->data(TDirectoryListBox::kPathRole).toString();
    QCOMPARE(paths, expected);
    QCOMPARE(list->item(depth)->text(), QString("top"));
    QCOMPARE(list->currentRow(), depth);  // the current folder is the selected row
    QCOMPARE(list->item(depth + 1)->data(TDirectoryListBox::kDepthRole).toInt(), depth + 1);
}

void SaveFormTest::folderListAtTheRoot()
{
    Translation t;
    TSaveForm form(t.panes.View());
    form.SetDirectory("/");
    auto* list = Part<TDirectoryListBox>(form, "DirectoryListBox1");
    const QStringList subfolders = QDir("/").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCOMPARE(list->count(), 1 + subfolders.size());
    QCOMPARE(list->item(0)->data(TDirectoryListBox::kPathRole).toString(), QString("/"));
    QCOMPARE(list->item(1)->data(TDirectoryListBox::kPathRole).toString().count(u'/'), 1);  // "/bin", not "//bin"
    QCOMPARE(form.TargetPath(), QString("/noname.txt"));
}

void SaveFormTest::folderListOpensOnlyOnDoubleClickOrEnter_data()
{
    QTest::addColumn<QString>("row");  // relative to the temporary folder; "" is it
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("current");
    QTest::newRow("click selects only") << "sub" << "click" << "";
    QTest::newRow("arrow selects only") << "sub" << "arrow" << "";
    QTest::newRow("double click opens a subfolder") << "sub" << "double click" << "sub";
    QTest::newRow("Enter opens the selected subfolder") << "sub" << "Enter" << "sub";
    QTest::newRow("double click on the path goes up") << ".." << "double click" << "..";
}

void SaveFormTest::folderListOpensOnlyOnDoubleClickOrEnter()
{
    QFETCH(QString, row);
    QFETCH(QString, action);
    QFETCH(QString, current);
    QVERIFY(QDir(Temp()).mkdir("sub"));
    Translation t;
    RecordingSaveForm form(t.panes.View());
    form.SetDirectory(Temp());
    const QString rowPath = QDir::cleanPath(Temp(row));
    const bool open = ShowModally(form, [&] {
        auto* list = Part<TDirectoryListBox>(form, "DirectoryListBox1");
        QListWidgetItem* item = nullptr;
        for (int i = 0; i < list->count() && item == nullptr; ++i)
            if (list->item(i)->data(TDirectoryListBox::kPathRole).toString() == rowPath)
                item = list->item(i);
        QVERIFY(item != nullptr);
        const QPoint at = list->visualItemRect(item).center();
        list->setFocus();
        if (action == "click") {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        } else if (action == "arrow") {
            QTest::keyClick(list, Qt::Key_Down);
            QCOMPARE(list->currentItem(), item);
        } else if (action == "double click") {
            DoubleClick(list, item);
        } else {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            QTest::keyClick(list, Qt::Key_Return);
        }
    });
    QVERIFY(open);  // neither opening nor selecting closes the window
    QCOMPARE(form.Directory(), QDir::cleanPath(Temp(current)));
    QCOMPARE(Tree(Temp()), (QMap<QString, QByteArray>{{"sub", "<folder>"}}));
}

void SaveFormTest::choosingADriveMovesNothing()
{
    Translation t;
    t.RunAll();
    RecordingSaveForm form(t.panes.View());
    auto* drives = Part<TDriveComboBox>(form, "DriveComboBox1");
    QStringList mounted;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        mounted << volume.rootPath();
    QStringList shown;
    for (int i = 0; i < drives->count(); ++i)
        shown << drives->itemText(i);
    QCOMPARE(shown, mounted);
    QCOMPARE(drives->Drive(), QStorageInfo(QDir::currentPath()).rootPath());  // the current folder's drive

    form.SetDirectory(Temp());
    form.SetSelectorCode("7");
    QVERIFY(!ShowModally(form, [&] {
        drives->setCurrentIndex((drives->currentIndex() + 1) % drives->count());
        QCOMPARE(form.Directory(), Temp());
        ClickSave(form);
    }));
    QCOMPARE(ReadAll(Temp("noname.txt")), Cp1251File({"Ошибок нет."}));
}

namespace {

// What else goes wrong in a failed save, besides the folder and name.
enum Trouble { kNoTrouble, kDiskFillsUp, kFullDevice, kPipeWithoutReader };

const QString kControlCharacter = "Имя файла содержит управляющий символ (перевод строки, табуляцию)";

}  // namespace

void SaveFormTest::failedSaveLosesNothing_data()
{
    QTest::addColumn<QString>("folder");  // "%T" is the temporary folder
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("trouble");
    QTest::addColumn<QString>("reason");  // in Russian, whatever the system's language
    const QString aFolder = "Это каталог";
    const QString tooLarge = "Файл слишком велик";
    QTest::newRow("missing folder") << "%T/missing" << "a.txt" << int(kNoTrouble) << "Нет такого файла или каталога";
    QTest::newRow("empty name") << "%T/out" << "" << int(kNoTrouble) << aFolder;
    QTest::newRow("folder at the path") << "%T/out" << "report" << int(kNoTrouble) << aFolder;
    QTest::newRow("name too long") << "%T/out" << QString(300, u'я') << int(kNoTrouble) << "Слишком длинное имя файла";
    QTest::newRow("newline in the name") << "%T/out" << "a\nb.txt" << int(kNoTrouble) << kControlCharacter;
    QTest::newRow("tab in the name") << "%T/out" << "a\tb.txt" << int(kNoTrouble) << kControlCharacter;
    QTest::newRow("disk full halfway over an old file") << "%T/out" << "old.txt" << int(kDiskFillsUp) << tooLarge;
    QTest::newRow("disk full halfway, new file") << "%T/out" << "new.txt" << int(kDiskFillsUp) << tooLarge;
    QTest::newRow("full device at the path") << "%T/out" << "full" << int(kFullDevice)
                                             << "На устройстве не осталось свободного места";
    // A regression here hangs in open(): the test's time limit then fails it.
    QTest::newRow("named pipe with no reader") << "%T/out" << "pipe" << int(kPipeWithoutReader)
                                               << "Этот именованный канал сейчас никто не читает";
}

void SaveFormTest::failedSaveLosesNothing()
{
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(int, trouble);
    QFETCH(QString, reason);
    folder.replace("%T", Temp());
    QVERIFY(QDir(Temp()).mkpath("out/report"));
    if (trouble == kFullDevice && mknod(QFile::encodeName(Temp("out/full")).constData(), S_IFCHR | 0666, makedev(1, 7)) != 0) {
        // Only root may make a device; others cannot write into /dev either, so
        // a save there cannot replace the system's own full device.
        if (!QFileInfo("/dev/full").exists())
            QSKIP("no full device here");
        folder = "/dev";
    }
    if (trouble == kPipeWithoutReader)
        QCOMPARE(mkfifo(QFile::encodeName(Temp("out/pipe")).constData(), 0666), 0);
    WriteAll(Temp("out/report/inner.txt"), "inside the folder");
    WriteAll(Temp("out/old.txt"), "the user's earlier work\r\n");
    const auto before = Tree(Temp());
    const QStringList folderBefore = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);

    Translation t;
    t.RunAll();
    RecordingSaveForm form(t.panes.View());
    form.SetDirectory(folder);
    TypeName(form, name);
    form.SetSelectorCode("456");  // the longest text, written in more than one piece
    const bool open = ShowModally(form, [&] {
        std::optional<FileSizeLimit> limit;
        if (trouble == kDiskFillsUp)
            limit.emplace(100);  // bytes: the report has about 700
        ClickSave(form);
    });

    QVERIFY(open);
    QCOMPARE(form.errorPaths, QStringList{form.TargetPath()});
    QCOMPARE(form.errorReasons, QStringList{reason});
    QCOMPARE(Tree(Temp()), before);  // no old file touched, no piece of a new one left
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System), folderBefore);
    if (trouble == kFullDevice)
        QVERIFY2(!QFileInfo(form.TargetPath()).isFile(), "the device is still a device");

    // The window is still there to try again elsewhere.
    form.SetDirectory(Temp());
    TypeName(form, "again.txt");
    QVERIFY(!ShowModally(form, [&] { ClickSave(form); }));
    QCOMPARE(ReadAll(Temp("again.txt")), Cp1251File(kReport));
}

void SaveFormTest::errorBoxShowsTheReason()
{
    Translation t;
    RecordingSaveForm form(t.panes.View());
    form.showBox = true;
    form.SetDirectory(Temp("missing"));
    QString boxText;
    QTimer closer;  // closes the error box as soon as it is up
    connect(&closer, &QTimer::timeout, &form, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            boxText = box->text();
            box->close();
        }
    });
    closer.start(10);
    const bool open = ShowModally(form, [&] { ClickSave(form); });
    closer.stop();

    QVERIFY(open);
    QCOMPARE(form.errorReasons.size(), 1);
    QVERIFY2(boxText.contains(Temp("missing/noname.txt")), qPrintable(boxText));
    QVERIFY2(boxText.contains(form.errorReasons[0]), qPrintable(boxText));
}

// A pipe with a reader takes the pane's file and stays a pipe.
void SaveFormTest::savesIntoAPipeThatIsRead()
{
    const QByteArray pipe = QFile::encodeName(Temp("pipe"));
    QCOMPARE(mkfifo(pipe.constData(), 0666), 0);
    const int reader = open(pipe.constData(), O_RDONLY | O_NONBLOCK);
    QVERIFY(reader >= 0);
    Translation t;
    t.RunAll();
    RecordingSaveForm form(t.panes.View());
    form.SetDirectory(Temp());
    TypeName(form, "pipe");
    form.SetSelectorCode("7");
    QVERIFY(!ShowModally(form, [&] { ClickSave(form); }));
    QCOMPARE(form.errorReasons, QStringList());
    char buffer[100] = {};
    const ssize_t n = read(reader, buffer, sizeof buffer);
    close(reader);
    QCOMPARE(QByteArray(buffer, int(n)), Cp1251File({"Ошибок нет."}));
    QVERIFY(QFileInfo(Temp("pipe")).exists() && !QFileInfo(Temp("pipe")).isFile());
}

// A source pane of about 180 KB, more than a pipe holds.
Translation LargeSource()
{
    std::vector<std::string> source = {"program p;", "var a:integer", "begin"};
    source.insert(source.end(), 20000, "  a:=a;");
    source.push_back("end");
    return Translation(source);
}

// A reader that takes 10 bytes and leaves: the save fails with the reason,
// and the program (here the test) lives on, whatever it does with SIGPIPE.
void SaveFormTest::pipeReaderThatLeaves()
{
    const QByteArray pipe = QFile::encodeName(Temp("pipe"));
    QCOMPARE(mkfifo(pipe.constData(), 0666), 0);
    const int reader = open(pipe.constData(), O_RDONLY | O_NONBLOCK);
    QVERIFY(reader >= 0);
    std::thread takesTen([reader] {
        pollfd ready{reader, POLLIN, 0};
        poll(&ready, 1, 30000);
        char ten[10];
        (void)!read(reader, ten, sizeof ten);
        close(reader);
    });
    Translation t = LargeSource();
    RecordingSaveForm form(t.panes.View());
    form.SetDirectory(Temp());
    TypeName(form, "pipe");
    form.SetSelectorCode("1");
    const bool open = ShowModally(form, [&] { ClickSave(form); });
    takesTen.join();
    QVERIFY(open);
    QCOMPARE(form.errorReasons, QStringList{"Обрыв канала"});
    QVERIFY(QFileInfo(Temp("pipe")).exists() && !QFileInfo(Temp("pipe")).isFile());
}

// A reader that never reads: the window keeps serving events, the progress
// window comes up, and its «Отмена» ends the save with no error box.
void SaveFormTest::pipeReaderThatNeverReads()
{
    const QByteArray pipe = QFile::encodeName(Temp("pipe"));
    QCOMPARE(mkfifo(pipe.constData(), 0666), 0);
    const int reader = open(pipe.constData(), O_RDONLY | O_NONBLOCK);
    QVERIFY(reader >= 0);
    Translation t = LargeSource();
    RecordingSaveForm form(t.panes.View());
    form.SetDirectory(Temp());
    TypeName(form, "pipe");
    form.SetSelectorCode("1");
    QString label;
    QTimer canceller;  // runs only while the window's thread is free
    connect(&canceller, &QTimer::timeout, &form, [&] {
        auto* progress = form.findChild<QProgressDialog*>("SaveProgress");
        if (progress != nullptr && progress->isVisible() && label.isEmpty()) {
            label = progress->labelText();
            QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
        }
    });
    canceller.start(50);
    const bool open = ShowModally(form, [&] { ClickSave(form); });
    canceller.stop();
    close(reader);
    QVERIFY(open);
    QCOMPARE(label, "Сохраняется файл\n" + form.TargetPath());
    QCOMPARE(form.errorReasons, QStringList());
    QVERIFY(QFileInfo(Temp("pipe")).exists() && !QFileInfo(Temp("pipe")).isFile());
}

namespace {

struct Owner {
    uid_t uid;
    gid_t gid;
    mode_t mode;
    nlink_t links;
};

QString Describe(const QString& path)
{
    struct stat status {};
    if (stat(QFile::encodeName(path).constData(), &status) != 0)
        return "missing";
    return QString("%1:%2 %3 %4 link(s)").arg(status.st_uid).arg(status.st_gid).arg(status.st_mode & 07777, 4, 8, QChar('0')).arg(status.st_nlink);
}

// The names in a folder besides the expected ones: a temporary file or a
// copy left behind.
QStringList Leftovers(const QString& folder, const QStringList& expected)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : expected)
        names.removeAll(name);
    return names;
}

constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;
constexpr gid_t kClassGroup = 4242;  // a group of the test's own, needing no entry in /etc/group

}  // namespace

// Saving as root over another user's file keeps its owner, group and mode
// (its owner can still read it); through a symbolic link the file it names
// keeps them; a file with two names keeps both.
void SaveFormTest::keepsOwnerGroupAndNames_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("nobody's file, mode 0600") << "plain";
    QTest::newRow("link to nobody's file") << "symlink";
    QTest::newRow("file with two names") << "hardlink";
}

void SaveFormTest::keepsOwnerGroupAndNames()
{
    QFETCH(QString, kind);
    if (geteuid() != 0)
        QSKIP("only root may give a file to another user");
    const QString target = Temp("work.txt");
    WriteAll(target, "the user's earlier work\r\n");
    const QByteArray native = QFile::encodeName(target);
    QCOMPARE(chown(native.constData(), kNobody, kNoGroup), 0);
    QCOMPARE(chmod(native.constData(), 0600), 0);
    QString name = "work.txt";
    QStringList names = {"work.txt"};
    if (kind == "symlink") {
        QVERIFY(QFile::link(target, Temp("link.txt")));
        name = "link.txt";
        names << name;
    } else if (kind == "hardlink") {
        QCOMPARE(link(native.constData(), QFile::encodeName(Temp("other.txt")).constData()), 0);
        names << "other.txt";
    }
    const QString before = Describe(target);

    Translation t;
    t.RunAll();
    RecordingSaveForm form(t.panes.View());
    form.SetDirectory(Temp());
    TypeName(form, name);
    form.SetSelectorCode("7");
    QVERIFY(!ShowModally(form, [&] { ClickSave(form); }));
    QCOMPARE(form.errorReasons, QStringList());
    QCOMPARE(Describe(target), before);
    for (const QString& each : names)
        QCOMPARE(ReadAll(Temp(each)), Cp1251File({"Ошибок нет."}));
    if (kind == "symlink")
        QVERIFY(QFileInfo(Temp("link.txt")).isSymLink());
    QCOMPARE(Leftovers(Temp(), names), QStringList());
}

// A user who may write a file only through its group (not its owner, so
// not allowed to give a new file that owner) saves it in place: owner,
// group and mode stay. Where no copy of the old bytes can be kept beside
// it (a folder closed to the group, a file it may not read), nothing is
// written and the reason is given. The save runs in a child
// process as the user "nobody" with one more group.
void SaveFormTest::groupMemberKeepsTheOwner_data()
{
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<int>("fileMode");
    QTest::addColumn<int>("result");
    QTest::newRow("folder open to the group") << 0770 << 0660 << 0;
    QTest::newRow("folder closed to the group") << 0750 << 0660 << EACCES;
    QTest::newRow("file the group may write, not read") << 0770 << 0620 << int(minipas::files::kNoCopyRoom);
}

void SaveFormTest::groupMemberKeepsTheOwner()
{
    QFETCH(int, folderMode);
    QFETCH(int, fileMode);
    QFETCH(int, result);
    if (geteuid() != 0)
        QSKIP("running as another user and group needs root");
    const QString folder = Temp("class");
    QVERIFY(QDir().mkdir(folder));
    const QByteArray nativeFolder = QFile::encodeName(folder);
    QCOMPARE(chmod(QFile::encodeName(Temp()).constData(), 0711), 0);  // the child passes through
    QCOMPARE(chown(nativeFolder.constData(), 0, kClassGroup), 0);
    QCOMPARE(chmod(nativeFolder.constData(), mode_t(folderMode)), 0);
    const QString target = folder + "/work.txt";
    const QByteArray old = "the class's earlier work\r\n";
    WriteAll(target, old);
    const QByteArray native = QFile::encodeName(target);
    QCOMPARE(chown(native.constData(), 0, kClassGroup), 0);
    QCOMPARE(chmod(native.constData(), mode_t(fileMode)), 0);
    const QString before = Describe(target);

    const std::string bytes = "the new work\r\n";
    const pid_t child = fork();
    if (child == 0) {  // nothing of Qt here: the system's calls and SaveFile only
        const gid_t groups[] = {kClassGroup};
        if (setgroups(1, groups) != 0 || setgid(kNoGroup) != 0 || setuid(kNobody) != 0)
            _exit(100);
        _exit(minipas::files::SaveFile(native.toStdString(), bytes) & 0xFF);
    }
    QVERIFY(child > 0);
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), result & 0xFF);
    QCOMPARE(Describe(target), before);
    QCOMPARE(ReadAll(target), result == 0 ? QByteArray::fromStdString(bytes) : old);
    QCOMPARE(Leftovers(folder, {"work.txt"}), QStringList());
}

// Folder names in any bytes: a Windows-1251 name (not UTF-8) is listed,
// shown read as Windows-1251, opened, and saved into.
void SaveFormTest::folderListShowsEveryName()
{
    const QByteArray root = QFile::encodeName(Temp());
    const QByteArray cp1251 = "\xCE\xF2\xF7\xB8\xF2";  // "Отчёт"
    // Qt cannot remove a name it cannot decode: that folder goes the way it
    // was made, whatever the test's outcome, before the temporary folder.
    struct RemovedAtTheEnd {
        QByteArray folder;
        ~RemovedAtTheEnd() {
            unlink((folder + "/noname.txt").constData());
            rmdir(folder.constData());
        }
    } removed{root + '/' + cp1251};
    for (const QByteArray& name : {cp1251, QByteArray("Ясно"), QByteArray("plain")})
        QCOMPARE(mkdir((root + '/' + name).constData(), 0777), 0);
    Translation t;
    t.RunAll();
    RecordingSaveForm form(t.panes.View());
    form.SetDirectory(Temp());
    auto* list = Part<TDirectoryListBox>(form, "DirectoryListBox1");
    QStringList shown;
    for (int row = list->currentRow() + 1; row < list->count(); ++row)
        shown << list->item(row)->text();
    QCOMPARE(shown, (QStringList{"plain", "Отчёт", "Ясно"}));

    form.SetSelectorCode("7");
    QVERIFY(!ShowModally(form, [&] {
        DoubleClick(list, list->findItems("Отчёт", Qt::MatchExactly).value(0));
        QCOMPARE(list->item(list->currentRow())->text(), QString("Отчёт"));
        ClickSave(form);
    }));
    QCOMPARE(form.errorReasons, QStringList());
    QFile saved;
    const int fd = open((root + '/' + cp1251 + "/noname.txt").constData(), O_RDONLY);
    QVERIFY(fd >= 0 && saved.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
    QCOMPARE(saved.readAll(), Cp1251File({"Ошибок нет."}));
}

namespace {

// A saving window on a disk that takes its time putting the new bytes on
// the disk (fsync): it is done only once the save is cancelled and the
// test lets it go.
class SlowDiskForm : public RecordingSaveForm {
public:
    using RecordingSaveForm::RecordingSaveForm;
    std::atomic<bool> held = false;
    std::atomic<bool> released = false;

protected:
    void PauseSave(minipas::files::SaveStep step, const minipas::files::SaveProgress& progress) override
    {
        if (step != minipas::files::SaveStep::kSync)
            return;
        held = true;
        minipas::test::HoldUntil([&] { return progress.cancel && released; });
    }
};

// Makes the file `name` in `folder` as `kind` says: "new" none, "plain"
// an old file, "hardlink" an old file with a second name, other.pas.
void MakeTarget(const QString& folder, const QString& name, const QString& kind)
{
    const QString target = folder + "/" + name;
    if (kind != "new")
        WriteAll(target, "the user's earlier work\r\n");
    if (kind == "hardlink")
        QCOMPARE(link(QFile::encodeName(target).constData(), QFile::encodeName(folder + "/other.pas").constData()), 0);
}

void AddTargetKinds()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("new file") << "new";
    QTest::newRow("old file") << "plain";
    QTest::newRow("file with two names") << "hardlink";
}

}  // namespace

// A save past the file size limit (ulimit -f) fails as a full disk does,
// in the window in a process of its own: the program lives on and gives
// the reason, the old file stays, and nothing is left beside it.
void SaveFormTest::fileSizeLimit_data()
{
    AddTargetKinds();
}

void SaveFormTest::fileSizeLimit()
{
    QFETCH(QString, kind);
    MakeTarget(Temp(), "big.pas", kind);
    const auto before = Tree(Temp());
    SaveChild child({Temp("big.pas"), "2000000"}, 1024000);  // ulimit -f 1000
    QCOMPARE(child.Ending(), "failed: Файл слишком велик\nexit 0");
    QCOMPARE(Tree(Temp()).keys(), before.keys());  // nothing left beside the target
    QVERIFY(Tree(Temp()) == before);               // which holds its old bytes
}

// «Отмена» while the disk takes its time over the new bytes: the progress
// window stays, saying that the save stops, until the disk is done; then
// the save rolls back as a cancel during the writing does: the old file
// stays, nothing is left beside it, no box, and the window stays for
// another try.
void SaveFormTest::cancelWhileTheDiskSyncs_data()
{
    AddTargetKinds();
}

void SaveFormTest::cancelWhileTheDiskSyncs()
{
    QFETCH(QString, kind);
    MakeTarget(Temp(), "work.pas", kind);
    const auto before = Tree(Temp());
    Translation t = LargeSource();
    SlowDiskForm form(t.panes.View());
    form.SetDirectory(Temp());
    TypeName(form, "work.pas");
    form.SetSelectorCode("1");
    QStringList labels;
    QTimer canceller;  // runs only while the window's thread is free
    connect(&canceller, &QTimer::timeout, &form, [&] {
        auto* progress = form.findChild<QProgressDialog*>("SaveProgress");
        if (progress == nullptr || !progress->isVisible())
            return;
        if (labels.value(labels.size() - 1) != progress->labelText())
            labels << progress->labelText();
        auto* button = progress->findChild<QPushButton*>();
        if (button->isEnabled())
            QTest::mouseClick(button, Qt::LeftButton);
        else
            form.released = true;
    });
    canceller.start(50);
    const bool open = ShowModally(form, [&] { ClickSave(form); });
    canceller.stop();
    QVERIFY(form.held);
    QCOMPARE(labels, (QStringList{"Сохраняется файл\n" + form.TargetPath(),
                                  "Отменяется сохранение файла\n" + form.TargetPath()}));
    QVERIFY(open);
    QCOMPARE(form.errorReasons, QStringList());
    QCOMPARE(Tree(Temp()), before);
}

// A signal that ends the program (SIGTERM, SIGINT, SIGHUP) while a save
// is under way stops the save, which rolls back, and only then ends the
// program as the signal would have: the target keeps its old bytes under
// every name, and nothing is left beside it. With no save under way it
// ends the program at once, as it always did. The window runs in a child
// process held at the point the row names (save_child).
void SaveFormTest::signalEndsTheProgramCleanly_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("signal");
    QTest::addColumn<QString>("hold");
    QTest::newRow("TERM, no save under way") << "plain" << SIGTERM << "window";
    QTest::newRow("TERM halfway through a file with two names") << "hardlink" << SIGTERM << "piece2";
    QTest::newRow("HUP halfway through a file with two names") << "hardlink" << SIGHUP << "piece2";
    QTest::newRow("INT while the disk syncs a file with two names") << "hardlink" << SIGINT << "sync";
    QTest::newRow("HUP halfway through an old file") << "plain" << SIGHUP << "piece2";
    QTest::newRow("TERM while the disk syncs an old file") << "plain" << SIGTERM << "sync";
    QTest::newRow("INT while the disk syncs a new file") << "new" << SIGINT << "sync";
}

void SaveFormTest::signalEndsTheProgramCleanly()
{
    QFETCH(QString, kind);
    QFETCH(int, signal);
    QFETCH(QString, hold);
    MakeTarget(Temp(), "work.pas", kind);
    const auto before = Tree(Temp());
    SaveChild child({Temp("work.pas"), "3000000", hold});  // three pieces
    QCOMPARE(child.NextLine(), QString("held"));
    QCOMPARE(kill(child.Pid(), signal), 0);
    QCOMPARE(child.Ending(), QString("killed by %1").arg(sigabbrev_np(signal)));
    QCOMPARE(Tree(Temp()).keys(), before.keys());  // nothing left beside the target
    QVERIFY(Tree(Temp()) == before);               // which holds its old bytes
}

// A program started with SIGHUP ignored (nohup) goes on ignoring it,
// while it catches the other two; SIGTERM then ends it as before.
void SaveFormTest::signalIgnoredAtTheStartStaysIgnored()
{
    SaveChild child({Temp("work.pas"), "80", "window"}, RLIM_INFINITY, SIGHUP);
    QCOMPARE(child.NextLine(), QString("held"));
    QCOMPARE(Dispositions(child.Pid(), {SIGHUP, SIGINT, SIGTERM}), "HUP ignored, INT caught, TERM caught");
    QCOMPARE(kill(child.Pid(), SIGTERM), 0);
    QCOMPARE(child.Ending(), QString("killed by TERM"));
}

QTEST_MAIN(SaveFormTest)
#include "savewindow_test.moc"
