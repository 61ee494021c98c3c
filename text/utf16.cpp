#include "utf16.h"

namespace minipas {

namespace {

// Whether every byte from `first` on, stepping by two, is NUL.
bool NulEveryOther(std::string_view bytes, std::size_t first) {
    for (std::size_t i = first; i < bytes.size(); i += 2)
        if (bytes[i] != '\0')
            return false;
    return true;
}

}  // namespace

Utf16Sign FindUtf16Sign(std::string_view bytes) {
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"))
        return Utf16Sign::kByteOrderMark;
    // Some byte must not be NUL: a file of NUL bytes only is no text at all.
    // And a pair of bytes at least: with one byte there is no other byte,
    // and every other byte would be NUL by saying nothing.
    const bool some = bytes.find_first_not_of('\0') != std::string_view::npos;
    if (some && bytes.size() >= 2 && (NulEveryOther(bytes, 0) || NulEveryOther(bytes, 1)))
        return Utf16Sign::kEveryOtherNul;
    return Utf16Sign::kNone;
}

}  // namespace minipas
