#pragma once
// The saving window: the user picks a folder and types a file name, and the
// pane that the selector code names (or the lexical report) is written there.

#include <QDialog>

#include <string>
#include <string_view>

#include "fileaccess.h"
#include "textpane.h"

class QElapsedTimer;
class QProgressDialog;

namespace Ui {
class TSaveForm;
}

class TSaveForm : public QDialog {
    Q_OBJECT

public:
    explicit TSaveForm(const minipas::Panes& panes, QWidget* parent = nullptr);
    ~TSaveForm() override;

    // What "Сохранить" writes: "1", "2", "3", "7" or "8" one pane, "456"
    // the lexical report, anything else nothing. Kept in the hidden Label4.
    void SetSelectorCode(const QString& code);
    QString SelectorCode() const;

    // The folder list's current folder ("/" for the root).
    QString Directory() const;
    void SetDirectory(const QString& folder);

    // The file that "Сохранить" writes: the folder, "/" unless the folder
    // already ends with one, then the typed name exactly as it stands.
    QString TargetPath() const;

    // Closes the window, unless a save is under way.
    void done(int result) override;

    // SIGTERM, SIGINT and SIGHUP end the program as they always did, but a
    // save under way first stops and rolls back, as after «Отмена». Called
    // once, at the program's start.
    void EndOnSignals();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Tells the user that the file could not be written, and why.
    virtual void ShowSaveError(const QString& path, const QString& reason);
    // Called on the saving thread at each step of a save (SaveProgress::
    // pause); a test holds the save here, as a slow disk would.
    virtual void PauseSave(minipas::files::SaveStep, const minipas::files::SaveProgress& /*progress*/) {}

private:
    void ShowTexts();
    // TargetPath() in the file system's bytes.
    QByteArray NativeTargetPath() const;

    int WriteWithProgress(const std::string& path, std::string_view bytes, const QElapsedTimer& clicked);
    void SetUpProgressWindow(QProgressDialog& window, const minipas::files::SaveProgress& progress, std::size_t size);
    void HoldFor(minipas::files::SaveProgress* save, QProgressDialog* window);
    void StopSave();
    void EndBy(int signal);
    void Button1Click();
    void Button2Click();

    static constexpr int kProgressSteps = 1000;
    static constexpr int kProgressDelayMs = 500;  // from «Сохранить» to the progress window
    static constexpr int kProgressTickMs = 100;

    Ui::TSaveForm* ui;
    minipas::files::SaveProgress* running = nullptr;  // the save under way, if any
    QProgressDialog* progressWindow = nullptr;          // and its progress window
    int endingSignal = 0;                               // to end by once that save has stopped
    minipas::Panes panes;
};

// Created hidden at start and shown again and again by the save commands.
extern TSaveForm* SaveForm;
