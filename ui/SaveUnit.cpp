#include "SaveUnit.h"
#include "ui_SaveUnit.h"
#include "CentreOnScreen.h"

#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QSaveFile>
#include <QScreen>

#include <optional>
#include <string>

#include "Pictures.h"
#include "SaveStrings.h"
#include "panefile.h"

TSaveForm* SaveForm = nullptr;

namespace {

// Writes all the bytes straight through to the file system, so that every
// failure shows here. (QSaveFile::commit() of Qt 6.4 ignores a failing final
// flush of its buffer and would put a cut-off file in the target's place.)
// A short write is tried again: the second try gives the reason.
bool WriteWhole(QFileDevice& file, const QByteArray& bytes)
{
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

// Writes the whole text to a temporary file beside the target, and puts it
// in the target's place only once all of it is written: a failure at any
// step leaves an existing file as it was.
bool ReplaceFile(const QString& path, const QByteArray& bytes, QString& reason)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && WriteWhole(file, bytes) && file.commit())
        return true;
    reason = file.errorString();
    return false;  // the temporary file goes with `file`
}

// A device or a pipe holds no text to lose, and a temporary file renamed
// over it would replace the device itself: such a target is written
// straight.
bool WriteStraight(const QString& path, const QByteArray& bytes, QString& reason)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && WriteWhole(file, bytes))
        return true;
    reason = file.errorString();
    return false;
}

bool WriteFile(const QString& path, const QByteArray& bytes, QString& reason)
{
    const QFileInfo target(path);  // follows links to the file they name
    const bool special = target.exists() && !target.isFile() && !target.isDir();
    return special ? WriteStraight(path, bytes, reason) : ReplaceFile(path, bytes, reason);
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
    ui->Label4->setText(SaveText::kFirstSelector);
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

// "Сохранить": writes the file and closes; a failed write keeps the window
// open so that the user can choose another folder or name.
void TSaveForm::Button1Click()
{
    const std::optional<std::string> bytes = minipas::SaveBytes(SelectorCode().toStdString(), panes);
    if (bytes) {
        const QString path = TargetPath();
        QString reason;
        if (!WriteFile(path, QByteArray::fromStdString(*bytes), reason)) {
            ShowSaveError(path, reason);
            return;
        }
    }
    accept();  // hides only: folder, name and drive stay for the next showing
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
