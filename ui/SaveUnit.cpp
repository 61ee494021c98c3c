#include "SaveUnit.h"
#include "ui_SaveUnit.h"
#include "CentreOnScreen.h"

#include <QFile>
#include <QKeyEvent>
#include <QMessageBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "FailureText.h"
#include "fileaccess.h"
#include "Pictures.h"
#include "SaveStrings.h"
#include "Strings.h"
#include "panefile.h"
#include "programsignals.h"

TSaveForm* SaveForm = nullptr;

namespace {

// A control character (a newline pasted in, a tab) would go into the
// file's name while the field shows it as a space.
bool HasControlCharacter(const QString& name)
{
    return std::any_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
}

}  // namespace

TSaveForm::TSaveForm(const minipas::Panes& panes, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),  // no minimise, maximise or help
      ui(new Ui::TSaveForm),
      panes(panes)
{
    ui->setupUi(this);

    connect(ui->SpeedButton2, &QPushButton::clicked, this, &TSaveForm::Button1Click);
    connect(ui->SpeedButton1, &QPushButton::clicked, this, &TSaveForm::Button2Click);

    ShowTexts();
    ui->Image1->setPixmap(SavePhoto());  // stays empty if the picture is damaged
    CentreOnScreen(this);
}

TSaveForm::~TSaveForm()
{
    delete ui;
}

void TSaveForm::ShowTexts()
{
    setWindowTitle(SaveText::kCaption);
    ui->Label5->setText(SaveText::kDriveLabel);
    ui->Label6->setText(SaveText::kFolderLabel);
    ui->Label7->setText(SaveText::kNameLabel);
    ui->Edit1->setText(SaveText::kDefaultName);
    ui->SpeedButton2->setText(SaveText::kSave);
    ui->SpeedButton1->setText(SaveText::kCancel);
    ui->Label4->setText(minipas::kSaveCodes[0].code);  // the source pane
}

void TSaveForm::SetSelectorCode(const QString& code)
{
    ui->Label4->setText(code);
}

QString TSaveForm::SelectorCode() const
{
    return ui->Label4->text();
}

QString TSaveForm::Directory() const
{
    return ui->DirectoryListBox1->Directory();
}

void TSaveForm::SetDirectory(const QString& folder)
{
    ui->DirectoryListBox1->SetDirectory(folder);
}

QString TSaveForm::TargetPath() const
{
    QString path = Directory();
    if (!path.endsWith(u'/'))
        path += u'/';
    return path + ui->Edit1->text();
}

QByteArray TSaveForm::NativeTargetPath() const
{
    QByteArray path = ui->DirectoryListBox1->NativeDirectory();
    if (!path.endsWith('/'))
        path += '/';
    return path + QFile::encodeName(ui->Edit1->text());
}

// "Сохранить": writes the file and closes; a failed write keeps the window
// open so that the user can choose another folder or name. The file is
// written through FileAccess rather than QSaveFile: it reaches a folder
// whose name is not UTF-8, never waits for a pipe's reader, and gives the
// error number that the reason is told by.
void TSaveForm::Button1Click()
{
    const QString name = ui->Edit1->text();
    if (HasControlCharacter(name))
        return ShowSaveError(TargetPath(), QString::fromUtf8(ReasonText::kControlCharacter));
    QElapsedTimer clicked;  // the progress window's delay counts from here, the pane's bytes made too
    clicked.start();
    int failure = 0;
    try {
        const std::optional<std::string> bytes = minipas::SaveBytes(SelectorCode().toStdString(), panes);
        if (bytes)
            failure = WriteWithProgress(NativeTargetPath().toStdString(), *bytes, clicked);
    } catch (const std::bad_alloc&) {
        failure = ENOMEM;  // the pane's file did not fit in memory: nothing was written
    }
    if (failure == minipas::files::kCancelled)
        return;  // the user stopped it: the window stays for another try
    if (failure != 0)
        return ShowSaveError(TargetPath(), FailureText(failure));
    accept();  // hides only: folder, name and drive stay for the next showing
}

// The file is written by a thread of its own while this one goes on
// serving the windows: a slow disk or a pipe whose reader stalls never
// freezes them. A save that takes a moment shows a progress window whose
// «Отмена» stops it, the old file kept. Returns what SaveFile returns.
int TSaveForm::WriteWithProgress(const std::string& path, std::string_view bytes, const QElapsedTimer& clicked)
{
    minipas::files::SaveProgress progress;
    progress.pause = [this, &progress](minipas::files::SaveStep step) { PauseSave(step, progress); };
    QProgressDialog window(this);
    SetUpProgressWindow(window, progress, bytes.size());
    QTimer::singleShot(std::max<qint64>(0, kProgressDelayMs - clicked.elapsed()), &window, &QWidget::show);
    QEventLoop loop;
    int failure = 0;
    std::thread writer([&] {
        failure = minipas::files::SaveFile(path, bytes, &progress);
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    HoldFor(&progress, &window);
    loop.exec();
    writer.join();
    HoldFor(nullptr, nullptr);
    if (endingSignal != 0)
        minipas::process::EndBy(endingSignal);
    return failure;
}

// The progress window follows the bytes written; its «Отмена» and Escape
// stop the save. It is shown by a timer of its own, kProgressDelayMs after
// «Сохранить», whatever the save waits on (a slow disk too).
void TSaveForm::SetUpProgressWindow(QProgressDialog& window, const minipas::files::SaveProgress& progress,
                                    std::size_t size)
{
    window.setWindowTitle(QString::fromUtf8(SaveText::kProgressCaption));
    window.setObjectName(QStringLiteral("SaveProgress"));
    window.setLabelText(QString::fromUtf8(SaveText::kProgressLabel).arg(TargetPath()));
    window.setCancelButtonText(QString::fromUtf8(SaveText::kProgressCancel));
    window.setRange(0, kProgressSteps);
    window.setWindowModality(Qt::WindowModal);
    window.setAutoClose(false);
    window.setAutoReset(false);
    window.reset();  // no showing of its own: its timer is stopped
    disconnect(&window, &QProgressDialog::canceled, &window, nullptr);  // its cancel() would hide it
    connect(&window, &QProgressDialog::canceled, this, &TSaveForm::StopSave);
    auto* ticker = new QTimer(&window);
    connect(ticker, &QTimer::timeout, &window, [&window, &progress, size] {
        if (window.isVisible())
            window.setValue(size == 0 ? 0 : int(double(progress.written.load()) / double(size) * kProgressSteps));
    });
    ticker->start(kProgressTickMs);
}

// While a save runs the window neither closes nor starts another.
void TSaveForm::HoldFor(minipas::files::SaveProgress* save, QProgressDialog* window)
{
    running = save;
    progressWindow = window;
    ui->SpeedButton1->setEnabled(save == nullptr);
    ui->SpeedButton2->setEnabled(save == nullptr);
}

// The save stops at its next step, or once the disk is done with what it
// was given, and rolls back; until it has, the progress window says so
// and takes no second «Отмена».
void TSaveForm::StopSave()
{
    if (running == nullptr)
        return;
    running->cancel = true;
    progressWindow->setLabelText(QString::fromUtf8(SaveText::kProgressStopping).arg(TargetPath()));
    if (auto* button = progressWindow->findChild<QPushButton*>())
        button->setEnabled(false);
}

void TSaveForm::EndOnSignals()
{
    const int fd = minipas::process::CatchEndingSignals();
    if (fd < 0)
        return;  // the signals end the program at once, as by default
    auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this, fd] {
        while (const int signal = minipas::process::TakeEndingSignal(fd))
            EndBy(signal);
    });
}

void TSaveForm::EndBy(int signal)
{
    if (running == nullptr)
        minipas::process::EndBy(signal);
    endingSignal = signal;
    StopSave();
}

void TSaveForm::done(int result)
{
    if (running == nullptr)
        QDialog::done(result);
}

// "Отмена", and the close box through reject().
void TSaveForm::Button2Click()
{
    reject();
}

void TSaveForm::ShowSaveError(const QString& path, const QString& reason)
{
    QMessageBox::critical(this, SaveText::kErrorTitle, QString(SaveText::kCannotSave).arg(path, reason));
}

// The window has no default and no cancel button: Enter and Escape do
// nothing here (the folder list takes its own Enter first).
void TSaveForm::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}
