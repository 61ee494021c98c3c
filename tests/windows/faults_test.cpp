// The main window against what could freeze or abort it: files that are
// not files (a named pipe, a device, a folder), files over the limit, and
// memory that runs out in the middle of F10.

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "MainUnit.h"
#include "MemoEdit.h"
#include "Strings.h"
#include "widgets.h"

namespace {

// The window with the open dialog answered by the test, and the memory
// left as the test says.
class TestForm : public TMainForm {
public:
    QString pick;
    std::size_t memoryLeft = std::size_t(1) << 40;

protected:
    QString ChooseSourceFile() override { return pick; }
    std::size_t MemoryLeft() const override { return memoryLeft; }
};

// Loads `path` as the user would, and returns the text of the message box
// that the load showed ("" for none).
QString Load(TestForm& form, const QString& path)
{
    QString message;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            message = box->text();
            box->close();
        }
    });
    closer.start(10);
    form.pick = path;
    form.findChild<QAction*>("N3")->trigger();
    return message;
}

QString Enabled(TestForm& form)
{
    QString flags;
    for (const auto& command : TMainForm::kPhaseCommands)
        if (command.phase != TMainForm::kAllPhases)
            flags += form.findChild<QAction*>(QLatin1String(command.action))->isEnabled() ? '1' : '0';
    return flags;
}

QString Source(TestForm& form)
{
    return Pane(&form, minipas::kMemo1)->text();
}

constexpr std::size_t kMiB = std::size_t(1) << 20;

}  // namespace

class FaultsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void loadingRefuses_data();
    void loadingRefuses();
    void loadingUpToTheLimit();
    void memoryRunningOut_data();
    void memoryRunningOut();

private:
    std::unique_ptr<QTemporaryDir> dir;
    QString Path(const char* name) const { return dir->filePath(QLatin1String(name)); }
};

void FaultsTest::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
}

void FaultsTest::loadingRefuses_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    const QString notAFile = "Это не обычный файл, а канал, сокет, устройство или каталог";
    // A regression here blocks in open() or reads forever: the test's time
    // limit then fails it.
    QTest::newRow("named pipe without a writer") << "pipe" << notAFile;
    QTest::newRow("link to /dev/zero") << "zero" << notAFile;
    QTest::newRow("socket") << "socket" << notAFile;
    QTest::newRow("folder") << "folder" << notAFile;
    QTest::newRow("missing") << "missing" << "Нет такого файла или каталога";
    QTest::newRow("over 64 MiB") << "huge" << "Файл больше 64 МиБ: окно не переводит такие большие программы";
    QTest::newRow("over what memory allows") << "large" << "Файл больше 1 МиБ: окно не переводит такие большие программы";
    const QString utf16 = "Файл записан в кодировке UTF-16 (%1). Сохраните его в кодировке UTF-8 или Windows-1251.";
    QTest::newRow("UTF-16 with its mark") << "utf16 mark" << utf16.arg("он начинается с её метки порядка байтов");
    QTest::newRow("UTF-16 without a mark") << "utf16 nuls" << utf16.arg("каждый второй байт в нём нулевой");
}

// A refused load says which file and why, in Russian, and changes nothing.
void FaultsTest::loadingRefuses()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const QString path = Path("source.pas");
    const QByteArray native = QFile::encodeName(path);
    TestForm form;
    if (kind == "pipe") {
        QCOMPARE(mkfifo(native.constData(), 0666), 0);
    } else if (kind == "zero") {
        QVERIFY(QFile::link("/dev/zero", path));
    } else if (kind == "socket") {
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        qstrncpy(address.sun_path, native.constData(), sizeof address.sun_path);
        QCOMPARE(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        close(fd);
    } else if (kind == "folder") {
        QVERIFY(QDir().mkdir(path));
    } else if (kind == "huge" || kind == "large") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(kind == "huge" ? 64 * kMiB + 1 : kMiB + 1));  // sparse
        if (kind == "large")
            form.memoryLeft = TMainForm::kMemoryPerSourceByte * kMiB;  // F10 of 1 MiB, no more
    } else if (kind.startsWith("utf16")) {
        const QString program = "program p;\r\nvar a:integer\r\nbegin a:=a end\r\n";
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const char16_t mark = 0xFEFF;
        const QString text = (kind == "utf16 mark" ? QString(QChar(mark)) : QString()) + program;
        file.write(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);  // little-endian
    }
    form.findChild<QAction*>("N19")->trigger();  // F10 on the example
    const QString before = Source(form);
    const QString message = Load(form, path);
    QCOMPARE(message, QString("Не удалось прочитать файл\n%1\n\n%2").arg(path, reason));
    QCOMPARE(Source(form), before);
    QCOMPARE(Enabled(form), QString("11111"));
}

// A file of exactly the limit loads.
void FaultsTest::loadingUpToTheLimit()
{
    TestForm form;
    form.memoryLeft = TMainForm::kMemoryPerSourceByte * kMiB;
    QFile file(Path("source.pas"));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(QByteArray(kMiB, 'a')) == qint64(kMiB));
    file.close();
    QCOMPARE(Load(form, file.fileName()), QString());
    QCOMPARE(Source(form).size(), qsizetype(kMiB));
}

void FaultsTest::memoryRunningOut_data()
{
    QTest::addColumn<QStringList>("arguments");  // after the file
    QTest::addColumn<QString>("box");
    QTest::newRow("F10 not started: too little room") << QStringList{"80"} << MainText::kNoRoomToTranslate;
    QTest::newRow("memory runs out in F10") << QStringList{"50", "plenty"} << MainText::kNoMemory;
    QTest::newRow("memory runs out opening the run") << QStringList{"4", "run"} << MainText::kNoMemory;
    QTest::newRow("memory runs out in the tree's run to the end") << QStringList{"4", "tree"} << MainText::kNoMemory;
    QTest::newRow("memory runs out in a note of the assembler pane") << QStringList{"4", "tip"} << MainText::kNoMemory;
}

// The window in a child process with its address space capped after the
// load: F10 is refused, or runs out of memory partway; either way the
// program goes on with the source kept, no results and phase 1 alone.
void FaultsTest::memoryRunningOut()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, box);
#ifdef MINIPAS_SANITIZE
    QSKIP("AddressSanitizer reserves more address space than any cap");
#endif
    QFile source(Path("big.pas"));
    QVERIFY(source.open(QIODevice::WriteOnly));
    source.write("program p;\r\nvar a,b,c:integer\r\nbegin\r\n" + QByteArray("  a:=b; b:=c; c:=a;\r\n").repeated(50000) + "end\r\n");
    const qint64 bytes = source.size() - 50004;  // the editor holds each CR LF as LF
    source.close();
    QProcess child;
    child.start(MINIPAS_MEMORY_CHILD, QStringList{source.fileName()} + arguments);
    QVERIFY(child.waitForFinished(110000));  // generous: the machine may be busy
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    QStringList lines = QString::fromUtf8(child.readAllStandardOutput()).split('\n');
    QVERIFY(lines.size() == 6 && lines[4].startsWith("peak: "));
    QCOMPARE(lines.mid(0, 4), (QStringList{QString("source: %1 bytes").arg(bytes), "phases: 10000",
                                           "results: 0 bytes", "box: " + QString(box).replace('\n', ' ')}));
}

QTEST_MAIN(FaultsTest)
#include "faults_test.moc"
