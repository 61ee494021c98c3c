/*
 * Tests phase 3, the lexical analysis. It reads the word pane (kMemo3) and fills the identifier
 * pane (kMemo4), the literal pane (kMemo5) and the lexeme pane (kMemo6), and it appends to
 * tables.LexemeList. In the pairs, class 2 rows index identifiers and class 3 rows index literals.
 */
#include "lexer.h"

#include <gtest/gtest.h>

#include "helpers.h"

namespace minipas::test {
namespace {

// Runs phase 3 on word pane lines; returns "lexemes / identifiers / literals".
std::string Lex(Translation& t, const std::vector<std::string>& words) {
    t.Type(kMemo3, words);
    std::int32_t before = t.tables.LexemeList.Count();
    LexicalAnalysis(t.tables, t.panes.View());
    // The list grows by exactly the lexemes shown, so each run adds its lexemes after the ones
    // already there instead of replacing them.
    EXPECT_EQ(before + t.Memo(kMemo6).Count(), t.tables.LexemeList.Count());
    return Joined(t.Memo(kMemo6), " ") + " / " + Joined(t.Memo(kMemo4), " ") + " / " + Joined(t.Memo(kMemo5), " ");
}

TEST(LexerTest, DefaultSource) {
    Translation t;
    t.Through(3);
    EXPECT_EQ(
        "<1,1> <2,1> <1,12> <1,2> <2,2> <1,8> <2,3> <1,10> <1,5> <1,12> <2,4> <1,10> <1,5> "
        "<1,3> <2,2> <1,9> <2,3> <1,12> <2,2> <1,9> <2,4> <1,12> <1,6> <2,2> <1,7> "
        "<3,1> <1,10> <2,4> <1,9> <2,3> <1,12> <3,2> <1,10> <2,3> <1,9> <2,4> <1,12> <1,4> "
        "<2,4> <1,9> <2,2> <1,4>",
        Joined(t.Memo(kMemo6), " "));
    EXPECT_EQ(R"(1."LUM"|2."A"|3."B"|4."C")", Joined(t.Memo(kMemo4)));
    EXPECT_EQ(R"(1."5"|2."10")", Joined(t.Memo(kMemo5)));
    // LexemeList counts from 1: entry 42 is the last pair shown, <1,4>.
    ASSERT_EQ(42, t.tables.LexemeList.Count());
    EXPECT_EQ((Lexeme{1, 4}), t.tables.LexemeList[42]);
}

// Long literals are cut to five characters and each one gets a new row, while "12345" reuses row
// 1. An empty word ends the scan, so "C" after it is never read. A repeated name keeps its one
// row.
TEST(LexerTest, EdgeCases) {
    const struct {
        std::vector<std::string> words;
        std::string result;
    } cases[] = {
        {{"123456", "123456", "12345"}, R"(<3,1> <3,2> <3,1> /  / 1."12345" 2."12345")"},
        {{}, " /  / "},
        {{"A", "B", "", "C"}, R"(<2,1> <2,2> / 1."A" 2."B" / )"},
        {{"begin"}, R"(<3,1> /  / 1."begin")"},        // lower case: a literal
        {{"A B"}, R"(<2,1> / 1."A B" / )"},            // a space inside a name
        {{"A", "A", "A"}, R"(<2,1> <2,1> <2,1> / 1."A" / )"},
        {{"INTEGER", "OF", "END", ":="}, "<1,5> <1,7> <1,4> <1,9> /  / "},
        {{"A1", "X+Y", "B_", "1A", "_X"}, R"(<2,1> <2,2> <2,3> <3,1> <3,2> / 1."A1" 2."X+Y" 3."B_" / 1."1A" 2."_X")"},
        {{"Я"}, R"(<3,1> /  / 1."Я")"},  // only Latin capitals start an identifier
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        Translation t;
        EXPECT_EQ(c.result, Lex(t, c.words));
    }
}

// The panes show only the latest run, while LexemeList keeps every run: 42 lexemes each time.
TEST(LexerTest, SecondRunAppendsToTheLexemeList) {
    Translation t;
    t.Through(3);
    std::string identifiers = Joined(t.Memo(kMemo4)), literals = Joined(t.Memo(kMemo5)), lexemes = Joined(t.Memo(kMemo6));
    t.controller.RunPhase(3);
    EXPECT_EQ(identifiers, Joined(t.Memo(kMemo4)));
    EXPECT_EQ(literals, Joined(t.Memo(kMemo5)));
    EXPECT_EQ(lexemes, Joined(t.Memo(kMemo6)));
    EXPECT_EQ(84, t.tables.LexemeList.Count());
    t.controller.RunPhase(3);  // a third run needs more than the first capacity of 100
    EXPECT_EQ(126, t.tables.LexemeList.Count());
}

// The second run shows one lexeme in Memo6, but Memo5 lists both rows, because the cut literal
// does not reuse the first one.
TEST(LexerTest, LongLiteralsGainAnEntryPerRun) {
    Translation t;
    Lex(t, {"123456"});
    EXPECT_EQ(R"(<3,2> /  / 1."12345" 2."12345")", Lex(t, {"123456"}));
    EXPECT_EQ(2, t.tables.LiteralTable.Count());
    EXPECT_EQ(2, t.tables.LexemeList.Count());
}

}  // namespace
}  // namespace minipas::test
