// The saving window in a process of its own, set up against signals as
// the program is (app/main.cpp), for what a test must not do to its own
// process: a file size limit. Saves a source pane of SIZE bytes (lines of
// 80 bytes with their CR LF) as PATH through «Сохранить», and prints how
// the save ended: "saved", "cancelled" or "failed: REASON".
//
//   save_child PATH SIZE

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <string>
#include <vector>

#include "SaveUnit.h"
#include "programsignals.h"
#include "textpane.h"

namespace {

// A saving window that prints a failed save's reason instead of showing
// the box.
class ChildForm : public TSaveForm {
public:
    using TSaveForm::TSaveForm;
    bool failed = false;

protected:
    void ShowSaveError(const QString&, const QString& reason) override
    {
        failed = true;
        std::printf("failed: %s\n", reason.toUtf8().constData());
    }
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
    QTimer::singleShot(0, &form, [&form] {
        form.findChild<QPushButton*>("SpeedButton2")->click();
        if (form.isVisible()) {  // a failed or stopped save keeps the window
            if (!form.failed)
                std::printf("cancelled\n");
            form.reject();
        }
    });
    const int result = form.exec();
    if (result == QDialog::Accepted)
        std::printf("saved\n");
    return 0;
}
