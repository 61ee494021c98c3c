// The main window against the bare reference window (a QMainWindow holding
// one QPlainTextEdit and nothing else), both offscreen, timed in turns in
// one process so that the machine's drift touches both alike.
//
//   window_bench [--runs N] [--lines N] [--load-bytes N]
//       prints one line per figure: name, the main window's median in
//       milliseconds, the bare window's, and the median of the ratios of
//       the pairs (tab-separated, after a heading line)
//   window_bench --startup main|bare
//       shows that window, waits until it is on the screen and ends the
//       process at once: the start-to-shown figure is the whole process,
//       timed from outside, without the teardown
//   window_bench --f10-file FILE
//       loads FILE into the main window, then prints the milliseconds of
//       one F10 to the last pane filled and ends at once; the process's
//       peak memory, taken from outside, is that of the window after F10
#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "QtText.h"
#include "codepage.h"
#include "defaultsource.h"
#include "generator.h"
#include "pipeline.h"
#include "tables.h"
#include "textpane.h"

#include <QAction>
#include <QFile>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QTranslator>

#include "AboutUnit.h"
#include "MainUnit.h"
#include "Pictures.h"
#include "SaveUnit.h"

namespace {

struct Options {
    int runs = 5;
    std::size_t lines = 100000;      // the F10 program
    std::size_t loadBytes = 10000000;  // the loaded file
    std::string startup;             // "main" or "bare": start-to-shown mode
    std::string f10File;             // one F10 on this file, alone
};

// A pane's lines as the editor's text: lines joined by "\n".
QString PaneText(const minipas::MemoryPane& pane) {
    std::string bytes;
    for (int i = 0; i < pane.Count(); ++i)
        (bytes += pane.Line(i)) += '\n';
    if (!bytes.empty() && !pane.EndsWithLineBreak())
        bytes.pop_back();
    return QStringFromCp1251(bytes);
}

// Lets the window lay out and paint what it was given.
void Settle() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

void WaitExposed(QWidget& window) {
    window.show();
    while (!window.windowHandle() || !window.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    Settle();
}

class BareWindow : public QMainWindow {
public:
    BareWindow() : editor_(new QPlainTextEdit(this)) {
        setCentralWidget(editor_);
        resize(800, 600);
    }
    QPlainTextEdit* Editor() { return editor_; }

private:
    QPlainTextEdit* editor_;
};

double Milliseconds(const std::function<void()>& step) {
    QElapsedTimer timer;
    timer.start();
    step();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    std::size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// One figure: the subject and the reference in turns, each after its own
// untimed preparation; prints the medians and the median ratio.
struct Pair {
    const char* name;
    std::function<void()> prepareSubject, subject, prepareReference, reference;
};

void Measure(const Pair& p, int runs) {
    std::vector<double> a, b, ratio;
    for (int r = 0; r <= runs; ++r) {  // run 0 warms up and is not counted
        p.prepareSubject();
        double x = Milliseconds(p.subject);
        p.prepareReference();
        double y = Milliseconds(p.reference);
        if (r == 0)
            continue;
        a.push_back(x), b.push_back(y), ratio.push_back(x / y);
    }
    std::printf("%s\t%.1f\t%.1f\t%.2f\n", p.name, Median(a), Median(b), Median(ratio));
    std::fflush(stdout);
}

minipas::bench::ProgramShape Shape(std::size_t bytes, std::size_t lines) {
    minipas::bench::ProgramShape shape;
    shape.targetBytes = bytes;
    shape.targetLines = lines;
    return shape;
}

// The eight texts that the panes hold after F10 on the source.
std::vector<QString> PaneTexts(const std::string& source) {
    minipas::Tables tables;
    minipas::MemoryPanes panes;
    minipas::NullHost host;
    panes.memo[0].SetText(source);
    minipas::PhaseController(tables, panes.View(), host).RunAll();
    std::vector<QString> texts;
    for (const minipas::MemoryPane& pane : panes.memo)
        texts.push_back(PaneText(pane));
    return texts;
}

// Ends the process the moment the window is shown: what the windows do
// when they are destroyed (the file dialog, for one, saves its settings
// and syncs them to disk) is not part of starting.
[[noreturn]] void Shown(int status) {
    std::fflush(stdout);
    _exit(status);
}

// The main window with the open dialog answered by the benchmark.
class BenchMainForm : public TMainForm {
public:
    QString file;
    // Until a phase command's work on its worker has ended and the panes are filled.
    void WaitForWork() {
        while (Working())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }

protected:
    QString ChooseSourceFile() override { return file; }
};

// The main window driven through its menu commands: N3 loads a source
// file, N19 is F10.
class MainWindowSubject {
public:
    MainWindowSubject(const std::string& program, const std::string& big)
        : programPath_(Write("program.pas", program)), bigPath_(Write("big.pas", big)) {
        WaitExposed(form_);
        Load(programPath_);
    }
    void PrepareF10() {}
    void F10() { Trigger("N19"); }
    // The source pane emptied, as the bare editor is before its load.
    void PrepareLoad() { form_.GetPanes().Memo1->Clear(), Settle(); }
    void Load() { Load(bigPath_); }

private:
    QString Write(const char* name, const std::string& bytes) {
        QString path = dir_.filePath(QString::fromLatin1(name));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()))
            std::fprintf(stderr, "window_bench: cannot write %s\n", qPrintable(path)), std::exit(1);
        return path;
    }
    void Trigger(const char* action) {
        form_.findChild<QAction*>(QString::fromLatin1(action))->trigger();
        form_.WaitForWork();
        Settle();
    }
    void Load(const QString& path) {
        form_.file = path;
        Trigger("N3");
    }

    QTemporaryDir dir_;
    QString programPath_, bigPath_;
    BenchMainForm form_;
};

// One F10 on a file loaded through the load command, then the end.
int F10File(const std::string& path) {
    BenchMainForm form;
    WaitExposed(form);
    form.file = QString::fromStdString(path);
    form.findChild<QAction*>(QStringLiteral("N3"))->trigger();
    Settle();
    double ms = Milliseconds([&] {
        form.findChild<QAction*>(QStringLiteral("N19"))->trigger();
        form.WaitForWork();
        Settle();
    });
    std::printf("f10-file\t%.1f\n", ms);
    Shown(form.GetPanes().Memo8->Count() > 0 ? 0 : 1);  // no assembler text: the file was not translated
}

// What the program's start does (app/main.cpp), up to the main window on
// the screen.
int StartMainWindow() {
    qApp->setWindowIcon(WindowIcon());
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        qApp->installTranslator(&qtTexts);
    MainForm = new TMainForm;
    SaveForm = new TSaveForm(MainForm->GetPanes(), MainForm);
    AboutForm = new TAboutForm(MainForm);
    WaitExposed(*MainForm);
    return 0;
}

int Startup(const std::string& which) {
    if (which == "bare") {
        BareWindow window;
        std::string source;
        for (const std::string& line : minipas::DefaultSource())
            (source += line) += '\n';
        window.Editor()->setPlainText(QStringFromCp1251(source));
        WaitExposed(window);
        Shown(0);
    }
    if (which == "main")
        Shown(StartMainWindow());
    std::fprintf(stderr, "window_bench: no window '%s'\n", which.c_str());
    return 2;
}

int Run(const Options& o) {
    std::string program = minipas::bench::GenerateProgram(Shape(0, o.lines));
    std::string big = minipas::bench::GenerateProgram(Shape(o.loadBytes, 0));
    std::vector<QString> texts = PaneTexts(program);
    QString bigText = QStringFromCp1251(big);

    BareWindow bare;
    WaitExposed(bare);
    QPlainTextEdit* editor = bare.Editor();
    auto emptyBare = [&] { editor->clear(), Settle(); };
    auto bareF10 = [&] {
        for (const QString& text : texts)
            editor->setPlainText(text), Settle();
    };
    auto bareResults = [&] {  // the seven result panes only: F10 leaves the source pane as it is
        for (std::size_t i = 1; i < texts.size(); ++i)
            editor->setPlainText(texts[i]), Settle();
    };
    auto bareLoad = [&] { editor->setPlainText(bigText), Settle(); };

    std::printf("figure\tmain_ms\tbare_ms\tratio\n");
    MainWindowSubject main(program, big);
    Measure({"f10", [&] { main.PrepareF10(); }, [&] { main.F10(); }, emptyBare, bareF10}, o.runs);
    Measure({"f10-results", [&] { main.PrepareF10(); }, [&] { main.F10(); }, emptyBare, bareResults}, o.runs);
    Measure({"load", [&] { main.PrepareLoad(); }, [&] { main.Load(); }, emptyBare, bareLoad}, o.runs);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string arg = argv[i];
        if (arg == "--runs")
            o.runs = std::max(1, std::atoi(argv[i + 1]));
        else if (arg == "--lines")
            o.lines = std::strtoul(argv[i + 1], nullptr, 10);
        else if (arg == "--load-bytes")
            o.loadBytes = std::strtoul(argv[i + 1], nullptr, 10);
        else if (arg == "--startup")
            o.startup = argv[i + 1];
        else if (arg == "--f10-file")
            o.f10File = argv[i + 1];
    }
    QApplication app(argc, argv);
    if (!o.f10File.empty())
        return F10File(o.f10File);
    return o.startup.empty() ? Run(o) : Startup(o.startup);
}
