// The main window's looks: its texts, fonts, colours, glyphs and the
// font dialog.
#include "MainUnit.h"
#include "ui_MainUnit.h"

#include <QFontDialog>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>

#include "MemoEdit.h"
#include "Pictures.h"
#include "RunStrings.h"
#include "Strings.h"

namespace {

const QColor kPaneColour(253, 252, 206);  // colour value 13565181, pale yellow

// A font sized in pixels rather than points, with the given family, weight and slant; the family
// is asked for by name, and Qt substitutes a near match when it is not installed.
QFont PixelFont(const char* family, int pixels, bool bold, bool italic)
{
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

}  // namespace

// Sets every visible text of the window: its title and the source heading first, then the pages,
// the menus and the accessible names in turn.
void TMainForm::ShowTexts()
{
    setWindowTitle(MainText::kCaption);
    ui->Label1->setText(MainText::kSourceHeading);
    ShowPageTexts();
    ShowMenuTexts();
    ShowHelpTexts();
}

// Each page takes its tab text and accessible name from kPageCaptions by index, so that array
// needs at least as many entries as PageControl1 has pages.
void TMainForm::ShowPageTexts()
{
    for (int page = 0; page < ui->PageControl1->count(); ++page) {
        ui->PageControl1->setTabText(page, MainText::kPageCaptions[page]);
        ui->PageControl1->widget(page)->setAccessibleName(MainText::kPageCaptions[page]);
    }
    ui->Label2->setText(MainText::kTextHeading);
    ui->Label3->setText(MainText::kWordsHeading);
    ui->Label4->setText(MainText::kIdentifiersHeading);
    ui->Label5->setText(MainText::kLiteralsHeading);
    ui->Label6->setText(MainText::kLexemesHeading);
    ui->Label7->setText(MainText::kErrorsHeading);
    ui->Label8->setText(MainText::kResultHeading);
}

void TMainForm::ShowMenuTexts()
{
    ui->N1->setTitle(MainText::kSourceMenu);
    ui->N2->setText(MainText::kNewSource);
    ui->N3->setText(MainText::kLoadSource);
    ui->N4->setText(MainText::kSaveSource);
    ui->N6->setText(MainText::kExit);
    ui->N7->setTitle(MainText::kOptionsMenu);
    ui->N8->setText(MainText::kFont);
    ui->StatementBands->setText(MainText::kStatementBands);
    ui->N13->setTitle(MainText::kPhasesMenu);
    // Each phase command's action is looked up by object name. The all-phases command gets
    // kRunAll, and phase n gets kPhases[n - 1], so phases count from 1.
    for (const PhaseCommand& command : kPhaseCommands)
        findChild<QAction*>(QLatin1String(command.action))
            ->setText(command.phase == kAllPhases ? MainText::kRunAll : MainText::kPhases[command.phase - 1]);
    ui->N20->setText(RunText::kMenuItem);
    ui->N21->setText(TreeText::kMenuItem);
    ui->N22->setText(SchemeText::kMenuItem);
    ui->N9->setText(MainText::kAbout);
    ui->MainMenu1->setAccessibleName(MainText::kMenuBarName);
    for (QMenu* menu : {ui->N1, ui->N7, ui->N13})
        menu->setAccessibleName(menu->menuAction()->iconText());  // the title without its "&"
}

// What a screen reader names the buttons and the panes by; the buttons
// show theirs as tooltips too, with the shortcut of the same menu item.
void TMainForm::ShowHelpTexts()
{
    QToolButton* const buttons[] = {ui->SpeedButton9, ui->SpeedButton10, ui->SpeedButton11, ui->SpeedButton2,
                                    ui->SpeedButton3, ui->SpeedButton1,  ui->SpeedButton4,  ui->SpeedButton5};
    const QAction* const sameAs[] = {ui->N2, ui->N3, ui->N4};  // of the first three buttons
    // Button i takes kButtonHelps[i] as its name. Only the first three, which match menu items N2,
    // N3 and N4, add that item's shortcut in the platform's notation as "name (shortcut)"; the
    // rest show the bare name.
    for (std::size_t i = 0; i < std::size(buttons); ++i) {
        const QString name = QString::fromUtf8(MainText::kButtonHelps[i]);
        buttons[i]->setAccessibleName(name);
        buttons[i]->setToolTip(i >= std::size(sameAs) ? name
                                                      : QStringLiteral("%1 (%2)").arg(
                                                            name, sameAs[i]->shortcut().toString(QKeySequence::NativeText)));
    }
    const auto memos = Memos();
    // Pane names are matched to Memos() by position, so kPaneNames must follow the same order.
    for (std::size_t i = 0; i < memos.size(); ++i)
        memos[i]->setAccessibleName(QString::fromUtf8(MainText::kPaneNames[i]));
    ui->Memo1->setAccessibleDescription(MainText::kSourceKeys);
}

// Pale-yellow panes in a small bold face; headings in bold italic.
void TMainForm::SetLook()
{
    // The window's font is inherited by every child that sets none of its own; the panes then take
    // the bold variant.
    setFont(PixelFont("MS Sans Serif", 11, false, false));
    const QFont paneFont = PixelFont("MS Sans Serif", 11, true, false);
    // Each pane gets the same colours twice: through its palette for Qt's own drawing, and again
    // through MemoEdit's SetColours. Its font and scroll bar policies follow.
    for (MemoEdit* memo : Memos()) {
        QPalette palette = memo->palette();
        palette.setColor(QPalette::Base, kPaneColour);
        palette.setColor(QPalette::Text, Qt::black);
        memo->setPalette(palette);
        memo->SetColours(kPaneColour, Qt::black);
        memo->setFont(paneFont);
        memo->ApplyScrollBarPolicies();
    }
    const QFont headingFont = PixelFont("Arial", 13, true, true);
    ui->PageControl1->setFont(headingFont);  // the tabs and the headings on the pages
    ui->Label1->setFont(headingFont);
    setWindowIcon(WindowIcon());
}

void TMainForm::ShowGlyphs()
{
    // One icon object is shared by all six save buttons.
    const QIcon save(QString::fromLatin1(Pictures::kSaveGlyph));
    ui->SpeedButton9->setIcon(QIcon(QString::fromLatin1(Pictures::kNewGlyph)));
    ui->SpeedButton10->setIcon(QIcon(QString::fromLatin1(Pictures::kOpenGlyph)));
    for (QToolButton* button : {ui->SpeedButton11, ui->SpeedButton1, ui->SpeedButton2, ui->SpeedButton3,
                                ui->SpeedButton4, ui->SpeedButton5})
        button->setIcon(save);
}

// Created on the first call as a child of the window and kept there, so every later call returns
// the same dialog with its state intact.
QFontDialog* TMainForm::FontDialog()
{
    if (!FontDialog1) {
        FontDialog1 = new QFontDialog(PixelFont("MS Sans Serif", 11, false, false), this);
        FontDialog1->setObjectName(QStringLiteral("FontDialog1"));
    }
    return FontDialog1;
}
