// The syntax diagrams: the grammar read from the check's lines, the
// diagrams against their fixture, and the place of every step of the check
// in them, held against the words the check took there.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <regex>
#include <set>

#include "diagrams.h"
#include "generator.h"
#include "grammar.h"
#include "helpers.h"
#include "process.h"

namespace minipas::test {
namespace {

TEST(DiagramsTest, EveryRuleReadsBackAsItsLine) {
    for (int r = 0; r < kSyntaxRuleCount; ++r) {
        const GrammarRuleTree& tree = RuleTree(static_cast<SyntaxRule>(r));
        EXPECT_EQ(GrammarLine(tree.rule), std::string(tree.head) + " ::= " + GrammarText(tree.body));
        for (int box = 0; box < tree.boxes; ++box)
            EXPECT_NE(nullptr, BoxOf(tree.body, box)) << r << " " << box;
    }
    EXPECT_EQ(SyntaxRule::kAlternative, RuleOfNonterminal("<альтернатива>"));
    EXPECT_EQ(std::nullopt, RuleOfNonterminal("<имя>"));
}

TEST(DiagramsTest, TheGrammarIsItsFixture) {
    Outcome r = Batch("--grammar");
    EXPECT_EQ(0, r.status);
    EXPECT_EQ("", r.err);
    EXPECT_EQ(ReadFile(std::string(MINIPAS_EXAMPLES) + "/grammar.svg"), r.out);
    EXPECT_EQ(SyntaxDiagramsSvg(), r.out);
}

// The words a grammar item can start with: terminals as they are, and
// "<имя>" or "<литерал>" for a word of the class; and whether it can be empty.
struct First {
    std::set<std::string> words;
    bool empty = false;
};

First FirstOf(const GrammarItem& item) {
    using Kind = GrammarItem::Kind;
    if (item.kind == Kind::kTerminal)
        return {{std::string(item.text)}, false};
    if (item.kind == Kind::kNonterminal) {
        std::optional<SyntaxRule> rule = RuleOfNonterminal(item.text);
        return rule ? FirstOf(RuleTree(*rule).body) : First{{std::string(item.text)}, false};
    }
    First first{{}, item.kind != Kind::kChoice};
    for (const GrammarItem& part : item.items) {
        First f = FirstOf(part);
        first.words.insert(f.words.begin(), f.words.end());
        if (item.kind == Kind::kChoice)
            first.empty = first.empty || f.empty;
        else if (item.kind == Kind::kSequence && !f.empty) {
            first.empty = false;
            break;
        }
    }
    return first;
}

// The words that may follow a rule: what follows its box in any sequence.
std::set<std::string> FollowOf(SyntaxRule rule) {
    std::set<std::string> follow;
    std::function<void(const GrammarItem&)> visit = [&](const GrammarItem& item) {
        for (std::size_t i = 0; i + 1 < item.items.size(); ++i)
            if (item.kind == GrammarItem::Kind::kSequence && RuleOfNonterminal(item.items[i].text) == rule) {
                First f = FirstOf(item.items[i + 1]);
                follow.insert(f.words.begin(), f.words.end());
            }
        for (const GrammarItem& part : item.items)
            visit(part);
    };
    for (int r = 0; r < kSyntaxRuleCount; ++r)
        visit(RuleTree(static_cast<SyntaxRule>(r)).body);
    return follow;
}

// Whether a place takes the word: one of its boxes can start with it, or
// the place goes out of its rule and the word may follow the rule.
bool PlaceTakes(const GrammarPlace& place, const Tables& tables, std::string_view word) {
    std::set<std::string> words = place.end ? FollowOf(place.rule) : std::set<std::string>{};
    for (int box : place.boxes) {
        First f = FirstOf(*BoxOf(RuleTree(place.rule).body, box));
        words.insert(f.words.begin(), f.words.end());
    }
    return words.count(std::string(word)) || (words.count("<имя>") && tables.IdentifierTable.Find(word)) ||
           (words.count("<литерал>") && tables.LiteralTable.Find(word));
}

// A generated program with a few bytes cut out or a word put in.
std::string Damaged(const std::string& program, std::mt19937& random) {
    static const char* const kWords[] = {" ; ", " : ", " END ", " CASE ", " 5 ", " X ", " := ", " BEGIN ", " , "};
    std::string text = program;
    std::size_t at = random() % text.size();
    if (random() % 2)
        text.erase(at, 1 + random() % 6);
    else
        text.insert(at, kWords[random() % std::size(kWords)]);
    return text;
}

// Over generated programs, whole and damaged: every step of the check
// stands on boxes of its rule's diagram that take the word it took, and a
// failed step on boxes that do not take the word it failed on (but for a
// variable declared twice, which is a name all the same); every
// expectation is met on the way.
TEST(DiagramsTest, EveryStepStandsOnBoxesThatTakeItsWord) {
    std::set<SyntaxExpectation> seen;
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
        bench::ProgramShape shape;
        shape.targetLines = 3 + seed % 12;
        shape.identifiers = 1 + static_cast<int>(seed % 6);
        shape.literals = 5;
        shape.casePercent = static_cast<int>(seed % 3) * 25;
        shape.seed = seed;
        std::mt19937 random(seed);
        const std::string program = bench::GenerateProgram(shape);
        Translation t(std::vector<std::string>{});
        t.panes.memo[kMemo1] = MemoryPane(SplitLines(seed % 5 == 0 ? program : Damaged(program, random)));
        t.Through(3);
        SyntaxTrace trace;
        const std::string message = ToUtf8(CheckSyntax(t.tables, &trace).line);
        for (std::size_t s = 0; s < trace.steps.size(); ++s) {
            const SyntaxStep& step = trace.steps[s];
            const GrammarPlace place = PlaceOfStep(trace, step);
            const std::string_view word = t.tables.WordTable[step.word];
            const bool failed = !trace.ok && s + 1 == trace.steps.size();
            seen.insert(step.expected);
            ASSERT_FALSE(place.boxes.empty());
            if (!failed) {
                ASSERT_TRUE(PlaceTakes(place, t.tables, word)) << ToUtf8(word) << " at step " << s;
            } else if (message.rfind("Повторное", 0) != 0) {
                ASSERT_FALSE(PlaceTakes(place, t.tables, word)) << ToUtf8(word) << ": " << message;
            }
        }
    }
    EXPECT_EQ(static_cast<std::size_t>(SyntaxExpectation::kLabelOrEnd) + 1, seen.size());
}

// The marks of a step's diagram: "box=mark" for every marked box.
std::string Marks(const std::string& svg) {
    static const std::regex kMark("data-box=\"(\\w+)\"[^>]*data-highlight=\"(\\w+)\"");
    std::string marks;
    for (std::sregex_iterator it(svg.begin(), svg.end(), kMark), end; it != end; ++it)
        marks += (*it)[1].str() + "=" + (*it)[2].str() + " ";
    return marks;
}

TEST(DiagramsTest, AStepsDiagramMarksItsBoxes) {
    Translation t(std::vector<std::string>{"PROGRAM P ; VAR A : INTEGER ; B : INTEGER B := A ;"});
    t.Through(3);
    SyntaxTrace trace;
    CheckSyntax(t.tables, &trace);
    ASSERT_EQ(12u, trace.steps.size());  // failing at the second B
    const struct {
        std::int32_t step;
        std::string rule, marks;
    } cases[] = {
        {0, "Заголовок программы", "0=current "},
        {4, "Группа имён", "0=current "},
        {5, "Группа имён", "1=current 3=current "},
        {7, "Раздел описаний", "2=current end=current "},
        {8, "Группа имён", "0=current "},  // after ";": a new group's first name
        {11, "Раздел описаний", "2=failed end=failed "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        const std::string svg = StepDiagramSvg(trace, c.step);
        EXPECT_NE(std::string::npos, svg.find("data-rule=\"" + c.rule + "\""));
        EXPECT_EQ(c.marks, Marks(svg));
    }
    EXPECT_EQ("", Marks(RuleDiagramSvg(SyntaxRule::kGroup)));
}

}  // namespace
}  // namespace minipas::test
