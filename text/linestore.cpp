#include "linestore.h"

#include <limits>
#include <stdexcept>

namespace minipas {

// Offsets are 32 bits: a store holds at most 4 GiB of text, far more than
// any source the translator is given.
void LineStore::Append(std::string_view line) {
    if (text_.size() + line.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("a line store holds at most 4 GiB");
    text_.append(line.data(), line.size());
    ends_.push_back(static_cast<std::uint32_t>(text_.size()));
}

void LineStore::AppendParts(std::initializer_list<std::string_view> parts) {
    std::size_t size = text_.size();
    for (std::string_view part : parts)
        size += part.size();
    if (size > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("a line store holds at most 4 GiB");
    for (std::string_view part : parts)
        text_.append(part.data(), part.size());
    ends_.push_back(static_cast<std::uint32_t>(size));
}

void LineStore::Clear() {
    decltype(text_)().swap(text_);
    decltype(ends_)().swap(ends_);
}

}  // namespace minipas
