// The code page on arbitrary bytes, read both as Windows-1251 text and as
// UTF-8: no byte is lost on the way to Unicode and back, a conversion that
// replaced nothing is lossless both ways, and upper-casing is idempotent
// and keeps the length.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "check.h"
#include "codepage.h"

namespace minipas::fuzz {
namespace {

// The bytes as Windows-1251 text.
void CheckCp1251(std::string_view bytes) {
    const std::string utf8 = ToUtf8(bytes);
    FUZZ_CHECK(Cp1251FromUtf8(utf8) == bytes);  // every byte survives the editor
    const std::string upper = UpperCase(bytes);
    FUZZ_CHECK(upper.size() == bytes.size());
    FUZZ_CHECK(UpperCase(upper) == upper);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        FUZZ_CHECK(static_cast<unsigned char>(upper[i]) == UpperCase(static_cast<unsigned char>(bytes[i])));
    FUZZ_CHECK(Cp1251FromUtf8(ToUtf8(upper)) == upper);
}

// The bytes as UTF-8 typed or pasted into the editor.
void CheckUtf8(std::string_view utf8) {
    const std::string bytes = Cp1251FromUtf8(utf8);
    FUZZ_CHECK(bytes.size() <= utf8.size());  // one byte per character at most
    FUZZ_CHECK(Cp1251FromUtf8(ToUtf8(bytes)) == bytes);
    // Nothing became "?": every sequence was valid and the code page has
    // every character, so the way back gives the same UTF-8.
    if (bytes.find('?') == std::string::npos)
        FUZZ_CHECK(ToUtf8(bytes) == utf8);
}

// The input taken four bytes at a time as code points: a code point that
// the code page has comes back from its byte unchanged.
void CheckCodePoints(const std::uint8_t* data, std::size_t size) {
    for (std::size_t i = 0; i + 4 <= size; i += 4) {
        char32_t u = static_cast<char32_t>(data[i] | data[i + 1] << 8 | data[i + 2] << 16 |
                                           static_cast<std::uint32_t>(data[i + 3]) << 24);
        int byte = FromUnicode(u);
        FUZZ_CHECK(byte >= -1 && byte <= 255);
        if (byte >= 0)
            FUZZ_CHECK(ToUnicode(static_cast<unsigned char>(byte)) == u);
    }
}

}  // namespace
}  // namespace minipas::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    minipas::fuzz::CheckCp1251(input);
    minipas::fuzz::CheckUtf8(input);
    minipas::fuzz::CheckCodePoints(data, size);
    return 0;
}
