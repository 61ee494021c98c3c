// The code page's tables are checked against glibc: iconv for the code
// points and towupper in the C.UTF-8 locale for the capitals.
#include "codepage.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <clocale>
#include <cwctype>

namespace minipas {
namespace {

// The code point that glibc's iconv gives a Windows-1251 byte, or -1.
long IconvToUnicode(unsigned char byte) {
    iconv_t cd = iconv_open("UTF-32LE", "CP1251");
    char in[1] = {static_cast<char>(byte)};
    char out[8] = {};
    char* inp = in;
    char* outp = out;
    std::size_t inLeft = 1, outLeft = sizeof out;
    std::size_t r = iconv(cd, &inp, &inLeft, &outp, &outLeft);
    iconv_close(cd);
    if (r == static_cast<std::size_t>(-1))
        return -1;
    return static_cast<unsigned char>(out[0]) | static_cast<unsigned char>(out[1]) << 8 |
           static_cast<unsigned char>(out[2]) << 16;
}

TEST(CodePageTest, AgreesWithIconvOnEveryDefinedByte) {
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        long expected = IconvToUnicode(static_cast<unsigned char>(b));
        if (expected < 0) {  // 0x98: kept as U+0098 so that it survives the editor
            EXPECT_EQ(0x98, b);
            EXPECT_EQ(0x98u, ToUnicode(0x98));
            continue;
        }
        EXPECT_EQ(static_cast<char32_t>(expected), ToUnicode(static_cast<unsigned char>(b)));
        EXPECT_EQ(b, FromUnicode(static_cast<char32_t>(expected)));
    }
}

TEST(CodePageTest, UpperCaseAgreesWithTowupper) {
    ASSERT_NE(nullptr, std::setlocale(LC_CTYPE, "C.UTF-8"));
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        char32_t u = ToUnicode(static_cast<unsigned char>(b));
        int capital = FromUnicode(static_cast<char32_t>(std::towupper(static_cast<wint_t>(u))));
        int expected = capital < 0 ? b : capital;  // a capital outside the code page: unchanged
        EXPECT_EQ(expected, UpperCase(static_cast<unsigned char>(b)));
        EXPECT_EQ(UpperCase(static_cast<unsigned char>(b)),
                  UpperCase(UpperCase(static_cast<unsigned char>(b))));
    }
}

TEST(CodePageTest, Utf8RoundTripAndUnmappableCharacters) {
    const struct {
        std::string utf8;
        std::string back;  // after Cp1251FromUtf8 then ToUtf8
    } cases[] = {
        {"ёж и x:=1", "ёж и x:=1"},
        {"Ошибок нет.", "Ошибок нет."},
        {"a\tb", "a\tb"},
        {"日本", "??"},           // not in the code page
        {"\xC3\x28 \xFF", "?( ?"},  // not UTF-8 at all
        {"\xE2\x82", "?"},           // cut-off sequence
        {"\xC0\xAF", "?"},           // overlong: one bad sequence
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(c.back, ToUtf8(Cp1251FromUtf8(c.utf8)));
    }
    EXPECT_EQ("ЁЖ И X:=1", ToUtf8(UpperCase(Cp1251FromUtf8("ёж и x:=1"))));
}


// A text is upper-cased eight bytes at a time while they are ASCII: every
// byte, at every place in such a run, agrees with the byte on its own.
TEST(CodePageTest, TextUpperCaseAgreesWithEveryByte) {
    std::string ascii, all;
    for (int round = 0; round < 9; ++round)  // each byte at every offset modulo 8
        for (int b = 0; b < 128; ++b)
            ascii += static_cast<char>((b + round) % 128);
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    for (const std::string& text : {ascii, all, all + ascii, std::string("abcdefgh\xE0")}) {
        std::string upper = UpperCase(text);
        ASSERT_EQ(text.size(), upper.size());
        for (std::size_t i = 0; i < text.size(); ++i)
            ASSERT_EQ(UpperCase(static_cast<unsigned char>(text[i])), static_cast<unsigned char>(upper[i]))
                << "byte " << int(static_cast<unsigned char>(text[i])) << " at " << i;
    }
}

}  // namespace
}  // namespace minipas
