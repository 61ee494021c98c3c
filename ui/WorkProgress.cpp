#include "WorkProgress.h"

#include <QApplication>
#include <QCloseEvent>
#include <QProgressDialog>

#include <utility>

#include "Strings.h"

// The progress dialog, closed by the window manager or by Escape: a close
// asked for is handed to onClose, and the window stays where nothing is
// to be done.
class ProgressWindow : public QProgressDialog {
public:
    using QProgressDialog::QProgressDialog;
    std::function<void()> onClose;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        event->ignore();
        Close();
    }
    void reject() override { Close(); }  // Escape

private:
    void Close()
    {
        if (onClose)
            onClose();
    }
};

void WorkProgress::Begin(bool worker, bool now, int delay, const char* title, std::function<void()> cancelWork)
{
    onWorker = worker;
    atOnce = now;
    delayMs = delay;
    caption = title;
    cancel = std::move(cancelWork);
    closed = false;
    QApplication::setOverrideCursor(onWorker ? Qt::BusyCursor : Qt::WaitCursor);
    timer.start();
}

bool WorkProgress::Show(const char* what)
{
    text = what;
    if (!timer.isValid() || closed || (!atOnce && timer.elapsed() < delayMs))
        return false;
    if (!dialog) {
        dialog = new ProgressWindow(window);
        dialog->setObjectName(QStringLiteral("Progress"));
        dialog->setWindowModality(Qt::NonModal);  // the menus open meanwhile
        dialog->setAttribute(Qt::WA_ShowWithoutActivating);  // the keys still reach the main window
        dialog->setRange(0, 0);            // no end known: a moving bar
        dialog->setMinimumDuration(0);
        dialog->setAutoClose(false);
        dialog->setAutoReset(false);
        dialog->onClose = [this] { Cancelled(); };
        QObject::connect(dialog, &QProgressDialog::canceled, dialog, [this] { Cancelled(); });
    }
    if (!dialog->isVisible()) {
        const Qt::WindowFlags closeBox = cancel ? Qt::WindowCloseButtonHint : Qt::WindowFlags();
        dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | closeBox);
        dialog->setWindowTitle(QString::fromUtf8(caption));
        if (cancel)
            dialog->setCancelButtonText(QString::fromUtf8(MainText::kCancel));
        else
            dialog->setCancelButton(nullptr);
    }
    dialog->setLabelText(QString::fromUtf8(what));
    if (!dialog->isVisible())
        dialog->show();
    return true;
}

// Closed or «Отмена»: the work is cancelled, and its window goes for good;
// work that cannot be cancelled keeps its window.
void WorkProgress::Cancelled()
{
    if (!cancel)
        return;
    closed = true;
    dialog->hide();
    std::exchange(cancel, nullptr)();
}

void WorkProgress::Step(const char* what)
{
    if (Show(what))
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void WorkProgress::End()
{
    if (!timer.isValid())
        return;
    if (dialog)
        dialog->hide();
    timer.invalidate();
    text = nullptr;
    cancel = nullptr;
    QApplication::restoreOverrideCursor();
}
