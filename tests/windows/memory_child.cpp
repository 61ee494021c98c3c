// The main window in a process of its own, for what a test must not do to
// its own process: run out of memory. Loads FILE, runs all phases (F10),
// and prints the window's state afterwards, one fact a line: the
// source's characters, the phases available, the results' characters,
// each message box, the peak memory.
//
//   memory_child FILE [ADDRESS_SPACE_MIB [plenty | run | tree | scheme | tip]]
//
// With a size, the process's address space is capped, once the file is
// loaded, at that many MiB above what it has mapped then, so that F10 on
// a large enough source runs out of memory partway; with "plenty" the
// window's own look at the memory left sees no cap, so F10 starts. With
// a command, F10 runs uncapped, then the cap is set and the command runs
// on the results: "run" opens the window "Выполнение", "tree" runs the
// window "Разбор" to its end, "scheme" opens the window "Схема" and moves
// the source pane's caret to its end (how long each took), "tip" asks for the note of the assembler
// pane's last line.

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QHelpEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "MainUnit.h"
#include "MemoEdit.h"
#include "SchemeUnit.h"
#include "widgets.h"

namespace {

// The window's own look at the memory left is told there is plenty, so
// that the translation starts and meets the cap.
class ChildForm : public TMainForm {
public:
    QString pick;
    bool pretendPlenty = false;
    using TMainForm::Working;

protected:
    QString ChooseSourceFile() override { return pick; }
    std::size_t MemoryLeft() const override { return pretendPlenty ? std::size_t(1) << 40 : TMainForm::MemoryLeft(); }
};

// The process's mapped size in bytes, from /proc.
rlim_t MappedBytes()
{
    std::ifstream status("/proc/self/statm");
    unsigned long pages = 0;
    status >> pages;
    return pages * 4096;
}

QString Enabled(ChildForm& form)
{
    QString flags;
    for (const auto& command : TMainForm::kPhaseCommands)
        if (command.phase != TMainForm::kAllPhases)
            flags += form.findChild<QAction*>(QLatin1String(command.action))->isEnabled() ? '1' : '0';
    return flags;
}

// Closes each message box as it shows, noting its text.
void WatchBoxes(QStringList& boxes)
{
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [&boxes] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            boxes << box->text().replace('\n', ' ');
            box->close();
        }
    });
    timer->start(20);
}

// Caps the address space at MIB above what is mapped now.
void CapAddressSpace(int mib)
{
    rlimit cap{};
    cap.rlim_cur = cap.rlim_max = MappedBytes() + (rlim_t(mib) << 20);
    setrlimit(RLIMIT_AS, &cap);
}

// A command on the results of F10, as the student gives it.
void RunCommand(ChildForm& form, const QString& command)
{
    if (command == "run") {
        form.findChild<QAction*>("N20")->trigger();
    } else if (command == "tree") {
        form.findChild<QAction*>("N21")->trigger();
        if (auto* tree = form.findChild<QDialog*>("TreeForm"); tree && tree->isVisible())
            tree->findChild<QPushButton*>("Button2")->click();  // to the end
    } else if (command == "scheme") {
        QElapsedTimer clock;
        clock.start();
        form.findChild<QAction*>("N22")->trigger();
        const qint64 opened = clock.restart();
        MemoEdit* source = Pane(&form, minipas::kMemo1);
        source->setFocus();
        source->setCursorPosition(source->lines() - 3, 3);  // the last statements
        const auto* scheme = form.findChild<TSchemeForm*>();
        while (scheme && scheme->Current() == 0 && clock.elapsed() < 60000)  // the pane tells as it paints
            QApplication::processEvents();
        const qint64 followed = clock.elapsed();
        std::printf("scheme: %lld ms to open, %lld ms to follow a caret to the end (statement %d marked)\n",
                    (long long)opened, (long long)followed, scheme ? int(scheme->Current()) : -1);
    } else if (command == "tip") {
        QWidget* viewport = Pane(&form, minipas::kMemo8)->viewport();
        const QPoint bottom(4, viewport->height() - 4);
        QHelpEvent help(QEvent::ToolTip, bottom, viewport->mapToGlobal(bottom));
        QApplication::sendEvent(viewport, &help);
    }
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    ChildForm form;
    form.pick = QString::fromLocal8Bit(argv[1]);
    QStringList boxes;
    WatchBoxes(boxes);
    form.findChild<QAction*>("N3")->trigger();
    const QString after = argc > 3 ? QString::fromLatin1(argv[3]) : QString();
    const bool capFirst = argc > 2 && (after.isEmpty() || after == "plenty");
    if (capFirst) {
        CapAddressSpace(std::atoi(argv[2]));
        form.pretendPlenty = !after.isEmpty();
    }
    form.findChild<QAction*>("N19")->trigger();
    while (form.Working())  // the phases on the worker, then the panes filled
        app.processEvents(QEventLoop::WaitForMoreEvents);
    if (argc > 2 && !capFirst) {
        form.show();  // a tooltip and a panel need a shown window
        CapAddressSpace(std::atoi(argv[2]));
        RunCommand(form, after);
    }
    qint64 results = 0;
    for (minipas::PaneId pane : kResultPanes)
        results += Pane(&form, pane)->length();
    const qint64 source = Pane(&form, minipas::kMemo1)->length();
    std::printf("source: %lld bytes\n", (long long)source);
    std::printf("phases: %s\nresults: %lld bytes\n", qPrintable(Enabled(form)), (long long)results);
    for (const QString& box : boxes)
        std::printf("box: %s\n", box.toUtf8().constData());
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak: %ld KiB\n", usage.ru_maxrss);
    return 0;
}
