#include "words.h"

#include <gtest/gtest.h>

#include "helpers.h"

namespace minipas::test {
namespace {

// Splits formatted lines (written into Memo2 as a user would) and returns
// the words joined by "·".
std::string Split(const std::vector<std::string>& lines) {
    Translation t;
    t.Type(kMemo2, lines);
    SplitWords(t.tables, t.panes.View());
    EXPECT_EQ(t.tables.WordTable.Count(), t.Memo(kMemo3).Count());
    return Joined(t.Memo(kMemo3), "·");
}

TEST(WordsTest, DefaultSourceGivesFortyTwoWords) {
    Translation t;
    t.Through(2);
    EXPECT_EQ(
        "PROGRAM·LUM·;·VAR·A·,·B·:·INTEGER·;·C·:·INTEGER·BEGIN·A·:=·B·;·A·:=·C·;·CASE·A·OF·"
        "5·:·C·:=·B·;·10·:·B·:=·C·;·END·C·:=·A·END",
        Joined(t.Memo(kMemo3), "·"));
    EXPECT_EQ(42, t.tables.WordTable.Count());
}

TEST(WordsTest, EdgeCases) {
    const struct {
        std::vector<std::string> lines;
        std::string words;
    } cases[] = {
        {{"A  B "}, "A·B"},
        {{"A;"}, "A·;"},
        {{"A,,B"}, "A·,·,·B"},
        {{"A ; B"}, "A·;·B"},
        {{"A;B"}, "A·;·B"},
        {{"A: =B"}, "A·:=·B"},
        {{": ="}, ":="},
        {{"A :", "= B"}, "A·:=·B"},  // joined across a line break
        {{":=="}, ":=·="},
        {{"::="}, ":·:="},
        {{"B=:"}, "B·=·:"},
        {{"=A"}, "=·A"},
        {{"\tBEGIN"}, "\tBEGIN"},  // a tab separates nothing
        {{"X.Y+1"}, "X.Y+1"},
        {{"ABCDEFGHIJKLMNOPQRSTUVWXYZ:=1"}, "ABCDEFGHIJKLMNOPQRST·:=·1"},
        {{"A", "", "B"}, "A"},  // an empty line ends the reading
        {{"   ", "B"}, "B"},    // a line of spaces gives no word
        {{}, ""},
        {{"a:=b"}, "a·:=·b"},  // no upper-casing here
        {{";"}, ";"},
        {{"A;", ";"}, "A·;·;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        EXPECT_EQ(c.words, Split(c.lines));
    }
}

TEST(WordsTest, ScannerCallsOnOneLine) {
    // position, flag and word after each call on "  A:=B;"
    Tables tables;
    std::string line = "  A:=B;", word, trace;
    int position = 1;
    tables.ScannerFlag = 0;
    while (position <= static_cast<int>(line.size())) {
        WordScanner(tables, line, position, word);
        trace += "[" + word + "]" + std::to_string(position) + std::to_string(tables.ScannerFlag) + " ";
    }
    EXPECT_EQ("[]20 []30 [A]41 [:]50 [=]60 [B]71 [;]80 ", trace);
    position = 1;
    WordScanner(tables, ";", position, word);  // one call for a one-character line
    EXPECT_EQ(";", word);
    EXPECT_EQ(2, position);
    EXPECT_EQ(0, tables.ScannerFlag);
}

TEST(WordsTest, RunningTwiceGivesTheSameTable) {
    Translation t;
    t.Through(2);
    t.controller.RunPhase(2);
    EXPECT_EQ(42, t.tables.WordTable.Count());
    EXPECT_EQ(42, t.Memo(kMemo3).Count());
}

}  // namespace
}  // namespace minipas::test
