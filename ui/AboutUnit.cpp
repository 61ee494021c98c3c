#include "AboutUnit.h"
#include "ui_AboutUnit.h"
#include "CentreOnScreen.h"

#include <QDesktopServices>
#include <QMovie>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QUrl>

#include "AboutStrings.h"
#include "JpegImage.h"
#include "Pictures.h"

TAboutForm* AboutForm = nullptr;

TAboutForm::TAboutForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),  // no minimise, maximise or help
      ui(new Ui::TAboutForm)
{
    ui->setupUi(this);

    connect(ui->SpeedButton1, &QPushButton::clicked, this, &TAboutForm::SpeedButton1Click);
    connect(ui->Label1, &TLinkLabel::clicked, this, &TAboutForm::Label1Click);
    connect(ui->Label2, &TLinkLabel::clicked, this, &TAboutForm::Label1Click);

    ShowTexts();
    CentreOnScreen(this);  // the pictures and the animation wait for the first showing
}

TAboutForm::~TAboutForm()
{
    delete ui;
}

void TAboutForm::ShowTexts()
{
    setWindowTitle(AboutText::kCaption);
    ui->Label5->setText(AboutText::kYears);
    ui->sLabel11->setText(AboutText::kAuthorHeading);
    ui->sLabel12->setText(AboutText::kAuthor);
    ui->Label1->setText(AboutText::kMailLink);
    ui->Label2->setText(AboutText::kWebLink);
    ui->SpeedButton1->setText(AboutText::kOk);
    ui->Label1->adjustSize();  // the link labels take the width of their text
    ui->Label2->adjustSize();
}

void TAboutForm::ShowPictures()
{
    ui->Image1->setPixmap(QPixmap(QString::fromLatin1(Pictures::kAboutBitmap)));
    ui->Image2->setPixmap(QPixmap::fromImage(LoadJpeg(QString::fromLatin1(Pictures::kAboutJpeg))));
}

// The animation starts from its start frame when the window is first
// shown, and rests whenever the window is hidden.
void TAboutForm::PrepareAnimation()
{
    animation = new QMovie(QString::fromLatin1(Pictures::kAboutAnimation), QByteArray(), this);
    animation->setCacheMode(QMovie::CacheAll);  // GIF frames can only be reached in order otherwise
    ui->RxGIFAnimator1->setMovie(animation);
    animation->start();
    animation->jumpToFrame(kAnimationStartFrame);
    animation->setPaused(true);
}

// The pictures and the animation are made on the first showing, so the
// program's start does not decode them.
void TAboutForm::showEvent(QShowEvent* event)
{
    if (!animation) {
        ShowPictures();
        PrepareAnimation();
    }
    QDialog::showEvent(event);
    animation->setPaused(false);
}

void TAboutForm::hideEvent(QHideEvent* event)
{
    if (animation)
        animation->setPaused(true);
    QDialog::hideEvent(event);
}

void TAboutForm::SpeedButton1Click()
{
    close();  // hides only: the window is shown again next time
}

// Hands the clicked label's whole text, exactly as shown, to the desktop's
// "open" (xdg-open); whatever the desktop makes of it is not our concern.
// Qt's own opener would hand on a URL, encoded ("mailto:%20..."), so it
// serves only where xdg-open is missing.
void TAboutForm::Label1Click()
{
    const auto* link = qobject_cast<const QLabel*>(sender());
    if (link == nullptr)
        return;
    if (!QProcess::startDetached(QStringLiteral("xdg-open"), {link->text()}))
        QDesktopServices::openUrl(QUrl(link->text()));
}
