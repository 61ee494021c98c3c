// The generated programs are valid whatever the shape, and have the size,
// the identifiers and the literals asked for.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "codepage.h"
#include "executor.h"
#include "generator.h"
#include "pipeline.h"
#include "tables.h"
#include "textpane.h"

namespace {

using minipas::bench::GenerateProgram;
using minipas::bench::ProgramShape;

// Runs all phases on the source, loaded into the source pane. clean is RunAll's result, and the
// tables and panes stay for the checks.
struct Translated {
    minipas::Tables tables;
    minipas::MemoryPanes panes;
    minipas::NullHost host;
    bool clean = false;

    explicit Translated(const std::string& source) {
        panes.memo[minipas::kMemo1].SetText(source);
        minipas::PhaseController controller(tables, panes.View(), host);
        clean = controller.RunAll();
    }
};

TEST(GeneratorTest, EveryShapePassesTheCheck) {
    const struct {
        std::size_t bytes, lines;
        int identifiers, literals, casePercent;
    } shapes[] = {
        {20000, 0, 1000, 100, 10}, {5000, 0, 1, 1, 10},   {5000, 0, 17, 100000, 100},
        {5000, 0, 40, 3, 0},       {0, 300, 16, 100, 50}, {0, 1, 5, 5, 10},
    };
    for (const auto& s : shapes) {
        SCOPED_TRACE(testing::Message() << s.bytes << " bytes, " << s.lines << " lines, " << s.identifiers
                                        << " identifiers, " << s.literals << " literals, " << s.casePercent << "%");
        ProgramShape shape{s.bytes, s.lines, s.identifiers, s.literals, s.casePercent, 7};
        std::string text = GenerateProgram(shape);
        Translated run(text);
        // On a failed translation, the message shown is the error pane's first line in UTF-8.
        EXPECT_TRUE(run.clean) << minipas::ToUtf8(run.panes.memo[minipas::kMemo7].Line(0));
        // For the line-only shapes, bytes is 0, so only the line count below binds.
        EXPECT_GE(text.size(), s.bytes);
        EXPECT_GE(static_cast<std::size_t>(run.panes.memo[minipas::kMemo1].Count()), s.lines);
        // Every variable is declared, the program's name comes first.
        EXPECT_EQ(s.identifiers + 1, run.tables.IdentifierTable.Count());
        // This is at most, not exactly: a small program may not use every literal asked for, as
        // with 100000 literals in 5000 bytes.
        EXPECT_LE(run.tables.LiteralTable.Count(), s.literals);
    }
}

// The programs of the --run row: CASE labels 0 to 19, none twice in one
// CASE, so that once every variable has a starting value the assembler text
// runs to its end.
TEST(GeneratorTest, LabelsBelowTwentyRunToTheirEnd) {
    ProgramShape shape;
    shape.targetBytes = 20000;
    shape.identifiers = 30;
    shape.labelsBelow = 20;
    Translated run(GenerateProgram(shape));
    ASSERT_TRUE(run.clean) << minipas::ToUtf8(run.panes.memo[minipas::kMemo7].Line(0));
    EXPECT_LT(0, run.tables.LiteralTable.Count());
    // The literal table's rows run from 1 to Count inclusive. Every literal must parse as a number
    // below 20.
    for (std::int32_t row = 1; row <= run.tables.LiteralTable.Count(); ++row)
        EXPECT_GT(20, std::stoi(std::string(run.tables.LiteralTable[row].value)));
    // The executor runs the lines of the assembler pane.
    minipas::Executor executor(run.panes.memo[minipas::kMemo8].Lines());
    for (int i = 0; i < shape.identifiers; ++i) {
        std::string name = minipas::bench::IdentifierName(i);
        // The names are upper-cased to match the identifiers as the translator keeps them.
        // SetStart returns false for a name it does not know.
        for (char& c : name)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        ASSERT_TRUE(executor.SetStart(name, static_cast<std::int16_t>(i % 20))) << name;
    }
    // The starting values are set before Restart and Run.
    executor.Restart();
    executor.Run();
    EXPECT_EQ(minipas::StopKind::kEnded, executor.Kind()) << executor.Message();
}

TEST(GeneratorTest, LinesEndWithCrLfAndCaseIsMixed) {
    ProgramShape shape;
    shape.targetBytes = 4000;
    std::string text = GenerateProgram(shape);
    // This guards the substr below against a text shorter than two bytes.
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ("\r\n", text.substr(text.size() - 2));
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            ASSERT_EQ('\r', text[i - 1]) << "at byte " << i;
        } else if (text[i] == '\r') {
            ASSERT_EQ('\n', text[i + 1]) << "at byte " << i;
        }
    }
    EXPECT_NE(std::string::npos, text.find("begin"));
    // Both a lower-case and an upper-case letter must occur, so the case is mixed.
    EXPECT_NE(text.find_first_of("abcxyz"), std::string::npos);
    EXPECT_NE(text.find_first_of("ABCXYZ"), std::string::npos);
}

TEST(GeneratorTest, SameSeedSameProgram) {
    ProgramShape shape;
    shape.targetBytes = 10000;
    std::string first = GenerateProgram(shape);
    EXPECT_EQ(first, GenerateProgram(shape));
    // A different seed must change the text, so the seed really drives the generator.
    shape.seed = 2;
    EXPECT_NE(first, GenerateProgram(shape));
}

// Names stay distinct after phase 1 upper-cases them, and fit in a word.
TEST(GeneratorTest, IdentifierNamesDistinctAfterUpperCasing) {
    std::set<std::string> seen;
    // The test checks 200000 names, each at most 20 bytes and starting with a Latin capital letter
    // once upper-cased.
    for (int i = 0; i < 200000; ++i) {
        std::string name = minipas::UpperCase(minipas::bench::IdentifierName(i));
        ASSERT_LE(name.size(), 20u) << name;
        ASSERT_GE(name[0], 'A');
        ASSERT_LE(name[0], 'Z');
        ASSERT_TRUE(seen.insert(name).second) << name;
    }
}

}  // namespace
