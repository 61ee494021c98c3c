// The 128 upper code points and the case pairs are written out here rather
// than asked of iconv: the translator must not depend on the locales that a
// machine happens to have, and the tables are small. The tests check them
// against glibc's iconv and towupper.
#include "codepage.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace minipas {

namespace {

constexpr char16_t kUpperHalf[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// Lower-case letters of the upper half outside а..я, with their capitals.
constexpr unsigned char kCasePairs[][2] = {
    {0x83, 0x81},  // ѓ Ѓ
    {0x90, 0x80},  // ђ Ђ
    {0x9A, 0x8A},  // љ Љ
    {0x9C, 0x8C},  // њ Њ
    {0x9D, 0x8D},  // ќ Ќ
    {0x9E, 0x8E},  // ћ Ћ
    {0x9F, 0x8F},  // џ Џ
    {0xA2, 0xA1},  // ў Ў
    {0xB3, 0xB2},  // і І
    {0xB4, 0xA5},  // ґ Ґ
    {0xB8, 0xA8},  // ё Ё
    {0xBA, 0xAA},  // є Є
    {0xBC, 0xA3},  // ј Ј
    {0xBE, 0xBD},  // ѕ Ѕ
    {0xBF, 0xAF},  // ї Ї
};

constexpr std::array<unsigned char, 256> MakeUpperTable() {
    std::array<unsigned char, 256> t{};
    for (int c = 0; c < 256; ++c)
        t[c] = static_cast<unsigned char>(c);
    for (int c = 'a'; c <= 'z'; ++c)
        t[c] = static_cast<unsigned char>(c - 'a' + 'A');
    for (int c = 0xE0; c <= 0xFF; ++c)  // а..я
        t[c] = static_cast<unsigned char>(c - 0x20);
    for (const auto& pair : kCasePairs)
        t[pair[0]] = pair[1];
    return t;
}
constexpr std::array<unsigned char, 256> kUpper = MakeUpperTable();

}  // namespace

char32_t ToUnicode(unsigned char c) {
    return c < 0x80 ? c : kUpperHalf[c - 0x80];
}

int FromUnicode(char32_t u) {
    if (u < 0x80)
        return static_cast<int>(u);
    static const auto kReverse = [] {
        std::array<std::pair<char16_t, unsigned char>, 128> r{};
        for (int i = 0; i < 128; ++i)
            r[i] = {kUpperHalf[i], static_cast<unsigned char>(0x80 + i)};
        return r;
    }();
    if (u >= 0x0410 && u <= 0x044F)  // А..я, the common case
        return static_cast<int>(u - 0x0410 + 0xC0);
    for (const auto& [code, byte] : kReverse)
        if (code == u)
            return byte;
    return -1;
}

unsigned char UpperCase(unsigned char c) {
    return kUpper[c];
}

std::string UpperCase(std::string_view text) {
    std::string out(text);
    UpperCaseInPlace(out);
    return out;
}

void UpperCaseInPlace(std::string& text) {
    for (char& c : text)
        c = static_cast<char>(kUpper[static_cast<unsigned char>(c)]);
}

void AppendUtf8(std::string& out, char32_t u) {
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (u >> 18));
        out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
}

// Runs of ASCII go over in one block each: a 10 MB source crosses twice as
// fast as byte by byte.
void AppendUtf8(std::string& out, std::string_view text) {
    std::size_t from = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80)
            continue;
        out.append(text, from, i - from);
        AppendUtf8(out, ToUnicode(byte));
        from = i + 1;
    }
    out.append(text, from);
}

std::string ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    AppendUtf8(out, text);
    return out;
}

std::string Cp1251FromUtf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const long u = NextCodePoint(reinterpret_cast<const unsigned char*>(utf8.data()), utf8.size(), i);
        int byte = u < 0 ? -1 : FromUnicode(static_cast<char32_t>(u));
        out += byte < 0 ? '?' : static_cast<char>(byte);
    }
    return out;
}

}  // namespace minipas
