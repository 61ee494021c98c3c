#include "format.h"

#include <gtest/gtest.h>

#include "helpers.h"

namespace minipas::test {
namespace {

TEST(FormatTest, DefaultSourceGivesTheTwelveFormattedLines) {
    Translation t;
    t.Through(1);
    EXPECT_EQ(
        "PROGRAM LUM;|VAR A,B:INTEGER;|      C:INTEGER|BEGIN|  A:=B;|  A:=C;|  CASE A OF |"
        "    5: C:=B;|   10: B:=C;|  END|  C:=A|END",
        Joined(t.Memo(kMemo2)));
}

TEST(FormatTest, EdgeCases) {
    const struct {
        std::vector<std::string> source;
        std::string formatted;
    } cases[] = {
        {{}, ""},
        {{"begin", "", "   ", "end"}, "BEGIN|END"},  // blank lines are dropped
        {{"\t"}, "\t"},                           // a tab is not blank
        {{"\xC2\xA0"}, "\xC2\xA0"},               // nor is a no-break space
        {{"  case a of "}, "  CASE A OF "},       // spaces at both ends stay
        {{"ёж и x:=1"}, "ЁЖ И X:=1"},
        {{"   10: b:=c;"}, "   10: B:=C;"},
        {{"µ ї"}, "µ Ї"},  // µ has no capital in the code page
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formatted);
        Translation t(c.source);
        t.Through(1);
        EXPECT_EQ(c.formatted, Joined(t.Memo(kMemo2)));
    }
}

TEST(FormatTest, ResetsTablesAndEmptiesEveryResultPane) {
    Translation t;
    t.controller.RunAll();
    t.Type(kMemo3, {"typed by the user"});
    t.controller.RunPhase(1);
    t.controller.RunPhase(1);  // twice: the same text, still twelve keywords
    EXPECT_EQ(12, t.Memo(kMemo2).Count());
    for (PaneId id = kMemo3; id < kPaneCount; id = PaneId(id + 1))
        EXPECT_EQ(0, t.Memo(id).Count()) << "Memo" << id + 1;
    EXPECT_EQ(12, t.tables.KeywordTable.Count());
    EXPECT_EQ(0, t.tables.WordTable.Count() + t.tables.IdentifierTable.Count() +
                     t.tables.LiteralTable.Count() + t.tables.LexemeList.Count());
}

}  // namespace
}  // namespace minipas::test
