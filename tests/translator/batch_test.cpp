// minipas-batch run as a real process.
#include <gtest/gtest.h>

#include "codepage.h"
#include "process.h"

namespace {

using namespace minipas::test;

const std::string kExamples = MINIPAS_EXAMPLES;

TEST(BatchTest, ExampleByteForByte) {
    const struct {
        std::string args;
        std::string expectedFile;
    } cases[] = {
        {"", "lum.asm"},
        {"--pane 8", "lum.asm"},
        {"--pane=456", "lum.lex"},
        {"--pane 1", "lum.pas"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        Outcome r = Batch(c.args + " " + kExamples + "/lum.pas");
        EXPECT_EQ(0, r.status);
        EXPECT_EQ(ReadFile(kExamples + "/" + c.expectedFile), r.out);
        EXPECT_EQ("", r.err);
    }
}

TEST(BatchTest, PanesAndUtf8) {
    Outcome r = Batch("--pane 7 --utf8 " + kExamples + "/lum.pas");
    EXPECT_EQ("Ошибок нет.\n", r.out);
    r = Batch("--pane 2 - < " + kExamples + "/lum.pas");  // standard input
    EXPECT_EQ(0u, r.out.find("PROGRAM LUM;\r\nVAR A,B:INTEGER;\r\n      C:INTEGER\r\n"));
}

TEST(BatchTest, SourceLineEndsAndLastLine) {
    TempDir dir;
    std::string path = dir.File("ends.pas");
    WriteFile(path, "a\rb\nc\r\nd");  // lone CR, lone LF, CR LF, no final break
    EXPECT_EQ("a\r\nb\r\nc\r\nd", Batch("--pane 1 " + path).out);
    EXPECT_EQ("A\r\nB\r\nC\r\nD\r\n", Batch("--pane 3 " + path).out);
}

TEST(BatchTest, SyntaxErrorGivesStatusOneAndTheMessage) {
    TempDir dir;
    std::string path = dir.File("bad.pas");
    WriteFile(path, minipas::Cp1251FromUtf8("begin ёж end\r\n"));
    Outcome r = Batch(path);
    EXPECT_EQ(1, r.status);
    EXPECT_EQ("", r.out);  // phase 5 did not run: its pane is empty
    EXPECT_EQ("не найдено PROGRAM\n", r.err);
    EXPECT_EQ(minipas::Cp1251FromUtf8("не найдено PROGRAM\r\n"), Batch("--pane 7 " + path).out);
}

TEST(BatchTest, UsageErrorsAndUnreadableFiles) {
    const struct {
        std::string args;
        std::string errStart;
    } cases[] = {
        {"", "minipas-batch: no file given"},
        {"--pane", "minipas-batch: --pane needs a code"},
        {"--pane 9 x.pas", "minipas-batch: unknown pane code '9'"},
        {"--frobnicate x.pas", "minipas-batch: unknown option '--frobnicate'"},
        {"a.pas b.pas", "minipas-batch: more than one file given"},
        {"/nonexistent/x.pas", "minipas-batch: cannot read '/nonexistent/x.pas': No such file or directory"},
        {"/", "minipas-batch: cannot read '/': Is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        Outcome r = Batch(c.args);
        EXPECT_EQ(2, r.status);
        EXPECT_EQ("", r.out);
        EXPECT_EQ(0u, r.err.find(c.errStart)) << r.err;
    }
    Outcome help = Batch("--help");
    EXPECT_EQ(0, help.status);
    EXPECT_EQ(0u, help.out.find("usage: minipas-batch"));
}

}  // namespace
