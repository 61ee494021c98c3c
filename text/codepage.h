// The system's 8-bit code page, Windows-1251: upper-casing, and conversion
// to and from Unicode for the window and the terminal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace minipas {

// The Unicode code point of one Windows-1251 byte. The one byte that the
// code page leaves undefined, 0x98, maps to U+0098 so that every byte
// survives a round trip through the editor.
char32_t ToUnicode(unsigned char c);

// The Windows-1251 byte of a code point, or -1 when the code page lacks it.
int FromUnicode(char32_t u);

// The capital of a letter of the code page (a to z, а to я, ё and the other
// lower-case letters that have a capital in it); every other byte as it is.
unsigned char UpperCase(unsigned char c);
std::string UpperCase(std::string_view text);
void UpperCaseInPlace(std::string& text);  // the same, with no new string

// One UTF-8 sequence at b[i] (i < size), advancing i past it; -1 when
// malformed: a stray continuation byte, a cut sequence, an overlong form,
// a surrogate, or a code point past U+10FFFF (i then stands after the
// bytes read). The one UTF-8 decoder of the program, inline for the loops
// over whole files that call it.
inline long NextCodePoint(const unsigned char* b, std::size_t size, std::size_t& i) {
    const unsigned char lead = b[i++];
    if (lead < 0x80)
        return lead;
    const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0 || lead > 0xF4)
        return -1;
    long u = lead & (0x3F >> extra);
    for (int k = 0; k < extra; ++k, ++i) {
        if (i >= size || (b[i] & 0xC0) != 0x80)
            return -1;
        u = (u << 6) | (b[i] & 0x3F);
    }
    constexpr long kLeast[] = {0, 0x80, 0x800, 0x10000};
    if (u < kLeast[extra] || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF))
        return -1;
    return u;
}

// Windows-1251 bytes to UTF-8.
std::string ToUtf8(std::string_view text);
// The same, appended to out.
void AppendUtf8(std::string& out, std::string_view text);
// One code point (to U+10FFFF) as UTF-8, appended to out.
void AppendUtf8(std::string& out, char32_t u);
// UTF-8 to Windows-1251 bytes: a character that the code page lacks, or a
// byte that is no valid UTF-8, becomes "?".
std::string Cp1251FromUtf8(std::string_view utf8);

}  // namespace minipas
