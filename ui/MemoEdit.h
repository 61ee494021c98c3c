#pragma once
// A pane of the main window: a QScintilla editor made to look and behave
// like a plain memo (no margins, no caret line, no folding, no brace
// matching), holding UTF-8 text with LF line breaks.
//
// Its user cannot type, paste or drop text beyond a number of characters,
// line breaks counted; text that the program puts in (a loaded file) is
// not limited. A paste or drop that does not fit puts in what fits and
// says so with TextCut. Tab and Shift+Tab move the focus, as in any
// field of a window; where tabInserts is set, Ctrl+I (the tab's control
// key) types a tab, and the context menu offers it. An Alt chord never
// types: it is the window's, a command or nothing. The context menu speaks
// Russian.

#include <Qsci/qsciscintilla.h>

#include <array>
#include <string_view>

class QAction;
class QMenu;

class MemoEdit : public QsciScintilla {
    Q_OBJECT
    Q_PROPERTY(bool wrapped READ Wrapped WRITE setWrapped)
    Q_PROPERTY(bool tabInserts READ TabInserts WRITE setTabInserts)

public:
    explicit MemoEdit(QWidget* parent = nullptr);

    // 0 means no limit.
    void SetMaxLength(int length) { maxLength = length; }
    int MaxLength() const { return maxLength; }
    // Long lines wrap at the pane's width, or scroll sideways.
    bool Wrapped() const { return wrapWanted; }
    void setWrapped(bool wrap);
    // What the program puts in without a change notice, told before it
    // goes in: 8-bit bytes (lines ending with LF) for the end of the text,
    // or an emptied text. A wrapped pane learns its longest line so; the
    // user's own edits it learns by itself.
    void NoteLines(std::string_view bytes);
    void ForgetLines() { widestLine = 0; }
    // Wraps when some line may not fit (and the pane is wrapped).
    void ApplyWrap();

    // A refill that can be taken back: the editor gets a new empty
    // document like its first, the one it had kept aside with the caret,
    // the scroll and the widest line, until it is put back (the new one
    // and its text let go) or dropped (its own text let go).
    struct KeptDocument {
        long document = 0;
        long caret = 0, anchor = 0, firstLine = 0, xOffset = 0;
        qreal widestLine = 0;
    };
    KeptDocument KeepDocument();
    void PutBackDocument(const KeptDocument& kept);
    void DropDocument(const KeptDocument& kept);
    bool TabInserts() const { return tabInserts; }
    void setTabInserts(bool inserts);
    // Types a tab in place of the selection, as Ctrl+I does: where the
    // pane takes tabs, is not read-only and has room for one.
    void TypeTab();

    // The text's font and the widget's own (what font() gives).
    void setFont(const QFont& font);
    // The pane's background and text colours.
    void SetColours(const QColor& paper, const QColor& ink);
    // Shows the scroll bars as the widget's policies say: an editor would
    // otherwise show them as its text needs.
    void ApplyScrollBarPolicies();
    // The text's length in characters, a line break being one.
    int Characters() const;
    // The context menu: undo, redo, cut, copy, paste, delete, select all.
    QMenu* CreateContextMenu();

signals:
    // A paste or drop left out this many characters that did not fit.
    void TextCut(int dropped);

protected:
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    QByteArray fromMimeData(const QMimeData* source, bool& rectangular) const override;  // paste and drop
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // How many characters the user may still put in place of the selection.
    int Room() const;
    int CharactersBetween(long from, long to) const;
    static int TypedLength(const QKeyEvent* event);
    static bool AltChord(const QKeyEvent* event);
    qreal LineWidth(long line);
    void NoteEdit(int position, int type, int length);

    int maxLength = 0;
    bool tabInserts = false;
    QAction* tabKey = nullptr;  // Ctrl+I, where tabs are typed
    bool movingWithin = false;  // a drop that moves text inside the editor
    bool wrapWanted = false;    // the pane wraps what needs it
    qreal widestLine = 0;       // pixels of the widest line, or more
    static constexpr int kWrapSlack = 2;  // pixels the editor's own measure may differ by
    std::array<qreal, 256> advances{};    // of each 8-bit character in the pane's font
    bool advancesKnown = false;
    bool policies = false;      // the form's scroll bar policies are taken
    Qt::ScrollBarPolicy acrossPolicy = Qt::ScrollBarAsNeeded, downPolicy = Qt::ScrollBarAsNeeded;
};
