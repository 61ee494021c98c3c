#pragma once
// The main window: the source pane, the five result pages, the menu with
// the phase commands, and the new-source, load, save, exit, font and About
// commands.

#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pipeline.h"
#include "sourcetext.h"
#include "tables.h"
#include "textpane.h"
#include "WorkProgress.h"

class QFileDialog;
class QHelpEvent;
class QFontDialog;
class QProgressDialog;
class QToolButton;
class MemoEdit;
class PhaseWork;
class RunMarker;
class PaneLinks;
class QtTextPane;
class TRunForm;
class TTreeForm;
class TSchemeForm;
namespace minipas {
class Executor;
}

namespace Ui {
class TMainForm;
}

class TMainForm : public QMainWindow, public minipas::PhaseHost {
    Q_OBJECT

public:
    // What a user can type into the source pane, line breaks counted.
    static constexpr int kSourceMaxLength = 500;
    // The largest source file loaded, as in minipas-batch, or less
    // where memory is short: F10 takes up to about kMemoryPerSourceByte
    // bytes of memory for each byte of source (measured on 4 MB sources,
    // the window's peak beyond its start: 40 on assignments, 80 on a file
    // of ';'), and a larger file is one that F10 could not finish without
    // running the system out of memory.
    static constexpr std::size_t kMaxSourceBytes = minipas::kMaxSourceBytes;
    static constexpr std::size_t kMemoryPerSourceByte = 100;
    std::size_t SourceLimit() const;

    // The phase commands in the menu's order: F1 to F5 run their phase,
    // F10 (phase kAllPhases) all of them. The first five are the positions
    // the controller enables.
    static constexpr int kAllPhases = 0;
    struct PhaseCommand {
        const char* action;  // the menu item's object name
        int phase;
    };
    static constexpr PhaseCommand kPhaseCommands[] = {{"N16", 1}, {"N17", 2},  {"N14", 3},
                                                      {"N15", 4}, {"ASM1", 5}, {"N19", kAllPhases}};

    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // The eight panes, Memo1 to Memo8, as the translator and the saving
    // window see them.
    minipas::Panes GetPanes() const;

    // Loads a source file as the load command does: the file named at
    // start, or one dropped on the window.
    void OpenFile(const QString& path);

    // What the phase control needs of the window.
    void SetPhaseEnabled(int position, bool enabled) override;
    int ActivePage() const override;
    void NextPage() override;
    void ShowRunAllCancelled() override;
    void PhaseStarting(int k) override;
    // Ctrl+Tab and the other page keys (WindowKeys.h).
    void TurnPage(int step);

protected:
    // Tab and Shift+Tab: round the window in TabOrder's order.
    bool focusNextPrevChild(bool next) override;
    // Memo8's tooltips: the note of the line under the mouse.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The file the user picks in OpenDialog1, or an empty text when the
    // dialog is cancelled.
    virtual QString ChooseSourceFile();
    // The two dialogs, made on first use so that they cost the start
    // nothing (the file dialog lists a folder as soon as it exists).
    QFileDialog* OpenDialog();
    QFontDialog* FontDialog();
    // The memory the program can still take (a test may pretend another).
    virtual std::size_t MemoryLeft() const;
    // How long a command works before its progress window shows.
    int progressDelayMs = 500;
    // A source of this many bytes or more shows the progress window from
    // the first step of a command on.
    std::size_t progressAtOnceBytes = std::size_t(1) << 20;
    // A source of this many bytes or more is translated on a worker thread
    // (PhaseWork.h); a smaller one takes a few milliseconds and runs at once.
    std::size_t workerFromBytes = std::size_t(64) << 10;
    // Whether a phase command is at work (its commands held).
    bool Working() const;

private:
    void FormCreate();
    std::array<QWidget*, 17> TabOrder() const;
    // The looks (MainLooks.cpp).
    void ShowTexts();
    void ShowPageTexts();
    void ShowMenuTexts();
    void ShowHelpTexts();
    void SetLook();
    void ShowGlyphs();
    std::array<MemoEdit*, 8> Memos() const;

    // Long work (loading, the phase commands): WorkProgress.h.
    void BeginLoading();
    void BeginPhases();
    void WorkStep(const char* what);
    void EndWork();
    // Holds the window's long work from construction to the end of the scope.
    class Work {
    public:
        explicit Work(TMainForm* form, void (TMainForm::*begin)(), void (TMainForm::*end)())
            : form(form), end(end) { (form->*begin)(); }
        ~Work() { (form->*end)(); }

    private:
        TMainForm* form;
        void (TMainForm::*end)();
    };

    // The phase commands: the work starts, the window holds every command
    // that would change or read the panes until it ends.
    void RunCommand(int phase);
    void EnablePictureForms(bool enable);
    void StartPhases(int phase, std::function<bool(minipas::PhaseController&)> job, std::function<void(bool)> after);
    void PhasesDone(bool result, bool outOfMemory, bool cancelled);
    void ShowTranslationBox(std::string_view text);
    // The commands that would change the panes wait while the phases work
    // or the run is open (each holds them once); the panes stay live.
    void HoldCommands(bool hold);
    bool CommandsHeld() const { return holds > 0; }
    int holds = 0;
    std::function<void(bool)> afterPhases;  // what the running command does once the panes are filled
    std::vector<std::pair<QObject*, bool>> held;  // the held commands and whether each was enabled
    std::array<bool, minipas::kPaneCount> memoReadOnly{};
    bool workThreaded = false;

    void Guarded(const std::function<void()>& command);
    bool RoomToTranslate();
    void NoMemory();
    // Loading a source file (MainLoading.cpp).
    bool LoadSourceFile(const QString& path);
    bool AskToReadAsWindows1251(const QString& refusal);
    void ShowSaveForm(const char* selectorCode);
    struct SaveButton {
        QToolButton* button;
        minipas::PaneId pane;
    };
    std::array<SaveButton, 6> SaveButtons() const;

    // The commands, named after the controls that run them.
    void N19Click();
    void SpeedButton9Click();   // new source, also menu N2
    void SpeedButton10Click();  // load a source file, also menu N3
    void SaveClick(minipas::PaneId pane);  // the save buttons; Memo1 also menu N4
    void N6Click();  // exit
    void N8Click();  // font
    void N9Click();  // About
    void Memo1Change();
    void N20Click();  // the window "Выполнение"
    void N21Click();  // the window "Разбор"
    void N22Click();  // the window "Схема"
    void OpenRunForm();
    void OpenTreeForm();
    void OpenSchemeForm();

    // The run of the assembler text: the command is available while Memo8
    // holds text; the line about to run is marked there.
    void UpdateRunCommand();
    std::vector<std::string> AssemblerLines() const;
    std::string Memo8Note(int line);
    void ShowMemo8Tip(const QHelpEvent* help);

    Ui::TMainForm* ui;
    QFileDialog* OpenDialog1 = nullptr;
    QFontDialog* FontDialog1 = nullptr;
    WorkProgress progress;  // the busy cursor and the progress window of long work
    std::array<QtTextPane*, 8> panes{};  // Memo1 to Memo8
    minipas::Tables tables;
    std::unique_ptr<PhaseWork> work;  // the phase control and its work; before the panes it reads go
    PaneLinks* links = nullptr;  // the panes linked to each other
    TRunForm* RunForm1 = nullptr;  // made on first use
    QPointer<QWidget> focusBeforeRun;  // what had the focus in this window when the run opened
    RunMarker* runMarker = nullptr;  // what the run marks in the panes

    // The check's tree: the command is available once phase 4 has run on
    // the words phase 3 left (until the source or the words change).
    void UpdateTreeCommand(bool checked);
    void UpdateSchemeCommand();
    bool treeReady = false;
    TTreeForm* TreeForm1 = nullptr;  // made on first use
    TSchemeForm* SchemeForm1 = nullptr;  // made on first use; only after a clean check
    std::unique_ptr<minipas::Executor> notes;  // Memo8's lines read for their notes; reset when it changes
};

// Created first at program start; its closing ends the program.
extern TMainForm* MainForm;
