#include "linestore.h"

#include <algorithm>
#include <cstring>
#include <new>

#include <sys/mman.h>

namespace minipas {

LineStore& LineStore::operator=(const LineStore& other) {
    if (this == &other)
        return *this;
    blocks_.clear();
    for (const Block& b : other.blocks_) {
        Block copy{Allocate(b.capacity, false), b.size, b.capacity};
        std::memcpy(copy.data.get(), b.data.get(), b.size);
        blocks_.push_back(std::move(copy));
    }
    marks_ = other.marks_;
    count_ = other.count_;
    end_ = other.end_;
    last_ = other.last_;
    lastKnown_ = other.lastKnown_;
    read_ = cursor_ = kNoCursor;
    return *this;
}

// The text at a place, and the place after it: the next block's start
// when this text is the last of its block.
std::string_view LineStore::Decode(Place place, Place* next) const {
    const Block& block = blocks_[place.block];
    const char* p = block.data.get() + place.offset;
    std::size_t n = static_cast<unsigned char>(*p++);
    if (n >= 0x80) {  // a length of 128 or more: 7 bits a byte, low first
        n &= 0x7F;
        for (int shift = 7;; shift += 7) {
            auto byte = static_cast<unsigned char>(*p++);
            n |= static_cast<std::size_t>(byte & 0x7F) << shift;
            if (byte < 0x80)
                break;
        }
    }
    std::size_t after = static_cast<std::size_t>(p - block.data.get()) + n;
    if (after == block.size && place.block + 1 < blocks_.size())
        *next = {place.block + 1, 0};
    else
        *next = {place.block, static_cast<std::uint32_t>(after)};
    return {p, n};
}

// The place of text i: from the cursor when that is on the way, else from
// the mark at or before i.
LineStore::Place LineStore::Seek(std::size_t i) const {
    if (cursor_ == i)
        return cursorPlace_;
    if (read_ == i)
        return readPlace_;
    if (i + 1 == count_ && lastKnown_)
        return last_;
    std::size_t from = i / kMarkEvery * kMarkEvery;
    Place place = marks_[i / kMarkEvery];
    if (cursor_ < i && cursor_ > from)
        from = cursor_, place = cursorPlace_;
    for (; from < i; ++from)
        Decode(place, &place);
    return place;
}

std::string_view LineStore::SlowAt(std::size_t i) const {
    Place place = Seek(i);
    std::string_view text = Decode(place, &cursorPlace_);
    read_ = i, readPlace_ = place;
    cursor_ = i + 1;
    return text;
}

// The bytes are left as they are: pages not yet written take no memory.
std::unique_ptr<char, LineStore::FreeBlock> LineStore::Allocate(std::size_t capacity, bool huge) {
    void* p = nullptr;
#ifdef MADV_HUGEPAGE
    if (huge && capacity % kBlockSize == 0 && (p = std::aligned_alloc(kBlockSize, capacity)))
        madvise(p, capacity, MADV_HUGEPAGE);
#endif
    if (!p)
        p = std::malloc(capacity);
    if (!p)
        throw std::bad_alloc();
    return std::unique_ptr<char, FreeBlock>(static_cast<char*>(p));
}

void LineStore::NewBlock(std::size_t need) {
    if (!blocks_.empty() && blocks_.back().size == 0)
        blocks_.pop_back();  // left empty by PopBack, and too small
    // Blocks start small and double up to kBlockSize, so that a pane of a
    // few lines takes a few KiB, not a whole block.
    std::size_t next = blocks_.empty() ? kFirstBlockSize : std::min(2 * blocks_.back().capacity, kBlockSize);
    std::size_t capacity = std::max(need, next);
    // From the second block on the store is large: its blocks go in huge
    // pages, where the system allows, which it fills 2 MiB at a time
    // instead of stopping the program at the first write to every 4 KiB.
    blocks_.push_back({Allocate(capacity, !blocks_.empty()), 0, capacity});
    end_ = {static_cast<std::uint32_t>(blocks_.size() - 1), 0};
}

void LineStore::SlowAppend(std::string_view text) {
    std::size_t need = text.size() + 10;  // at most 10 bytes of length
    // A text never straddles two blocks: one that does not fit in the last
    // block starts a new one, of its own size when it is that long.
    if (blocks_.empty() || blocks_.back().capacity - blocks_.back().size < need)
        NewBlock(need);
    if (count_ % kMarkEvery == 0)
        marks_.push_back(end_);
    if (cursor_ == count_)
        cursorPlace_ = end_;  // the last read ended where this text goes
    last_ = end_;
    lastKnown_ = true;
    Block& block = blocks_.back();
    char* p = block.data.get() + block.size;
    std::size_t n = text.size();
    for (; n >= 0x80; n >>= 7)
        *p++ = static_cast<char>(n | 0x80);
    *p++ = static_cast<char>(n);
    std::memcpy(p, text.data(), text.size());
    block.size = static_cast<std::size_t>(p - block.data.get()) + text.size();
    end_.offset = static_cast<std::uint32_t>(block.size);
    ++count_;
}

void LineStore::PopBack() {
    Place last = Seek(count_ - 1);
    --count_;
    if (count_ % kMarkEvery == 0)
        marks_.pop_back();
    blocks_[last.block].size = last.offset;
    blocks_.resize(last.block + 1);  // a later block can only be empty
    end_ = last;
    lastKnown_ = false;
    read_ = cursor_ = kNoCursor;  // they may stand past the end now
}

void LineStore::ReplaceLast(std::string_view text) {
    // The common case, ":" becoming ":=": a short text written over the
    // last one where it starts, in the last block.
    Block& block = blocks_.back();
    if (lastKnown_ && last_.block + 1 == blocks_.size() && text.size() < 0x80 &&
        block.capacity - last_.offset > text.size()) {
        char* p = block.data.get() + last_.offset;
        *p = static_cast<char>(text.size());
        PutText(p + 1, text);
        block.size = last_.offset + 1 + text.size();
        end_.offset = static_cast<std::uint32_t>(block.size);
        read_ = cursor_ = kNoCursor;  // they may stand on the text replaced, or after it
        return;
    }
    PopBack();
    Append(text);
}

void LineStore::Clear() {
    blocks_.clear();
    marks_.clear();
    count_ = 0;
    end_ = {};
    lastKnown_ = false;
    read_ = cursor_ = kNoCursor;
}

}  // namespace minipas
