#pragma once
// The main window: the source pane, the five result pages, the menu with
// the phase commands, and the new-source, load, save, exit, font and About
// commands.

#include <QElapsedTimer>
#include <QMainWindow>

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pipeline.h"
#include "sourcetext.h"
#include "tables.h"
#include "textpane.h"

class QFileDialog;
class QFontDialog;
class QProgressDialog;
class MemoEdit;
class PaneLinks;
class QtTextPane;
class TRunForm;
class TTreeForm;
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

protected:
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

private:
    void FormCreate();
    void ShowTexts();
    void ShowPageTexts();
    void ShowMenuTexts();
    void ShowHelpTexts();
    void SetLook();
    void ShowGlyphs();
    std::array<MemoEdit*, 8> Memos() const;

    // Long work (loading, the phase commands): a busy cursor throughout,
    // and once it has lasted progressDelayMs a progress window, the main
    // window repainting at each step. It offers no cancelling: a command
    // always runs to its end, so the panes and the phase commands are
    // never left half-way.
    void BeginWork();
    void WorkStep(const char* what);
    void EndWork();
    bool progressAtOnce = false;

    void RunCommand(int phase);
    void Guarded(const std::function<void()>& command);
    bool RoomToTranslate();
    void NoMemory();
    void FlushPanes();
    bool LoadSourceFile(const QString& path);
    bool AskToReadAsWindows1251(const QString& refusal);
    void ShowSaveForm(const char* selectorCode);

    // The commands, named after the controls that run them.
    void N16Click();
    void N17Click();
    void N14Click();
    void N15Click();
    void ASM1Click();
    void N19Click();
    void SpeedButton9Click();   // new source, also menu N2
    void SpeedButton10Click();  // load a source file, also menu N3
    void SpeedButton11Click();  // save the source pane, also menu N4
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton1Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void N6Click();  // exit
    void N8Click();  // font
    void N9Click();  // About
    void Memo1Change();
    void N20Click();  // the window "Выполнение"
    void N21Click();  // the window "Разбор"

    // The run of the assembler text: the command is available while Memo8
    // holds text; the line about to run is marked there.
    void UpdateRunCommand();
    void MarkRunLine(int line);
    void MarkLine(int indicator, int line);
    std::vector<std::string> AssemblerLines() const;
    std::string Memo8Note(int line);

    Ui::TMainForm* ui;
    QFileDialog* OpenDialog1 = nullptr;
    QFontDialog* FontDialog1 = nullptr;
    QProgressDialog* Progress = nullptr;  // made on the first long work
    QElapsedTimer workTimer;              // since the work began; invalid between works
    std::array<QtTextPane*, 8> panes{};  // Memo1 to Memo8
    minipas::Tables tables;
    std::unique_ptr<minipas::PhaseController> controller;
    PaneLinks* links = nullptr;  // the panes linked to each other
    TRunForm* RunForm1 = nullptr;  // made on first use

    // The check's tree: the command is available once phase 4 has run on
    // the words phase 3 left (until the source or the words change).
    void UpdateTreeCommand(bool checked);
    bool treeReady = false;
    TTreeForm* TreeForm1 = nullptr;  // made on first use
    std::unique_ptr<minipas::Executor> notes;  // Memo8's lines read for their notes; reset when it changes
};

// Created first at program start; its closing ends the program.
extern TMainForm* MainForm;
