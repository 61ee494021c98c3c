#pragma once
// Every window of the program opens in the middle of its screen.

#include <QScreen>
#include <QMargins>

#include <algorithm>
#include <QWidget>

// Moves the window to the middle of its screen's work area; for a dialog
// this also keeps Qt from centring it on its parent instead.
inline void CentreOnScreen(QWidget* window)
{
    const QRect area = window->screen()->availableGeometry();
    window->move(area.center() - window->rect().center());
}

// Puts a window beside another so that it covers none of it: to its right
// where the work area has room, otherwise below it, otherwise where it
// covers least, kept within the work area. The user may move it later.
// False when it covers some of it: the screen has no room beside it.
inline bool PlaceBeside(QWidget* window, const QWidget* beside)
{
    const QRect area = beside->screen()->availableGeometry();
    const QRect other = beside->frameGeometry();
    const QMargins frame(beside->geometry().left() - other.left(), beside->geometry().top() - other.top(),
                         other.right() - beside->geometry().right(), other.bottom() - beside->geometry().bottom());
    const QSize size = window->size().grownBy(frame);
    QPoint at(other.right() + 1, other.top());  // the frame's corner
    bool apart = true;
    if (at.x() + size.width() - 1 > area.right()) {
        if (other.bottom() + size.height() <= area.bottom()) {
            at = QPoint(other.left(), other.bottom() + 1);
        } else {
            at.setX(area.right() - size.width() + 1);  // to the right edge: as little over it as fits
            apart = false;
        }
    }
    at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - size.width() + 1)));
    at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - size.height() + 1)));
    window->move(at);
    return apart;
}
