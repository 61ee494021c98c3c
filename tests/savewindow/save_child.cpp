// The saving window in a process of its own, set up against signals as
// the program is (app/main.cpp), for what a test must not do to its own
// process: a file size limit, a signal that ends it. Saves a source pane
// of SIZE bytes (lines of 80 bytes with their CR LF) as PATH through
// «Сохранить», and prints how the save ended: "saved", "cancelled" or
// "failed: REASON".
//
//   save_child PATH SIZE [HOLD]
//
// HOLD stops the child at a point and prints "held" there, for the test
// to send a signal: "window" the saving window shown and no save begun
// (for at most 30 s), "piece2" the save before its second piece of 1 MiB,
// "sync" before the new bytes are put on the disk; a held save goes on
// once it is cancelled (or after 30 s).

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "SaveUnit.h"
#include "programsignals.h"
#include "slowdisk.h"
#include "textpane.h"

namespace {

void Held()
{
    std::printf("held\n");
    std::fflush(stdout);
}

// A saving window that prints a failed save's reason instead of showing
// the box.
class ChildForm : public TSaveForm {
public:
    using TSaveForm::TSaveForm;
    bool failed = false;
    std::string hold;

protected:
    void PauseSave(minipas::files::SaveStep step, const minipas::files::SaveProgress& progress) override
    {
        const bool piece = step == minipas::files::SaveStep::kPiece;
        if (piece)
            ++pieces;
        if ((hold == "piece2" && piece && pieces == 2) || (hold == "sync" && !piece)) {
            Held();
            minipas::test::HoldUntil([&] { return progress.cancel.load(); });
        }
    }
    void ShowSaveError(const QString&, const QString& reason) override
    {
        failed = true;
        std::printf("failed: %s\n", reason.toUtf8().constData());
    }

private:
    int pieces = 0;
};

minipas::MemoryPanes SourceOf(long size)
{
    minipas::MemoryPanes panes;
    panes.memo[minipas::kMemo1] = minipas::MemoryPane(std::vector<std::string>(size / 80, std::string(78, 'a')));
    return panes;
}

}  // namespace

int main(int argc, char* argv[])
{
    minipas::process::IgnoreWriteSignals();
    QApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const QFileInfo target(QString::fromLocal8Bit(argv[1]));
    minipas::MemoryPanes panes = SourceOf(std::atol(argv[2]));
    ChildForm form(panes.View());
    form.SetDirectory(target.absolutePath());
    form.findChild<QLineEdit*>("Edit1")->setText(target.fileName());
    form.hold = argc > 3 ? argv[3] : "";
    form.EndOnSignals();
    QTimer::singleShot(0, &form, [&form] {
        if (form.hold == "window")
            return Held();
        form.findChild<QPushButton*>("SpeedButton2")->click();
        if (form.isVisible()) {  // a failed or stopped save keeps the window
            if (!form.failed)
                std::printf("cancelled\n");
            form.reject();
        }
    });
    QTimer::singleShot(30000, &form, [&form] { form.reject(); });  // a signal that never came
    const int result = form.exec();
    if (result == QDialog::Accepted)
        std::printf("saved\n");
    return 0;
}
