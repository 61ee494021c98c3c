/*
 * Checks Tables and IndexedTable. It covers the twelve keywords that ResetTables builds, texts cut
 * on storage, lookups that give the first equal entry, and reads outside a table that give empty
 * values. It also covers growth past the first capacity, lexeme pairs kept whole at any value, and
 * an index that tells near-equal keys apart. Table indices run from 1, and Find gives 0 when
 * nothing matches.
 */
#include "tables.h"

#include <gtest/gtest.h>

namespace minipas {
namespace {

// Keywords are listed from 1 to Count, each delimiter marked with a trailing "d".
std::string KeywordList(const Tables& t) {
    std::string out;
    for (std::int32_t i = 1; i <= t.KeywordTable.Count(); ++i)
        out += t.KeywordTable[i].text + (t.KeywordTable[i].isDelimiter ? "d " : " ");
    return out;
}

// Entries are added to each table first, so the expectation of zero proves the reset emptied them.
TEST(TablesTest, ResetBuildsTheTwelveKeywordsAndEmptiesTheRest) {
    Tables t;
    t.AddWord("X");
    t.AddIdentifier("A");
    t.AddLiteral("5");
    t.AppendLexeme(2, 1);
    t.ResetTables();
    t.ResetTables();  // twice in a row: still twelve, never 24
    EXPECT_EQ("PROGRAM VAR BEGIN END INTEGER CASE OF ,d :=d :d =d ;d ", KeywordList(t));
    EXPECT_EQ(0, t.WordTable.Count() + t.IdentifierTable.Count() + t.LiteralTable.Count() +
                     t.LexemeList.Count());
    // ":" is 10th in the listed order, after "," and ":=".
    EXPECT_EQ(10, t.KeywordTable.Find(":"));
    EXPECT_TRUE(t.KeywordTable[10].isDelimiter);
    EXPECT_EQ(5, t.KeywordTable.Find("INTEGER"));
    EXPECT_FALSE(t.KeywordTable[5].isDelimiter);
    EXPECT_TRUE(t.IsDelimiterChar(';'));
    EXPECT_FALSE(t.IsDelimiterChar('.'));
}

// A mark of 2 appends a 13th entry whose character counts as a keyword character but not as a
// delimiter.
TEST(TablesTest, OnlyTheMarkOneMakesADelimiter) {
    Tables t;
    t.RegisterKeyword("X", 2);
    EXPECT_EQ(13, t.KeywordTable.Count());
    EXPECT_FALSE(t.KeywordTable[13].isDelimiter);
    EXPECT_TRUE(t.IsKeywordChar('X'));
    EXPECT_FALSE(t.IsDelimiterChar('X'));
    t.RegisterKeyword("Y", 1);
    EXPECT_TRUE(t.IsDelimiterChar('Y'));
}

// Literals are cut to five characters and typed INTEGER, and words to 20. An identifier keeps all
// 25 characters.
TEST(TablesTest, StoredTextsAreCut) {
    Tables t;
    t.AddLiteral("123456");
    t.AddWord("ABCDEFGHIJKLMNOPQRSTUVWXY");
    t.AddIdentifier("ABCDEFGHIJKLMNOPQRSTUVWXY");
    EXPECT_EQ("12345", t.LiteralTable[1].value);
    EXPECT_EQ("INTEGER", t.LiteralTable[1].type);
    EXPECT_EQ("ABCDEFGHIJKLMNOPQRST", t.WordTable[1]);
    EXPECT_EQ("ABCDEFGHIJKLMNOPQRSTUVWXY", t.IdentifierTable[1].name);  // identifiers stay whole
}

// "123456" is stored as "12345", so a later "12345" is found at entry 1. The longer text itself is
// never found.
TEST(TablesTest, FirstEqualEntryWinsAndOutsideReadsEmpty) {
    Tables t;
    t.AddLiteral("123456");  // stored as 12345
    t.AddLiteral("12345");
    EXPECT_EQ(1, t.LiteralTable.Find("12345"));
    EXPECT_EQ(0, t.LiteralTable.Find("123456"));
    // Indices 0, -7 and 3 (past the two entries) all read as empty. An empty lexeme list reads as
    // a default Lexeme.
    EXPECT_EQ("", t.LiteralTable[3].value);
    EXPECT_EQ("", t.LiteralTable[0].value);
    EXPECT_EQ("", t.WordTable[-7]);
    EXPECT_EQ(Lexeme{}, t.LexemeList[1]);
}

// With indices counted from 1, "A776", the 777th identifier added, is found at 777.
TEST(TablesTest, TablesGrowPastTheirFirstCapacities) {
    Tables t;
    for (int i = 0; i < 1000; ++i) {
        t.AddIdentifier("A" + std::to_string(i));
        t.AppendLexeme(2, i + 1);
    }
    EXPECT_EQ(1000, t.IdentifierTable.Count());
    EXPECT_EQ(1000, t.LexemeList.Count());
    EXPECT_EQ(777, t.IdentifierTable.Find("A776"));
}

// The lexeme list packs a pair into four bytes; pairs that do not fit so
// come back whole all the same.
TEST(TablesTest, LexemeListKeepsEveryPair) {
    // The pairs cover negative classes and indices, zero, values just under and at 1 << 30, and
    // the largest int32.
    Tables t;
    const Lexeme pairs[] = {{1, 12}, {2, 1}, {3, (1 << 30) - 1}, {0, 0}, {4, 1}, {2, -1},
                            {3, 1 << 30}, {-7, 5}, {1, 0}, {2, 2147483647}};
    for (const Lexeme& l : pairs)
        t.AppendLexeme(l.class_, l.index);
    ASSERT_EQ(10, t.LexemeList.Count());
    for (std::int32_t i = 1; i <= 10; ++i)
        EXPECT_EQ(pairs[i - 1], t.LexemeList[i]) << "lexeme " << i;
    // A read one past the last pair gives a default Lexeme.
    EXPECT_EQ(Lexeme{}, t.LexemeList[11]);
    t.ResetTables();
    t.AppendLexeme(1, 3);
    EXPECT_EQ((Lexeme{1, 3}), t.LexemeList[1]);
    EXPECT_EQ(Lexeme{}, t.LexemeList[4]);  // no pair kept aside outlives a reset
}

// Keys that share their first eight bytes, differ only in length or hold
// zero bytes are told apart; the first index of a key stays.
TEST(TablesTest, IndexTellsCloseKeysApart) {
    // The keys are: the empty key, one and two zero bytes, prefixes of each other, runs of K with
    // two different tails (from n of 8 on they share their first eight bytes), and 3000 short keys
    // to make the index grow.
    IndexedTable<int> index;
    std::vector<std::string> keys = {"", std::string(1, '\0'), std::string(2, '\0'), "A", "AB", "ABC"};
    for (int n = 1; n <= 40; ++n)
        for (char last : {'X', 'Y'})
            keys.push_back(std::string(n, 'K') + last);  // same head, other tails
    for (int i = 0; i < 3000; ++i)
        keys.push_back("V" + std::to_string(i));
    for (std::size_t i = 0; i < keys.size(); ++i)
        index.Append(0, keys[i]);
    // "A" is the fourth key, and Find keeps returning 4 after this second append.
    index.Append(0, "A");  // a later equal key changes nothing
    for (std::size_t i = 0; i < keys.size(); ++i)
        ASSERT_EQ(static_cast<std::int32_t>(i + 1), index.Find(keys[i])) << "key " << i;
    for (const char* absent : {"B", "ABCD", "V3000", "KKKKKKKKZ", "KKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKX"})
        EXPECT_EQ(0, index.Find(absent)) << absent;
    // Three zero bytes differ from the stored one- and two-byte keys only in length.
    EXPECT_EQ(0, index.Find(std::string(3, '\0')));
    index.Reset();
    EXPECT_EQ(0, index.Find("A"));
}

}  // namespace
}  // namespace minipas
