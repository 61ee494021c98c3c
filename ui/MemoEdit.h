#pragma once
// A multi-line editor whose user cannot type, paste or drop text beyond a
// number of characters, line breaks counted; text that the program puts in
// (a loaded file) is not limited.

#include <QPlainTextEdit>

class MemoEdit : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit MemoEdit(QWidget* parent = nullptr);

    // 0 means no limit.
    void SetMaxLength(int length) { maxLength = length; }
    int MaxLength() const { return maxLength; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;  // paste and drop
    void dropEvent(QDropEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    // How many characters the user may still put in place of the selection.
    int Room() const;
    static int TypedLength(const QKeyEvent* event);

    int maxLength = 0;
    bool movingWithin = false;  // a drop that moves text inside the editor
};
