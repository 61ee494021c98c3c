#pragma once
// Every window of the program opens in the middle of its screen.

#include <QScreen>
#include <QWidget>

// Moves the window to the middle of its screen's work area; for a dialog
// this also keeps Qt from centring it on its parent instead.
inline void CentreOnScreen(QWidget* window)
{
    const QRect area = window->screen()->availableGeometry();
    window->move(area.center() - window->rect().center());
}
