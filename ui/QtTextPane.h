#pragma once
// A pane of the main window as the translator sees it: the lines of a
// QPlainTextEdit as 8-bit Windows-1251 text.
//
// Reads go through a copy of the editor's lines, taken on the first read
// after the editor changed. Added lines go to that copy at once and reach
// the editor in one edit at Flush(), so a phase that adds a hundred
// thousand lines costs one update of the editor, not one per line.

#include <QObject>

#include <string>
#include <string_view>
#include <vector>

#include "textpane.h"

class QPlainTextEdit;
class QString;

class QtTextPane : public QObject, public minipas::TextPane {
    Q_OBJECT

public:
    explicit QtTextPane(QPlainTextEdit* editor, QObject* parent = nullptr);

    // Empties the editor without a change notice (its textChanged).
    void Clear() override;
    int Count() const override;
    // The whole line, however long.
    std::string_view Line(int i) const override;
    // Appends a line; it shows in the editor at the next Flush().
    void Add(std::string_view line) override;
    bool EndsWithLineBreak() const override;

    // Replaces the whole text by an 8-bit text whose lines end with CR LF,
    // a lone CR or a lone LF. The editor gives its change notice only when
    // the new text differs from the old one.
    void SetText(std::string_view text);
    // Shows the lines added since the last Flush() in the editor.
    void Flush();

    // Between the editor's text and 8-bit text: a line break is "\n", and a
    // character that the code page lacks becomes "?".
    static std::string ToBytes(const QString& text);
    static QString FromBytes(std::string_view bytes);

private:
    void ReadEditor() const;
    void EditorChanged();

    QPlainTextEdit* editor_;
    mutable std::vector<std::string> lines_;  // the text's lines, added ones included
    mutable bool endsWithBreak_ = false;
    mutable bool valid_ = false;  // lines_ holds the editor's text
    int firstPending_ = -1;       // lines_ from here on are not in the editor yet
    bool pendingAfterBreak_ = false;  // the editor's text needs a break before them
    bool ownEdit_ = false;        // the pane itself is changing the editor
};
