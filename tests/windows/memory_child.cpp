// The main window in a process of its own, for what a test must not do to
// its own process: run out of memory. Loads FILE, runs all phases (F10),
// and prints the window's state afterwards, one fact a line: the
// source's characters, the phases available, the results' characters,
// each message box, the peak memory.
//
//   memory_child FILE [ADDRESS_SPACE_MIB [plenty]]
//
// With a size, the process's address space is capped, once the file is
// loaded, at that many MiB above what it has mapped then, so that F10 on
// a large enough source runs out of memory partway; with "plenty" the
// window's own look at the memory left sees no cap, so F10 starts.

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "MainUnit.h"
#include "MemoEdit.h"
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
    if (argc > 2) {
        rlimit cap{};
        cap.rlim_cur = cap.rlim_max = MappedBytes() + (rlim_t(std::atoi(argv[2])) << 20);
        setrlimit(RLIMIT_AS, &cap);
        form.pretendPlenty = argc > 3;
    }
    form.findChild<QAction*>("N19")->trigger();
    while (form.Working())  // the phases on the worker, then the panes filled
        app.processEvents(QEventLoop::WaitForMoreEvents);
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
