#include "linestore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tables.h"
#include "textpane.h"

namespace minipas {
namespace {

// Texts of lengths around the one-byte length limit and past a block.
std::string Text(std::size_t i) {
    static const std::size_t kLengths[] = {0, 1, 5, 127, 128, 129, 300, 16383, 16384, (1u << 20) + 7};
    std::size_t n = kLengths[i % 10] + (i % 10 < 9 ? 0 : i % 3);
    return std::string(n, static_cast<char>('A' + i % 26));
}

void ExpectSame(const std::vector<std::string>& want, const LineStore& store) {
    ASSERT_EQ(want.size(), store.Size());
    for (std::size_t i = 0; i < want.size(); ++i)  // in order
        ASSERT_EQ(want[i], store.At(i)) << "text " << i;
    for (std::size_t i = want.size(); i-- > 0;)  // backwards, each a search
        ASSERT_EQ(want[i], store.At(i)) << "text " << i;
    for (std::size_t i = 0; i < want.size(); i += 7)  // jumps across marks
        ASSERT_EQ(want[i], store.At(i)) << "text " << i;
}

TEST(LineStoreTest, TextsOfAnyLengthAcrossBlocks) {
    LineStore store;
    std::vector<std::string> want;
    for (std::size_t i = 0; i < 400; ++i) {
        want.push_back(Text(i));
        store.Append(want.back());
        ASSERT_EQ(want.back(), store.At(i));  // the newest, right after a read of it
    }
    ExpectSame(want, store);
}

TEST(LineStoreTest, ReadingOnWhileAppendingOpensNewBlocks) {
    LineStore store;
    std::vector<std::string> want;
    const std::string big(100000, 'x');
    for (std::size_t i = 0; i < 40; ++i) {  // eleven texts fill a block
        want.push_back(big + std::to_string(i));
        store.Append(want.back());
        if (i > 0) {
            ASSERT_EQ(want[i - 1], store.At(i - 1));  // the cursor then stands on text i
        }
    }
    ExpectSame(want, store);
}

TEST(LineStoreTest, PopBackThenAppend) {
    LineStore store;
    std::vector<std::string> want;
    for (std::size_t i = 0; i < 100; ++i) {
        want.push_back(Text(i));
        store.Append(want.back());
    }
    // Down across a mark (text 64) and the start of a block, then up again.
    for (int round = 0; round < 3; ++round) {
        for (int k = 0; k < 40; ++k) {
            store.At(store.Size() - 1);
            store.PopBack();
            want.pop_back();
        }
        ExpectSame(want, store);
        for (std::size_t i = 0; i < 45; ++i) {
            want.push_back(Text(i * 13 + round));
            store.Append(want.back());
        }
        ExpectSame(want, store);
    }
    store.Clear();
    want.clear();
    ExpectSame(want, store);
    store.Append(":");
    store.PopBack();
    store.Append(":=");
    ExpectSame({":="}, store);
}

// Replacing the last text, as the word splitter turns ":" into ":=", with
// reads before and after it, at the end of a block and with long texts.
TEST(LineStoreTest, ReplaceLastKeepsTheRest) {
    LineStore store;
    std::vector<std::string> want;
    const std::string big(100000, 'x');
    for (std::size_t i = 0; i < 300; ++i) {
        want.push_back(i % 37 == 0 ? big : Text(i));
        store.Append(want.back());
        if (i % 3 == 0) {
            store.At(i);  // the cursor on the text about to change...
            if (i > 0)
                store.At(i - 1);  // ...or on the one before it
            want.back() = i % 5 == 0 ? std::string(200, 'L') : ":=";
            store.ReplaceLast(want.back());
            ASSERT_EQ(want.back(), store.At(i));
        }
    }
    ExpectSame(want, store);
    store.Append("after");
    want.push_back("after");
    ExpectSame(want, store);
}

TEST(LineStoreTest, CopiesAreIndependent) {
    LineStore store;
    std::vector<std::string> want;
    for (std::size_t i = 0; i < 50; ++i) {
        want.push_back(Text(i * 3));
        store.Append(want.back());
    }
    LineStore copy(store);
    store.Append("only in the first");
    copy.PopBack();
    ExpectSame(std::vector<std::string>(want.begin(), want.end() - 1), copy);
    want.push_back("only in the first");
    ExpectSame(want, store);
}

// The word pane takes the word table's lines without a copy; afterwards
// each side sees its own changes only, and a copy of a pane is a pane of
// its own.
TEST(LineStoreTest, SharedLinesAreCopiedOnChange) {
    Tables t;
    for (const char* w : {"A", ":", "B"})
        t.AddWord(w);
    MemoryPane pane;
    pane.AddLines(t.WordTable.Lines());
    ASSERT_EQ(3, pane.Count());
    EXPECT_TRUE(pane.EndsWithLineBreak());
    t.WordTable.ReplaceLast(":=");  // the table changes, the pane does not
    t.AddWord("C");
    EXPECT_EQ("A|:|B", std::string(pane.Line(0)) + "|" + std::string(pane.Line(1)) + "|" + std::string(pane.Line(2)));
    EXPECT_EQ(":=", t.WordTable[3]);
    EXPECT_EQ(4, t.WordTable.Count());

    MemoryPane again;
    again.AddLines(t.WordTable.Lines());
    MemoryPane copy = again;
    again.Add("D");  // the pane changes, the table and the copy do not
    copy.Clear();
    EXPECT_EQ(5, again.Count());
    EXPECT_EQ(0, copy.Count());
    EXPECT_EQ(4, t.WordTable.Count());
    EXPECT_EQ("C", t.WordTable[4]);
    t.WordTable.Reset();
    EXPECT_EQ("A", std::string(again.Line(0)));
    MemoryPane moved = std::move(again);
    EXPECT_EQ(5, moved.Count());
    EXPECT_EQ(5, again.Count());  // a moved-from pane keeps its lines, shared

    MemoryPane filled({"X"});
    filled.AddLines(std::make_shared<LineStore>());  // no line: as it was
    Tables u;
    u.AddWord("Y");
    filled.AddLines(u.WordTable.Lines());  // a pane with text takes them one by one
    EXPECT_EQ("X", std::string(filled.Line(0)));
    EXPECT_EQ("Y", std::string(filled.Line(1)));
}

// A line given in parts is the line of the parts joined, in a pane of its
// own and in one that shares its lines with the word table.
TEST(LineStoreTest, PaneAddPartsJoinsThem) {
    Tables t;
    t.AddWord("A");
    MemoryPane pane;
    pane.AddLines(t.WordTable.Lines());
    pane.AddParts({"     mov ", "ABCDEFGHIJKLMNOPQRSTU", ",AX"});
    pane.AddParts({});
    pane.AddParts({"", "x", ""});
    std::string lines;
    for (int i = 0; i < pane.Count(); ++i)
        lines += std::string(pane.Line(i)) + "|";
    EXPECT_EQ("A|     mov ABCDEFGHIJKLMNOPQRSTU,AX||x|", lines);
    EXPECT_EQ(1, t.WordTable.Count());  // the table kept its own lines
}

// Line breaks as SetText splits them, checked against the pane's lines.
TEST(LineStoreTest, PaneSetTextSplitsEveryKindOfBreak) {
    const struct {
        std::string text, lines;
        bool endsWithBreak;
    } cases[] = {
        {"", "", false},
        {"a", "a|", false},
        {"a\r\nb\r\n", "a|b|", true},
        {"a\rb\nc\r\n\r\nd", "a|b|c||d|", false},
        {"\r\r\n\n", "|||", true},
        {"a\r", "a|", true},
        {"x\ry\rz", "x|y|z|", false},  // lone CRs only
    };
    for (const auto& c : cases) {
        MemoryPane pane;
        pane.SetText(c.text);
        std::string lines;
        for (int i = 0; i < pane.Count(); ++i)
            lines += std::string(pane.Line(i)) + "|";
        EXPECT_EQ(c.lines, lines) << c.text;
        EXPECT_EQ(c.endsWithBreak, pane.EndsWithLineBreak()) << c.text;
        bool ends = false;
        std::vector<std::string> split = SplitLines(c.text, &ends);
        EXPECT_EQ(static_cast<std::size_t>(pane.Count()), split.size()) << c.text;
        EXPECT_EQ(c.endsWithBreak, ends) << c.text;
    }
}

}  // namespace
}  // namespace minipas
