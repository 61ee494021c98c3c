#include "WorkProgress.h"

#include <QApplication>
#include <QProgressDialog>

void WorkProgress::Begin(bool worker, bool now, int delay)
{
    onWorker = worker;
    atOnce = now;
    delayMs = delay;
    QApplication::setOverrideCursor(onWorker ? Qt::BusyCursor : Qt::WaitCursor);
    timer.start();
}

bool WorkProgress::Show(const char* what)
{
    text = what;
    if (!timer.isValid() || (!atOnce && timer.elapsed() < delayMs))
        return false;
    if (!dialog) {
        dialog = new QProgressDialog(window);
        dialog->setObjectName(QStringLiteral("Progress"));
        dialog->setWindowModality(Qt::NonModal);  // the menus open meanwhile
        dialog->setAttribute(Qt::WA_ShowWithoutActivating);  // the keys still reach the main window
        dialog->setCancelButton(nullptr);  // no cancelling
        dialog->setRange(0, 0);            // no end known: a moving bar
        dialog->setMinimumDuration(0);
        dialog->setAutoClose(false);
        dialog->setAutoReset(false);
    }
    dialog->setLabelText(QString::fromUtf8(what));
    if (!dialog->isVisible())
        dialog->show();
    return true;
}

void WorkProgress::Step(const char* what)
{
    if (Show(what))
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void WorkProgress::End()
{
    if (dialog)
        dialog->hide();
    timer.invalidate();
    text = nullptr;
    QApplication::restoreOverrideCursor();
}
