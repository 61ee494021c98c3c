// minipas-batch run as a real process.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>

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
        {"--encoding koi8 x.pas", "minipas-batch: unknown encoding 'koi8' (cp1251, utf8 or auto)"},
        {"x.pas --encoding", "minipas-batch: --encoding needs cp1251, utf8 or auto"},
        {"/nonexistent/x.pas", "minipas-batch: cannot read '/nonexistent/x.pas': No such file or directory"},
        {"/", "minipas-batch: cannot read '/': Is a directory"},
        {"--tree --pane 3 x.pas", "minipas-batch: --tree writes the tree: leave out --pane, --check and --run"},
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

// The program on the About window's notebook page (scripts/make-pictures
// draws it from this file) is one that minipas translates.
TEST(BatchTest, TheAboutPictureProgramTranslatesCleanly) {
    Outcome r = Batch(MINIPAS_ABOUT_PROGRAM);
    EXPECT_EQ(0, r.status) << r.err;
    EXPECT_NE(std::string::npos, r.out.find("     mov AX,B\r\n     mov A,AX\r\n"));  // as written beside it
}

// One program in four files: Windows-1251, UTF-8 with and without a
// byte-order mark, and UTF-8 with a character Windows-1251 lacks; each
// read as asked, the source pane written back.
TEST(BatchTest, SourceEncodings) {
    const std::string program = "program ёж;\r\nvar a:integer\r\nbegin a:=a end\r\n";
    const std::string utf8 = program, cp1251 = minipas::Cp1251FromUtf8(program);
    const std::string kSaveAs = "save it as UTF-8 or Windows-1251";
    const struct {
        std::string bytes, args;
        int status;
        std::string out;  // the source pane, or the start of the message
    } cases[] = {
        {cp1251, "", 1, cp1251},
        {utf8, "", 1, cp1251},
        {"\xEF\xBB\xBF" + utf8, "", 1, cp1251},
        {"\xEF\xBB\xBF" + utf8, "--encoding utf8", 1, cp1251},
        {utf8, "--encoding=cp1251", 1, utf8},                       // taken byte for byte
        {cp1251, "--encoding auto", 1, cp1251},
        {cp1251, "--encoding utf8", 2, "line 1, column 9: not valid UTF-8"},
        {"program p;\nbegin\n  a:=1 € 中\n", "", 2, "line 3, column 10: the character U+4E2D is not in Windows-1251 (--encoding cp1251 reads the file as Windows-1251)"},
        {"\xFF\xFEp\0;\0", "", 2, "the file is UTF-16 (it starts with a UTF-16 byte-order mark): " + kSaveAs},
        {"\xFE\xFF\0p\0;", "--encoding cp1251", 2, "the file is UTF-16 (it starts with a UTF-16 byte-order mark): " + kSaveAs},
        {std::string("p\0r\0o\0g\0", 8), "", 2, "the file is UTF-16 (every other byte is NUL): " + kSaveAs},
        {std::string("\0p\0r\0o\0g", 8), "--encoding utf8", 2, "the file is UTF-16 (every other byte is NUL): " + kSaveAs},
        {"p", "", 1, "p"},  // one byte is a source like any other
    };
    TempDir dir;
    const std::string path = dir.File("encoding.pas");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args + " " + c.bytes);
        WriteFile(path, c.bytes);
        Outcome r = Batch(c.args + " --pane 1 " + path);
        EXPECT_EQ(c.status, r.status);
        if (c.status == 1) {  // "ёж" is no name: the check fails, the pane is still written
            EXPECT_EQ(c.out, r.out);
        } else {
            EXPECT_EQ("", r.out);  // nothing translated
            EXPECT_EQ("minipas-batch: cannot read '" + path + "': " + c.out + "\n", r.err);
        }
    }
    WriteFile(path, "\xEF\xBB\xBFprogram p;\nvar a:integer\nbegin a:=a end\n");
    EXPECT_EQ(minipas::Cp1251FromUtf8("Ошибок нет.\r\n"), Batch("--pane 7 " + path).out);  // the mark is no word
}

// A pseudo-terminal in raw mode: what minipas-batch writes to it arrives
// unchanged, without the terminal's own LF to CR LF.
class Terminal {
public:
    Terminal() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
            return;
        path_ = ptsname(master_);
        slave_ = open(path_.c_str(), O_RDWR | O_NOCTTY);
        termios mode{};
        tcgetattr(slave_, &mode);
        cfmakeraw(&mode);
        tcsetattr(slave_, TCSANOW, &mode);
    }
    ~Terminal() {
        close(slave_);
        close(master_);
    }
    bool Open() const { return slave_ >= 0; }
    // Runs minipas-batch with its standard output on the terminal, and
    // returns what it wrote.
    std::string Batch(const std::string& arguments) {
        std::string command = std::string(MINIPAS_BATCH) + " " + arguments + " >" + path_;
        EXPECT_EQ(0, std::system(command.c_str())) << command;
        std::string out;
        char buffer[4096];
        pollfd ready{master_, POLLIN, 0};
        while (poll(&ready, 1, 200) > 0) {
            ssize_t n = read(master_, buffer, sizeof buffer);
            if (n <= 0)
                break;
            out.append(buffer, static_cast<std::size_t>(n));
        }
        return out;
    }

private:
    int master_ = -1, slave_ = -1;
    std::string path_;
};

TEST(BatchTest, TerminalGetsUtf8UnlessTold) {
    Terminal terminal;
    ASSERT_TRUE(terminal.Open());
    const std::string lum = kExamples + "/lum.pas";
    const struct {
        std::string expected, args;
    } cases[] = {
        {"Ошибок нет.\n", "--pane 7"},
        {"Ошибок нет.\n", "--pane 7 --cp1251 --utf8"},  // the last one given counts
        {minipas::Cp1251FromUtf8("Ошибок нет.\r\n"), "--pane 7 --cp1251"},
        {ReadFile(kExamples + "/lum.asm"), "--pane 8 --cp1251"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        EXPECT_EQ(c.expected, terminal.Batch(c.args + " " + lum));
    }
    std::string asmText = terminal.Batch(lum);  // the streamed pane too
    EXPECT_EQ(0u, asmText.find("Data Segment\n")) << asmText.substr(0, 40);
    EXPECT_EQ(std::string::npos, asmText.find('\r'));
    EXPECT_EQ(minipas::Cp1251FromUtf8("Ошибок нет.\r\n"), Batch("--pane 7 " + lum).out);  // a file: as saved
    EXPECT_EQ("Ошибок нет.\n", Batch("--pane 7 --utf8 " + lum).out);
}

}  // namespace
