#include "QtTextPane.h"

#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>

#include "codepage.h"

QtTextPane::QtTextPane(QPlainTextEdit* editor, QObject* parent)
    : QObject(parent), editor_(editor)
{
    connect(editor_->document(), &QTextDocument::contentsChanged, this, &QtTextPane::EditorChanged);
}

void QtTextPane::EditorChanged()
{
    if (!ownEdit_)
        valid_ = false;  // the user edited the text: read it anew
}

void QtTextPane::ReadEditor() const
{
    if (valid_)
        return;
    lines_ = minipas::SplitLines(ToBytes(editor_->document()->toRawText()), &endsWithBreak_);
    valid_ = true;
}

int QtTextPane::Count() const
{
    ReadEditor();
    return static_cast<int>(lines_.size());
}

std::string_view QtTextPane::Line(int i) const
{
    ReadEditor();
    return i >= 0 && i < static_cast<int>(lines_.size()) ? std::string_view(lines_[i]) : std::string_view();
}

bool QtTextPane::EndsWithLineBreak() const
{
    ReadEditor();
    return endsWithBreak_;
}

void QtTextPane::Clear()
{
    ownEdit_ = true;
    {
        const QSignalBlocker noNotice(editor_);
        editor_->clear();
    }
    ownEdit_ = false;
    lines_.clear();
    endsWithBreak_ = false;
    valid_ = true;
    firstPending_ = -1;
}

void QtTextPane::Add(std::string_view line)
{
    ReadEditor();
    if (firstPending_ < 0) {
        firstPending_ = static_cast<int>(lines_.size());
        pendingAfterBreak_ = !lines_.empty() && !endsWithBreak_;  // "abc" + line gives "abc\nline\n"
    }
    lines_.emplace_back(line);
    endsWithBreak_ = true;
}

void QtTextPane::Flush()
{
    if (firstPending_ < 0)
        return;
    std::string bytes = pendingAfterBreak_ ? "\n" : "";
    for (std::size_t i = firstPending_; i < lines_.size(); ++i)
        (bytes += lines_[i]) += '\n';
    firstPending_ = -1;

    ownEdit_ = true;
    const QSignalBlocker noNotice(editor_);  // adding lines is no edit of the user's
    if (editor_->document()->isEmpty()) {
        editor_->setPlainText(FromBytes(bytes));  // the fast path for a pane a phase has emptied
    } else {
        QTextCursor end(editor_->document());
        end.movePosition(QTextCursor::End);
        end.insertText(FromBytes(bytes));
    }
    ownEdit_ = false;
}

void QtTextPane::SetText(std::string_view text)
{
    Flush();
    ReadEditor();
    bool endsWithBreak = false;
    const std::vector<std::string> lines = minipas::SplitLines(text, &endsWithBreak);
    if (lines == lines_ && endsWithBreak == endsWithBreak_)
        return;  // the same text: no change, no notice
    std::string bytes;
    for (std::size_t i = 0; i < lines.size(); ++i)
        (bytes += lines[i]) += i + 1 < lines.size() || endsWithBreak ? "\n" : "";
    editor_->setPlainText(FromBytes(bytes));  // the editor's one change notice; read anew
}

std::string QtTextPane::ToBytes(const QString& text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) {
            bytes += '\n';
        } else if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            bytes += '?';  // a character beyond the BMP, never in the code page
            ++i;
        } else {
            const int byte = minipas::FromUnicode(c.unicode());
            bytes += byte < 0 ? '?' : static_cast<char>(byte);
        }
    }
    return bytes;
}

QString QtTextPane::FromBytes(std::string_view bytes)
{
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (const char c : bytes)
        text += QChar(static_cast<char16_t>(minipas::ToUnicode(static_cast<unsigned char>(c))));
    return text;
}
