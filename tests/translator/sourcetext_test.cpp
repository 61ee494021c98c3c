// Source bytes taken as Windows-1251 or UTF-8, each case one line: the
// bytes, the encoding asked for, and the text read (shown in UTF-8) or the
// problem with its place.
#include "sourcetext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "codepage.h"

namespace minipas {
namespace {

std::string Read(std::string bytes, SourceEncoding encoding) {
    SourceProblem problem;
    if (DecodeSource(bytes, encoding, problem))
        return ToUtf8(bytes);
    char where[64];
    std::snprintf(where, sizeof where, " at %ld:%ld U+%04X", problem.line, problem.column,
                  static_cast<unsigned>(problem.character));
    return (problem.kind == SourceProblem::kInvalidUtf8 ? "invalid UTF-8" : "not in the code page") +
           std::string(where);
}

TEST(SourceTextTest, EncodingsAndProblems) {
    constexpr auto kAuto = SourceEncoding::kAuto, k1251 = SourceEncoding::kWindows1251,
                   kUtf8 = SourceEncoding::kUtf8;
    const struct {
        std::string expected;
        std::string bytes;
        SourceEncoding encoding;
    } cases[] = {
        {"", "", kAuto},
        {"program p;\n", "program p;\n", kAuto},
        {"привет", "\xEF\xF0\xE8\xE2\xE5\xF2", kAuto},           // Windows-1251: no valid UTF-8
        {"привет", "привет", kAuto},                              // UTF-8 without a mark
        {"program p;", "\xEF\xBB\xBFprogram p;", kAuto},           // the mark goes
        {"", "\xEF\xBB\xBF", kAuto},
        {"€ № ё", "€ № ё", kAuto},                                 // outside а..я
        {"при\xC2\x98", "при\xC2\x98", kAuto},                     // U+0098 keeps its byte
        {"и", "\xD0\xB8", kAuto},  // "Рё" in Windows-1251 is valid UTF-8, and taken so
        {"РїСЂРёя", "при\xFF", kAuto},                               // one bad byte: all Windows-1251
        {"not in the code page at 2:3 U+4E2D", "ab\r\ncd中ef", kAuto},  // "дё\xAD": no letters alone
        {"NЙЇ2W5RQ", "N\xC9\xAF" "2W5RQ", kAuto},  // valid UTF-8 by chance (U+026F): Windows-1251 letters
        {"СЏЙЇ", "я" "\xC9\xAF", kAuto},  // then the whole file reads so, "я" (D1 8F) too
        {"not in the code page at 1:3 U+03A9", "abΩ", kAuto},  // "О©": a real UTF-8 text
        {"not in the code page at 1:1 U+026F", "\xC9\xAF" "Ω", kAuto},  // one foreign character keeps it UTF-8
        {"not in the code page at 1:1 U+4E3F", "\xE4\xB8\xBF", kAuto},    // "дёї": three bytes are no chance
        {"not in the code page at 4:3 U+1F600", "a\rb\nc\r\nдд😀", kAuto},
        {"not in the code page at 1:4 U+FEFF", "ёёё\xEF\xBB\xBF", kAuto},  // a mark inside is a character
        {"invalid UTF-8 at 1:2 U+0000", "\xEF\xBB\xBF" "a\xFFz", kAuto},      // the mark decides
        {"invalid UTF-8 at 2:1 U+0000", "ok\n\xEF\xF0", kUtf8},
        {"invalid UTF-8 at 1:1 U+0000", "\xED\xA0\x80", kUtf8},              // a surrogate
        {"invalid UTF-8 at 1:1 U+0000", "\xC0\xAF", kUtf8},                  // overlong
        {"invalid UTF-8 at 1:3 U+0000", "ab\xD0", kUtf8},                    // cut at the end
        {"plain", "\xEF\xBB\xBFplain", kUtf8},
        {"РїСЂРё", "при", k1251},                                  // forced: the bytes as they are
        {"п»їa", "\xEF\xBB\xBF" "a", k1251},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(c.expected, Read(c.bytes, c.encoding));
    }
}

// What the window, minipas-batch and the page refuse before decoding, and
// the character a refusal names, which may lie past U+FFFF.
TEST(SourceTextTest, TakeSource) {
    const struct {
        SourceProblem::Kind expected;
        std::string bytes;
    } cases[] = {
        {SourceProblem::kNone, "program p;"},
        {SourceProblem::kUtf16Mark, "\xFF\xFEp"},
        {SourceProblem::kUtf16Nuls, std::string("p\0r\0", 4)},
        {SourceProblem::kUtf16Nuls, std::string("\0p", 2)},     // one pair is enough
        {SourceProblem::kUtf16Nuls, std::string("p\0r", 3)},
        {SourceProblem::kNone, "p"},                            // one byte has no pair to judge
        {SourceProblem::kNone, std::string("\0\0", 2)},  // no text at all, but no UTF-16 either
        {SourceProblem::kNotInCodePage, "ab\xF0\x9F\x98\x80"},
        {SourceProblem::kTooLarge, std::string(kMaxSourceBytes + 1, 'a')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.substr(0, 8));
        std::string bytes = c.bytes;
        SourceProblem problem;
        EXPECT_EQ(c.expected == SourceProblem::kNone, TakeSource(bytes, SourceEncoding::kAuto, problem));
        EXPECT_EQ(c.expected, problem.kind);
    }
    std::string emoji = "\xF0\x9F\x98\x80";
    SourceProblem problem;
    ASSERT_FALSE(TakeSource(emoji, SourceEncoding::kAuto, problem));
    EXPECT_EQ("\xF0\x9F\x98\x80 1F600", ProblemCharacter(problem) + " " + ProblemCode(problem));
}

TEST(SourceTextTest, Detection) {
    EXPECT_EQ(SourceEncoding::kWindows1251, DetectSourceEncoding("abc", 3));  // ASCII alone
    EXPECT_EQ(SourceEncoding::kUtf8, DetectSourceEncoding("\xEF\xBB\xBF", 3));
    EXPECT_EQ(SourceEncoding::kUtf8, DetectSourceEncoding("я", 2));
    EXPECT_EQ(SourceEncoding::kWindows1251, DetectSourceEncoding("\xFF", 1));
}

// Plain ASCII is skipped a block at a time: a byte of the high half is
// still seen at either edge of a block and past the last whole block.
TEST(SourceTextTest, DetectionAroundAsciiBlocks) {
    const struct {
        std::size_t at;      // ASCII bytes in front of the high bytes
        const char* high;    // then these, then ASCII up to 200 bytes
        SourceEncoding expected;
    } cases[] = {
        {0, "\xFF", SourceEncoding::kWindows1251},
        {63, "\xFF", SourceEncoding::kWindows1251},
        {64, "\xFF", SourceEncoding::kWindows1251},
        {127, "\xFF", SourceEncoding::kWindows1251},
        {199, "\xFF", SourceEncoding::kWindows1251},  // the last byte, past the last whole block
        {63, "\xD1\x8F", SourceEncoding::kUtf8},  // "я" across two blocks
        {64, "\xD1\x8F", SourceEncoding::kUtf8},
        {198, "\xD1\x8F", SourceEncoding::kUtf8},
        {63, "\xD1", SourceEncoding::kWindows1251},  // a cut sequence at a block's edge
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at << " " << c.high);
        std::string bytes = std::string(c.at, 'a') + c.high;
        bytes.resize(std::max<std::size_t>(bytes.size(), 200), 'a');
        EXPECT_EQ(c.expected, DetectSourceEncoding(bytes.data(), bytes.size()));
    }
}

}  // namespace
}  // namespace minipas
