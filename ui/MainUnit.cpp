#include "MainUnit.h"
#include "ui_MainUnit.h"
#include "CentreOnScreen.h"
#include "FileDrop.h"

#include <QApplication>
#include <QAbstractScrollArea>
#include <QFontDialog>
#include <QHelpEvent>
#include <QLayout>
#include <QMessageBox>
#include <QProgressDialog>
#include <QScreen>
#include <QTabBar>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <new>
#include <string>
#include <string_view>

#include "AboutUnit.h"
#include "MemoEdit.h"
#include "MemoryEdge.h"
#include "PaintThreads.h"
#include "PaneLinks.h"
#include "PhaseWork.h"
#include "QtTextPane.h"
#include "QtText.h"
#include "RunMarker.h"
#include "WorkProgress.h"
#include "RunUnit.h"
#include "TitleRoom.h"
#include "TreeUnit.h"
#include "SchemeUnit.h"
#include "WindowKeys.h"
#include "Strings.h"
#include "systemmemory.h"
#include "defaultsource.h"
#include "executor.h"
#include "messages.h"
#include "panefile.h"
#include "SaveUnit.h"

TMainForm* MainForm = nullptr;

TMainForm::TMainForm(QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),  // no maximise box
      ui(new Ui::TMainForm), progress(this)
{
    StartPaintThreads();  // before memory can run short
    ui->setupUi(this);
    const auto memos = Memos();
    for (std::size_t i = 0; i < memos.size(); ++i)
        panes[i] = new QtTextPane(memos[i], this);
    work = std::make_unique<PhaseWork>(tables, memos, panes, *this);
    links = new PaneLinks(tables, memos, this);
    runMarker = new RunMarker(ui->Memo8, links, this);
    auto* drop = new FileDrop(this);  // a file dropped on the window or on any pane
    drop->Watch(this);
    for (QAbstractScrollArea* pane : findChildren<QAbstractScrollArea*>())
        drop->Watch(pane->viewport());
    auto* keys = new WindowKeys(this, ui->MainMenu1, ui->PageControl1);

    for (const PhaseCommand& command : kPhaseCommands) {
        const int phase = command.phase;
        connect(findChild<QAction*>(QLatin1String(command.action)), &QAction::triggered, this,
                [this, phase] { phase == kAllPhases ? N19Click() : RunCommand(phase); });
    }
    connect(work.get(), &PhaseWork::Filling, this, [this] { PhaseStarting(6); });
    connect(work.get(), &PhaseWork::Finished, this, &TMainForm::PhasesDone);
    connect(ui->N2, &QAction::triggered, this, &TMainForm::SpeedButton9Click);
    connect(ui->N3, &QAction::triggered, this, &TMainForm::SpeedButton10Click);
    connect(ui->N4, &QAction::triggered, this, [this] { SaveClick(minipas::kMemo1); });
    connect(ui->N6, &QAction::triggered, this, &TMainForm::N6Click);
    connect(ui->N8, &QAction::triggered, this, &TMainForm::N8Click);
    connect(ui->StatementBands, &QAction::toggled, links, &PaneLinks::SetBands);
    connect(ui->N9, &QAction::triggered, this, &TMainForm::N9Click);
    connect(ui->SpeedButton9, &QToolButton::clicked, this, &TMainForm::SpeedButton9Click);
    connect(ui->SpeedButton10, &QToolButton::clicked, this, &TMainForm::SpeedButton10Click);
    for (const auto& [button, pane] : SaveButtons())
        connect(button, &QToolButton::clicked, this, [this, pane] { SaveClick(pane); });
    connect(ui->Memo1, &QsciScintilla::textChanged, this, &TMainForm::Memo1Change);
    connect(drop, &FileDrop::dropped, this, &TMainForm::OpenFile);
    connect(ui->N20, &QAction::triggered, this, &TMainForm::N20Click);
    connect(ui->Memo8, &QsciScintilla::textChanged, this, &TMainForm::UpdateRunCommand);
    connect(ui->N21, &QAction::triggered, this, &TMainForm::N21Click);
    connect(ui->N22, &QAction::triggered, this, &TMainForm::N22Click);
    connect(keys, &WindowKeys::PageStep, this, &TMainForm::TurnPage);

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
    if (work->Busy()) {
        work->Wait();  // a closing window lets the phases end, and fills no pane
        EndWork();
    }
    delete ui;
}

// Phases 2 to 5 start disabled, the tables empty, the result panes empty;
// the source pane holds the example program, its text ending with a line
// break like any pane filled line by line.
void TMainForm::FormCreate()
{
    work->Controller().SourceChanged();
    tables.ResetTables();
    for (int m = minipas::kMemo2; m < minipas::kPaneCount; ++m)
        panes[m]->Clear();
    for (const std::string& line : minipas::DefaultSource())
        panes[minipas::kMemo1]->Add(line);
    panes[minipas::kMemo1]->Flush();
    ui->Memo1->SetMaxLength(kSourceMaxLength);
    const auto order = TabOrder();  // Qt's chain too, where a turned page's focus goes (QStackedLayout)
    for (std::size_t i = 0; i + 1 < order.size(); ++i)
        if (order[i]->parentWidget() == order[i + 1]->parentWidget())
            QWidget::setTabOrder(order[i], order[i + 1]);
    ui->Memo1->setFocus();  // typing goes to the source from the start
    ui->Memo8->viewport()->installEventFilter(this);  // the notes as tooltips
    UpdateRunCommand();
    UpdateTreeCommand(false);
}

// Tab goes round the window: the page tabs, the shown page's panes, each
// page's save button after its panes, the buttons over the source pane,
// the source pane. (Qt's own focus chain would take the pages' panes for
// parts of the page control.)
std::array<QWidget*, 17> TMainForm::TabOrder() const
{
    return {ui->Memo1, ui->PageControl1->tabBar(),
            ui->Memo2, ui->SpeedButton2,
            ui->Memo3, ui->SpeedButton3,
            ui->Memo4, ui->Memo5, ui->Memo6, ui->SpeedButton1,
            ui->Memo7, ui->SpeedButton4,
            ui->Memo8, ui->SpeedButton5,
            ui->SpeedButton9, ui->SpeedButton10, ui->SpeedButton11};
}

// Moves the focus to the next (or the previous) widget of the round that
// is shown and enabled; from a widget outside the round (the run panel's)
// it goes by Qt's chain.
bool TMainForm::focusNextPrevChild(bool next)
{
    const auto order = TabOrder();
    const auto from = std::find(order.begin(), order.end(), QApplication::focusWidget());
    if (from == order.end())
        return QMainWindow::focusNextPrevChild(next);
    const std::size_t count = order.size(), at = std::size_t(from - order.begin());
    for (std::size_t step = 1; step < count; ++step) {
        QWidget* widget = order[(at + (next ? step : count - step)) % count];
        if (widget->isVisible() && widget->isEnabled()) {
            widget->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return QMainWindow::focusNextPrevChild(next);
}

std::array<MemoEdit*, 8> TMainForm::Memos() const
{
    return {ui->Memo1, ui->Memo2, ui->Memo3, ui->Memo4, ui->Memo5, ui->Memo6, ui->Memo7, ui->Memo8};
}

minipas::Panes TMainForm::GetPanes() const
{
    using namespace minipas;
    return {panes[kMemo1], panes[kMemo2], panes[kMemo3], panes[kMemo4],
            panes[kMemo5], panes[kMemo6], panes[kMemo7], panes[kMemo8]};
}

// What the phase control needs of the window.

void TMainForm::SetPhaseEnabled(int position, bool enabled)
{
    if (position < 0 || position >= 5)
        return;
    QAction* action = findChild<QAction*>(QLatin1String(kPhaseCommands[position].action));
    for (auto& [command, wasEnabled] : held)
        if (command == action) {
            wasEnabled = enabled;  // shown when the work ends
            return;
        }
    action->setEnabled(enabled);  // a disabled item ignores its shortcut too
}

int TMainForm::ActivePage() const
{
    return ui->PageControl1->currentIndex();
}

void TMainForm::NextPage()
{
    TurnPage(1);
}

// The next shown page forward (step 1) or back (-1), round the end. Focus
// on the page that goes moves to the page that comes (QStackedLayout).
void TMainForm::TurnPage(int step)
{
    QTabWidget* pages = ui->PageControl1;
    int page = pages->currentIndex();
    do
        page = (page + step + pages->count()) % pages->count();
    while (!pages->isTabVisible(page) && page != pages->currentIndex());
    pages->setCurrentIndex(page);
}

void TMainForm::ShowRunAllCancelled()
{
    const Work pause(this, &TMainForm::EndWork, &TMainForm::BeginPhases);  // the box waits for the user
    ShowTranslationBox(minipas::messages::kRunAllCancelledText);
}

// The box «Трансляция отменена.»: after a failed check in F10, or after the
// student stopped a translation.
void TMainForm::ShowTranslationBox(std::string_view text)
{
    QMessageBox box(QMessageBox::Warning, QStringFromUtf8(minipas::messages::kRunAllCancelledCaption),
                    QStringFromUtf8(text), QMessageBox::Ok, this);
    MakeRoomForTitle(box);
    box.exec();
}

// The phase commands. A disabled command's menu item and shortcut do not
// reach these; the controller checks again.

void TMainForm::BeginLoading()
{
    progress.Begin(false, static_cast<std::size_t>(ui->Memo1->length()) >= progressAtOnceBytes, progressDelayMs,
                   MainText::kLoadingCaption);
}

// A translation that can still be cancelled offers it; cancelled, the
// work's own end follows (PhasesDone): at once while the panes fill, else
// once the worker has stopped.
void TMainForm::BeginPhases()
{
    std::function<void()> cancel;
    if (work->CanCancel())
        cancel = [this] { work->Cancel(); };
    progress.Begin(workThreaded, static_cast<std::size_t>(ui->Memo1->length()) >= progressAtOnceBytes, progressDelayMs,
                   MainText::kTranslationCaption, std::move(cancel));
}

// Phase k is about to run; after phase 5, "6" is the panes being filled.
void TMainForm::PhaseStarting(int k)
{
    if (k < 1 || k > 6)
        return;
    const char* step = k == 6 ? MainText::kShowing : MainText::kPhaseSteps[k - 1];
    if (workThreaded)
        progress.Show(step);  // the window's thread is free: no events to let through
    else
        progress.Step(step);
}

void TMainForm::WorkStep(const char* what)
{
    progress.Step(what);
}

void TMainForm::EndWork()
{
    progress.End();
}

bool TMainForm::Working() const
{
    return work->Busy();
}

void TMainForm::RunCommand(int phase)
{
    StartPhases(phase, [phase](minipas::PhaseController& control) { return control.RunPhase(phase); },
                [this, phase](bool ran) {
                    links->PhasesRan(phase, ran ? phase : 0);
                    if (ran)
                        UpdateTreeCommand(phase == 4 || (phase == 5 && treeReady));
                });
}

// F10 runs phases 1 to 4, then 5 only after a clean check.
void TMainForm::N19Click()
{
    StartPhases(kAllPhases, [](minipas::PhaseController& control) { return control.RunAll(); },
                [this](bool ranLast) {
                    links->PhasesRan(1, ranLast ? 5 : 4);  // after the box, which waits for the user
                    UpdateTreeCommand(true);
                });
}

// A large source is translated on the worker, the window answering
// meanwhile: its menus open, but what would change or read the panes waits
// for the end (PhasesDone). There a translation from phase 1 on can be
// cancelled.
void TMainForm::EnablePictureForms(bool enable)
{
    for (QDialog* form : {static_cast<QDialog*>(TreeForm1), static_cast<QDialog*>(SchemeForm1)})
        if (form)
            form->setEnabled(enable);
}

void TMainForm::StartPhases(int phase, std::function<bool(minipas::PhaseController&)> job, std::function<void(bool)> after)
{
    if (work->Busy() || !RoomToTranslate())
        return;
    afterPhases = std::move(after);
    workThreaded = static_cast<std::size_t>(ui->Memo1->length()) >= workerFromBytes;
    links->RunStarting();
    HoldCommands(true);
    EnablePictureForms(false);  // their pictures read the tables the phases rewrite
    try {
        if (!workThreaded) {
            BeginPhases();
            work->Start(std::move(job), false, false);
            return;
        }
        work->Start(std::move(job), true, minipas::PhaseController::CanCancel(phase));
    } catch (const std::bad_alloc&) {
        PhasesDone(false, true, false);
        return;
    }
    if (!work->Busy())
        return;  // no thread to be had: done at once
    BeginPhases();
    progress.Show(MainText::kPhaseSteps[phase == kAllPhases ? 0 : phase - 1]);  // the first phase it runs
    QTimer::singleShot(progressDelayMs, this, [this] {
        if (work->Busy() && progress.Text())
            progress.Show(progress.Text());
    });
}

void TMainForm::PhasesDone(bool result, bool outOfMemory, bool cancelled)
{
    HoldCommands(false);
    EnablePictureForms(true);
    EndWork();
    workThreaded = false;
    if (outOfMemory) {
        NoMemory();
        return;
    }
    if (cancelled) {  // everything as it was: the links and their marks too
        afterPhases = nullptr;
        links->RunCancelled();
        ShowTranslationBox(minipas::messages::kStoppedText);
        return;
    }
    UpdateRunCommand();
    if (afterPhases)
        std::exchange(afterPhases, nullptr)(result);
}

// While the phases work or the run is open: every command that changes or
// reads the panes is disabled and the panes are read-only (they still
// scroll, mark and give their tooltips); all come back as they were once
// nothing holds them.
void TMainForm::HoldCommands(bool hold)
{
    if (hold ? holds++ > 0 : --holds > 0)
        return;
    if (hold) {
        QList<QObject*> commands = {ui->N2, ui->N3, ui->N4, ui->N8, ui->StatementBands, ui->N20, ui->N21, ui->N22,
                                    ui->SpeedButton9, ui->SpeedButton10, ui->SpeedButton11, ui->SpeedButton2,
                                    ui->SpeedButton3, ui->SpeedButton1, ui->SpeedButton4, ui->SpeedButton5};
        for (const PhaseCommand& command : kPhaseCommands)
            commands << findChild<QAction*>(QLatin1String(command.action));
        for (QObject* command : commands) {
            held.emplace_back(command, command->property("enabled").toBool());
            command->setProperty("enabled", false);
        }
        const auto memos = Memos();
        for (int m = 0; m < minipas::kPaneCount; ++m) {
            memoReadOnly[m] = memos[m]->isReadOnly();
            memos[m]->setReadOnly(true);
        }
    } else {
        for (const auto& [command, enabled] : std::exchange(held, {}))
            command->setProperty("enabled", enabled);
        const auto memos = Memos();
        for (int m = 0; m < minipas::kPaneCount; ++m)
            memos[m]->setReadOnly(memoReadOnly[m]);
    }
}

// A translation that would not fit in the memory left is not started:
// the panes' editor cannot survive running out of memory partway, and
// the system would rather kill the program than refuse it memory. The
// check counts the source as the editor holds it (UTF-8), which is never
// less than its Windows-1251 bytes.
bool TMainForm::RoomToTranslate()
{
    const auto source = static_cast<std::size_t>(ui->Memo1->length());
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
    if (RunForm1)
        RunForm1->close();  // its run is of the assembler text that goes now
    for (int m = minipas::kMemo2; m < minipas::kPaneCount; ++m)
        panes[m]->Clear();
    tables.ResetTables();
    work->Controller().SourceChanged();
    links->Reset();
    UpdateRunCommand();
    UpdateTreeCommand(false);
    QMessageBox::critical(this, MainText::kNoMemoryCaption, MainText::kNoMemory);
}

void TMainForm::Memo1Change()
{
    work->Controller().SourceChanged();
    UpdateTreeCommand(false);
}

// New source: every pane empty, Memo1 first; clearing gives no change
// notice, so the phase commands stay as they were. Undo in the source
// pane brings its text back.
void TMainForm::SpeedButton9Click()
{
    if (work->Busy())
        return;
    panes[minipas::kMemo1]->ClearUndoably();
    for (int m = minipas::kMemo2; m < minipas::kPaneCount; ++m)
        panes[m]->Clear();
    links->Reset();
    UpdateRunCommand();
    UpdateTreeCommand(false);
}

void TMainForm::SpeedButton10Click()
{
    const QString path = ChooseSourceFile();
    if (!path.isEmpty())
        OpenFile(path);
}

std::size_t TMainForm::MemoryLeft() const
{
    return minipas::files::AvailableMemory();
}

// The save commands tell the saving window what to write, then show it.

void TMainForm::ShowSaveForm(const char* selectorCode)
{
    if (!SaveForm)
        return;
    SaveForm->SetSelectorCode(QString::fromLatin1(selectorCode));
    SaveForm->exec();  // what it returns is not used
}

// The save buttons in the order of the save codes (panefile.h), each with
// the pane whose code it saves with.
std::array<TMainForm::SaveButton, 6> TMainForm::SaveButtons() const
{
    static_assert(std::size(minipas::kSaveCodes) == 6, "a save button for every save code");
    using namespace minipas;
    return {{{ui->SpeedButton11, kMemo1},
             {ui->SpeedButton2, kMemo2},
             {ui->SpeedButton3, kMemo3},
             {ui->SpeedButton1, kMemo4},
             {ui->SpeedButton4, kMemo7},
             {ui->SpeedButton5, kMemo8}}};
}

void TMainForm::SaveClick(minipas::PaneId pane)
{
    ShowSaveForm(minipas::SaveCodeOf(pane));
}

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
    for (MemoEdit* memo : Memos())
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
    ui->N20->setEnabled(!panes[minipas::kMemo8]->Empty());
}

std::vector<std::string> TMainForm::AssemblerLines() const
{
    std::vector<std::string> lines;
    for (int i = 0; i < panes[minipas::kMemo8]->Count(); ++i)
        lines.emplace_back(panes[minipas::kMemo8]->Line(i));
    return lines;
}

void TMainForm::N20Click()
{
    Guarded([this] { OpenRunForm(); });
}

void TMainForm::OpenRunForm()
{
    if (!RunForm1) {
        RunForm1 = new TRunForm(this);
        connect(RunForm1, &TRunForm::LineAboutToRun, runMarker, &RunMarker::AboutToRun);
        connect(RunForm1, &TRunForm::StoppedAt, runMarker, &RunMarker::StoppedAt);
        connect(RunForm1, &TRunForm::LineAboutToRun, this, [this](int line) {
            if (SchemeForm1)  // the statement about to run marked in the flowchart too
                Guarded([this, line] { SchemeForm1->RunAt(links->FirstWordOf(minipas::kMemo8, line), RunForm1->Run()); });
        });
        connect(RunForm1, &QDialog::finished, this, [this] {
            runMarker->Clear();
            HoldCommands(false);
            if (focusBeforeRun)
                focusBeforeRun->setFocus();  // a save button held meanwhile had lost it
        });
        connect(RunForm1, &TRunForm::OutOfMemory, this, &TMainForm::NoMemory);
    }
    if (RunForm1->isVisible())
        return;
    RunForm1->Start(AssemblerLines());
    focusBeforeRun = focusWidget();
    RunForm1->OpenBeside(this);  // never over what it marks: beside, else a panel in this window
    HoldCommands(true);  // the panes stay as the run read them; after the panel took the focus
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
    if (work->Busy())
        return true;  // no notes of a pane being filled
    Guarded([this, event] { ShowMemo8Tip(static_cast<QHelpEvent*>(event)); });
    return true;
}

void TMainForm::ShowMemo8Tip(const QHelpEvent* help)
{
    const int line = ui->Memo8->lineAt(help->pos());
    QStringList tip;  // the line's note, then the statement it comes from
    for (const QString& part : {QStringFromUtf8(Memo8Note(line)), links->StatementOf(line)})
        if (!part.isEmpty())
            tip << part;
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), tip.join(QLatin1Char('\n')), ui->Memo8->viewport());
}

// The syntax check's tree. The window is not modal: a caret in any pane
// picks the node holding the words under it.

void TMainForm::UpdateTreeCommand(bool checked)
{
    treeReady = checked;
    ui->N21->setEnabled(treeReady);
    if (TreeForm1 && TreeForm1->isVisible()) {
        if (treeReady)
            TreeForm1->Start();  // the check ran again
        else
            TreeForm1->close();  // its words are gone
    }
    UpdateSchemeCommand();
}

// The flowchart is of a program the check accepted: phase 5 available.
void TMainForm::UpdateSchemeCommand()
{
    const bool clean = treeReady && work->Controller().IsEnabled(4);
    ui->N22->setEnabled(clean);
    if (SchemeForm1 && SchemeForm1->isVisible()) {
        if (clean)
            SchemeForm1->Start();
        else
            SchemeForm1->close();
    }
}

void TMainForm::N21Click()
{
    Guarded([this] { OpenTreeForm(); });
}

void TMainForm::OpenTreeForm()
{
    if (!TreeForm1) {
        TreeForm1 = new TTreeForm(tables, this);
        TreeForm1->memoryLeft = [this] { return MemoryLeft(); };
        connect(TreeForm1, &TTreeForm::WordsChosen, links, &PaneLinks::FollowWords);
        connect(links, &PaneLinks::CaretOnWords, TreeForm1, GuardedSlot(TreeForm1, &TTreeForm::SelectWords));
        connect(TreeForm1, &TTreeForm::OutOfMemory, this, &TMainForm::NoMemory);
        connect(TreeForm1, &QDialog::finished, this, [this] { links->FollowLine(minipas::kMemo1, -1); });
    }
    if (!TreeForm1->isVisible())
        PlaceBeside(TreeForm1, this);  // beside the panes it marks, as the run window
    TreeForm1->Start();
    TreeForm1->show();
    TreeForm1->raise();
    TreeForm1->activateWindow();
}

// The flowchart, not modal either: a click on a shape marks its statement
// in the panes, a caret in a pane marks its shape.

void TMainForm::N22Click()
{
    Guarded([this] { OpenSchemeForm(); });
}

void TMainForm::OpenSchemeForm()
{
    if (!SchemeForm1) {
        SchemeForm1 = new TSchemeForm(tables, this);
        connect(SchemeForm1, &TSchemeForm::WordsChosen, links, &PaneLinks::FollowWords);
        connect(links, &PaneLinks::CaretOnWords, SchemeForm1, GuardedSlot(SchemeForm1, &TSchemeForm::SelectWords));
        connect(SchemeForm1, &TSchemeForm::OutOfMemory, this, &TMainForm::NoMemory);
    }
    if (!SchemeForm1->isVisible())
        PlaceBeside(SchemeForm1, this);
    SchemeForm1->Start();
    SchemeForm1->show();
    SchemeForm1->raise();
    SchemeForm1->activateWindow();
}
