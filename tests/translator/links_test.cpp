// The links model: which links hold after runs and edits by hand, what a
// place in a pane stands for and its counterparts, the per-line indexes,
// and the tooltips' facts. The window only draws what these say.
#include "links.h"

#include <gtest/gtest.h>

#include "helpers.h"

namespace minipas::test {
namespace {

// A translation and its links, driven by steps: "F10", a phase "1".."5",
// "e3" an edit by hand of Memo3, "busy" (phases about to run), "reset".
struct Linked : Translation {
    Links links{tables};

    explicit Linked(const std::vector<std::string>& sourceUtf8 = DefaultSource()) : Translation(sourceUtf8) {}
    void Do(const std::string& steps) {
        for (const std::string& step : Words(steps)) {
            if (step == "F10") {
                RunAll();
                links.PhasesRan(1, 5);
            } else if (step[0] == 'e') {
                links.Edited(PaneId(step[1] - '1'));  // "e3": Memo3, kMemo3
            } else if (step == "busy") {
                links.RunStarting();
            } else if (step == "reset") {
                links.Reset();
            } else {
                controller.RunPhase(step[0] - '0');
                links.PhasesRan(step[0] - '0', step[0] - '0');
            }
        }
    }
    // The edges that hold, by their numbers in Links::Edge.
    std::string ValidEdges() const {
        std::string out;
        for (int e = 0; e < Links::kEdgeCount; ++e)
            if (links.Valid(Links::Edge(e)))
                out += std::to_string(e);
        return out;
    }
};

std::string PlaceText(const PanePlace& p) { return std::to_string(p.line) + ":" + std::to_string(p.column); }

// The marks of a place, pane by pane: "M3[14-16] M1[4:2-4:5]"; lines from
// 0, a span as first and last byte.
std::string MarksText(const Links& links, PaneId pane, std::int32_t line, std::int32_t column) {
    const Links::Marks marks = links.MarksOf(links.FocusAt(pane, line, column));
    std::string out;
    for (int p = kMemo1; p < kPaneCount; ++p) {
        std::string items;
        for (const Links::Range& r : marks.lines[p])
            items += (items.empty() ? "" : ",") + std::to_string(r.first) +
                     (r.second == r.first ? "" : "-" + std::to_string(r.second));
        if (p <= kMemo2)
            for (const WordSpan& s : marks.spans[p])
                items += (items.empty() ? "" : ",") + PlaceText(s.first) + "-" + PlaceText(s.last);
        if (!items.empty())  // M1 for kMemo1
            out += (out.empty() ? "M" : " M") + std::to_string(p + 1) + "[" + items + "]";
    }
    return out;
}

// Each link drops with an edit of a pane at its end and with a new run of
// an earlier phase, and comes back when its phase runs again.
TEST(LinksTest, WhichLinksHold) {
    const struct {
        std::string steps, expected;
    } cases[] = {
        {"F10", "01234567"},
        {"1 2", "012"},
        {"F10 e1", "1234567"},
        {"F10 e2", "234567"},
        {"F10 e3", "0134567"},
        {"F10 e3 3", "01456"},  // phase 3 read an edited word pane: word x is not lexeme x
        {"F10 e3 2 3", "0123456"},
        {"F10 e4 e5 e6", "01237"},
        {"F10 e7 e8", "0123456"},
        {"F10 e8 5", "01234567"},
        {"F10 e1 1", "0"},
        {"F10 busy", ""},
        {"F10 busy 5", "01234567"},
        {"F10 reset", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps);
        Linked t;
        t.Do(c.steps);
        EXPECT_EQ(c.expected, t.ValidEdges());
    }
}

// The example program: an item at a place of each pane and its
// counterparts in the others (lines from 0).
TEST(LinksTest, CounterpartsOfAPlace) {
    Linked t;
    t.Do("F10");
    const struct {
        const char* name;
        PaneId pane;
        std::int32_t line, column;
        std::string expected;
    } cases[] = {
        {"the a of a:=b in the source", kMemo1, 4, 2, "M2[4:2-4:2] M3[14] M4[1] M6[14] M8[12-15]"},
        {"just after the a", kMemo1, 4, 3, "M2[4:3-4:4] M3[15] M6[15] M8[12-15]"},
        {"a blank in the source", kMemo1, 4, 0, "M2[4]"},
        {"BEGIN in the formatted text", kMemo2, 3, 0, "M1[3:0-3:4] M3[13] M6[13]"},
        {"past BEGIN in the formatted text", kMemo2, 3, 9, "M1[3]"},
        {"the word B in Memo3", kMemo3, 16, 0, "M1[4:5-4:5] M2[4:5-4:5] M4[2] M6[16] M8[12-15]"},
        {"identifier A: all its uses and its data line", kMemo4, 1, 0,
         "M1[1:4-1:4,4:2-4:2,5:2-5:2,6:7-6:7,10:5-10:5] M2[1:4-1:4,4:2-4:2,5:2-5:2,6:7-6:7,10:5-10:5] "
         "M3[4,14,18,23,40] M6[4,14,18,23,40] M8[1]"},
        {"literal 10: its uses, not their statements", kMemo5, 1, 0, "M1[8:3-8:4] M2[8:3-8:4] M3[31] M6[31]"},
        {"the lexeme := in Memo6", kMemo6, 15, 0, "M1[4:3-4:4] M2[4:3-4:4] M3[15] M8[12-15]"},
        {"a statement's line in Memo8", kMemo8, 13, 0, "M1[4:2-4:5] M2[4:2-4:5] M3[14-16] M6[14-16]"},
        {"a data line in Memo8", kMemo8, 2, 0,
         "M1[1:6-1:6,4:5-4:5,7:10-7:10,8:7-8:7] M2[1:6-1:6,4:5-4:5,7:10-7:10,8:7-8:7] M3[6,16,29,33] "
         "M4[2] M6[6,16,29,33]"},
        {"a frame line in Memo8", kMemo8, 0, 0, ""},
        {"past the last line", kMemo3, 1000, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, MarksText(t.links, c.pane, c.line, c.column));
    }
}

// Words picked as a node of the check's tree mark, beside their texts,
// all they were translated into: the blocks of their statements and the
// data lines of the variables they declare, runs that meet merged.
TEST(LinksTest, CounterpartsOfWords) {
    Linked t;
    t.Do("F10");
    const struct {
        const char* name;
        std::int32_t first, last;
        std::string expected;  // Memo8's runs, from 0
    } cases[] = {
        {"the heading", 1, 3, ""},
        {"one group of names", 5, 10, "1-2"},
        {"the declarations", 4, 13, "1-3"},
        {"an assignment", 15, 18, "12-15"},
        {"an alternative of the CASE: its CASE", 29, 33, "20-40"},
        {"the statements", 14, 42, "12-44"},
        {"the whole program", 1, 42, "1-3,12-44"},
        {"the END after the last word", 42, 45, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Links::Marks marks = t.links.MarksOf(t.links.FocusOfWords(c.first, c.last));
        std::string runs;
        for (const Links::Range& r : marks.lines[kMemo8])
            runs += (runs.empty() ? "" : ",") + std::to_string(r.first) + "-" + std::to_string(r.second);
        EXPECT_EQ(c.expected, runs);
    }
}

// What the marks stand for: the last caret, line or words chosen, or the
// item the pointer rests on since.
TEST(LinksTest, MarkedItem) {
    Linked t;
    t.Do("F10");
    MarkedItem item;
    auto marks = [&] { return t.links.MarksOf(item.Focus(t.links)).lines[kMemo3]; };
    using Lines = std::vector<Links::Range>;
    EXPECT_EQ(Lines{}, marks());
    item.Choose(kMemo1, {4, 2});  // the caret on the a of a:=b
    EXPECT_EQ((Lines{{14, 14}}), marks());
    item.Rest(kMemo6, {0, 0});  // the pointer on lexeme 1, PROGRAM
    EXPECT_EQ((Lines{{0, 0}}), marks());
    EXPECT_TRUE(item.Resting());
    item.RestEnded();
    EXPECT_EQ((Lines{{14, 14}}), marks());
    item.Rest(kMemo6, {0, 0});
    item.ChooseWords(15, 18);  // a node of the tree, picked: the latest wins
    EXPECT_FALSE(item.Resting());
    EXPECT_EQ((Lines{{14, 17}}), marks());
    item.Rest(kMemo6, {0, 0});
    item.RestEnded();
    EXPECT_EQ((Lines{{14, 17}}), marks());
    EXPECT_EQ(std::nullopt, item.ChosenPane());
    item.Choose(kMemo8, {13, 0});  // the run's line about to run
    EXPECT_EQ(kMemo8, item.ChosenPane());
    EXPECT_EQ((Lines{{14, 16}}), marks());
    item.Forget();
    EXPECT_EQ(Lines{}, marks());
}

// Broken links mark nothing through them: after Memo3 is edited, a word
// links the texts to the lexemes no more; while phases run, nothing links.
TEST(LinksTest, BrokenLinksMarkNothing) {
    Linked t;
    t.Do("F10 e3");
    EXPECT_EQ("M2[4:2-4:2] M4[1] M6[14] M8[12-15]", MarksText(t.links, kMemo1, 4, 2));
    t.Do("busy");
    EXPECT_EQ("", MarksText(t.links, kMemo1, 4, 2));
}

// The per-line indexes the look-ups use, over the whole example.
TEST(LinksTest, Indexes) {
    Linked t({"program p; var a,b:integer begin a:", "=b;", "", "  case b of 10: b:=a; end end"});
    t.Do("F10");
    const Links& links = t.links;
    std::string words;  // WordAt, for every place of the formatted text's lines 0 and 1
    for (std::int32_t line = 0; line < 2; ++line) {
        for (std::int32_t column = 0; column < 37; ++column)
            words += std::to_string(links.WordAt(line, column)) + " ";
        words += "| ";
    }
    EXPECT_EQ("1 1 1 1 1 1 1 1 2 3 3 4 4 4 4 5 6 7 8 9 9 9 9 9 9 9 9 10 10 10 10 10 10 11 12 12 12 | "
              "12 13 14 14 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 | ",
              words);
    EXPECT_EQ(0, links.WordAt(-1, 0));
    EXPECT_EQ(0, links.WordAt(2, 0));  // the blank line
    std::string lines;  // FormattedLineOf, by source line
    for (std::int32_t line = -1; line <= 4; ++line)
        lines += std::to_string(links.FormattedLineOf(line)) + " ";
    EXPECT_EQ("-1 0 1 -1 2 -1 ", lines);  // the blank line has none
    std::string rows;  // LexemesOfRow and DataLineOf, by row
    for (std::int32_t lexemeClass : {kIdentifierClass, kLiteralClass})
        for (std::int32_t row = 0; row <= 4; ++row) {
            rows += std::to_string(row) + ":";
            for (std::int32_t x : links.LexemesOfRow(lexemeClass, row))
                rows += std::to_string(x) + ",";
            if (lexemeClass == kIdentifierClass)
                rows += "@" + std::to_string(links.DataLineOf(row));
            rows += " ";
        }
    EXPECT_EQ("0:@-1 1:2,@-1 2:5,11,22,@1 3:7,13,16,20,@2 4:@-1 0: 1:18, 2: 3: 4: ", rows);
    std::string statements;  // StatementOfLexeme: each lexeme's block's first line
    for (std::int32_t x = 0; x <= 25; ++x) {
        const AsmBlock* block = links.StatementOfLexeme(x);
        statements += block ? std::to_string(block->firstLine) + " " : "- ";
    }
    EXPECT_EQ("- - - - - - - - - - - 11 11 11 - 15 15 15 15 15 15 15 15 15 15 - ", statements);
}

// Words picked as a run (a node of the check's tree) mark the assembler
// lines of the statements and declarations among them, as one word of a
// statement marks its statement's lines.
TEST(LinksTest, AssemblerLinesOfWords) {
    Linked t({"program p; var a,b:integer begin a:=b; case b of 10: b:=a; end end"});
    t.Do("F10");
    const struct {
        const char* name;
        std::int32_t first, last;
        std::string expected;
    } cases[] = {
        {"a word of a statement", 12, 12, "11-14"},
        {"an assignment with its ';'", 11, 14, "11-14"},
        {"an assignment inside a CASE: the whole CASE", 20, 22, "15-26"},
        {"the declarations: their data lines, runs that meet merged", 4, 9, "1-2"},
        {"keywords alone", 1, 3, ""},
        {"the whole program", 1, 25, "1-2,11-26"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Links::Marks marks = t.links.MarksOf(t.links.FocusOfWords(c.first, c.last));
        std::string lines;
        for (const Links::Range& r : marks.lines[kMemo8])
            lines += (lines.empty() ? "" : ",") + std::to_string(r.first) +
                     (r.second == r.first ? "" : "-" + std::to_string(r.second));
        EXPECT_EQ(c.expected, lines);
    }
}

// A row used more often than can be marked gives its first uses only.
TEST(LinksTest, ManyUsesAreCut) {
    std::string body;
    for (std::size_t i = 0; i < Links::kMaxMarks; ++i)
        body += "a:=a;";
    Linked t({"program p; var a:integer begin " + body + "a:=a end"});
    t.Do("F10");
    const std::vector<std::int32_t> uses = t.links.LexemesOfRow(kIdentifierClass, 2);
    ASSERT_EQ(Links::kMaxMarks, uses.size());
    EXPECT_EQ(5, uses.front());
    EXPECT_EQ(t.links.MarksOf(t.links.FocusAt(kMemo4, 1, 0)).spans[kMemo1].size(), Links::kMaxMarks);
}

// Tooltip texts that show each part plainly.
const Links::TipTexts kTips = {"%1 %2", {"1:%1 %2", "2:%1 %2", "3:%1 %2"}, "%1", "declares %1", " @%1"};

// What the tooltips say: a lexeme's word and table entry, an assembler
// line's statement (cut when long) and its source line, or declaration.
TEST(LinksTest, Tips) {
    std::string labels;
    for (int k = 1; k <= 9; ++k)
        labels += std::to_string(k) + ": a:=a; ";
    Linked t({"program p; var a:integer", "begin", "  case a of " + labels + "end", "end"});
    t.Do("F10");
    const std::string statement = "CASE A OF 1 : A := A ; 2 : A := A ; 3 : A := A ; 4 : A := A ; 5 : A := A ; 6 : A …";
    EXPECT_EQ("1 PROGRAM\n1:1 PROGRAM", t.links.LexemeTip(0, kTips));
    EXPECT_EQ("5 A\n2:2 A", t.links.LexemeTip(4, kTips));
    EXPECT_EQ("12 1\n3:1 1", t.links.LexemeTip(11, kTips));
    EXPECT_EQ("", t.links.LexemeTip(1000, kTips));
    EXPECT_EQ("declares A", t.links.StatementTip(1, kTips));
    EXPECT_EQ(statement + " @3", t.links.StatementTip(10, kTips));
    EXPECT_EQ("", t.links.StatementTip(0, kTips));
    t.Do("e3 3 4 5");  // the words no longer link: the table's texts, no source line
    EXPECT_EQ("2:2 A", t.links.LexemeTip(4, kTips));
    EXPECT_EQ(statement, t.links.StatementTip(10, kTips));
}

}  // namespace
}  // namespace minipas::test
