#include "WindowKeys.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>

namespace {

// A key of the standard Russian layout: its X key code (the Linux input
// code plus 8, as X and Wayland give it), the US layout's key there, and
// its letter.
struct KeyPlace {
    quint32 code;
    int latin;
    char16_t letter;
};

constexpr KeyPlace kRussianKeys[] = {
    {49, Qt::Key_QuoteLeft, u'Ё'},
    {24, Qt::Key_Q, u'Й'},  {25, Qt::Key_W, u'Ц'},  {26, Qt::Key_E, u'У'},           {27, Qt::Key_R, u'К'},
    {28, Qt::Key_T, u'Е'},  {29, Qt::Key_Y, u'Н'},  {30, Qt::Key_U, u'Г'},           {31, Qt::Key_I, u'Ш'},
    {32, Qt::Key_O, u'Щ'},  {33, Qt::Key_P, u'З'},  {34, Qt::Key_BracketLeft, u'Х'}, {35, Qt::Key_BracketRight, u'Ъ'},
    {38, Qt::Key_A, u'Ф'},  {39, Qt::Key_S, u'Ы'},  {40, Qt::Key_D, u'В'},           {41, Qt::Key_F, u'А'},
    {42, Qt::Key_G, u'П'},  {43, Qt::Key_H, u'Р'},  {44, Qt::Key_J, u'О'},           {45, Qt::Key_K, u'Л'},
    {46, Qt::Key_L, u'Д'},  {47, Qt::Key_Semicolon, u'Ж'}, {48, Qt::Key_Apostrophe, u'Э'},
    {52, Qt::Key_Z, u'Я'},  {53, Qt::Key_X, u'Ч'},  {54, Qt::Key_C, u'С'},           {55, Qt::Key_V, u'М'},
    {56, Qt::Key_B, u'И'},  {57, Qt::Key_N, u'Т'},  {58, Qt::Key_M, u'Ь'},           {59, Qt::Key_Comma, u'Б'},
    {60, Qt::Key_Period, u'Ю'},
};

// The upper-case letter after the "&" of a caption, or 0.
char16_t MnemonicOf(const QString& caption)
{
    for (qsizetype at = caption.indexOf(u'&'); at >= 0 && at + 1 < caption.size(); at = caption.indexOf(u'&', at + 2))
        if (caption[at + 1] != u'&')
            return caption[at + 1].toUpper().unicode();
    return 0;
}

QAction* ItemMarked(const QList<QAction*>& items, char16_t letter)
{
    for (QAction* item : items)
        if (item->isVisible() && !item->isSeparator() && MnemonicOf(item->text()) == letter)
            return item;
    return nullptr;
}

Qt::KeyboardModifiers Modifiers(const QKeyEvent* key)
{
    return key->modifiers() & ~Qt::KeypadModifier;
}

}  // namespace

char16_t RussianLetterOnKey(const QKeyEvent* key)
{
    const quint32 code = key->nativeScanCode();
    for (const KeyPlace& place : kRussianKeys)
        if (code != 0 ? place.code == code : (place.latin == key->key() || place.letter == key->key()))
            return place.letter;
    return 0;
}

WindowKeys::WindowKeys(QWidget* window, QMenuBar* menus, QTabWidget* pages)
    : QObject(window), window(window), menus(menus), pages(pages)
{
    QCoreApplication::instance()->installEventFilter(this);  // before any widget of the window sees a key
}

bool WindowKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (QMenu* menu = OwnMenu(watched))
        return Modifiers(key) == Qt::AltModifier ? OpensMenu(key) : ChoosesItem(menu, key);
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != window)
        return false;
    return TurnsPage(watched, key) || OpensMenu(key);
}

QMenu* WindowKeys::OwnMenu(QObject* watched) const
{
    auto* menu = qobject_cast<QMenu*>(watched);
    return menu && menus->actions().contains(menu->menuAction()) ? menu : nullptr;
}

bool WindowKeys::TurnsPage(const QObject* watched, const QKeyEvent* key)
{
    const Qt::KeyboardModifiers modifiers = Modifiers(key);
    int step = 0;
    if (modifiers == Qt::ControlModifier)
        step = key->key() == Qt::Key_Tab || key->key() == Qt::Key_PageDown ? 1 : key->key() == Qt::Key_PageUp ? -1 : 0;
    else if (modifiers == (Qt::ControlModifier | Qt::ShiftModifier))
        step = key->key() == Qt::Key_Backtab || key->key() == Qt::Key_Tab ? -1 : 0;
    else if (modifiers == Qt::NoModifier && watched == pages->tabBar())
        step = key->key() == Qt::Key_Down ? 1 : key->key() == Qt::Key_Up ? -1 : 0;
    if (step == 0 || !pages->isEnabled())
        return false;
    emit PageStep(step);
    return true;
}

// As the menu bar does for Alt and a letter: the menu opens with its first
// item chosen; an item without a menu runs.
bool WindowKeys::OpensMenu(const QKeyEvent* key)
{
    if (Modifiers(key) != Qt::AltModifier || !menus->isEnabled())
        return false;
    const char16_t letter = RussianLetterOnKey(key);
    QAction* item = letter ? ItemMarked(menus->actions(), letter) : nullptr;
    if (!item || !item->isEnabled())
        return false;
    if (QMenu* menu = item->menu()) {
        menus->setActiveAction(item);
        for (QAction* first : menu->actions())
            if (first->isVisible() && first->isEnabled() && !first->isSeparator()) {
                menu->setActiveAction(first);
                break;
            }
    } else {
        QMetaObject::invokeMethod(item, &QAction::trigger, Qt::QueuedConnection);  // once the key is handled
    }
    return true;
}

// The menu itself compares the typed character with its items' letters,
// which fails while a Latin layout is active: it is given the Russian one.
bool WindowKeys::ChoosesItem(QMenu* menu, const QKeyEvent* key)
{
    if (Modifiers(key) & ~Qt::ShiftModifier)
        return false;
    const char16_t letter = RussianLetterOnKey(key);
    if (!letter || key->text().toUpper() == QString(QChar(letter)) || !ItemMarked(menu->actions(), letter))
        return false;
    QKeyEvent russian(QEvent::KeyPress, letter, key->modifiers(), QString(QChar(letter)).toLower());
    QCoreApplication::sendEvent(menu, &russian);
    return true;
}
