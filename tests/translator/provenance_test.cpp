/*
 * Checks that every phase 4 error maps back to the right source line and column, that the
 * example's provenance tables hold the expected links, and that minipas-batch --check reports
 * files as a real process. ErrorAt runs each source twice: once reading the place from the
 * recorded word spans, once with span recording off, so the place must be found by scanning the
 * formatted pane text. The two answers must agree. The example test turns each provenance list
 * into one string and compares it whole. The batch test writes source files into a TempDir and
 * runs them through Batch.
 */
#include "provenance.h"

#include <gtest/gtest.h>

#include "helpers.h"
#include "process.h"

namespace minipas::test {
namespace {

std::string Place(bool found, const PanePlace& place) {
    return found ? std::to_string(place.line + 1) + ":" + std::to_string(place.column + 1) : "ok";
}

// Where phase 4 failed, as minipas-batch --check writes it: LINE:COL from
// 1, or "ok" after a clean check; the same from the recorded word spans
// and from reading the formatted pane again, or both.
std::string ErrorAt(const std::vector<std::string>& source) {
    // The first run reads the place from the word spans its tables recorded during RunAll.
    Translation t(source);
    t.RunAll();
    PanePlace recorded, scanned;
    const std::string fromSpans = Place(ErrorPlace(t.tables, recorded), recorded);
    Translation unrecorded(source);
    unrecorded.tables.RecordWordSpans = false;
    unrecorded.RunAll();
    EXPECT_TRUE(unrecorded.tables.Origins.WordSpans.empty());
    const std::string fromScan = Place(ErrorPlaceByScan(unrecorded.tables, unrecorded.panes.memo[kMemo2], scanned), scanned);
    // If the two places agree, one of them is returned. Otherwise both are joined, so a failing
    // case shows which method went astray.
    return fromSpans == fromScan ? fromSpans : fromSpans + " against " + fromScan;
}

// Every message of phase 4, with the place of the word it failed on.
TEST(ProvenanceTest, ErrorPlaceOfEveryMessage) {
    // head is exactly 30 characters, so later columns count on from it: in head + " case 5 of",
    // "case" starts at column 32 and the selector "5" at column 37, as the first CASE row expects.
    const std::string head = "program p; var a:integer begin";  // "begin" ends at column 30
    const struct {
        const char* name;
        std::string expected;
        std::vector<std::string> source;
    } cases[] = {
        {"1 no PROGRAM", "2:3", {"", "  progra p;"}},
        {"1 no word at all", "1:1", {"", "   "}},
        {"2 no program name", "1:9", {"program 5;"}},
        {"3 no semicolon", "2:1", {"program p", "var a:integer begin end"}},
        {"4 no declarations", "2:1", {"program p;", "begin end"}},
        {"5 repeated variable", "3:3", {"program p;", "var a,", "  a:integer begin end"}},
        {"6 no variable name", "1:19", {"program p; var a, , b:integer begin end"}},
        {"7 no colon", "1:18", {"program p; var a b:integer begin end"}},
        {"8 unknown type", "1:18", {"program p; var a:real begin end"}},
        {"9 no BEGIN, after blank lines", "4:3", {"program p; var a:integer", "", "", "  a:=a end"}},
        {"10 no selector", "1:37", {head + " case 5 of end end"}},
        {"11 no OF", "1:39", {head + " case a 5: a:=a; end end"}},
        {"12 no label", "1:42", {head + " case a of b: a:=a; end end"}},
        {"13 no colon after the label", "1:44", {head + " case a of 5 a:=a; end end"}},
        {"14 no variable in an assignment", "2:6", {head, "  a:=5 end"}},
        {"14 the target is a ':=' split over two lines", "1:32", {head + " :", "= a end"}},
        {"14 after a ':=' split over two lines", "2:2", {head + " a:", "=5 end"}},
        {"15 no ':='", "2:5", {head, "  a = a end"}},
        {"16 no END: an early end, just after the last word", "1:36", {head + " a:=a"}},
        {"16 no END after blank lines at the end", "2:5", {head, "a:=a", "", ""}},
        {"17 no errors", "ok", {head + " a:=a end"}},
    };
    // The trace names the case, so a failure shows which message went wrong.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, ErrorAt(c.source));
    }
}

// The example's provenance, one string per kind of link.
TEST(ProvenanceTest, ExampleProgram) {
    Translation t;
    t.RunAll();
    const Provenance& p = t.tables.Origins;
    std::string formatted, words, blocks;
    // FormattedSource gives a source line for each formatted line; for the example this is simply
    // 0 to 11.
    for (std::int32_t line : p.FormattedSource)
        formatted += std::to_string(line) + " ";
    // Each span is written zero-based as line:column, with "-line:column" added only when the word
    // ends elsewhere; "0:0-0:6" is the seven letters of the first word.
    for (const WordSpan& w : p.WordSpans)
        words += std::to_string(w.first.line) + ":" + std::to_string(w.first.column) +
                 (w.last == w.first ? "" : "-" + std::to_string(w.last.line) + ":" + std::to_string(w.last.column)) + " ";
    for (const AsmBlock& b : p.AsmBlocks)
        blocks += std::to_string(b.firstLine) + "+" + std::to_string(b.lineCount) + "<" +
                  (b.identifier ? "id" + std::to_string(b.identifier)
                                : std::to_string(b.firstLexeme) + "-" + std::to_string(b.lastLexeme)) + " ";
    EXPECT_EQ("0 1 2 3 4 5 6 7 8 9 10 11 ", formatted);
    EXPECT_EQ("0:0-0:6 0:8-0:10 0:11 1:0-1:2 1:4 1:5 1:6 1:7 1:8-1:14 1:15 2:6 2:7 2:8-2:14 3:0-3:4 "
              "4:2 4:3-4:4 4:5 4:6 5:2 5:3-5:4 5:5 5:6 6:2-6:5 6:7 6:9-6:10 7:4 7:5 7:7 7:8-7:9 7:10 "
              "7:11 8:3-8:4 8:5 8:7 8:8-8:9 8:10 8:11 9:2-9:4 10:2 10:3-10:4 10:5 11:0-11:2 ",
              words);
    EXPECT_EQ("1+1<id2 2+1<id3 3+1<id4 12+4<15-17 16+4<19-21 20+21<23-38 41+4<39-41 ", blocks);
    EXPECT_EQ(nullptr, AsmBlockOfLine(t.tables, 0));  // "Data Segment"
    ASSERT_NE(nullptr, AsmBlockOfLine(t.tables, 25));
    EXPECT_EQ(23, AsmBlockOfLine(t.tables, 25)->firstLexeme);  // inside the CASE
    PanePlace place;
    // Word 16 is the span "4:3-4:4" in the list above, and the place given is that span's first
    // position.
    ASSERT_TRUE(SourcePlaceOfWord(t.tables, 16, false, place));  // the ":=" of "a:=b"
    EXPECT_EQ((PanePlace{4, 3}), place);
}

// minipas-batch --check as a teacher runs it over several files.
TEST(ProvenanceTest, CheckSeveralFiles) {
    TempDir dir;
    WriteFile(dir.File("good.pas"), ReadFile(MINIPAS_EXAMPLES "/lum.pas"));
    WriteFile(dir.File("bad.pas"), "program p;\r\nvar a:integer\r\n\r\nbegin\r\n  a:=5\r\nend\r\n");
    WriteFile(dir.File("late.pas"), "program p;\nvar a:integer\rbegin a:\r\n= a");
    const std::string good = dir.File("good.pas"), bad = dir.File("bad.pas"), late = dir.File("late.pas");
    const struct {
        std::string arguments;
        int status;
        std::string out, errStart;
    } cases[] = {
        {"--check " + good, 0, "", ""},
        {"--check --verbose " + good + " " + bad, 1,
         good + ": ok\n" + bad + ":5:6: error: Не найдено имя переменной в операторе присваивания\n", ""},
        {"--check " + bad + " " + late, 1,
         bad + ":5:6: error: Не найдено имя переменной в операторе присваивания\n" + late +
             ":4:4: error: Не найден конец раздела операторов: \"END\"\n",
         ""},
        {"--check " + dir.File("none.pas") + " " + bad, 2,
         bad + ":5:6: error: Не найдено имя переменной в операторе присваивания\n",
         "minipas-batch: cannot read '" + dir.File("none.pas") + "'"},
        {"--check -- " + good, 0, "", ""},
        {"--check", 2, "", "minipas-batch: no file given"},
        {"--check --pane 8 " + good, 2, "", "minipas-batch: --check writes no pane"},
        {"--verbose " + good, 2, "", "minipas-batch: --verbose goes with --check"},
    };
    // Status 1 means some file had errors, and 2 a usage or read problem. A missing file still
    // yields 2 after the other file has been checked. Only the start of stderr is compared.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        Outcome r = Batch(c.arguments);
        EXPECT_EQ(c.status, r.status);
        EXPECT_EQ(c.out, r.out);
        EXPECT_TRUE(r.err.starts_with(c.errStart)) << r.err;
    }
}

}  // namespace
}  // namespace minipas::test
