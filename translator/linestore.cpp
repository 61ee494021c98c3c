#include "linestore.h"

namespace minipas {

namespace {

// The length as 7 bits a byte, low bits first, the top bit telling that
// another byte follows.
std::size_t EncodeLength(std::size_t n, char* out) {
    std::size_t k = 0;
    for (; n >= 0x80; n >>= 7)
        out[k++] = static_cast<char>(n | 0x80);
    out[k++] = static_cast<char>(n);
    return k;
}

}  // namespace

// The text at a place, and the place after it.
std::string_view LineStore::Decode(Place place, Place* next) const {
    const std::string& block = blocks_[place.block];
    const char* p = block.data() + place.offset;
    std::size_t n = 0;
    for (int shift = 0;; shift += 7) {
        auto byte = static_cast<unsigned char>(*p++);
        n |= static_cast<std::size_t>(byte & 0x7F) << shift;
        if (byte < 0x80)
            break;
    }
    std::size_t offset = static_cast<std::size_t>(p - block.data()) + n;
    if (offset == block.size() && place.block + 1 < blocks_.size())
        *next = {place.block + 1, 0};  // the block is full: go on in the next
    else
        *next = {place.block, static_cast<std::uint32_t>(offset)};
    return {p, n};
}

// The place of text i: from the cursor when i is the text after it, else
// from the mark before i.
LineStore::Place LineStore::Seek(std::size_t i) const {
    std::size_t from = i / kMarkEvery * kMarkEvery;
    Place place = marks_[i / kMarkEvery];
    if (cursor_ <= i && cursor_ > from)  // kNoCursor is never below i
        from = cursor_, place = cursorPlace_;
    for (; from < i; ++from)
        Decode(place, &place);
    return place;
}

std::string_view LineStore::At(std::size_t i) const {
    Place place = Seek(i);
    cursor_ = i;
    cursorPlace_ = place;
    Place next;
    return Decode(place, &next);
}

void LineStore::Append(std::string_view text) {
    char length[10];
    std::size_t k = EncodeLength(text.size(), length);
    std::size_t need = k + text.size();
    // A text never straddles two blocks: one that does not fit in the last
    // block starts a new one, of its own size when it is that long.
    if (blocks_.empty() || blocks_.back().capacity() - blocks_.back().size() < need) {
        if (!blocks_.empty() && blocks_.back().empty())
            blocks_.pop_back();  // a block left empty by PopBack
        blocks_.emplace_back().reserve(need > kBlockSize ? need : kBlockSize);
        end_ = {static_cast<std::uint32_t>(blocks_.size() - 1), 0};
    }
    if (count_ % kMarkEvery == 0)
        marks_.push_back(end_);
    std::string& block = blocks_.back();
    block.append(length, k).append(text);
    end_.offset = static_cast<std::uint32_t>(block.size());
    ++count_;
}

void LineStore::PopBack() {
    Place last = Seek(count_ - 1);
    --count_;
    if (count_ % kMarkEvery == 0)
        marks_.pop_back();
    blocks_[last.block].resize(last.offset);
    blocks_.resize(last.block + 1);  // a later block can only be empty
    end_ = last;
    cursor_ = kNoCursor;  // it may have stood on the text removed
}

void LineStore::Clear() {
    blocks_.clear();
    marks_.clear();
    count_ = 0;
    end_ = {};
    cursor_ = kNoCursor;
}

}  // namespace minipas
