// minipas-batch --run as a real process: the variables a run leaves, the
// exit status of a run that stops, and the arguments it refuses.
#include <gtest/gtest.h>

#include "process.h"

namespace {

using namespace minipas::test;

// This is the example source; each case appends it after its own arguments.
const std::string kLum = std::string(MINIPAS_EXAMPLES) + "/lum.pas";

// A run that ends gives status 0, and one that stops on an unset value gives 3. The variables go
// to standard output with CR LF line ends, or LF with --utf8, and --set may stand before --run.
TEST(BatchRunTest, VariablesStatusAndMessage) {
    const struct {
        std::string args;
        int status;
        std::string out, err;
    } cases[] = {
        // NAME upper-cased as the source is; A:=B; A:=C; CASE A (10: B:=C); C:=A.
        {"--run --set b=7 --set C=10", 0, "A=10\r\nB=10\r\nC=10\r\n", ""},
        {"--run --utf8 --set=B=-4 --set c=-32768", 0, "A=-32768\nB=-4\nC=-32768\n", ""},
        {"--set B=5 --run --set C=?", 3, "",
         "minipas-batch: Строка 23: значение переменной C не задано (\"?\"), сравнивать его нельзя\n"},
        {"--run", 3, "", "minipas-batch: Строка 23: значение переменной C не задано (\"?\"), сравнивать его нельзя\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        Outcome r = Batch(c.args + " " + kLum);
        EXPECT_EQ(c.status, r.status);
        EXPECT_EQ(c.out, r.out);
        EXPECT_EQ(c.err, r.err);
    }
}

// A source that fails the check gives status 1 and no variables. Its message stands alone on
// standard error, without the "minipas-batch: " prefix that refused arguments carry.
TEST(BatchRunTest, FailedCheckRunsNothing) {
    TempDir dir;
    std::string path = dir.File("bad.pas");
    WriteFile(path, "program p; begin end\r\n");
    Outcome r = Batch("--run " + path);
    EXPECT_EQ(1, r.status);
    EXPECT_EQ("", r.out);
    EXPECT_EQ("Не найден раздел описаний\n", r.err);
}

TEST(BatchRunTest, RefusedArguments) {
    const struct {
        std::string args;
        std::string err;
    } cases[] = {
        {"--run --set", "minipas-batch: --set needs NAME=VALUE\n"},
        {"--set B=1 " + kLum, "minipas-batch: --set is for --run\n"},
        {"--run --pane 7 " + kLum, "minipas-batch: --run writes the variables: leave out --pane and --check\n"},
        {"--run --set D=1 " + kLum, "minipas-batch: no variable 'D' in the data segment\n"},
        {"--run --set B " + kLum, "minipas-batch: --set needs NAME=VALUE with VALUE from -32768 to 32767 or ?: 'B'\n"},
        {"--run --set B=32768 " + kLum,
         "minipas-batch: --set needs NAME=VALUE with VALUE from -32768 to 32767 or ?: 'B=32768'\n"},
        {"--run --set B=1x " + kLum, "minipas-batch: --set needs NAME=VALUE with VALUE from -32768 to 32767 or ?: 'B=1x'\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        Outcome r = Batch(c.args);
        // Every refused argument gives status 2 and nothing on standard output; its message is
        // followed by the line pointing to --help.
        EXPECT_EQ(2, r.status);
        EXPECT_EQ("", r.out);
        EXPECT_EQ(c.err + "Try 'minipas-batch --help'.\n", r.err);
    }
}

}  // namespace
