// A UTF-16 file is neither of the two encodings a source may have: read
// as Windows-1251 it would be a text of stray letters and NUL bytes whose
// first fault is a missing PROGRAM. It is told by its byte-order mark, or
// by a NUL in every other byte (Latin text without the mark), and refused
// with that reason.
#pragma once

#include <string_view>

namespace minipas {

enum class Utf16Sign {
    kNone,
    kByteOrderMark,  // FF FE or FE FF at the start
    kEveryOtherNul,  // two bytes or more: all the even or all the odd bytes NUL, and not all the bytes
};

Utf16Sign FindUtf16Sign(std::string_view bytes);

}  // namespace minipas
