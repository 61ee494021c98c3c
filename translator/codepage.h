// The system's 8-bit code page, Windows-1251: upper-casing, and conversion
// to and from Unicode for the window and the terminal.
#pragma once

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

// Windows-1251 bytes to UTF-8.
std::string ToUtf8(std::string_view text);
// UTF-8 to Windows-1251 bytes: a character that the code page lacks, or a
// byte that is no valid UTF-8, becomes "?".
std::string Cp1251FromUtf8(std::string_view utf8);

}  // namespace minipas
