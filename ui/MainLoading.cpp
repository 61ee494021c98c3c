// Loading a source file into the main window's source pane.
#include "MainUnit.h"
#include "ui_MainUnit.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <cerrno>
#include <new>
#include <string>

#include "FailureText.h"
#include "fileaccess.h"
#include "PhaseWork.h"
#include "QtTextPane.h"
#include "SourceFile.h"
#include "Strings.h"

// The source files.

QString TMainForm::ChooseSourceFile()
{
    const int answer = OpenDialog()->exec();
    for (QCompleter* completer : OpenDialog1->findChildren<QCompleter*>())
        if (completer->popup())
            completer->popup()->hide();  // the name's completions go with the dialog
    if (answer != QDialog::Accepted)
        return QString();
    return OpenDialog1->selectedFiles().value(0);
}

QFileDialog* TMainForm::OpenDialog()
{
    if (OpenDialog1)
        return OpenDialog1;
    QStringList filters;
    for (const char* filter : MainText::kOpenFilters)
        filters << QString::fromUtf8(filter);
    OpenDialog1 = new QFileDialog(this, MainText::kOpenTitle);
    OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
    OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);
    OpenDialog1->setFileMode(QFileDialog::ExistingFile);  // the folder and the file must exist
    OpenDialog1->setNameFilters(filters);
    OpenDialog1->selectNameFilter(filters.first());
    OpenDialog1->setDefaultSuffix(QString::fromLatin1(MainText::kOpenSuffix));
    OpenDialog1->setOption(QFileDialog::DontUseNativeDialog);
    OpenDialog1->setLocale(QLocale(QLocale::Russian, QLocale::Russia));  // sizes and dates in Russian
    OpenDialog1->resize(720, 460);  // room for the columns
    return OpenDialog1;
}

std::size_t TMainForm::SourceLimit() const
{
    return std::min(kMaxSourceBytes, MemoryLeft() / kMemoryPerSourceByte);
}

void TMainForm::OpenFile(const QString& path)
{
    if (CommandsHeld())
        return;  // a file dropped while the phases work or the run is open: the panes are theirs
    Guarded([this, &path] { LoadSourceFile(path); });
}

// The whole file is read before the pane is touched, so a file that cannot
// be read leaves the source and the phase commands as they were. Only a
// regular file within the limit is read (never a pipe or a device, which
// could block the window or never end), and memory that runs out while
// reading is one more reason not to load.
bool TMainForm::LoadSourceFile(const QString& path)
{
    const Work work(this, &TMainForm::BeginLoading, &TMainForm::EndWork);
    const std::size_t limit = SourceLimit();
    std::string bytes;
    int failure;
    try {
        failure = minipas::files::ReadRegularFile(QFile::encodeName(path).toStdString(), limit, bytes);
    } catch (const std::bad_alloc&) {
        failure = ENOMEM;
    }
    if (failure != 0) {
        const Work pause(this, &TMainForm::EndWork, &TMainForm::BeginLoading);  // the box waits for the user
        QMessageBox::critical(this, MainText::kFileErrorCaption,
                              QString::fromUtf8(MainText::kLoadFailed)
                                  .arg(QDir::toNativeSeparators(path), FailureText(failure, limit)));
        return false;
    }
    const QString refusal = DecodeSourceFile(path, bytes);  // UTF-8 becomes Windows-1251, or nothing is loaded
    if (!refusal.isEmpty()) {
        const Work pause(this, &TMainForm::EndWork, &TMainForm::BeginLoading);  // the box waits for the user
        if (!AskToReadAsWindows1251(refusal))
            return false;
        bytes.clear();  // decoding rewrote them: the file's own bytes again, taken as they are
        const int again = minipas::files::ReadRegularFile(QFile::encodeName(path).toStdString(), limit, bytes);
        if (again != 0) {
            QMessageBox::critical(this, MainText::kFileErrorCaption,
                                  QString::fromUtf8(MainText::kLoadFailed)
                                      .arg(QDir::toNativeSeparators(path), FailureText(again, limit)));
            return false;
        }
    }
    panes[minipas::kMemo1]->Clear();  // no change notice
    try {
        panes[minipas::kMemo1]->SetText(bytes, [this] { WorkStep(MainText::kLoading); });
    } catch (const std::bad_alloc&) {
        panes[minipas::kMemo1]->Clear();  // not a part of the file: none of it
        throw;
    }
    if (bytes.empty())
        Memo1Change();  // an empty file gives no change notice, yet it is a new program all the same
    return true;  // a file that is not empty gave a change notice
}

// The refusal of a file read as UTF-8, with a way out: the same bytes as
// Windows-1251. Closing the box refuses.
bool TMainForm::AskToReadAsWindows1251(const QString& refusal)
{
    QMessageBox box(QMessageBox::Critical, QString::fromUtf8(MainText::kFileErrorCaption), refusal, QMessageBox::NoButton, this);
    QPushButton* read = box.addButton(QString::fromUtf8(MainText::kReadAsWindows1251), QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(QString::fromUtf8(MainText::kCancel), QMessageBox::RejectRole);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == read;
}
