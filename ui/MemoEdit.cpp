#include "MemoEdit.h"

#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>

#include <climits>

MemoEdit::MemoEdit(QWidget* parent)
    : QPlainTextEdit(parent)
{
}

int MemoEdit::Room() const
{
    if (maxLength <= 0)
        return INT_MAX;
    const int length = document()->characterCount() - 1;  // less the end-of-text mark
    const int selected = textCursor().selectionEnd() - textCursor().selectionStart();
    return maxLength - (length - selected);
}

// The characters a key would put into the text: Enter one line break,
// a printable key or Tab its text, any other key none.
int MemoEdit::TypedLength(const QKeyEvent* event)
{
    if (event->matches(QKeySequence::InsertParagraphSeparator) ||
        event->matches(QKeySequence::InsertLineSeparator))
        return 1;
    const QString text = event->text();
    if (text.isEmpty() || (event->modifiers() & Qt::ControlModifier))
        return 0;
    return text.at(0).isPrint() || text.at(0) == QLatin1Char('\t') ? int(text.size()) : 0;
}

void MemoEdit::keyPressEvent(QKeyEvent* event)
{
    const int typed = TypedLength(event);
    if (typed > 0 && typed > Room()) {
        event->accept();  // refused: the text is full
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void MemoEdit::insertFromMimeData(const QMimeData* source)
{
    if (maxLength <= 0 || movingWithin || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    QString text = source->text();
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));  // one line break, one character
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const int room = Room();
    if (room <= 0)
        return;
    QMimeData fitting;
    fitting.setText(text.left(room));  // what fits goes in, the rest is dropped
    QPlainTextEdit::insertFromMimeData(&fitting);
}

// Moving text inside the editor keeps its length, so no limit applies; a
// cut insertion would lose the text that the move then removes.
void MemoEdit::dropEvent(QDropEvent* event)
{
    const bool fromHere = event->source() == this || event->source() == viewport();
    movingWithin = fromHere && event->dropAction() == Qt::MoveAction;
    QPlainTextEdit::dropEvent(event);
    movingWithin = false;
}

void MemoEdit::inputMethodEvent(QInputMethodEvent* event)
{
    const int room = Room();
    if (event->commitString().size() <= room) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent fitting(event->preeditString(), event->attributes());
    fitting.setCommitString(event->commitString().left(qMax(room, 0)), event->replacementStart(),
                            event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&fitting);
}
