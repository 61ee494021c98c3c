// Phase 5 proved: the source interpreter and the executor of the assembler
// text leave the same variables for the same starting values, over the
// benchmark generator's programs; and the places where phase 5's text
// cannot mean what the source means, one program each.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "generator.h"
#include "helpers.h"
#include "interpreter.h"
#include "texts.h"

namespace {

using minipas::CheckAgreement;
using minipas::test::Translation;

// The source translated; what CheckAgreement says, and the finding.
std::string Agreement(Translation& t, const std::vector<std::optional<std::int16_t>>& start) {
    // When the phases stop on an error, the verdict is the first line of pane 7, which is the
    // check's message. It is converted to UTF-8 so that it compares with this file's literals, and
    // no agreement check is run.
    if (!t.controller.RunAll())
        return "check failed: " + minipas::ToUtf8(t.Memo(minipas::kMemo7).Line(0));
    std::string finding;
    // CheckAgreement runs the source and pane 8's assembler lines from the same starting values.
    // It returns a non-empty text where the variables they leave differ, and writes into finding
    // where phase 5's text cannot mean the source.
    std::string differs = CheckAgreement(t.tables, minipas::test::PaneLines(t.Memo(minipas::kMemo8)), start, &finding);
    // A difference outweighs a finding, and the verdict is "agree" only when there is neither.
    return differs.empty() ? (finding.empty() ? "agree" : "finding: " + finding) : "DIFFER:\n" + differs;
}

// A verdict cut to its kind, for the summary: how the agreeing runs ended,
// or the finding without its line numbers.
std::string Kind(const std::string& verdict, Translation& t, const std::vector<std::optional<std::int16_t>>& start) {
    // An agreeing verdict says nothing of how the runs ended, so the source is run once more on
    // its own to tell a finished run from one stopped on an unset selector.
    if (verdict == "agree") {
        minipas::SourceInterpreter source(t.tables);
        // Identifier 1 is the program's name, so variables start at index 2 and take start[0]
        // onward; start needs an entry for each identifier after the first.
        for (std::int32_t i = 2; i <= t.tables.IdentifierTable.Count(); ++i)
            source.SetStart(t.tables.IdentifierTable[i].name, start[i - 2]);
        return source.Run().kind == minipas::StopKind::kEnded ? "agree, ended" : "agree, both stopped on an unset selector";
    }
    std::string kind = verdict;
    // The line number and its ": " are cut, so findings on different lines fall together:
    // "finding: Строка 14: метка CASE 40000 ..." becomes "finding: метка CASE 40000 ...".
    if (std::size_t line = kind.find("Строка "); line != std::string::npos)
        kind.erase(line, kind.find(": ", line) + 2 - line);
    // Searching from 9 skips the colon of "finding: ", which is nine bytes. The kind ends at the
    // next ':' or '(', so the example keeps "...типа INTEGER " with the blank before "(от", as the
    // expected histogram does.
    kind = kind.substr(0, kind.find_first_of(":(", 9));
    std::string out;  // numbers as N
    // Each run of digits becomes one N, since a digit after an N adds nothing: "CASE 40000 ... в
    // 16 бит" gives "CASE N ... в N бит".
    for (char c : kind)
        if (!(c >= '0' && c <= '9' && !out.empty() && out.back() == 'N'))
            out += c >= '0' && c <= '9' ? 'N' : c;
    return out;
}

// 400 seeds of five rounds each make 2000 verdicts, and the four expected counts add up to that.
TEST(AgreementTest, GeneratedProgramsWithRandomStartingValues) {
    std::map<std::string, int> outcomes;
    for (std::uint32_t seed = 1; seed <= 400; ++seed) {
        minipas::bench::ProgramShape shape;
        // The shape varies with the seed: 5 to 34 target lines, 2 to 10 identifiers, and a
        // casePercent of 0, 20 or 40.
        shape.targetLines = 5 + seed % 30;
        shape.identifiers = 2 + static_cast<int>(seed % 9);
        shape.literals = seed % 4 == 0 ? 100000 : seed % 4 == 1 ? 20 : 5;  // 5: labels 0 to 31676 only
        shape.casePercent = static_cast<int>(seed % 3) * 20;
        shape.seed = seed;
        Translation t(minipas::SplitLines(minipas::bench::GenerateProgram(shape)));
        // The generator is seeded with the seed, so each program's starting values come out the
        // same on every run of the test.
        std::mt19937 random(seed);
        for (int round = 0; round < 5; ++round) {
            std::vector<std::optional<std::int16_t>> start;
            for (int i = 0; i < shape.identifiers; ++i) {
                // A kind of 0 leaves the variable unset, 1 to 4 give it the label, and 5 to 9 give
                // it any INTEGER from -32768 to 32767. The label is drawn whatever the kind, so
                // any change to these draws shifts every later value and the counts below.
                int kind = static_cast<int>(random() % 10);  // 1 in 10 unset, half of the rest a label
                // The label is 0, 7919, 15838, 23757 or 31676, and each fits in an INTEGER.
                long label = static_cast<long>(random() % 5) * 7919 % 100000;
                if (kind > 0)
                    start.push_back(static_cast<std::int16_t>(kind < 5 ? label : static_cast<long>(random() % 65536) - 32768));
                else
                    start.push_back(std::nullopt);
            }
            // One translation serves all five rounds, because Agreement runs the phases again each
            // time.
            std::string verdict = Agreement(t, start);
            SCOPED_TRACE("seed " + std::to_string(seed) + "\n" + minipas::bench::GenerateProgram(shape));
            // A DIFFER verdict or a failed check ends the test here, with the seed and the program
            // in the trace.
            ASSERT_TRUE(verdict.rfind("agree", 0) == 0 || verdict.rfind("finding", 0) == 0) << verdict;
            ++outcomes[Kind(verdict, t, start)];
        }
    }
    std::string histogram;  // one line an outcome: its count, then its kind
    // std::map keeps the kinds sorted, so the histogram's lines come in byte order of their kinds.
    for (const auto& [verdict, count] : outcomes)
        histogram += std::to_string(count) + "\t" + verdict + "\n";
    EXPECT_EQ("7\tagree, both stopped on an unset selector\n"
              "813\tagree, ended\n"
              "635\tfinding: метка CASE N не помещается в N бит типа INTEGER \n"
              "545\tfinding: метка CASE N уже сравнивалась в строке N\n",
              histogram);
}

TEST(AgreementTest, WherePhaseFiveCannotMeanTheSource) {
    const struct {
        std::string source;
        std::string expected;
    } cases[] = {
        {"program p; var a,b,c:integer begin a:=b; case a of 5: c:=b; -5: b:=c; +6: c:=a; end end", "agree"},
        {"program p; var a,b:integer begin case a of 40000: b:=a; end end",
         "finding: Строка 14: метка CASE 40000 не помещается в 16 бит типа INTEGER (от -32768 до 32767): в "
         "исходном тексте ей не равно ни одно значение, а здесь сравниваются 16 бит"},
        {"program p; var a,b:integer begin case a of 10h: b:=a; end end",
         "finding: Строка 14: метка CASE 10H в исходном тексте не число, а ассемблер прочтёт её как "
         "шестнадцатеричное число"},
        {"program p; var a,b:integer begin case a of я: b:=a; end end",
         "finding: Строка 14: метка CASE Я в исходном тексте не число, а ассемблер прочтёт её как имя, которого нет "
         "в сегменте данных"},
        {"program p; var a,b:integer begin case a of 5: b:=a; 05: a:=b; end end",
         "finding: Строка 23: метка CASE 05 уже сравнивалась в строке 14: повторная метка в исходном тексте не "
         "говорит, какую альтернативу выполнить, а здесь выполняется первая"},
        {"program p; var ax,b:integer begin b:=ax end",
         "finding: Строка 2: переменная AX названа как регистр или слово ассемблера, и ассемблер прочтёт её не "
         "как переменную"},
        {"program p; var aж,b:integer begin b:=aж end",
         "finding: Строка 2: AЖ не может быть именем переменной ассемблера (только латинские буквы, цифры и _?@$, "
         "не с цифры)"},
        {"program p; var a,b\t:integer begin a:=b\t end",  // a tab is no blank for phases 1 and 2
         "finding: Строка 3: B\t не может быть именем переменной ассемблера (только латинские буквы, цифры и _?@$, "
         "не с цифры)"},
        {"program p; var a,b:integer begin case a of \t3: b:=a; 4\t: a:=b; end end", "agree"},  // "cmp AX,\t3"
        {"program p; var a,b,c,d:integer begin case d of \tA: b:=a; end end",  // D unset: read before the label
         "finding: Строка 16: значение переменной D не задано (\"?\"), сравнивать его нельзя"},
        {"program p; var a,b:integer begin case a of \tB: b:=a; end end",  // "cmp AX,\tB" compares with B
         "finding: Метка CASE \tB не целое число"},
        {"program p; var a,b:integer begin case a of \t: b:=a; end end",
         "finding: Строка 14: команде cmp нужно другое число операндов"},
        {"program a; var a,b:integer begin b:=a end", "finding: the program's name used as a variable"},
        {"program p; var a,b:integer begin b:=a end a:=b", "finding: statements after the final END"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        Translation t({c.source});
        // Every case runs from the same starting values, 3, 5 and 6, which are handed to
        // CheckAgreement as they stand.
        EXPECT_EQ(c.expected, Agreement(t, {3, 5, 6}));
    }
}

}  // namespace
