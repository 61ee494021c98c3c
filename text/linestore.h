// Lines of text kept end to end in one string, with where each one ends:
// the panes' lines and the word table. A std::string per line would cost
// 32 bytes or more, which for a generated program of a few million words
// is most of the memory the translator uses; here a line costs its bytes
// and four more.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "hugepages.h"

namespace minipas {

class LineStore {
public:
    std::size_t Size() const { return ends_.size(); }
    // Line i (from 0, below Size()); the view lasts until the next change.
    std::string_view At(std::size_t i) const {
        return std::string_view(text_.data() + Start(i), ends_[i] - Start(i));
    }
    void Append(std::string_view line);
    // Appends one line made of these parts, joined.
    void AppendParts(std::initializer_list<std::string_view> parts);
    void PopBack() {  // not when empty
        text_.resize(Start(Size() - 1));
        ends_.pop_back();
    }
    void ReplaceLast(std::string_view line) {  // not when empty
        PopBack();
        Append(line);
    }
    // Room for this many bytes in that many lines, so that appending up to
    // them moves nothing; memory not written to is never touched.
    void Reserve(std::size_t bytes, std::size_t lines) {
        text_.reserve(bytes);
        ends_.reserve(lines);
    }
    void Clear();  // frees the memory

private:
    std::uint32_t Start(std::size_t i) const { return i == 0 ? 0 : ends_[i - 1]; }

    std::basic_string<char, std::char_traits<char>, HugePageAllocator<char>> text_;  // the lines, end to end
    std::vector<std::uint32_t, HugePageAllocator<std::uint32_t>> ends_;  // where line i ends in text_
};

// Lines that a table and a pane hold together: the word pane holds the
// word table's lines as they are after phase 2, and millions of words are
// then kept once. Whoever changes shared lines first takes a copy of its
// own (see Owned), so each side still sees only its own changes.
using SharedLines = std::shared_ptr<LineStore>;

// A holder's SharedLines, never without a store: it has no move, so a
// moved-from table or pane still holds its lines, shared.
struct LinesMember {
    SharedLines lines = std::make_shared<LineStore>();
    LinesMember() = default;
    LinesMember(const LinesMember&) = default;
    LinesMember& operator=(const LinesMember&) = default;
};

// The store to change in place: a copy first when another holder shares
// it; an empty new store when the lines are to be dropped anyway.
inline LineStore& Owned(SharedLines& lines, bool keepLines = true) {
    if (lines.use_count() > 1)
        lines = keepLines ? std::make_shared<LineStore>(*lines) : std::make_shared<LineStore>();
    return *lines;
}

}  // namespace minipas
