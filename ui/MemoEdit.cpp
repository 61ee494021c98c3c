#include "MemoEdit.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QSignalBlocker>
#include <QToolTip>

#include <QFontMetrics>
#include <QResizeEvent>

#include <algorithm>
#include <climits>
#include <limits>
#include <functional>

#include "Strings.h"
#include "codepage.h"

namespace {

// A document without a style byte for every character: the panes are
// never coloured, and a pane of forty megabytes keeps forty fewer. UTF-8,
// and typed, pasted and dropped line breaks become LF.
void ShowNewDocument(MemoEdit* memo)
{
    const long text = memo->SendScintilla(QsciScintillaBase::SCI_CREATEDOCUMENT, 0UL,
                                          long(QsciScintillaBase::SC_DOCUMENTOPTION_STYLES_NONE));
    memo->SendScintilla(QsciScintillaBase::SCI_SETDOCPOINTER, 0UL, text);
    memo->SendScintilla(QsciScintillaBase::SCI_RELEASEDOCUMENT, 0UL, text);  // the editor holds it now
    memo->setUtf8(true);
    memo->setEolMode(QsciScintilla::EolUnix);
}

}  // namespace

MemoEdit::MemoEdit(QWidget* parent)
    : QsciScintilla(parent)
{
    ShowNewDocument(this);
    for (int margin = 0; margin < SendScintilla(SCI_GETMARGINS); ++margin)
        setMarginWidth(margin, 0);  // no line numbers, symbols or folding
    SendScintilla(SCI_SETMARGINLEFT, 0, 4L);  // a memo's text stands 4 pixels off its border
    SendScintilla(SCI_SETEXTRAASCENT, 1L);     // and its lines one pixel apart
    setViewportMargins(0, 4, 0, 0);
    setCaretLineVisible(false);
    setBraceMatching(NoBraceMatch);
    setFolding(NoFoldStyle);
    setScrollWidth(1);
    setScrollWidthTracking(true);  // the sideways scroll follows the longest line shown
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char*, int length, int, int, int, int, int, int) {
                NoteEdit(position, type, length);
            });
    connect(this, &MemoEdit::TextCut, this, [this](int dropped) {
        QApplication::beep();
        QToolTip::showText(mapToGlobal(QPoint(0, height())),
                           QString::fromUtf8(MainText::kTextCut).arg(maxLength).arg(dropped), this);
    });
}

void MemoEdit::setWrapped(bool wrap)
{
    wrapWanted = wrap;
    ApplyWrap();
}

// A wrapped pane wraps only when some line may be wider than the pane:
// the editor wraps every line of a wrapped document, the shown ones first
// and the rest in the background, which on a pane of two million words
// costs seconds after every command while nothing on screen changes.
void MemoEdit::ApplyWrap()
{
    const int room = viewport()->width() - int(SendScintilla(SCI_GETMARGINLEFT)) - int(SendScintilla(SCI_GETMARGINRIGHT));
    const long mode = wrapWanted && widestLine > room - kWrapSlack ? long(SC_WRAP_WORD) : long(SC_WRAP_NONE);
    if (SendScintilla(SCI_GETWRAPMODE) != mode) {
        SendScintilla(SCI_SETWRAPMODE, mode);  // a word longer than the width breaks anywhere
        ApplyScrollBarPolicies();
    }
    // The editor would keep the layout of every line of a wrapped document,
    // and its background wrapping lowers the validity of all of them at
    // every step: the work grows with the square of the lines. The shown
    // page's layouts are enough.
    SendScintilla(SCI_SETLAYOUTCACHE, long(SC_CACHE_PAGE));
}

MemoEdit::KeptDocument MemoEdit::KeepDocument()
{
    KeptDocument kept;
    kept.document = SendScintilla(SCI_GETDOCPOINTER);
    SendScintilla(SCI_ADDREFDOCUMENT, 0UL, kept.document);  // alive when the editor lets it go
    kept.caret = SendScintilla(SCI_GETCURRENTPOS);
    kept.anchor = SendScintilla(SCI_GETANCHOR);
    kept.firstLine = SendScintilla(SCI_GETFIRSTVISIBLELINE);
    kept.xOffset = SendScintilla(SCI_GETXOFFSET);
    kept.widestLine = widestLine;
    const long readOnly = SendScintilla(SCI_GETREADONLY);
    const QSignalBlocker quiet(this);
    ShowNewDocument(this);
    SendScintilla(SCI_SETREADONLY, readOnly);
    widestLine = 0;
    return kept;
}

void MemoEdit::PutBackDocument(const KeptDocument& kept)
{
    const QSignalBlocker quiet(this);
    SendScintilla(SCI_SETDOCPOINTER, 0UL, kept.document);
    SendScintilla(SCI_RELEASEDOCUMENT, 0UL, kept.document);  // the editor's hold is the one left
    SendScintilla(SCI_SETSEL, kept.anchor, kept.caret);
    widestLine = kept.widestLine;
    ApplyWrap();
    ApplyScrollBarPolicies();
    SendScintilla(SCI_SETFIRSTVISIBLELINE, kept.firstLine);
    SendScintilla(SCI_SETXOFFSET, kept.xOffset);
}

void MemoEdit::DropDocument(const KeptDocument& kept)
{
    SendScintilla(SCI_RELEASEDOCUMENT, 0UL, kept.document);
}

// The width of a line in pixels is the sum of its characters' advances (a
// tab as a whole tab stop), measured once per font for the 256 bytes.
void MemoEdit::NoteLines(std::string_view bytes)
{
    if (!wrapWanted)
        return;
    if (!advancesKnown) {
        const QFontMetricsF metrics(QWidget::font());
        for (int c = 0; c < 256; ++c)
            advances[c] = metrics.horizontalAdvance(QChar(char16_t(minipas::ToUnicode(static_cast<unsigned char>(c)))));
        advances['\t'] = metrics.horizontalAdvance(QLatin1Char(' ')) * qreal(SendScintilla(SCI_GETTABWIDTH));
        advancesKnown = true;
    }
    qreal line = LineWidth(SendScintilla(SCI_GETLINECOUNT) - 1);  // the first bytes go on the last line
    for (const char c : bytes) {
        if (c == '\n') {
            widestLine = std::max(widestLine, line);
            line = 0;
        } else {
            line += advances[static_cast<unsigned char>(c)];
        }
    }
    widestLine = std::max(widestLine, line);
}

qreal MemoEdit::LineWidth(long line)
{
    const long from = SendScintilla(SCI_POSITIONFROMLINE, line), to = SendScintilla(SCI_GETLINEENDPOSITION, line);
    if (to <= from)
        return 0;
    QByteArray text(int(to - from), Qt::Uninitialized);
    SendScintilla(SCI_GETTEXTRANGE, from, to, text.data());
    return QFontMetricsF(QWidget::font()).horizontalAdvance(QString::fromUtf8(text).replace(
        QLatin1Char('\t'), QString(int(SendScintilla(SCI_GETTABWIDTH)), QLatin1Char(' '))));
}

// The user's own edits: the lines they touched.
void MemoEdit::NoteEdit(int position, int type, int length)
{
    if (!(type & SC_MOD_INSERTTEXT)) {
        if (SendScintilla(SCI_GETLENGTH) == 0)
            widestLine = 0;
        return;
    }
    if (!wrapWanted)
        return;  // a pane that never wraps needs no widths
    const long first = SendScintilla(SCI_LINEFROMPOSITION, long(position));
    const long last = SendScintilla(SCI_LINEFROMPOSITION, long(position + length));
    for (long line = first; line <= last && widestLine < viewport()->width(); ++line)
        widestLine = std::max(widestLine, LineWidth(line));
    ApplyWrap();
}

void MemoEdit::resizeEvent(QResizeEvent* event)
{
    QsciScintilla::resizeEvent(event);
    ApplyWrap();
}

void MemoEdit::setFont(const QFont& font)
{
    QWidget::setFont(font);
    QFont points(font);
    if (points.pointSizeF() <= 0)  // the editor sizes its text in points only
        points.setPointSizeF(font.pixelSize() * 72.0 / logicalDpiY());
    QsciScintilla::setFont(points);
    SendScintilla(SCI_STYLECLEARALL);  // the text's style takes the default one
    advancesKnown = false;
    if (SendScintilla(SCI_GETLENGTH) > 0)
        widestLine = std::numeric_limits<qreal>::max();  // unknown in the new font: wrap
    ApplyWrap();
}

void MemoEdit::SetColours(const QColor& paper, const QColor& ink)
{
    QPalette colours = palette();
    colours.setColor(QPalette::Window, paper);  // the strip above the text
    setPalette(colours);
    setAutoFillBackground(true);
    SendScintilla(SCI_STYLESETBACK, STYLE_DEFAULT, paper);
    SendScintilla(SCI_STYLESETFORE, STYLE_DEFAULT, ink);
    SendScintilla(SCI_STYLECLEARALL);
    setCaretForegroundColor(ink);
}

// The editor sets both policies anew whenever either bar or the wrapping
// is switched, so the form's policies, taken at the first call, are put
// back afterwards.
void MemoEdit::ApplyScrollBarPolicies()
{
    if (!policies) {
        policies = true;
        acrossPolicy = horizontalScrollBarPolicy();
        downPolicy = verticalScrollBarPolicy();
    }
    const Qt::ScrollBarPolicy across = acrossPolicy, down = downPolicy;
    SendScintilla(SCI_SETHSCROLLBAR, across != Qt::ScrollBarAlwaysOff);
    SendScintilla(SCI_SETVSCROLLBAR, down != Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(across);
    setVerticalScrollBarPolicy(down);
}

int MemoEdit::CharactersBetween(long from, long to) const
{
    return int(const_cast<MemoEdit*>(this)->SendScintilla(SCI_COUNTCHARACTERS, from, to));
}

int MemoEdit::Characters() const
{
    return CharactersBetween(0, const_cast<MemoEdit*>(this)->SendScintilla(SCI_GETLENGTH));
}

int MemoEdit::Room() const
{
    if (maxLength <= 0)
        return INT_MAX;
    auto* self = const_cast<MemoEdit*>(this);
    const int selected = CharactersBetween(self->SendScintilla(SCI_GETSELECTIONSTART),
                                           self->SendScintilla(SCI_GETSELECTIONEND));
    return maxLength - (Characters() - selected);
}

// Tab and Shift+Tab leave every pane; the editor would keep them for
// itself.
bool MemoEdit::focusNextPrevChild(bool next)
{
    return QWidget::focusNextPrevChild(next);
}

// Ctrl+I as a shortcut of the pane, so that it is the key of I under any
// layout (Qt tries the Latin letter of the key under a Cyrillic one).
void MemoEdit::setTabInserts(bool inserts)
{
    tabInserts = inserts;
    if (!tabKey) {
        tabKey = new QAction(this);
        tabKey->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
        tabKey->setShortcutContext(Qt::WidgetShortcut);
        connect(tabKey, &QAction::triggered, this, &MemoEdit::TypeTab);
        addAction(tabKey);
    }
    tabKey->setEnabled(inserts);
}

void MemoEdit::TypeTab()
{
    if (tabInserts && !isReadOnly() && Room() >= 1)
        replaceSelectedText(QStringLiteral("\t"));  // in place of the selection, even across lines
}

// The characters a key would put into the text: Enter one line break,
// a printable key its text, any other key none.
int MemoEdit::TypedLength(const QKeyEvent* event)
{
    if (event->matches(QKeySequence::InsertParagraphSeparator) ||
        event->matches(QKeySequence::InsertLineSeparator))
        return 1;
    const QString text = event->text();
    if (text.isEmpty() || (event->modifiers() & Qt::ControlModifier))
        return 0;
    return text.at(0).isPrint() ? int(text.size()) : 0;
}

// Alt with a character: a menu's letter under another layout, or no
// command at all; never text. (AltGr, which types characters on some
// layouts, is no Alt here.)
bool MemoEdit::AltChord(const QKeyEvent* event)
{
    return (event->modifiers() & Qt::AltModifier) && !(event->modifiers() & Qt::ControlModifier) &&
           !event->text().isEmpty() && event->text().at(0).isPrint();
}

void MemoEdit::keyPressEvent(QKeyEvent* event)
{
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    if (tab || AltChord(event)) {
        event->ignore();  // the window's: the pages' keys, the menus
        return;
    }
    const int typed = TypedLength(event);
    if (typed > 0 && typed > Room()) {
        event->accept();  // refused: the text is full
        return;
    }
    QsciScintilla::keyPressEvent(event);
}

QMenu* MemoEdit::CreateContextMenu()
{
    const bool selected = hasSelectedText();
    const struct {
        const char* text;
        QKeySequence key;
        bool enabled;
        std::function<void()> act;
        bool shown = true;
    } items[] = {
        {MainText::kUndo, QKeySequence::Undo, isUndoAvailable(), [this] { undo(); }},
        {MainText::kRedo, QKeySequence::Redo, isRedoAvailable(), [this] { redo(); }},
        {nullptr, {}, false, {}},
        {MainText::kCut, QKeySequence::Cut, selected && !isReadOnly(), [this] { cut(); }},
        {MainText::kCopy, QKeySequence::Copy, selected, [this] { copy(); }},
        {MainText::kPaste, QKeySequence::Paste, SendScintilla(SCI_CANPASTE) != 0, [this] { paste(); }},
        {MainText::kTypeTab, tabKey ? tabKey->shortcut() : QKeySequence(), !isReadOnly(), [this] { TypeTab(); }, tabInserts},
        {MainText::kDelete, QKeySequence::Delete, selected && !isReadOnly(), [this] { removeSelectedText(); }},
        {nullptr, {}, false, {}},
        {MainText::kSelectAll, QKeySequence::SelectAll, length() > 0, [this] { selectAll(); }},
    };
    auto* menu = new QMenu(this);
    for (const auto& item : items) {
        if (!item.shown)
            continue;
        if (!item.text) {
            menu->addSeparator();
            continue;
        }
        const QString shortcut = item.key.toString(QKeySequence::NativeText);
        QAction* action = menu->addAction(QString::fromUtf8(item.text) + QLatin1Char('\t') + shortcut);
        action->setEnabled(item.enabled);
        connect(action, &QAction::triggered, this, item.act);
    }
    return menu;
}

void MemoEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = CreateContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// What fits goes in, the rest is left out and the user told so. A line
// break counts as one character, however the text wrote it.
QByteArray MemoEdit::fromMimeData(const QMimeData* source, bool& rectangular) const
{
    const QByteArray bytes = QsciScintilla::fromMimeData(source, rectangular);
    if (maxLength <= 0 || movingWithin)
        return bytes;
    QString text = QString::fromUtf8(bytes);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const int room = qMax(Room(), 0);
    if (text.size() <= room)
        return text.toUtf8();
    emit const_cast<MemoEdit*>(this)->TextCut(int(text.size()) - room);
    return text.left(room).toUtf8();
}

// A dragged web address drops as its text, as into any editor; the editor
// on its own would only report it. (Local files never arrive here: the
// main window takes them.)
void MemoEdit::dragEnterEvent(QDragEnterEvent* event)
{
    if (!event->mimeData()->hasUrls())
        return QsciScintilla::dragEnterEvent(event);
    QMimeData text;
    text.setText(event->mimeData()->text());
    QDragEnterEvent plain(event->position().toPoint(), event->possibleActions(), &text, event->buttons(),
                          event->modifiers());
    QsciScintilla::dragEnterEvent(&plain);
    event->setDropAction(plain.dropAction());
    event->setAccepted(plain.isAccepted());
}

void MemoEdit::dragMoveEvent(QDragMoveEvent* event)
{
    if (!event->mimeData()->hasUrls())
        return QsciScintilla::dragMoveEvent(event);
    QMimeData text;
    text.setText(event->mimeData()->text());
    QDragMoveEvent plain(event->position().toPoint(), event->possibleActions(), &text, event->buttons(),
                         event->modifiers());
    QsciScintilla::dragMoveEvent(&plain);
    event->setDropAction(plain.dropAction());
    event->setAccepted(plain.isAccepted());
}

// Moving text inside the editor keeps its length, so no limit applies; a
// cut insertion would lose the text that the move then removes.
void MemoEdit::dropEvent(QDropEvent* event)
{
    QMimeData text;
    const bool url = event->mimeData()->hasUrls();
    if (url)
        text.setText(event->mimeData()->text());
    QDropEvent plain(event->position(), event->possibleActions(), url ? &text : event->mimeData(),
                     event->buttons(), event->modifiers());
    plain.setDropAction(event->dropAction());
    const bool fromHere = event->source() == this || event->source() == viewport();
    movingWithin = fromHere && event->dropAction() == Qt::MoveAction;
    QsciScintilla::dropEvent(url ? &plain : event);
    movingWithin = false;
    if (url) {
        event->setDropAction(plain.dropAction());
        event->setAccepted(plain.isAccepted());
    }
}

void MemoEdit::inputMethodEvent(QInputMethodEvent* event)
{
    const int room = Room();
    if (event->commitString().size() <= room) {
        QsciScintilla::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent fitting(event->preeditString(), event->attributes());
    fitting.setCommitString(event->commitString().left(qMax(room, 0)), event->replacementStart(),
                            event->replacementLength());
    QsciScintilla::inputMethodEvent(&fitting);
}
