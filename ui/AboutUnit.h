#pragma once
// The About window: pictures, the phases animation, the author and two links.

#include <QDialog>

class QMovie;

namespace Ui {
class TAboutForm;
}

class TAboutForm : public QDialog {
    Q_OBJECT

public:
    // The GIF frame the animation starts from when the window is first
    // shown; the window's pictures are made then too.
    static constexpr int kAnimationStartFrame = 22;

    explicit TAboutForm(QWidget* parent = nullptr);
    ~TAboutForm() override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void ShowTexts();
    void ShowPictures();
    void PrepareAnimation();

    void SpeedButton1Click();
    void Label1Click();  // shared by Label1 and Label2

    Ui::TAboutForm* ui;
    QMovie* animation = nullptr;  // made on the first showing
};

// Created hidden by the main window at start and shown again and again.
extern TAboutForm* AboutForm;
