#pragma once
// A message box is as wide as its text and buttons need; the window
// manager then cuts a longer title short ("Трансляц… тменена."). This
// widens the box to its title in the title bar's bold face, with room for
// the bar's icon and buttons.

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QStyle>

inline void MakeRoomForTitle(QMessageBox& box)
{
    QFont face = QApplication::font("QMdiSubWindowTitleBar");  // the platform's title bar font
    face.setBold(true);
    const int bar = box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box);
    const int wanted = QFontMetrics(face).horizontalAdvance(box.windowTitle()) + 5 * bar;  // icon, 3 buttons, margins
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))  // the box sizes itself to its grid
        grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
}
