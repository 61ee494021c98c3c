#pragma once
// A pane of the main window as the translator sees it: the lines of a
// MemoEdit (UTF-8, LF) as 8-bit Windows-1251 text.
//
// Reads go through a Windows-1251 copy of the editor's text, taken on the
// first read after the editor changed and let go once the editor holds all
// of it again. Added lines go to that copy at once and reach the editor at
// Flush(), in a few large appends, so a phase that adds a hundred thousand
// lines costs a few updates of the editor, not one per line. The pane
// needs of the translator's interface only clearing, the count, a line as
// a view, adding a line and whether the text ends with a line break.

#include <QObject>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "textpane.h"

class MemoEdit;
class QString;

class QtTextPane : public QObject, public minipas::TextPane {
    Q_OBJECT

public:
    // Called between the steps of a long Flush or SetText, for a progress
    // window to repaint.
    using Between = std::function<void()>;

    explicit QtTextPane(MemoEdit* editor, QObject* parent = nullptr);

    // Empties the editor without a change notice (its textChanged) and
    // without a way back.
    void Clear() override;
    int Count() const override;
    // Whether the pane holds no text, told without reading the editor's
    // text (Count() reads it all: 0.4 s for 37 MB).
    bool Empty() const;
    // Line i without its break, however long, or the empty text past the
    // last line; the view lasts until the pane changes.
    std::string_view Line(int i) const override;
    // Appends a line; it shows in the editor at the next Flush().
    void Add(std::string_view line) override;
    bool EndsWithLineBreak() const override;

    // Empties the editor as the user's own edit would, so that undo brings
    // the text back, but without a change notice.
    void ClearUndoably();
    // Replaces the whole text by an 8-bit text whose lines end with CR LF,
    // a lone CR or a lone LF. The editor gives its change notice only when
    // the new text differs from the old one.
    void SetText(std::string_view text, const Between& between = {});
    // Shows the lines added since the last Flush() in the editor.
    void Flush(const Between& between = {});

    // Between the editor's UTF-8 and 8-bit text: CR LF, a lone CR and the
    // Unicode line and paragraph separators are "\n", and a character that
    // the code page lacks becomes "?".
    static std::string ToBytes(std::string_view utf8);
    static std::string ToUtf8(std::string_view bytes);

    // The editor's text changed without a change notice (the window fills
    // it itself, a piece at a time): read it anew.
    void EditorChanged();

private:
    void ReadEditor() const;
    void AppendToEditor(std::string_view bytes, const Between& between);
    void Forget();

    MemoEdit* editor_;
    mutable std::string text_;                 // the text with "\n" breaks, added lines included
    mutable std::vector<std::size_t> starts_;  // where each line of text_ starts
    mutable bool valid_ = false;               // text_ holds the editor's text
    std::size_t firstPending_ = std::string::npos;  // text_ from here on is not in the editor yet
};
