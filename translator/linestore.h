// Many short texts kept compactly: the panes' lines and the word table.
//
// Each text is stored after its length (one byte below 128, more above)
// in blocks (4 KiB first, doubling up to 2 MiB) that are filled in turn
// and never grown, so a text costs its bytes and one more, plus 8 bytes
// for every 32nd text, and
// storing never copies what is stored already. A std::string per line
// would cost 32 bytes or more, which for a generated program of a few
// million words is most of the memory the translator uses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace minipas {

// Copies a text to p and returns the end. For the few bytes of a word a
// call to memcpy, which first works out which copy suits the length,
// costs more than the copy: up to 16 bytes are copied here in two moves
// that may overlap.
inline char* PutText(char* p, std::string_view text) {
    const char* from = text.data();
    std::size_t n = text.size();
    if (n >= 8 && n <= 16) {
        std::uint64_t head, tail;
        std::memcpy(&head, from, 8);
        std::memcpy(&tail, from + n - 8, 8);
        std::memcpy(p, &head, 8);
        std::memcpy(p + n - 8, &tail, 8);
    } else if (n >= 4 && n < 8) {
        std::uint32_t head, tail;
        std::memcpy(&head, from, 4);
        std::memcpy(&tail, from + n - 4, 4);
        std::memcpy(p, &head, 4);
        std::memcpy(p + n - 4, &tail, 4);
    } else if (n > 16) {
        std::memcpy(p, from, n);
    } else if (n > 0) {  // 1 to 3 bytes
        p[0] = from[0];
        p[n / 2] = from[n / 2];
        p[n - 1] = from[n - 1];
    }
    return p + n;
}

class LineStore {
public:
    LineStore() = default;
    LineStore(const LineStore& other) { *this = other; }
    LineStore(LineStore&&) noexcept = default;
    LineStore& operator=(const LineStore& other);
    LineStore& operator=(LineStore&&) noexcept = default;

    std::size_t Size() const { return count_; }
    // Text i (from 0, below Size()); the view lasts until the next change.
    // Reading the texts in order costs one step each, no search.
    std::string_view At(std::size_t i) const {
        if (i == cursor_ && i + 1 < count_) {  // the common case, inline
            const Block& b = blocks_[cursorPlace_.block];
            const char* p = b.data.get() + cursorPlace_.offset;
            std::size_t n = static_cast<unsigned char>(*p);
            std::size_t after = cursorPlace_.offset + 1 + n;
            if (n < 0x80 && after < b.size) {  // a short text, not its block's last
                read_ = i, readPlace_ = cursorPlace_;
                cursor_ = i + 1, cursorPlace_.offset = static_cast<std::uint32_t>(after);
                return {p + 1, n};
            }
        }
        return SlowAt(i);
    }

    void Append(std::string_view text) {
        if (char* p = FastSlot(text.size())) {
            PutText(p, text);
            return;
        }
        SlowAppend(text);
    }
    // Appends the text made of these parts, as Append of the parts joined.
    void AppendJoined(std::initializer_list<std::string_view> parts) {
        std::size_t n = 0;
        for (std::string_view part : parts)
            n += part.size();
        if (char* p = FastSlot(n)) {  // each part straight into its place
            for (std::string_view part : parts)
                p = PutText(p, part);
            return;
        }
        std::string text;
        for (std::string_view part : parts)
            text += part;
        SlowAppend(text);
    }
    void PopBack();  // the store must not be empty
    void ReplaceLast(std::string_view text);  // the store must not be empty
    void Clear();    // frees the blocks

private:
    // The place for a short text of n bytes that fits in the last block,
    // its length already written before it and the store grown by it; or
    // null, when the text must go the slow way.
    char* FastSlot(std::size_t n) {
        if (n >= 0x80 || count_ % kMarkEvery == 0 || cursor_ == count_ || blocks_.empty())
            return nullptr;
        Block& b = blocks_.back();
        if (b.capacity - b.size <= n)
            return nullptr;
        char* p = b.data.get() + b.size;
        *p = static_cast<char>(n);
        last_ = end_, lastKnown_ = true;
        b.size += n + 1;
        end_.offset = static_cast<std::uint32_t>(b.size);
        ++count_;
        return p + 1;
    }

    // Bytes filled from the start; the capacity never changes, so a view
    // into a block stays good while texts are appended.
    struct FreeBlock {
        void operator()(char* p) const { std::free(p); }
    };
    struct Block {
        std::unique_ptr<char, FreeBlock> data;
        std::size_t size = 0, capacity = 0;
    };
    static std::unique_ptr<char, FreeBlock> Allocate(std::size_t capacity, bool huge);
    // Where a text's length starts: a block and an offset in it.
    struct Place {
        std::uint32_t block = 0, offset = 0;
    };
    static constexpr std::size_t kBlockSize = std::size_t{1} << 21;
    static constexpr std::size_t kFirstBlockSize = std::size_t{1} << 12;
    static constexpr std::size_t kMarkEvery = 32;  // texts between marks
    static constexpr std::size_t kNoCursor = static_cast<std::size_t>(-1);

    std::string_view SlowAt(std::size_t i) const;
    void SlowAppend(std::string_view text);
    std::string_view Decode(Place place, Place* next) const;
    Place Seek(std::size_t i) const;
    void NewBlock(std::size_t need);

    std::vector<Block> blocks_;
    std::vector<Place> marks_;  // text k * kMarkEvery starts here
    std::size_t count_ = 0;
    Place end_;                 // where the next text goes
    Place last_;                // where the last text starts...
    bool lastKnown_ = false;    // ...unless PopBack has just removed it
    // The last text read and the text after it, with their places: reading
    // in order, or the same text again, needs no search.
    mutable std::size_t read_ = kNoCursor, cursor_ = kNoCursor;
    mutable Place readPlace_, cursorPlace_;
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
