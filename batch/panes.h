#pragma once
// The panes of a minipas-batch run: the source as it was read, panes that
// write straight to the output or keep nothing, so that a run holds only
// what its mode needs, and the writer of a pane's bytes.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "codepage.h"
#include "lexer.h"
#include "output.h"
#include "tables.h"
#include "textpane.h"

namespace minipas::batch {

// The source pane of a run: the file's text as it was read, with where
// each line starts and ends, so that the lines are never copied. Its lines
// are those MemoryPane::SetText would give. Nothing changes the source
// pane during a run: phase 1 only reads it.
class SourcePane : public TextPane {
public:
    explicit SourcePane(std::string text) : text_(std::move(text)) {
        endsWithBreak_ = ForEachLine(text_, [this](std::string_view line) {
            auto start = static_cast<std::uint32_t>(line.data() - text_.data());
            lines_.push_back({start, static_cast<std::uint32_t>(line.size())});
        });
    }

    void Clear() override {  // no phase clears the source: the run lets it go so
        text_ = std::string();
        lines_ = std::vector<Span>();
    }
    int Count() const override { return static_cast<int>(lines_.size()); }
    std::string_view Line(int i) const override {
        if (i < 0 || i >= Count())
            return {};
        return std::string_view(text_).substr(lines_[i].start, lines_[i].size);
    }
    bool EndsWithLineBreak() const override { return endsWithBreak_; }
    void Add(std::string_view) override {}  // no phase adds to the source

private:
    struct Span {
        std::uint32_t start, size;  // the file is at most 64 MiB
    };

    std::string text_;
    std::vector<Span> lines_;
    bool endsWithBreak_ = false;
};

// A pane written to standard output through a buffer, given the pieces of
// a pane file (see ForEachSavedPiece); in UTF-8 with LF line ends when
// asked. Every write is checked by the output under it.
class PaneWriter {
public:
    PaneWriter(bool utf8, Output& out) : utf8_(utf8), out_(out) {}
    ~PaneWriter() { Flush(); }

    void Put(std::string_view piece) {
        if (!utf8_)
            buffer_ += piece;
        else if (piece == "\r\n")
            buffer_ += '\n';
        else
            buffer_ += ToUtf8(piece);
        if (buffer_.size() >= kFlushAt)
            Flush();
    }
    // Bytes written as they are, in either encoding (a file's name).
    void PutAsIs(std::string_view bytes) { buffer_ += bytes; }
    // A line and its line break.
    void PutLine(std::string_view line) {
        if (utf8_) {
            Put(line);
            Put("\r\n");
            return;
        }
        buffer_.append(line).append("\r\n");
        if (buffer_.size() >= kFlushAt)
            Flush();
    }
    // A line made of these parts, and its line break.
    void PutParts(std::initializer_list<std::string_view> parts) {
        if (utf8_) {
            std::string line;
            for (std::string_view part : parts)
                line += part;
            PutLine(line);
            return;
        }
        for (std::string_view part : parts)
            buffer_ += part;
        buffer_ += "\r\n";
        if (buffer_.size() >= kFlushAt)
            Flush();
    }
    void Flush() {
        out_.Write(buffer_);
        buffer_.clear();
    }

private:
    static constexpr std::size_t kFlushAt = 1 << 16;

    bool utf8_;
    Output& out_;
    std::string buffer_;
};

// The assembler pane when it is the pane to write: each line goes to the
// output as phase 5 adds it, so the largest text of a run is never held
// whole. Nothing reads the pane back, and phase 1 and phase 5 empty it
// before any line is added; the bytes are those SaveBytes would give.
class StreamedPane : public TextPane {
public:
    explicit StreamedPane(PaneWriter& out) : out_(out) {}

    void Clear() override { count_ = 0; }
    int Count() const override { return count_; }
    std::string_view Line(int) const override { return {}; }  // not kept
    bool EndsWithLineBreak() const override { return count_ > 0; }
    void Add(std::string_view line) override {
        ++count_;
        out_.PutLine(line);
    }
    void AddParts(std::initializer_list<std::string_view> parts) override {
        ++count_;
        out_.PutParts(parts);
    }

private:
    PaneWriter& out_;
    int count_ = 0;
};

// The lexeme pane when the lexical report is written: phase 3 adds one
// line for each lexeme it appends to the lexeme list, so the pane's lines
// are made from the list when read instead of being kept beside it.
class LexemePane : public TextPane {
public:
    explicit LexemePane(const Tables& tables) : tables_(tables) {}

    void Clear() override { count_ = 0; }
    int Count() const override { return count_; }
    std::string_view Line(int i) const override {
        if (i < 0 || i >= count_)
            return {};
        return {line_, FormatLexemeLine(line_, tables_.LexemeList[i + 1])};
    }
    bool EndsWithLineBreak() const override { return count_ > 0; }
    void Add(std::string_view) override { ++count_; }  // the lexeme's line

private:
    const Tables& tables_;
    int count_ = 0;
    mutable char line_[kLexemeLineSize];  // the line last read
};

// A pane that no phase reads back and the run does not write (the tables'
// panes and the assembler pane, unless one of them is written): it counts
// its lines and keeps none, so a run holds only what it needs.
class CountingPane : public TextPane {
public:
    void Clear() override { count_ = 0; }
    int Count() const override { return count_; }
    std::string_view Line(int) const override { return {}; }  // not kept
    bool EndsWithLineBreak() const override { return count_ > 0; }
    void Add(std::string_view) override { ++count_; }
    void AddParts(std::initializer_list<std::string_view>) override { ++count_; }

private:
    int count_ = 0;
};

}  // namespace minipas::batch
