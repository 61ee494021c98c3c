// The flowchart: minipas-batch --flowchart on the example against its
// fixture and on generated programs against the check's tree, faulty
// programs and wrong options, windows of a program's statements, and the
// shapes a face asks about.
#include <gtest/gtest.h>

#include <algorithm>

#include "charttext.h"
#include "flowchart.h"
#include "generator.h"
#include "helpers.h"
#include "process.h"

namespace minipas::test {
namespace {

const std::string kExamples = MINIPAS_EXAMPLES;

// The source (UTF-8, "\n" for CR LF) as a Windows-1251 file in the folder.
std::string SourceFile(const TempDir& dir, const std::string& source) {
    std::string file = dir.File("p.pas"), bytes;
    for (char c : Cp1251FromUtf8(source))
        c == '\n' ? bytes += "\r\n" : bytes += c;
    WriteFile(file, bytes);
    return file;
}

// The tables of a source after F10 (its words, as the chart reads them).
struct Checked {
    Translation t{std::vector<std::string>{}};
    explicit Checked(const std::string& source) {
        t.panes.memo[kMemo1] = MemoryPane(SplitLines(source));
        t.RunAll();
    }
};

TEST(FlowchartTest, TheExampleIsItsFixture) {
    Outcome r = Batch("--flowchart " + kExamples + "/lum.pas");
    EXPECT_EQ(0, r.status);
    EXPECT_EQ("", r.err);
    EXPECT_EQ(ReadFile(kExamples + "/lum-flowchart.svg"), r.out);
}

// Over generated programs of every share of CASEs, and the forms the
// generator never ends with: the shapes and branches the chart draws are
// the statements and alternatives of the tree, in its order, with its words.
TEST(FlowchartTest, DrawsTheStatementsAndBranchesOfTheTree) {
    std::vector<std::string> sources = {
        "PROGRAM P ; VAR A : INTEGER BEGIN END",
        "PROGRAM P ; VAR A , B : INTEGER BEGIN A := B ; END",
        "PROGRAM P ; VAR A : INTEGER BEGIN CASE A OF 1 : A := A ; END END",
        "PROGRAM P ; VAR A : INTEGER BEGIN CASE A OF 1 : A := A ; 1 : A := A ; END CASE A OF 2 : A := A ; END A := A END",
    };
    for (std::uint32_t seed = 1; seed <= 24; ++seed) {
        bench::ProgramShape shape;
        shape.targetLines = 2 + seed % 15;
        shape.identifiers = 1 + static_cast<int>(seed % 5);
        shape.literals = 7;
        shape.casePercent = static_cast<int>(seed % 4) * 30;
        shape.seed = seed;
        sources.push_back(bench::GenerateProgram(shape));
    }
    TempDir dir;
    for (const std::string& source : sources) {
        SCOPED_TRACE(source);
        const std::string file = SourceFile(dir, source);
        Outcome tree = Batch("--tree --utf8 " + file), chart = Batch("--flowchart " + file);
        ASSERT_EQ(0, chart.status);
        EXPECT_EQ(ChartFromTree(tree.out), ChartFromSvg(chart.out));
    }
}

// A faulty program gives what --tree gives on standard error and its
// status, and nothing on standard output; options that cannot go with
// the pictures are usage errors.
TEST(FlowchartTest, FaultsAndWrongOptions) {
    TempDir dir;
    const std::string faulty = SourceFile(dir, "PROGRAM P ; VAR A : INTEGER BEGIN A := 5 END");
    const struct {
        std::string arguments;
        int status;
        std::string err;
    } cases[] = {
        {"--flowchart " + faulty, 1, "Не найдено имя переменной в операторе присваивания\n"},
        {"--flowchart " + dir.File("none.pas"), 2, "minipas-batch: cannot read '" + dir.File("none.pas") +
                                                         "': No such file or directory\n"},
        {"--flowchart", 2, "minipas-batch: no file given\nTry 'minipas-batch --help'.\n"},
        {"--flowchart --utf8 " + faulty, 2,
         "minipas-batch: --flowchart writes SVG: leave out --pane, --utf8, --cp1251, --check, --run and --tree\n"
         "Try 'minipas-batch --help'.\n"},
        {"--flowchart --tree " + faulty, 2,
         "minipas-batch: --flowchart writes SVG: leave out --pane, --utf8, --cp1251, --check, --run and --tree\n"
         "Try 'minipas-batch --help'.\n"},
        {"--grammar " + faulty, 2, "minipas-batch: --grammar reads no file\nTry 'minipas-batch --help'.\n"},
        {"--grammar --pane 8", 2,
         "minipas-batch: --grammar writes SVG: leave out --pane, --utf8, --cp1251, --check, --run and --tree\n"
         "Try 'minipas-batch --help'.\n"},
        {"--grammar --flowchart " + faulty, 2,
         "minipas-batch: --grammar and --flowchart go one at a time\nTry 'minipas-batch --help'.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        Outcome r = Batch(c.arguments);
        EXPECT_EQ(c.status, r.status);
        EXPECT_EQ("", r.out);
        EXPECT_EQ(c.err, r.err);
    }
    Outcome tree = Batch("--tree " + faulty);
    EXPECT_EQ(1, tree.status);
    EXPECT_EQ(tree.err, Batch("--flowchart " + faulty).err);
}

// The branches of a decision line of the whole chart cut to the
// alternatives numbered first to last: a "…N" for those left out before
// and after, and "none".
std::string CutBranches(const std::string& line, std::int32_t first, std::int32_t last) {
    std::istringstream in(line.substr(line.find(" | ") + 3));
    std::string cut;
    std::int32_t before = 0, after = 0;
    for (std::string branch; in >> branch && branch != "none";) {
        const std::int32_t index = std::atoi(branch.c_str());
        if (index < first)
            ++before;
        else if (index > last)
            ++after;
        else
            cut += " " + branch;
    }
    return (before ? " …" + std::to_string(before) : "") + cut + (after ? " …" + std::to_string(after) : "") +
           " none";
}

// What the window of a range draws, from the lines of the whole chart: the
// statements of the range, a CASE some of whose alternatives are in it
// with its decision and those alternatives' branches, and a connector for
// what is left out before or after.
std::string ExpectedWindow(const std::string& whole, StatementRange range, std::int32_t count) {
    std::string out = range.first > 1 ? "connector before\n" : "Начало\n";
    std::istringstream in(whole);
    for (std::string line; std::getline(in, line);) {
        const std::int32_t n = std::atoi(line.c_str());
        const std::size_t branches = line.find(" | ");
        const auto alternatives = static_cast<std::int32_t>(std::count(line.begin(), line.end(), ':'));
        if (branches == std::string::npos && n >= range.first && n <= range.last)
            out += line + "\n";
        else if (branches != std::string::npos && n <= range.last && n + alternatives >= range.first)
            out += line.substr(0, branches + 2) + CutBranches(line, range.first - n, range.last - n) + "\n";
    }
    return out + (range.last < count ? "connector after\n" : "Конец\n");
}

// Windows of a program with CASEs of two to five alternatives, many
// starting or ending inside a CASE: each draws what the whole chart draws
// of its range, a CASE cut by its start keeping its decision.
TEST(FlowchartTest, AWindowDrawsTheStatementsAroundOne) {
    bench::ProgramShape shape;
    shape.targetLines = 60;
    shape.identifiers = 4;
    shape.casePercent = 50;
    shape.seed = 7;
    Checked program(bench::GenerateProgram(shape));
    const std::int32_t count = StatementCount(program.t.tables);
    const std::string whole = ChartFromSvg(FlowchartSvg(program.t.tables));
    ASSERT_LT(40, count);
    for (std::int32_t around = 1; around <= count + 1; around += 2) {
        const StatementRange range = AroundStatement(around, around % 4);
        SCOPED_TRACE(std::to_string(range.first) + "-" + std::to_string(range.last));
        EXPECT_EQ(ExpectedWindow(whole, range, count), ChartFromSvg(FlowchartSvg(program.t.tables, range)));
    }
}

// A face's questions: the statement of a point, the shape of a statement,
// the statement of a word.
TEST(FlowchartTest, ShapesAndStatementsAnswerEachOther) {
    Checked example(ReadFile(kExamples + "/lum.pas"));
    const std::vector<FlowShape> shapes = FlowShapes(example.t.tables);
    ASSERT_EQ(6u, shapes.size());
    EXPECT_EQ(6, StatementCount(example.t.tables));
    for (const FlowShape& s : shapes) {
        EXPECT_EQ(&s, ShapeOfStatement(shapes, s.statement));
        EXPECT_EQ(s.statement, StatementAt(shapes, s.x + s.width / 2, s.y + s.height / 2));
        EXPECT_EQ(s.kind == FlowShape::Kind::kProcess ? s.statement : 0, StatementAt(shapes, s.x + 1, s.y + 1));
    }
    EXPECT_EQ(nullptr, ShapeOfStatement(shapes, 7));
    EXPECT_EQ(FlowShape::Kind::kDecision, shapes[2].kind);
    EXPECT_EQ(23, shapes[2].firstWord);
    EXPECT_EQ(38, shapes[2].lastWord);
    // word: 1 PROGRAM, 15 A, 18 ;, 23 CASE, 26 5, 28 C, 31 ;, 38 END, 41 A, 42 END
    const std::pair<std::int32_t, std::int32_t> words[] = {{1, 0},  {15, 1}, {18, 1}, {23, 3}, {26, 3},
                                                           {28, 4}, {31, 4}, {38, 3}, {41, 6}, {42, 0}};
    for (auto [word, statement] : words)
        EXPECT_EQ(statement, StatementOfWord(example.t.tables, word)) << "word " << word;
    const std::vector<FlowShape> window = FlowShapes(example.t.tables, {4, 5});
    ASSERT_EQ(3u, window.size());  // the CASE cut by the window keeps its decision
    EXPECT_EQ(3, window[0].statement);
    EXPECT_EQ(5, window[2].statement);
}

// A statement a face looks at: its group marked and its shape filled, the
// rest of the chart as it was; a window marks only what it draws.
TEST(FlowchartTest, TheCurrentStatementIsMarkedAndNothingElse) {
    Checked example(ReadFile(kExamples + "/lum.pas"));
    const Tables& tables = example.t.tables;
    const std::string plain = FlowchartSvg(tables);
    const std::string mark = " data-highlight=\"current\"";
    for (std::int32_t current : {1, 3, 4}) {
        SCOPED_TRACE(current);
        std::string marked = FlowchartSvg(tables, {}, {current});
        const std::size_t group = marked.find("id=\"statement-" + std::to_string(current) + "\"");
        const std::size_t at = marked.find(mark);
        ASSERT_NE(std::string::npos, at);
        EXPECT_EQ(marked.find('>', group), at + mark.size());  // in the statement's own group
        EXPECT_EQ(std::string::npos, marked.find(mark, at + 1));
        marked.erase(at, mark.size());
        const std::size_t fill = marked.find("fill=\"#fff0a0\"");
        ASSERT_NE(std::string::npos, fill);
        marked.replace(fill, 14, "fill=\"white\"");
        EXPECT_EQ(plain, marked);
    }
    EXPECT_EQ(FlowchartSvg(tables, {4, 5}), FlowchartSvg(tables, {4, 5}, {1}));
}

// The branch a CASE about to run takes for its selector's value, and the
// chart drawing it thicker: the one branch of that CASE.
TEST(FlowchartTest, TheBranchARunTakesIsDrawnThicker) {
    Checked example(ReadFile(kExamples + "/lum.pas"));
    const Tables& tables = example.t.tables;
    // statements: 1 a:=b, 2 a:=c, 3 CASE a with labels 5 and 10, 4 and 5 its alternatives, 6 c:=a
    const struct {
        std::int32_t statement;
        std::optional<std::int64_t> a;
        std::int32_t decision, branch;
    } runs[] = {{3, 5, 3, 1}, {3, 10, 3, 2}, {3, 7, 3, -1}, {3, std::nullopt, 0, 0},
                {2, 5, 0, 0}, {4, 5, 0, 0},  {0, 5, 0, 0}};
    for (const auto& run : runs) {
        std::string asked;
        const BranchTaken taken = BranchOfRun(tables, run.statement, [&](std::string_view name) {
            asked += name;
            return run.a;
        });
        EXPECT_EQ(run.decision, taken.decision) << run.statement;
        EXPECT_EQ(run.branch, taken.branch) << run.statement;
        EXPECT_EQ(run.statement == 3 ? "A" : "", asked);
    }
    for (const auto& [branch, attribute] : {std::pair{2, "data-branch=\"2\""}, std::pair{-1, "data-branch=\"none\""}}) {
        const std::string chart = FlowchartSvg(tables, {}, {5, {3, branch}});
        const std::size_t taken = chart.find("data-taken");
        ASSERT_NE(std::string::npos, taken);
        EXPECT_EQ(std::string::npos, chart.find("data-taken", taken + 1));
        const std::size_t path = chart.rfind("<path", taken);
        EXPECT_NE(std::string::npos, chart.substr(path, taken - path).find(attribute));
        EXPECT_NE(std::string::npos, chart.substr(path, taken - path).find("stroke-width=\"4\""));
    }
    EXPECT_EQ(FlowchartSvg(tables), FlowchartSvg(tables, {}, {0, {2, 1}}));  // no CASE 2: nothing drawn thicker
}

}  // namespace
}  // namespace minipas::test
