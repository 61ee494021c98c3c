// minipas-batch on inputs made to break it: binary bytes, enormous lines
// and files, odd line ends, huge tables. Each must give its clear result
// in reasonable time; a file larger than the batch front end holds is
// refused before anything is translated or written.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>

#include "texts.h"
#include "process.h"

namespace {

using namespace std::string_literals;  // "..."s keeps the NUL bytes inside a literal

using namespace minipas::test;

std::string Repeat(const std::string& unit, std::size_t times) {
    std::string out;
    out.reserve(unit.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        out += unit;
    return out;
}

std::size_t CountLines(const std::string& paneFile) {
    std::size_t n = 0;
    for (std::size_t at = paneFile.find("\r\n"); at != std::string::npos; at = paneFile.find("\r\n", at + 2))
        ++n;
    return n;
}

// The assembler text around the statements: the prologue after the data
// segment, and the epilogue.
const std::string kCodeStart =
    "Data ends\r\n\r\nCode Segment\r\n     assume cs:code,ds:data\r\nSTART:\r\n     mov ax,data\r\n"
    "     mov ds,ax\r\n\r\n";
const std::string kCodeEnd = "     mov ax,4c00h\r\n     int 21h\r\nCode ends\r\nEND START\r\n";
constexpr std::size_t kFixedAsmLines = 13;  // data segment frame, prologue and epilogue
constexpr std::size_t kAssignmentLines = 4;  // comment, two moves, a blank line
constexpr std::size_t kAlternativeLines = 9;  // compare, three jumps, two labels, the assignment

const std::string kNoProgram = "не найдено PROGRAM\n";

// Sizes of the generated programs.
constexpr std::size_t kFiveMegabytes = 5 << 20;
constexpr std::size_t kLongLineAssignments = kFiveMegabytes / 6;  // " A:=B;"
constexpr std::size_t kIdentifiers = 100000;
constexpr std::size_t kAlternatives = 10000;
constexpr std::size_t kTwentyMegabytes = 20 << 20;
constexpr std::size_t kBigLines = kTwentyMegabytes / 21;  // "  a:=b; b:=c; c:=a;\r\n"

std::string BinaryBytes() {
    std::string bytes;
    for (std::size_t i = 0; i < (1 << 16); ++i)
        bytes += static_cast<char>((i * 131 + i / 256) & 0xFF);  // every byte, NUL, CR and LF among them
    return bytes;
}

std::string HundredThousandIdentifiers() {
    std::string declared, statements;
    for (std::size_t i = 1; i <= kIdentifiers; ++i) {
        declared += (i > 1 ? ",V" : "V") + std::to_string(i);
        statements += "V" + std::to_string(i) + ":=V" + std::to_string(i % kIdentifiers + 1) + ";\r\n";
    }
    return "program p;\r\nvar " + declared + ":integer\r\nbegin\r\n" + statements + "end\r\n";
}

std::string TenThousandAlternatives() {
    std::string alternatives;
    for (std::size_t i = 1; i <= kAlternatives; ++i)
        alternatives += "  " + std::to_string(i) + ": a:=b;\r\n";
    return "program p;\r\nvar a,b:integer\r\nbegin\r\ncase a of\r\n" + alternatives + "end\r\nend\r\n";
}

struct HostileCase {
    const char* name;
    std::function<std::string()> source;
    const char* pane;
    int status;
    std::string err;        // the whole of standard error, UTF-8
    std::string outStart;   // the pane file begins with this
    std::string outEnd;     // and ends with this
    std::size_t lines;      // and has this many lines
    bool sourceAsSaved = false;  // the pane file is the source with CR LF line ends
};

const HostileCase kTwentyMegabyteSource = {
    "TwentyMegabyteSource",
    [] {
        return "program p;\r\nvar a,b,c:integer\r\nbegin\r\n" + Repeat("  a:=b; b:=c; c:=a;\r\n", kBigLines) +
               "end\r\n";
    },
    "8", 0, "", "Data Segment\r\n     A    dw    ?\r\n     B    dw    ?\r\n     C    dw    ?\r\n" + kCodeStart,
    "     ; C:=A\r\n     mov AX,A\r\n     mov C,AX\r\n\r\n" + kCodeEnd,
    kFixedAsmLines + 3 + kAssignmentLines * 3 * kBigLines};

// Lone CR, lone LF, CR LF, and LF CR (two breaks) between the lines.
const std::string kMixedLineEnds = "program p;\rvar a\n:integer\r\n\n\rbegin\r\r\na:=a\n\rend\r";

const HostileCase kCases[] = {
    {"BinaryWithNulBytes", BinaryBytes, "1", 1, kNoProgram, "", "", 0, true},
    {"NulBytesInsideNames",
     [] { return "program p\0q; var a\0b:integer begin a\0b:=a\0b end"s; }, "8", 0, "",
     "Data Segment\r\n     A\0B    dw    ?\r\n"s + kCodeStart + "     ; A\0B:=A\0B\r\n"s, kCodeEnd,
     kFixedAsmLines + 1 + kAssignmentLines},
    {"FiveMegabyteLineWithoutBreak",
     [] { return "program p; var a,b:integer begin" + Repeat(" a:=b;", kLongLineAssignments) + " end"; }, "8",
     0, "", "Data Segment\r\n     A    dw    ?\r\n     B    dw    ?\r\n" + kCodeStart,
     "     mov A,AX\r\n\r\n" + kCodeEnd, kFixedAsmLines + 2 + kAssignmentLines * kLongLineAssignments},
    {"FiveMegabyteWord", [] { return std::string(kFiveMegabytes, 'A'); }, "3", 1, kNoProgram,
     "AAAAAAAAAAAAAAAAAAAA\r\n", "", 1},
    {"MixedAndLoneCrLf", [] { return kMixedLineEnds; }, "2", 0, "", "PROGRAM P;\r\nVAR A\r\n:INTEGER\r\nBEGIN\r\nA:=A\r\nEND\r\n", "", 6},
    {"MixedAndLoneCrLfAsSaved", [] { return kMixedLineEnds; }, "1", 0, "", "", "", 0, true},
    {"NothingButLineBreaks", [] { return Repeat("\r\n\n\r\r", 200000); }, "1", 1, kNoProgram, "", "", 0, true},
    {"HundredThousandIdentifiers", HundredThousandIdentifiers, "8", 0, "",
     "Data Segment\r\n     V1    dw    ?\r\n     V2    dw    ?\r\n",
     "     ; V100000:=V1\r\n     mov AX,V1\r\n     mov V100000,AX\r\n\r\n" + kCodeEnd,
     kFixedAsmLines + kIdentifiers + kAssignmentLines * kIdentifiers},
    {"TenThousandCaseAlternatives", TenThousandAlternatives, "8", 0, "",
     "Data Segment\r\n     A    dw    ?\r\n     B    dw    ?\r\n" + kCodeStart +
         "     ; CASE\r\n     mov AX,A\r\n     cmp AX,1\r\n     je  _M1\r\n",
     "     cmp AX,10000\r\n     je  _M10000\r\n     jmp _M10000a\r\n_M10000:\r\n     ; A:=B\r\n"
     "     mov AX,B\r\n     mov A,AX\r\n     jmp _N1\r\n_M10000a:\r\n_N1:\r\n" + kCodeEnd,
     kFixedAsmLines + 2 + 3 + kAlternativeLines * kAlternatives},
    // "::==" gives ":", ":=" (the "=" joins the ":" before it) and "=".
    {"NothingButColonsAndEquals", [] { return Repeat(Repeat("::==", 16) + "\r\n", 1 << 14); }, "3", 1,
     kNoProgram, ":\r\n:=\r\n=\r\n:\r\n:=\r\n=\r\n", ":\r\n:=\r\n=\r\n", 3 * 16 * (1 << 14)},
};

// Translates the case's source and checks the pane file and the status.
void ExpectResult(const HostileCase& c) {
    const std::string source = c.source();
    TempDir dir;
    const std::string path = dir.File("source.pas");
    WriteFile(path, source);
    Outcome r = Batch(std::string("--pane ") + c.pane + " " + path);

    EXPECT_EQ(c.status, r.status);
    EXPECT_EQ(c.err, r.err);
    if (c.sourceAsSaved) {
        EXPECT_TRUE(WithCrLf(source) == r.out) << "the saved source differs, " << r.out.size() << " bytes";
        return;
    }
    EXPECT_TRUE(r.out.starts_with(c.outStart)) << r.out.substr(0, 400);
    EXPECT_TRUE(r.out.ends_with(c.outEnd)) << r.out.substr(r.out.size() - std::min<std::size_t>(r.out.size(), 400));
    EXPECT_EQ(c.lines, CountLines(r.out));
}

TEST(HostileInputTest, GivesItsResult) {
    for (const HostileCase& c : kCases) {
        SCOPED_TRACE(c.name);
        ExpectResult(c);
    }
}

// Apart from the table: the one case that the sanitizer run leaves out.
TEST(HostileInputTest, TwentyMegabyteSource) {
    ExpectResult(kTwentyMegabyteSource);
}

constexpr off_t kMaxSource = off_t{64} << 20;  // what minipas-batch translates at most
const std::string kTooLarge = "the source is larger than 64 MiB, the most that minipas-batch translates\n";

off_t FileSize(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 ? status.st_size : -1;
}

// A source over the limit, as a file (told by its size, not read) or as a
// stream, is refused: nothing is translated or written, and the file is
// left as it was. A source of exactly the limit is translated.
TEST(OversizedSourceTest, IsRefusedAndChangesNothing) {
    TempDir dir;
    const std::string path = dir.File("oversized.pas");
    const struct {
        off_t size;
        std::string arguments, input;
        int status;
        std::string err, out;
    } cases[] = {
        {kMaxSource + 1, "--pane 1 " + path, "", 2, "minipas-batch: cannot read '" + path + "': " + kTooLarge, ""},
        {kMaxSource * 64, "--pane 8 " + path, "", 2, "minipas-batch: cannot read '" + path + "': " + kTooLarge, ""},
        {kMaxSource + 1, "--pane 3 -", "cat " + path, 2, "minipas-batch: cannot read '-': " + kTooLarge, ""},
        {kMaxSource, "--pane 3 " + path, "", 1, kNoProgram, std::string(20, '\0') + "\r\n"},
    };
    WriteFile(path, "");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments + " of " + std::to_string(c.size) + " bytes");
        ASSERT_EQ(0, truncate(path.c_str(), c.size));  // sparse: NUL bytes that take no disk
        Outcome r = Batch(c.arguments, c.input);
        EXPECT_EQ(c.status, r.status);
        EXPECT_EQ(c.err, r.err);
        EXPECT_TRUE(c.out == r.out) << r.out.size() << " bytes written";
        EXPECT_EQ(c.size, FileSize(path));
    }
}

// Runs a shell command line and keeps its standard error and status.
Outcome Shell(const std::string& command) {
    TempDir dir;
    const std::string err = dir.File("err");
    const int raw = std::system(("{ " + command + "; } 2>" + err).c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, "", ReadFile(err)};
}

// Output that does not reach its file is a failure whatever the check
// found: status 2 and the system's reason, never a silent exit 0. A file
// size limit cuts the output off after 64 KiB, as a file system that
// fills up would (SIGXFSZ ignored, so the write fails instead).
TEST(OutputFaultTest, IsReportedWithStatusTwo) {
    const std::string batch = MINIPAS_BATCH;
    const std::string good = std::string(MINIPAS_EXAMPLES) + "/lum.pas";
    TempDir dir;
    const std::string bad = dir.File("bad.pas"), big = dir.File("big.pas"), cut = dir.File("cut.asm");
    const std::string status = dir.File("status");
    WriteFile(bad, "begin end\r\n");
    std::string names = "a";  // 20,000 variables: --run writes more than a pipe holds
    for (int i = 1; i < 20000; ++i)
        names += ",a" + std::to_string(i);
    WriteFile(big, "program p;\r\nvar " + names + ":integer\r\nbegin\r\n" + Repeat("  a:=a1;\r\n", 100000) + "end\r\n");
    const std::string full = "minipas-batch: write error: No space left on device\n";
    const std::string closed = "minipas-batch: write error: Bad file descriptor\n";
    const struct {
        std::string command;
        int status;
        std::string err;
    } cases[] = {
        {batch + " " + good + " >/dev/full", 2, full},
        {batch + " --pane 456 " + good + " >/dev/full", 2, full},
        {batch + " --pane 7 " + bad + " >/dev/full", 2, kNoProgram + full},
        {batch + " --help >/dev/full", 2, full},
        {batch + " --grammar >/dev/full", 2, full},
        {batch + " " + good + " >&-", 2, closed},
        {batch + " " + bad + " >&-", 2, kNoProgram + closed},  // nothing to write, still no output
        {batch + " --version >&-", 2, closed},
        {"trap '' XFSZ; ulimit -f 128; " + batch + " " + big + " >" + cut, 2,
         "minipas-batch: write error: File too large\n"},
        {"ulimit -f 128; " + batch + " " + big + " >" + cut, 2,  // the signal not ignored by the caller
         "minipas-batch: write error: File too large\n"},
        // A reader that takes 10 bytes and leaves: the status of minipas-batch,
        // not of the reader.
        {"{ " + batch + " " + big + "; echo $? >" + status + "; } | head -c 10 >/dev/null; exit $(cat " + status + ")",
         2, "minipas-batch: write error: Broken pipe\n"},
        {"{ " + batch + " --run " + big + "; echo $? >" + status + "; } | head -c 10 >/dev/null; exit $(cat " + status + ")",
         2, "minipas-batch: write error: Broken pipe\n"},
        {"{ " + batch + " --flowchart " + big + "; echo $? >" + status + "; } | head -c 10 >/dev/null; exit $(cat " +
             status + ")",
         2, "minipas-batch: write error: Broken pipe\n"},
        {batch + " " + bad + " >/dev/full", 1, kNoProgram},  // an empty pane: nothing was lost
        {batch + " --flowchart " + bad + " >/dev/full", 1, kNoProgram},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        Outcome r = Shell(c.command);
        EXPECT_EQ(c.status, r.status);
        EXPECT_EQ(c.err, r.err);
    }
}

// Memory that runs out partway, in any mode, ends the run with one line
// and status 2, as a full disk does, never with an abort: 16 MiB of ";"
// take some 180 MB to translate, a small program less than 30 MB, and the
// address space is capped at 100 MB.
TEST(OutOfMemoryTest, IsReportedWithStatusTwo) {
#ifdef MINIPAS_SANITIZE
    GTEST_SKIP() << "AddressSanitizer reserves more address space than any cap";
#endif
    TempDir dir;
    const std::string path = dir.File("semicolons.pas");
    WriteFile(path, std::string(16 << 20, ';'));
    for (const char* mode : {"--pane 8", "--pane 456", "--check", "--run", "--tree", "--flowchart"}) {
        SCOPED_TRACE(mode);
        Outcome r = Shell("ulimit -v 100000; " + std::string(MINIPAS_BATCH) + " " + mode + " " + path + " >/dev/null");
        EXPECT_EQ(2, r.status);
        EXPECT_EQ("minipas-batch: out of memory\n", r.err);
    }
}

// A named pipe is never waited for: one with no writer is refused and the
// next file is checked; a pipe with a writer, even a slow one, is read
// to its end, in every mode. A regression hangs: the test's time limit
// then fails it.
TEST(PipeSourceTest, NoWriterIsRefusedAndAWriterIsRead) {
    const std::string batch = MINIPAS_BATCH;
    const std::string good = std::string(MINIPAS_EXAMPLES) + "/lum.pas";
    TempDir dir;
    const std::string bad = dir.File("bad.pas"), pipe = dir.File("pipe"), out = dir.File("out");
    WriteFile(bad, "begin end\r\n");
    ASSERT_EQ(0, mkfifo(pipe.c_str(), 0666));
    const std::string noWriter = "minipas-batch: cannot read '" + pipe + "': a named pipe that no program writes into\n";
    const std::string checked = good + ": ok\n" + bad + ":1:1: error: ";
    // The writer holds the pipe open before the batch starts (a pipe opened
    // for reading and writing needs no reader to open), so a busy machine
    // cannot start the batch first and leave the writer's open waiting.
    const std::string writer = "exec 3<>" + pipe + "; { sleep 1; cat " + good + " >&3; } & exec 3>&-; ";
    const struct {
        std::string command;
        int status;
        std::string out, err;  // the start of the output; all of standard error
    } cases[] = {
        {batch + " --check --verbose " + good + " " + pipe + " " + bad, 2, checked, noWriter},
        {batch + " --pane 7 " + pipe, 2, "", noWriter},
        {batch + " --run " + pipe, 2, "", noWriter},
        {"bash -c '" + batch + " --check --verbose " + good + " <(cat " + good + ") " + bad + "'", 1, good + ": ok\n/dev/fd/", ""},
        {writer + batch + " --check --verbose " + pipe + "; s=$?; wait; exit $s",
         0, pipe + ": ok\n", ""},
        {writer + batch + " --utf8 --pane 7 " + pipe + "; s=$?; wait; exit $s",
         0, "Ошибок нет.\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        Outcome r = Shell("{ " + c.command + "; } >" + out);
        EXPECT_EQ(c.status, r.status);
        EXPECT_EQ(0u, ReadFile(out).find(c.out)) << ReadFile(out);
        EXPECT_EQ(c.err, r.err);
    }
}

}  // namespace
