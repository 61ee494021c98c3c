// Source bytes to Windows-1251. The UTF-8 text is rewritten over itself:
// every character shrinks to one byte, so the write position never passes
// the read position, and a 64 MiB source needs no second buffer.
#include "sourcetext.h"

#include <cstdio>

#include "codepage.h"
#include "utf16.h"

namespace minipas {

namespace {

bool HasByteOrderMark(const unsigned char* b, std::size_t size) {
    return size >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF;
}

// Whether the kAsciiBlock bytes at b are all below 0x80. A loop without an
// early exit, which the compiler turns into a few wide steps: a source is
// mostly ASCII, and a byte-at-a-time scan cost the batch 7 instructions a
// byte (3 % of a run) before it read the first line.
constexpr std::size_t kAsciiBlock = 64;
bool IsAsciiBlock(const unsigned char* b) {
    unsigned char any = 0;
    for (std::size_t k = 0; k < kAsciiBlock; ++k)
        any |= b[k];
    return any < 0x80;
}

// The line and column just after text[0, size), one byte a character: the
// text already decoded in front of a problem.
void Locate(const unsigned char* text, std::size_t size, SourceProblem& problem) {
    problem.line = 1;
    problem.column = 1;
    for (std::size_t i = 0; i < size; ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            ++problem.line;
            problem.column = 1;
            if (text[i] == '\r' && i + 1 < size && text[i + 1] == '\n')
                ++i;  // CR LF is one line break
        } else {
            ++problem.column;
        }
    }
}

// Whether bytes[0, n), read as Windows-1251, are all letters (Cyrillic
// ones: every byte over 127 that is a letter there is one).
bool AllWindows1251Letters(const unsigned char* bytes, std::size_t n) {
    for (std::size_t k = 0; k < n; ++k) {
        const char32_t u = ToUnicode(bytes[k]);
        if (u < 0x400 || u > 0x4FF)
            return false;
    }
    return true;
}

}  // namespace

// A Windows-1251 text may be valid UTF-8 by chance: "ЙЇ" is C9 AF, UTF-8
// for U+026F. A two-byte UTF-8 character that Windows-1251 lacks, whose
// bytes there are a pair of letters, is taken for such a chance. A real
// UTF-8 text's foreign character ("Ω", CE A9, which reads "О©") is no
// letter pair; nor, as a rule, are all of a text's foreign characters:
// of 1,327 UTF-8 texts of this machine with such characters (translations,
// documentation), counting three-byte ones and deciding on the first
// chance made 599 read as Windows-1251; this rule, 4.
bool ChanceUtf8(const unsigned char* sequence, std::size_t n, long codePoint) {
    return n == 2 && FromUnicode(static_cast<char32_t>(codePoint)) < 0 && AllWindows1251Letters(sequence, n);
}

SourceEncoding DetectSourceEncoding(const char* bytes, std::size_t size) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    if (HasByteOrderMark(b, size))
        return SourceEncoding::kUtf8;
    bool high = false;  // plain ASCII stays Windows-1251
    bool chance = false, foreign = false;  // characters Windows-1251 lacks, of either kind
    for (std::size_t i = 0; i < size;) {
        if (size - i >= kAsciiBlock && IsAsciiBlock(b + i)) {
            i += kAsciiBlock;
            continue;
        }
        if (b[i] < 0x80) {
            ++i;
            continue;
        }
        high = true;
        const std::size_t start = i;
        const long u = NextCodePoint(b, size, i);
        if (u < 0)
            return SourceEncoding::kWindows1251;
        if (FromUnicode(static_cast<char32_t>(u)) < 0)
            (ChanceUtf8(b + start, i - start, u) ? chance : foreign) = true;
    }
    if (chance && !foreign)
        return SourceEncoding::kWindows1251;
    return high ? SourceEncoding::kUtf8 : SourceEncoding::kWindows1251;
}

bool DecodeSource(char* bytes, std::size_t& size, SourceEncoding encoding, SourceProblem& problem) {
    problem = {};
    if (encoding == SourceEncoding::kAuto)
        encoding = DetectSourceEncoding(bytes, size);
    if (encoding == SourceEncoding::kWindows1251)
        return true;  // taken as it is, even a byte-order mark
    auto* b = reinterpret_cast<unsigned char*>(bytes);
    std::size_t in = HasByteOrderMark(b, size) ? 3 : 0, out = 0;
    while (in < size) {
        if (b[in] < 0x80) {  // the common case
            b[out++] = b[in++];
            continue;
        }
        const long u = NextCodePoint(b, size, in);
        const int byte = u < 0 ? -1 : FromUnicode(static_cast<char32_t>(u));
        if (byte < 0) {
            Locate(b, out, problem);
            problem.kind = u < 0 ? SourceProblem::kInvalidUtf8 : SourceProblem::kNotInCodePage;
            problem.character = u < 0 ? 0 : static_cast<char32_t>(u);
            return false;
        }
        b[out++] = static_cast<unsigned char>(byte);
    }
    size = out;
    return true;
}

bool DecodeSource(std::string& text, SourceEncoding encoding, SourceProblem& problem) {
    std::size_t size = text.size();
    if (!DecodeSource(text.data(), size, encoding, problem))
        return false;
    text.resize(size);
    return true;
}

bool TakeSource(std::string& bytes, SourceEncoding encoding, SourceProblem& problem) {
    problem = {};
    if (bytes.size() > kMaxSourceBytes)
        problem.kind = SourceProblem::kTooLarge;
    else if (const Utf16Sign sign = FindUtf16Sign(bytes); sign != Utf16Sign::kNone)
        problem.kind = sign == Utf16Sign::kByteOrderMark ? SourceProblem::kUtf16Mark : SourceProblem::kUtf16Nuls;
    else
        return DecodeSource(bytes, encoding, problem);
    return false;
}

std::string ProblemCharacter(const SourceProblem& problem) {
    std::string text;
    AppendUtf8(text, problem.character);
    return text;
}

std::string ProblemCode(const SourceProblem& problem) {
    char code[16];
    std::snprintf(code, sizeof code, "%04X", static_cast<unsigned>(problem.character));
    return code;
}

}  // namespace minipas
