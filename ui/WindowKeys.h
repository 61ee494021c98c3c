#pragma once
// The main window's keys that belong to no single widget, whichever widget
// has the focus and whichever keyboard layout is active:
//
// - Ctrl+Tab and Ctrl+PgDn turn to the next result page, Ctrl+Shift+Tab
//   and Ctrl+PgUp to the one before; Up and Down do the same on the page
//   tabs themselves (they stand in a column);
// - Alt and the key that carries a menu's underlined Russian letter opens
//   that menu (or runs that item of the menu bar), as Alt with the letter
//   itself does while the Russian layout is active;
// - in an open menu, the key that carries an item's underlined Russian
//   letter chooses that item.
//
// The keys are told by their place on the keyboard (RussianLetterOnKey):
// with a Latin layout, Alt+B is Alt+И.

#include <QObject>

class QKeyEvent;
class QMenu;
class QMenuBar;
class QTabWidget;
class QWidget;

// The upper-case Russian letter that the standard Russian layout puts on
// the key of this event, or 0 for a key without one: by the key's place
// (the X key code) where the platform tells it, else by the US layout's
// letter on that key.
char16_t RussianLetterOnKey(const QKeyEvent* key);

class WindowKeys : public QObject {
    Q_OBJECT

public:
    WindowKeys(QWidget* window, QMenuBar* menus, QTabWidget* pages);

signals:
    // The result pages should turn by one, forward (1) or back (-1).
    void PageStep(int step);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool TurnsPage(const QObject* watched, const QKeyEvent* key);
    bool OpensMenu(const QKeyEvent* key);
    bool ChoosesItem(QMenu* menu, const QKeyEvent* key);
    QMenu* OwnMenu(QObject* watched) const;

    QWidget* window;
    QMenuBar* menus;
    QTabWidget* pages;
};
