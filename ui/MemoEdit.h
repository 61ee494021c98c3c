#pragma once
// A pane of the main window: a QScintilla editor made to look and behave
// like a plain memo (no margins, no caret line, no folding, no brace
// matching), holding UTF-8 text with LF line breaks.
//
// Its user cannot type, paste or drop text beyond a number of characters,
// line breaks counted; text that the program puts in (a loaded file) is
// not limited. A paste or drop that does not fit puts in what fits and
// says so with TextCut. Tab inserts a tab only where tabInserts is set;
// elsewhere Tab and Shift+Tab move the focus. The context menu speaks
// Russian.

#include <Qsci/qsciscintilla.h>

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
    bool Wrapped() const { return wrapMode() != WrapNone; }
    void setWrapped(bool wrap);
    bool TabInserts() const { return tabInserts; }
    void setTabInserts(bool inserts) { tabInserts = inserts; }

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

private:
    // How many characters the user may still put in place of the selection.
    int Room() const;
    int CharactersBetween(long from, long to) const;
    static int TypedLength(const QKeyEvent* event);

    int maxLength = 0;
    bool tabInserts = false;
    bool movingWithin = false;  // a drop that moves text inside the editor
};
