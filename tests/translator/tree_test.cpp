// The tree phase 4 records: minipas-batch --tree on a table of sources, and
// the tree's shape over generated programs, whole and damaged.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>

#include "generator.h"
#include "helpers.h"
#include "process.h"
#include "syntax.h"

namespace minipas::test {
namespace {

// minipas-batch --tree --utf8 on the source (UTF-8 in the test, CR LF for
// "\n"): its status, then its output with the file's name as "F".
std::string Tree(const std::string& source) {
    TempDir dir;
    std::string file = dir.File("p.pas"), bytes;
    for (char c : Cp1251FromUtf8(source))
        c == '\n' ? bytes += "\r\n" : bytes += c;
    WriteFile(file, bytes);
    Outcome r = Batch("--tree --utf8 " + file);
    for (std::size_t at; (at = r.out.find(file)) != std::string::npos;)
        r.out.replace(at, file.size(), "F");
    return std::to_string(r.status) + "\n" + r.out;
}

const std::string kHead = "PROGRAM P ; VAR A : INTEGER BEGIN ";
const std::string kHeadTree =
    "Программа [1-8]: PROGRAM P ; VAR A : INTEGER BEGIN\n"
    "  Заголовок программы [1-3]: PROGRAM P ;\n"
    "  Раздел описаний [4-7]: VAR A : INTEGER\n"
    "    Группа имён [5-7]: A : INTEGER\n"
    "  Раздел операторов [8-8]: BEGIN\n";

// kHeadTree with the program and the statement part widened to the word.
std::string HeadTreeUpTo(const std::string& words, int last) {
    std::string tree = kHeadTree;
    std::string range = "[1-" + std::to_string(last) + "]:";
    tree.replace(tree.find("[1-8]:"), 6, range);
    tree.insert(tree.find('\n'), words);
    std::string part = "[8-8]: BEGIN";
    tree.replace(tree.find(part), part.size(), "[8-" + std::to_string(last) + "]: BEGIN" + words);
    return tree;
}

TEST(TreeTest, TextOfTheTree) {
    const struct {
        std::string expected;
        std::string source;
    } cases[] = {
        {"0\n"
         "Программа [1-42]: PROGRAM LUM ; VAR A , B : INTEGER ; C : INTEGER BEGIN A := B ; A := C ; "
         "CASE A OF 5 : C := B ; 10 : B := C ; END C := A END\n"
         "  Заголовок программы [1-3]: PROGRAM LUM ;\n"
         "  Раздел описаний [4-13]: VAR A , B : INTEGER ; C : INTEGER\n"
         "    Группа имён [5-10]: A , B : INTEGER ;\n"
         "    Группа имён [11-13]: C : INTEGER\n"
         "  Раздел операторов [14-42]: BEGIN A := B ; A := C ; CASE A OF 5 : C := B ; 10 : B := C ; END C := A END\n"
         "    Присваивание [15-18]: A := B ;\n"
         "    Присваивание [19-22]: A := C ;\n"
         "    Оператор CASE [23-38]: CASE A OF 5 : C := B ; 10 : B := C ; END\n"
         "      Альтернатива [26-31]: 5 : C := B ;\n"
         "        Присваивание [28-31]: C := B ;\n"
         "      Альтернатива [32-37]: 10 : B := C ;\n"
         "        Присваивание [34-37]: B := C ;\n"
         "    Присваивание [39-41]: C := A\n",
         "program lum;\nvar a,b:integer;\n    c:integer\nbegin\n  a:=b;\n  a:=c;\n  case a of\n"
         "    5: c:=b;\n    10: b:=c;\n  end\n  c:=a\nend\n"},
        {"1\nПрограмма []:\nF:1:1: ожидалось: PROGRAM\n", ""},
        {"1\nПрограмма [1-1]: PROGRAM\n  Заголовок программы [1-1]: PROGRAM\nF:1:9: ожидалось: имя программы\n",
         "PROGRAM 5 ;"},
        {"1\nПрограмма [1-2]: PROGRAM P\n  Заголовок программы [1-2]: PROGRAM P\nF:1:11: ожидалось: \";\"\n",
         "PROGRAM P VAR"},
        {"1\nПрограмма [1-3]: PROGRAM P ;\n  Заголовок программы [1-3]: PROGRAM P ;\nF:1:13: ожидалось: VAR\n",
         "PROGRAM P ; BEGIN END"},
        {"1\nПрограмма [1-6]: PROGRAM P ; VAR A ,\n  Заголовок программы [1-3]: PROGRAM P ;\n"
         "  Раздел описаний [4-6]: VAR A ,\n    Группа имён [5-6]: A ,\n"
         "F:1:21: ожидалось: имя переменной, ещё не описанной\n",
         "PROGRAM P ; VAR A , A : INTEGER BEGIN END"},
        {"1\nПрограмма [1-8]: PROGRAM P ; VAR A : INTEGER ;\n  Заголовок программы [1-3]: PROGRAM P ;\n"
         "  Раздел описаний [4-8]: VAR A : INTEGER ;\n    Группа имён [5-8]: A : INTEGER ;\n"
         "F:1:31: ожидалось: имя переменной, ещё не описанной\n",
         "PROGRAM P ; VAR A : INTEGER ; BEGIN END"},
        {"1\nПрограмма [1-5]: PROGRAM P ; VAR A\n  Заголовок программы [1-3]: PROGRAM P ;\n"
         "  Раздел описаний [4-5]: VAR A\n    Группа имён [5-5]: A\nF:1:19: ожидалось: \",\" или \":\"\n",
         "PROGRAM P ; VAR A B : INTEGER BEGIN END"},
        {"1\nПрограмма [1-6]: PROGRAM P ; VAR A :\n  Заголовок программы [1-3]: PROGRAM P ;\n"
         "  Раздел описаний [4-6]: VAR A :\n    Группа имён [5-6]: A :\nF:1:21: ожидалось: INTEGER\n",
         "PROGRAM P ; VAR A : REAL BEGIN END"},
        {"1\nПрограмма [1-7]: PROGRAM P ; VAR A : INTEGER\n  Заголовок программы [1-3]: PROGRAM P ;\n"
         "  Раздел описаний [4-7]: VAR A : INTEGER\n    Группа имён [5-7]: A : INTEGER\n"
         "F:1:29: ожидалось: \";\" или BEGIN\n",
         "PROGRAM P ; VAR A : INTEGER A := A END"},
        {"1\n" + HeadTreeUpTo(" CASE", 9) + "    Оператор CASE [9-9]: CASE\n"
         "F:1:40: ожидалось: имя переменной (селектор CASE)\n",
         kHead + "CASE 1 OF"},
        {"1\n" + HeadTreeUpTo(" CASE A", 10) + "    Оператор CASE [9-10]: CASE A\nF:1:42: ожидалось: OF\n",
         kHead + "CASE A 1 : A := A ; END END"},
        {"1\n" + HeadTreeUpTo(" CASE A OF", 11) + "    Оператор CASE [9-11]: CASE A OF\n"
         "F:1:45: ожидалось: метка CASE (литерал)\n",
         kHead + "CASE A OF END END"},
        {"1\n" + HeadTreeUpTo(" CASE A OF 1", 12) + "    Оператор CASE [9-12]: CASE A OF 1\n"
         "      Альтернатива [12-12]: 1\nF:1:47: ожидалось: \":\"\n",
         kHead + "CASE A OF 1 A := A ; END END"},
        {"1\n" + HeadTreeUpTo(" A :=", 10) + "    Присваивание [9-10]: A :=\nF:1:40: ожидалось: имя переменной\n",
         kHead + "A := 1 END"},
        {"1\n" + HeadTreeUpTo(" A", 9) + "    Присваивание [9-9]: A\nF:1:37: ожидалось: \":=\"\n",
         kHead + "A = A END"},
        {"1\n" + HeadTreeUpTo(" A := A", 11) + "    Присваивание [9-11]: A := A\nF:1:42: ожидалось: \";\" или END\n",
         kHead + "A := A A := A END"},
        // ":=" joined across a line break; the error on the second line.
        {"1\n" + HeadTreeUpTo(" A :=", 10) + "    Присваивание [9-10]: A :=\nF:2:3: ожидалось: имя переменной\n",
         kHead + "A :\n= 1 END"},
        // Three alternatives: the third lacks its ";"; then a word that is
        // neither a label nor END where the next alternative may start.
        {"1\n" + HeadTreeUpTo(" CASE A OF 1 : A := A ; 2 : A := A ; 3 : A := A", 28) +
             "    Оператор CASE [9-28]: CASE A OF 1 : A := A ; 2 : A := A ; 3 : A := A\n"
             "      Альтернатива [12-17]: 1 : A := A ;\n"
             "        Присваивание [14-17]: A := A ;\n"
             "      Альтернатива [18-23]: 2 : A := A ;\n"
             "        Присваивание [20-23]: A := A ;\n"
             "      Альтернатива [24-28]: 3 : A := A\n"
             "        Присваивание [26-28]: A := A\n"
             "F:1:82: ожидалось: \";\"\n",
         kHead + "CASE A OF 1 : A := A ; 2 : A := A ; 3 : A := A END END"},
        {"1\n" + HeadTreeUpTo(" CASE A OF 1 : A := A ;", 17) +
             "    Оператор CASE [9-17]: CASE A OF 1 : A := A ;\n"
             "      Альтернатива [12-17]: 1 : A := A ;\n"
             "        Присваивание [14-17]: A := A ;\n"
             "F:1:58: ожидалось: метка CASE (литерал) или END\n",
         kHead + "CASE A OF 1 : A := A ; A END"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(c.expected, Tree(c.source));
    }
}

// Written to a file the tree is in Windows-1251 with CR LF, as the panes
// are: the lines the terminal gets in UTF-8, the file's name as it is.
TEST(TreeTest, Cp1251WithCrLf) {
    TempDir dir;
    const std::string file = dir.File("p.pas");
    WriteFile(file, "program p; var a:integer;\r\n b:integer begin a:=b; case a of 5: b:=a; end a:=7 end\r\n");
    Outcome utf8 = Batch("--tree --utf8 " + file), cp1251 = Batch("--tree " + file);
    std::string expected;
    for (char c : Cp1251FromUtf8(utf8.out))
        c == '\n' ? expected += "\r\n" : expected += c;
    EXPECT_EQ(1, cp1251.status);
    EXPECT_EQ(12, std::count(expected.begin(), expected.end(), '\n'));  // eleven nodes and the error's line
    EXPECT_EQ(expected, cp1251.out);
}

// The tree's words read in order: each node's words, a child's read where
// the child starts.
std::string WordsInOrder(const Tables& tables, const SyntaxTrace& trace, std::int32_t node) {
    std::string out;
    const SyntaxNode& n = trace.nodes[node];
    std::int32_t w = n.first;
    for (std::int32_t child = node + 1; child < static_cast<std::int32_t>(trace.nodes.size()); ++child) {
        if (trace.nodes[child].parent != node || trace.nodes[child].first == 0)
            continue;
        for (; w < trace.nodes[child].first; ++w)
            out.append(tables.WordTable[w]).append(" ");
        out += WordsInOrder(tables, trace, child);
        w = trace.nodes[child].last + 1;
    }
    for (; n.first != 0 && w <= n.last; ++w)
        out.append(tables.WordTable[w]).append(" ");
    return out;
}

// A trace that keeps the last step alone has the same nodes and the same
// last step, and gives every node the line a whole trace gives it.
void ExpectTheLastStepIsEnough(const Tables& tables, const SyntaxTrace& whole) {
    SyntaxTrace lean;
    CheckSyntax(tables, &lean, TraceSteps::kLast);
    ASSERT_EQ(whole.nodes, lean.nodes);
    EXPECT_EQ(whole.ok, lean.ok);
    ASSERT_EQ(1u, lean.steps.size());
    EXPECT_EQ(whole.steps.back(), lean.steps.back());
    for (std::int32_t node = 0; node < static_cast<std::int32_t>(lean.nodes.size()); ++node) {
        std::string line;
        ForEachNodeLinePiece(tables, lean, node, [&line](std::string_view piece) { line += piece; });
        EXPECT_EQ(SyntaxNodeLine(tables, whole, node), line);
    }
}

// A generated program with a few bytes cut out or a word put in.
std::string Damaged(const std::string& program, std::mt19937& random) {
    static const char* const kWords[] = {" ; ", " : ", " END ", " CASE ", " 5 ", " X ", " := ", " BEGIN "};
    std::string text = program;
    std::size_t at = random() % text.size();
    if (random() % 2)
        text.erase(at, 1 + random() % 6);
    else
        text.insert(at, kWords[random() % std::size(kWords)]);
    return text;
}

// Over generated programs, whole and damaged: the steps test the words
// from the first to the one the check stopped on, each once; the tree's
// words read in order are exactly the words the check took; every node
// lies within its parent; and a failed check's tree ends in the node of its
// failing step.
TEST(TreeTest, TheTreeHoldsExactlyTheWordsTheCheckTook) {
    std::map<std::string, int> verdicts;
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
        bench::ProgramShape shape;
        shape.targetLines = 3 + seed % 20;
        shape.identifiers = 1 + static_cast<int>(seed % 6);
        shape.literals = 5;
        shape.casePercent = static_cast<int>(seed % 3) * 25;
        shape.seed = seed;
        std::mt19937 random(seed);
        std::string program = bench::GenerateProgram(shape);
        std::string source = seed % 5 == 0 ? program : Damaged(program, random);
        SCOPED_TRACE(source);
        Translation t(std::vector<std::string>{});
        t.panes.memo[kMemo1] = MemoryPane(SplitLines(source));
        t.Through(3);
        SyntaxTrace trace;
        SyntaxVerdict verdict = CheckSyntax(t.tables, &trace);
        std::string message = ToUtf8(verdict.line);
        ++verdicts[message.rfind("Повторное", 0) == 0 ? "Повторное" : message];

        ASSERT_EQ(verdict.ok, trace.ok);
        ASSERT_EQ(static_cast<std::size_t>(verdict.word), trace.steps.size());
        for (std::size_t s = 0; s < trace.steps.size(); ++s)
            ASSERT_EQ(static_cast<std::int32_t>(s + 1), trace.steps[s].word);
        std::int32_t taken = verdict.ok ? verdict.word : verdict.word - 1;
        std::string words;
        for (std::int32_t w = 1; w <= taken; ++w)
            words.append(t.tables.WordTable[w]).append(" ");
        EXPECT_EQ(words, WordsInOrder(t.tables, trace, 0));
        for (const SyntaxNode& node : trace.nodes)
            if (node.parent >= 0 && node.first != 0) {
                EXPECT_LE(trace.nodes[node.parent].first, node.first);
                EXPECT_LE(node.last, trace.nodes[node.parent].last);
            }
        if (!verdict.ok) {
            EXPECT_EQ(trace.steps.back().node, DeepestNodeOf(trace, verdict.word));
        }
        ExpectTheLastStepIsEnough(t.tables, trace);
    }
    EXPECT_LT(10u, verdicts.size()) << "the damage reaches few of the messages";
}

// The same place for an error in --tree and in --check, on damaged
// generated programs.
TEST(TreeTest, EndsWhereTheCheckPlacesTheError) {
    TempDir dir;
    std::string file = dir.File("p.pas");
    for (std::uint32_t seed = 1; seed <= 25; ++seed) {
        bench::ProgramShape shape;
        shape.targetLines = 4 + seed % 10;
        shape.identifiers = 3;
        shape.literals = 5;
        shape.casePercent = 30;
        shape.seed = seed;
        std::mt19937 random(seed);
        WriteFile(file, Damaged(bench::GenerateProgram(shape), random));
        Outcome check = Batch("--check " + file), tree = Batch("--tree --utf8 " + file);
        SCOPED_TRACE(ReadFile(file));
        ASSERT_EQ(check.status, tree.status);
        if (check.status == 0)
            continue;
        std::string place = check.out.substr(0, check.out.find(": error: "));
        std::string last = tree.out.substr(tree.out.rfind('\n', tree.out.size() - 2) + 1);
        EXPECT_EQ(place + ": ожидалось: ", last.substr(0, place.size() + 22));
    }
}

}  // namespace
}  // namespace minipas::test
