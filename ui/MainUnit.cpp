#include "MainUnit.h"
#include "ui_MainUnit.h"
#include "CentreOnScreen.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QLayout>
#include <QMessageBox>
#include <QScreen>
#include <QTextBlock>
#include <QToolTip>

#include <algorithm>
#include <cerrno>
#include <new>
#include <string>
#include <string_view>

#include "AboutUnit.h"
#include "FailureText.h"
#include "FileAccess.h"
#include "Pictures.h"
#include "QtTextPane.h"
#include "RunStrings.h"
#include "RunUnit.h"
#include "Strings.h"
#include "SystemMemory.h"
#include "defaultsource.h"
#include "executor.h"
#include "messages.h"
#ifdef MINIPAS_HAVE_SAVEWINDOW
#include "SaveUnit.h"
#endif

TMainForm* MainForm = nullptr;

namespace {

const QColor kPaneColour(253, 252, 206);  // colour value 13565181, pale yellow

QFont PixelFont(const char* family, int pixels, bool bold, bool italic)
{
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

TMainForm::TMainForm(QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),  // no maximise box
      ui(new Ui::TMainForm)
{
    ui->setupUi(this);
    const auto memos = Memos();
    for (std::size_t i = 0; i < memos.size(); ++i)
        panes[i] = new QtTextPane(memos[i], this);
    controller = std::make_unique<minipas::PhaseController>(tables, GetPanes(), *this);

    connect(ui->N16, &QAction::triggered, this, &TMainForm::N16Click);
    connect(ui->N17, &QAction::triggered, this, &TMainForm::N17Click);
    connect(ui->N14, &QAction::triggered, this, &TMainForm::N14Click);
    connect(ui->N15, &QAction::triggered, this, &TMainForm::N15Click);
    connect(ui->ASM1, &QAction::triggered, this, &TMainForm::ASM1Click);
    connect(ui->N19, &QAction::triggered, this, &TMainForm::N19Click);
    connect(ui->N2, &QAction::triggered, this, &TMainForm::SpeedButton9Click);
    connect(ui->N3, &QAction::triggered, this, &TMainForm::SpeedButton10Click);
    connect(ui->N4, &QAction::triggered, this, &TMainForm::SpeedButton11Click);
    connect(ui->N6, &QAction::triggered, this, &TMainForm::N6Click);
    connect(ui->N8, &QAction::triggered, this, &TMainForm::N8Click);
    connect(ui->N9, &QAction::triggered, this, &TMainForm::N9Click);
    connect(ui->SpeedButton9, &QToolButton::clicked, this, &TMainForm::SpeedButton9Click);
    connect(ui->SpeedButton10, &QToolButton::clicked, this, &TMainForm::SpeedButton10Click);
    connect(ui->SpeedButton11, &QToolButton::clicked, this, &TMainForm::SpeedButton11Click);
    connect(ui->SpeedButton2, &QToolButton::clicked, this, &TMainForm::SpeedButton2Click);
    connect(ui->SpeedButton3, &QToolButton::clicked, this, &TMainForm::SpeedButton3Click);
    connect(ui->SpeedButton1, &QToolButton::clicked, this, &TMainForm::SpeedButton1Click);
    connect(ui->SpeedButton4, &QToolButton::clicked, this, &TMainForm::SpeedButton4Click);
    connect(ui->SpeedButton5, &QToolButton::clicked, this, &TMainForm::SpeedButton5Click);
    connect(ui->Memo1, &QPlainTextEdit::textChanged, this, &TMainForm::Memo1Change);
    connect(ui->N20, &QAction::triggered, this, &TMainForm::N20Click);
    connect(ui->Memo8, &QPlainTextEdit::textChanged, this, &TMainForm::UpdateRunCommand);

    ShowTexts();
    SetLook();
    ShowGlyphs();
    FormCreate();
    layout()->setSizeConstraint(QLayout::SetFixedSize);  // the client area and the menu bar decide the size
    adjustSize();  // the fixed size first, so the middle is the right one
    CentreOnScreen(this);
}

TMainForm::~TMainForm()
{
    delete ui;
}

// Phases 2 to 5 start disabled, the tables empty, the result panes empty;
// the source pane holds the example program, its text ending with a line
// break like any pane filled line by line.
void TMainForm::FormCreate()
{
    controller->SourceChanged();
    tables.ResetTables();
    for (std::size_t i = 1; i < panes.size(); ++i)
        panes[i]->Clear();
    for (const std::string& line : minipas::DefaultSource())
        panes[0]->Add(line);
    panes[0]->Flush();
    ui->Memo1->SetMaxLength(kSourceMaxLength);
    ui->Memo8->viewport()->installEventFilter(this);  // the notes as tooltips
    UpdateRunCommand();
}

std::array<QPlainTextEdit*, 8> TMainForm::Memos() const
{
    return {ui->Memo1, ui->Memo2, ui->Memo3, ui->Memo4, ui->Memo5, ui->Memo6, ui->Memo7, ui->Memo8};
}

minipas::Panes TMainForm::GetPanes() const
{
    return {panes[0], panes[1], panes[2], panes[3], panes[4], panes[5], panes[6], panes[7]};
}

void TMainForm::ShowTexts()
{
    setWindowTitle(MainText::kCaption);
    ui->Label1->setText(MainText::kSourceHeading);
    ShowPageTexts();
    ShowMenuTexts();
}

void TMainForm::ShowPageTexts()
{
    for (int page = 0; page < ui->PageControl1->count(); ++page)
        ui->PageControl1->setTabText(page, MainText::kPageCaptions[page]);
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
    ui->N13->setTitle(MainText::kPhasesMenu);
    QAction* const phases[] = {ui->N16, ui->N17, ui->N14, ui->N15, ui->ASM1};
    for (int k = 0; k < 5; ++k)
        phases[k]->setText(MainText::kPhases[k]);
    ui->N19->setText(MainText::kRunAll);
    ui->N20->setText(RunText::kMenuItem);
    ui->N9->setText(MainText::kAbout);
}

// Pale-yellow panes in a small bold face; headings in bold italic.
void TMainForm::SetLook()
{
    setFont(PixelFont("MS Sans Serif", 11, false, false));
    const QFont paneFont = PixelFont("MS Sans Serif", 11, true, false);
    for (QPlainTextEdit* memo : Memos()) {
        QPalette palette = memo->palette();
        palette.setColor(QPalette::Base, kPaneColour);
        palette.setColor(QPalette::Text, Qt::black);
        memo->setPalette(palette);
        memo->setFont(paneFont);
    }
    const QFont headingFont = PixelFont("Arial", 13, true, true);
    ui->PageControl1->setFont(headingFont);  // the tabs and the headings on the pages
    ui->Label1->setFont(headingFont);
    setWindowIcon(WindowIcon());
}

void TMainForm::ShowGlyphs()
{
    const QIcon save(QString::fromLatin1(Pictures::kSaveGlyph));
    ui->SpeedButton9->setIcon(QIcon(QString::fromLatin1(Pictures::kNewGlyph)));
    ui->SpeedButton10->setIcon(QIcon(QString::fromLatin1(Pictures::kOpenGlyph)));
    for (QToolButton* button : {ui->SpeedButton11, ui->SpeedButton1, ui->SpeedButton2, ui->SpeedButton3,
                                ui->SpeedButton4, ui->SpeedButton5})
        button->setIcon(save);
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
    return OpenDialog1;
}

QFontDialog* TMainForm::FontDialog()
{
    if (!FontDialog1) {
        FontDialog1 = new QFontDialog(PixelFont("MS Sans Serif", 11, false, false), this);
        FontDialog1->setObjectName(QStringLiteral("FontDialog1"));
    }
    return FontDialog1;
}

// What the phase control needs of the window.

void TMainForm::SetPhaseEnabled(int position, bool enabled)
{
    QAction* const phases[] = {ui->N16, ui->N17, ui->N14, ui->N15, ui->ASM1};
    if (position >= 0 && position < 5)
        phases[position]->setEnabled(enabled);  // a disabled item ignores its shortcut too
}

int TMainForm::ActivePage() const
{
    return ui->PageControl1->currentIndex();
}

void TMainForm::NextPage()
{
    QTabWidget* pages = ui->PageControl1;
    int page = pages->currentIndex();
    do
        page = (page + 1) % pages->count();
    while (!pages->isTabVisible(page) && page != pages->currentIndex());
    pages->setCurrentIndex(page);
}

void TMainForm::ShowRunAllCancelled()
{
    FlushPanes();  // the user sees the error page behind the box
    QMessageBox::warning(this, FromUtf8(minipas::messages::kRunAllCancelledCaption),
                         FromUtf8(minipas::messages::kRunAllCancelledText));
}

// The phase commands. A disabled command's menu item and shortcut do not
// reach these; the controller checks again.

void TMainForm::RunCommand(int phase)
{
    if (!RoomToTranslate())
        return;
    Guarded([this, phase] {
        controller->RunPhase(phase);
        FlushPanes();
    });
}

void TMainForm::FlushPanes()
{
    for (QtTextPane* pane : panes)
        pane->Flush();
    UpdateRunCommand();
}

void TMainForm::N16Click() { RunCommand(1); }
void TMainForm::N17Click() { RunCommand(2); }
void TMainForm::N14Click() { RunCommand(3); }
void TMainForm::N15Click() { RunCommand(4); }
void TMainForm::ASM1Click() { RunCommand(5); }

// F10 runs phases 1 to 4, then 5 only after a clean check.
void TMainForm::N19Click()
{
    if (!RoomToTranslate())
        return;
    Guarded([this] {
        controller->RunAll();
        FlushPanes();
    });
}

// A translation that would not fit in the memory left is not started:
// the panes' editor cannot survive running out of memory partway, and
// the system would rather kill the program than refuse it memory. The
// check counts the source's characters, whatever their bytes.
bool TMainForm::RoomToTranslate()
{
    const auto source = static_cast<std::size_t>(ui->Memo1->document()->characterCount());
    if (MemoryLeft() / kMemoryPerSourceByte >= source)
        return true;
    QMessageBox::critical(this, MainText::kNoMemoryCaption, MainText::kNoRoomToTranslate);
    return false;
}

// The edge of every command that can run out of memory: the failure is
// caught here, told, and the window goes on.
void TMainForm::Guarded(const std::function<void()>& command)
{
    try {
        command();
    } catch (const std::bad_alloc&) {
        NoMemory();
    }
}

// What a command got done before memory ran out is emptied, which frees
// it: the result panes and the tables empty, and the phases as after a
// change of the source (only phase 1 available). The source stays.
void TMainForm::NoMemory()
{
    for (std::size_t i = 1; i < panes.size(); ++i)
        panes[i]->Clear();
    tables.ResetTables();
    controller->SourceChanged();
    QMessageBox::critical(this, MainText::kNoMemoryCaption, MainText::kNoMemory);
}

void TMainForm::Memo1Change()
{
    controller->SourceChanged();
}

// New source: every pane empty, Memo1 first; clearing gives no change
// notice, so the phase commands stay as they were.
void TMainForm::SpeedButton9Click()
{
    for (QtTextPane* pane : panes)
        pane->Clear();
    UpdateRunCommand();
}

// The source files.

QString TMainForm::ChooseSourceFile()
{
    if (OpenDialog()->exec() != QDialog::Accepted)
        return QString();
    return OpenDialog1->selectedFiles().value(0);
}

void TMainForm::SpeedButton10Click()
{
    const QString path = ChooseSourceFile();
    if (!path.isEmpty())
        Guarded([this, &path] { LoadSourceFile(path); });
}

std::size_t TMainForm::MemoryLeft() const
{
    return minipas::files::AvailableMemory();
}

std::size_t TMainForm::SourceLimit() const
{
    return std::min(kMaxSourceBytes, MemoryLeft() / kMemoryPerSourceByte);
}

// The whole file is read before the pane is touched, so a file that cannot
// be read leaves the source and the phase commands as they were. Only a
// regular file within the limit is read (never a pipe or a device, which
// could block the window or never end), and memory that runs out while
// reading is one more reason not to load.
bool TMainForm::LoadSourceFile(const QString& path)
{
    const std::size_t limit = SourceLimit();
    std::string bytes;
    int failure;
    try {
        failure = minipas::files::ReadRegularFile(QFile::encodeName(path).toStdString(), limit, bytes);
    } catch (const std::bad_alloc&) {
        failure = ENOMEM;
    }
    if (failure != 0) {
        QMessageBox::critical(this, MainText::kFileErrorCaption,
                              QString::fromUtf8(MainText::kLoadFailed)
                                  .arg(QDir::toNativeSeparators(path), FailureText(failure, limit)));
        return false;
    }
    panes[0]->Clear();  // no change notice
    try {
        panes[0]->SetText(bytes);
    } catch (const std::bad_alloc&) {
        panes[0]->Clear();  // not a part of the file: none of it
        throw;
    }
    return true;  // a file that is not empty gave a change notice
}

// The save commands tell the saving window what to write, then show it.

void TMainForm::ShowSaveForm(const char* selectorCode)
{
#ifdef MINIPAS_HAVE_SAVEWINDOW
    if (!SaveForm)
        return;
    SaveForm->SetSelectorCode(QString::fromLatin1(selectorCode));
    SaveForm->exec();  // what it returns is not used
#else
    Q_UNUSED(selectorCode);
#endif
}

void TMainForm::SpeedButton11Click() { ShowSaveForm("1"); }
void TMainForm::SpeedButton2Click() { ShowSaveForm("2"); }
void TMainForm::SpeedButton3Click() { ShowSaveForm("3"); }
void TMainForm::SpeedButton1Click() { ShowSaveForm("456"); }
void TMainForm::SpeedButton4Click() { ShowSaveForm("7"); }
void TMainForm::SpeedButton5Click() { ShowSaveForm("8"); }

// The other commands.

void TMainForm::N6Click()
{
    close();
}

// The chosen font goes to all eight panes; cancelling changes nothing.
void TMainForm::N8Click()
{
    if (FontDialog()->exec() != QDialog::Accepted)
        return;
    for (QPlainTextEdit* memo : Memos())
        memo->setFont(FontDialog1->selectedFont());
    update();
}

void TMainForm::N9Click()
{
    if (AboutForm)
        AboutForm->exec();
}

// The run of the assembler text.

void TMainForm::UpdateRunCommand()
{
    notes.reset();
    ui->N20->setEnabled(panes[7]->Count() > 0);
}

std::vector<std::string> TMainForm::AssemblerLines() const
{
    std::vector<std::string> lines;
    std::string scratch;
    for (int i = 0; i < panes[7]->Count(); ++i)
        lines.emplace_back(panes[7]->LineView(i, scratch));
    return lines;
}

void TMainForm::N20Click()
{
    if (!RunForm1) {
        RunForm1 = new TRunForm(this);
        connect(RunForm1, &TRunForm::LineAboutToRun, this, &TMainForm::MarkRunLine);
        connect(RunForm1, &QDialog::finished, this, [this] { MarkRunLine(-1); });
    }
    RunForm1->Start(AssemblerLines());
    RunForm1->open();  // window-modal: the panes stay as the run read them
}

// The line about to run highlighted in Memo8 and scrolled into view; -1
// takes the mark away.
void TMainForm::MarkRunLine(int line)
{
    QList<QTextEdit::ExtraSelection> marks;
    const QTextBlock block = ui->Memo8->document()->findBlockByNumber(line);
    if (line >= 0 && block.isValid()) {
        QTextEdit::ExtraSelection mark;
        mark.format.setBackground(QColor(255, 210, 120));  // pale orange
        mark.format.setProperty(QTextFormat::FullWidthSelection, true);
        mark.cursor = QTextCursor(block);
        marks << mark;
        QTextCursor caret(block);
        ui->Memo8->setTextCursor(caret);
        ui->Memo8->ensureCursorVisible();
    }
    ui->Memo8->setExtraSelections(marks);
}

std::string TMainForm::Memo8Note(int line)
{
    if (!notes)
        notes = std::make_unique<minipas::Executor>(AssemblerLines());
    return notes->Note(line);
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != ui->Memo8->viewport() || event->type() != QEvent::ToolTip)
        return QMainWindow::eventFilter(watched, event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const int line = ui->Memo8->cursorForPosition(help->pos()).blockNumber();
    const QString note = FromUtf8(Memo8Note(line));
    if (note.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), note, ui->Memo8->viewport());
    return true;
}
