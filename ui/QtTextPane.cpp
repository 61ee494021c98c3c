#include "QtTextPane.h"

#include <QSignalBlocker>

#include <algorithm>

#include "MemoEdit.h"
#include "codepage.h"

namespace {

// The editor gets a long text in appends of this many bytes, each followed
// by a call of Between. The editor's repainting between two appends costs
// time in proportion to its whole text, so the steps are large.
constexpr std::size_t kStepBytes = std::size_t(16) << 20;

}  // namespace

QtTextPane::QtTextPane(MemoEdit* editor, QObject* parent)
    : QObject(parent), editor_(editor)
{
    connect(editor_, &QsciScintilla::textChanged, this, &QtTextPane::EditorChanged);
}

void QtTextPane::EditorChanged()
{
    valid_ = false;  // the user edited the text: read it anew (the pane's own edits give no notice)
    firstPending_ = std::string::npos;
}

// The copy is let go while the editor holds the whole text, so a pane of
// forty megabytes is not kept twice.
void QtTextPane::Forget()
{
    std::string().swap(text_);
    std::vector<std::size_t>().swap(starts_);
    valid_ = false;
}

void QtTextPane::ReadEditor() const
{
    if (valid_)
        return;
    const auto length = static_cast<std::size_t>(editor_->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
    const auto* utf8 = static_cast<const char*>(editor_->SendScintillaPtrResult(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
    text_ = ToBytes(std::string_view(utf8 ? utf8 : "", utf8 ? length : 0));
    starts_.clear();
    for (std::size_t at = 0; at < text_.size();) {
        starts_.push_back(at);
        const std::size_t lf = text_.find('\n', at);
        at = lf == std::string::npos ? text_.size() : lf + 1;
    }
    valid_ = true;
}

int QtTextPane::Count() const
{
    ReadEditor();
    return static_cast<int>(starts_.size());
}

bool QtTextPane::Empty() const
{
    if (valid_)
        return text_.empty();
    return editor_->SendScintilla(QsciScintillaBase::SCI_GETLENGTH) == 0;
}

std::string_view QtTextPane::Line(int i) const
{
    ReadEditor();
    if (i < 0 || i >= static_cast<int>(starts_.size()))
        return {};
    const std::size_t from = starts_[i];
    std::size_t to = i + 1 < static_cast<int>(starts_.size()) ? starts_[i + 1] : text_.size();
    if (to > from && text_[to - 1] == '\n')
        --to;
    return std::string_view(text_).substr(from, to - from);
}

bool QtTextPane::EndsWithLineBreak() const
{
    ReadEditor();
    return !text_.empty() && text_.back() == '\n';
}

void QtTextPane::Clear()
{
    {
        const QSignalBlocker noNotice(editor_);
        editor_->SendScintilla(QsciScintillaBase::SCI_CLEARALL);
        editor_->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    }
    editor_->ForgetLines();
    Forget();
    valid_ = true;  // empty, as the editor
    firstPending_ = std::string::npos;
}

void QtTextPane::ClearUndoably()
{
    {
        const QSignalBlocker noNotice(editor_);
        editor_->SendScintilla(QsciScintillaBase::SCI_CLEARALL);
    }
    editor_->ForgetLines();
    Forget();
    valid_ = true;
    firstPending_ = std::string::npos;
}

void QtTextPane::Add(std::string_view line)
{
    ReadEditor();
    if (firstPending_ == std::string::npos)
        firstPending_ = text_.size();
    if (!text_.empty() && text_.back() != '\n') {
        text_ += '\n';  // "abc" + line gives "abc\nline\n"
    }
    starts_.push_back(text_.size());
    (text_ += line) += '\n';
}

void QtTextPane::Flush(const Between& between)
{
    if (firstPending_ == std::string::npos)
        return;
    const std::size_t from = firstPending_;
    firstPending_ = std::string::npos;
    AppendToEditor(std::string_view(text_).substr(from), between);
    Forget();
}

// Appends without a change notice and without a way back: the program's
// text, not the user's edit. A wrapped pane stops wrapping meanwhile: the
// editor would wrap every line as it arrives; afterwards it wraps again
// only if some line may not fit.
void QtTextPane::AppendToEditor(std::string_view bytes, const Between& between)
{
    const QSignalBlocker noNotice(editor_);
    editor_->NoteLines(bytes);
    editor_->SendScintilla(QsciScintillaBase::SCI_SETWRAPMODE, long(QsciScintillaBase::SC_WRAP_NONE));
    editor_->SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0L);
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t step = std::min(kStepBytes, bytes.size() - at);
        const std::string_view part = bytes.substr(at, step);
        const bool ascii = std::all_of(part.begin(), part.end(), [](char c) { return (c & 0x80) == 0; });
        const std::string utf8 = ascii ? std::string() : ToUtf8(part);  // ASCII is UTF-8 as it is
        const std::string_view shown = ascii ? part : std::string_view(utf8);
        editor_->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<unsigned long>(shown.size()), shown.data());
        at += step;
        if (between && at < bytes.size())
            between();
    }
    editor_->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    editor_->SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 1L);
    editor_->ApplyWrap();
    editor_->ApplyScrollBarPolicies();
}

void QtTextPane::SetText(std::string_view text, const Between& between)
{
    Flush();
    ReadEditor();
    std::string bytes;
    bytes.reserve(text.size());
    const bool endsWithBreak = minipas::ForEachLine(text, [&](std::string_view line) { (bytes += line) += '\n'; });
    if (!endsWithBreak && !bytes.empty())
        bytes.pop_back();
    if (bytes == text_)
        return;  // the same text: no change, no notice
    {
        const QSignalBlocker noNotice(editor_);
        editor_->SendScintilla(QsciScintillaBase::SCI_CLEARALL);
    }
    editor_->ForgetLines();
    Forget();
    AppendToEditor(bytes, between);
    emit editor_->textChanged();  // the editor's one change notice; read anew
}

std::string QtTextPane::ToBytes(std::string_view utf8)
{
    std::string bytes(utf8.size(), '\0');  // never longer than the UTF-8
    char* out = bytes.data();
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* end = p + utf8.size();
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            if (c == '\r' && p < end && *p == '\n')
                ++p;  // CR LF is one line break
            *out++ = c == '\r' ? '\n' : static_cast<char>(c);
            continue;
        }
        std::size_t i = 0;
        const long u = minipas::NextCodePoint(p, static_cast<std::size_t>(end - p), i);
        p += i;
        if (u < 0) {
            *out++ = '?';  // no valid UTF-8
            continue;
        }
        const int byte = u == 0x2028 || u == 0x2029 ? '\n' : minipas::FromUnicode(static_cast<char32_t>(u));
        *out++ = byte < 0 ? '?' : static_cast<char>(byte);
    }
    bytes.resize(static_cast<std::size_t>(out - bytes.data()));
    return bytes;
}

std::string QtTextPane::ToUtf8(std::string_view bytes)
{
    return minipas::ToUtf8(bytes);
}
