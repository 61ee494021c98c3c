// Many short texts kept compactly: the panes' lines and the word table.
//
// Each text is stored after its length (one byte below 128, more above)
// in blocks of 1 MiB that are filled in turn and never grown, so a text
// costs its bytes and one more, plus 8 bytes for every 32nd text, and
// storing never copies what is stored already. A std::string per line
// would cost 32 bytes or more, which for a generated program of a few
// million words is most of the memory the translator uses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace minipas {

class LineStore {
public:
    std::size_t Size() const { return count_; }
    bool Empty() const { return count_ == 0; }
    // Text i (from 0, below Size()); the view lasts until the next change.
    // Reading the texts in order costs no search.
    std::string_view At(std::size_t i) const;
    std::string_view Back() const { return At(count_ - 1); }

    void Append(std::string_view text);
    void PopBack();  // the store must not be empty
    void Clear();    // frees the blocks

private:
    // Where a text's length starts: a block and an offset in it.
    struct Place {
        std::uint32_t block = 0, offset = 0;
    };
    static constexpr std::size_t kBlockSize = std::size_t{1} << 20;
    static constexpr std::size_t kMarkEvery = 32;  // texts between marks

    std::string_view Decode(Place place, Place* next) const;
    Place Seek(std::size_t i) const;

    std::vector<std::string> blocks_;  // filled up to their first capacity
    std::vector<Place> marks_;         // text k * kMarkEvery starts here
    std::size_t count_ = 0;
    Place end_;                        // where the next text would go
    // The last text read, so that the next one is found by one step.
    static constexpr std::size_t kNoCursor = static_cast<std::size_t>(-1);
    mutable std::size_t cursor_ = kNoCursor;
    mutable Place cursorPlace_;
};

}  // namespace minipas
