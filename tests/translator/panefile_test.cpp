/*
 * Tests how panes become file bytes. PaneFileBytes ends each line of a pane with CRLF, whatever
 * break the editor text used. SaveBytes takes a selector code and the panes' view and returns the
 * bytes, or nothing for a code it does not accept. The code "456" joins the identifier, literal
 * and lexeme panes into one CP1251 report.
 */
#include "panefile.h"

#include <gtest/gtest.h>

#include <optional>

#include "helpers.h"

namespace minipas::test {
namespace {

TEST(PaneFileTest, WholeTextOfAPane) {
    const struct {
        std::string text;   // as the editor holds it
        std::string bytes;  // what a save writes
    } cases[] = {
        {"", ""},
        {"a", "a"},
        {"a\n", "a\r\n"},
        {"a\r\nb", "a\r\nb"},
        {"a\rb\n\n", "a\r\nb\r\n\r\n"},
        {"\n", "\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        MemoryPane pane;
        pane.SetText(c.text);
        // A last line without a break stays without one ("a" saves as "a"). A trailing break of
        // any kind becomes CRLF.
        EXPECT_EQ(c.bytes, PaneFileBytes(pane));
    }
    MemoryPane added;
    added.Add("x");
    added.Add("y");
    EXPECT_EQ("x\r\ny\r\n", PaneFileBytes(added));  // filled line by line
}

TEST(PaneFileTest, TextPaneCountsNoEmptyLastLine) {
    MemoryPane pane;
    pane.SetText("a\r\n\r\nb\r\n");
    EXPECT_EQ(3, pane.Count());
    EXPECT_EQ("", std::string(pane.Line(1)));
    EXPECT_EQ("", std::string(pane.Line(3)));  // the read at Count
    EXPECT_EQ("", std::string(pane.Line(-1)));
    std::string longLine(10000, 'x');
    pane.SetText(longLine);
    EXPECT_EQ(longLine, std::string(pane.Line(0)));  // no line is cut
}

TEST(PaneFileTest, LexicalReport) {
    Translation empty;
    // With empty tables, each heading is still written and followed by a blank line.
    EXPECT_EQ(Cp1251FromUtf8("Таблица символических имён:\r\n\r\nТаблица литералов:\r\n\r\nСписок лексем :\r\n\r\n"),
              *SaveBytes("456", empty.panes.View()));
    Translation t;
    t.Through(3);
    std::string report = *SaveBytes("456", t.panes.View());
    EXPECT_EQ(0u, report.find(Cp1251FromUtf8("Таблица символических имён:\r\n1.\"LUM\"\r\n2.\"A\"\r\n3.\"B\"\r\n4.\"C\"\r\n\r\n"
                                       "Таблица литералов:\r\n1.\"5\"\r\n2.\"10\"\r\n\r\nСписок лексем :\r\n<1,1>\r\n")));
    // The 54 lines are 3 headings, 4 identifiers, 2 literals, 42 lexemes and 3 blank lines.
    EXPECT_EQ(54u, SplitLines(report).size());
    // That is 9 bytes: the last lexeme, its CRLF, and the blank line's CRLF.
    EXPECT_EQ("<1,4>\r\n\r\n", report.substr(report.size() - 9));
}

// Only the exact codes shown are accepted. "4" alone, an empty code, "45" and a trailing space
// write nothing.
TEST(PaneFileTest, SelectorCodes) {
    Translation t;
    t.controller.RunAll();
    const struct {
        std::string code;
        std::optional<PaneId> pane;  // none: nothing is written
    } cases[] = {{"1", kMemo1}, {"2", kMemo2}, {"3", kMemo3}, {"7", kMemo7}, {"8", kMemo8},
                 {"4", {}},     {"", {}},      {"45", {}},    {"1 ", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        auto bytes = SaveBytes(c.code, t.panes.View());
        ASSERT_EQ(c.pane.has_value(), bytes.has_value());
        if (c.pane) {
            EXPECT_EQ(PaneFileBytes(t.Memo(*c.pane)), *bytes);
        }
    }
    // The source pane is saved as typed, in lower case.
    EXPECT_EQ("program lum;\r\n", SaveBytes("1", t.panes.View())->substr(0, 14));  // its own case
    EXPECT_EQ(Cp1251FromUtf8("Ошибок нет.\r\n"), *SaveBytes("7", t.panes.View()));
}

}  // namespace
}  // namespace minipas::test
