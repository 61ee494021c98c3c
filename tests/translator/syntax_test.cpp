/*
 * Checks the phase 4 syntax messages on sources given as one line of space-separated words. Check
 * translates a source through phase 4 and returns the single line written to kMemo7. Most cases
 * are kExample with one piece swapped by Replace, so each changes exactly one thing. Further tests
 * cover a full 20-character name in a message, a word table re-filled with fewer words, and a
 * 300-variable program.
 */
#include "syntax.h"

#include <gtest/gtest.h>

#include "helpers.h"

namespace minipas::test {
namespace {

// The example program, word by word, as it reaches the word table.
const std::string kExample =
    "PROGRAM LUM ; VAR A , B : INTEGER ; C : INTEGER BEGIN A := B ; A := C ; "
    "CASE A OF 5 : C := B ; 10 : B := C ; END C := A END";

// Exactly one line is expected in kMemo7. It is converted to UTF-8 so it can be compared with the
// literals here.
std::string Check(const std::string& source) {
    Translation t({source});
    t.Through(4);
    EXPECT_EQ(1, t.Memo(kMemo7).Count());
    return ToUtf8(t.Memo(kMemo7).Line(0));
}

// Only the first occurrence of from is replaced, which is why some cases quote enough context to
// pick the right spot. A from that is absent is reported by the expectation.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    std::size_t at = text.find(from);
    EXPECT_NE(std::string::npos, at) << from;
    return text.replace(at, from.size(), to);
}

// Among the cases: an undeclared D still passes, since this phase does not check declarations.
// Words after the final END are ignored. A six-digit label is refused while five digits pass.
// "END." fails because the full stop is no delimiter and so joins the word.
TEST(SyntaxTest, EdgeCases) {
    const struct {
        std::string source;
        std::string line;
    } cases[] = {
        {kExample, "Ошибок нет."},
        {"", "не найдено PROGRAM"},
        {Replace(kExample, "LUM", "5"), "Не найдено имя программы"},
        {Replace(kExample, "LUM ;", "LUM"), "Пропущен символ \";\""},
        {"PROGRAM LUM ; BEGIN END", "Не найден раздел описаний"},
        {Replace(kExample, "C : INTEGER BEGIN", "C : INTEGER ; A : INTEGER BEGIN"),
         "Повторное описание переменной \"A\" в разделе VAR"},
        {Replace(kExample, "A , B", "A , A , B"), "Повторное описание переменной \"A\" в разделе VAR"},
        {Replace(kExample, "A , B", "A , , B"), "Не найдено имя переменной"},
        {Replace(kExample, "INTEGER BEGIN", "INTEGER ; BEGIN"), "Не найдено имя переменной"},
        {Replace(kExample, "A , B", "A B"), "Пропущен символ \":\""},
        {Replace(kExample, "C : INTEGER", "C : REAL"), "Неизвестный тип переменной"},
        {Replace(kExample, "BEGIN", ""), "Не найдено начало раздела операторов: \"BEGIN\""},
        {"PROGRAM LUM ; VAR A : INTEGER BEGIN END", "Ошибок нет."},
        {Replace(kExample, "A := C", "D := B"), "Ошибок нет."},  // D occurs, so it is an identifier
        {"PROGRAM A ; VAR A : INTEGER BEGIN A := A END", "Ошибок нет."},
        {Replace(kExample, "A := B", "A := 5"), "Не найдено имя переменной в операторе присваивания"},
        {Replace(kExample, "A := B", "A = B"), "Пропущен терминальный символ \":=\""},
        {Replace(kExample, "A := B ;", "A := B"), "Не найден конец раздела операторов: \"END\""},
        {Replace(kExample, "C := A END", "C := A ; END"), "Ошибок нет."},
        {Replace(kExample, "CASE A OF", "CASE A"), "Не найден \"OF\""},
        {Replace(kExample, "CASE A", "CASE 5"), "Не найдено <СЕЛЕКТОР> в CASE"},
        {Replace(kExample, "5 : C", "B : C"), "Не найдена <МЕТКА CASE>"},
        {"PROGRAM P ; VAR A : INTEGER BEGIN CASE A OF END END", "Не найдена <МЕТКА CASE>"},
        {Replace(kExample, "10 :", "123456 :"), "Не найдена <МЕТКА CASE>"},
        {Replace(kExample, "10 :", "12345 :"), "Ошибок нет."},
        {Replace(kExample, "5 : C", "5 C"), "Пропущен символ \":\" после <МЕТКИ CASE>"},
        {Replace(kExample, "B := C ; END", "B := C END"), "Пропущен символ \";\""},
        {Replace(kExample, "; END C", "; END ; C"), "Не найдено имя переменной в операторе присваивания"},
        {Replace(kExample, "END C := A END", "END END"), "Ошибок нет."},
        {Replace(kExample, "5 : C := B", "5 : CASE A OF 5 : C := B ; END"),
         "Не найдено имя переменной в операторе присваивания"},
        {kExample + " WHATEVER 5 ;", "Ошибок нет."},
        {Replace(kExample, "A END", "A END."), "Не найден конец раздела операторов: \"END\""},
        {Replace(kExample, "C := A END", "C := A"), "Не найден конец раздела операторов: \"END\""},
        {"PROGRAM LUM ; VAR", "Не найдено имя переменной"},
        {"PROGRAM LUM ; VAR A : INTEGER BEGIN A := B", "Не найден конец раздела операторов: \"END\""},
        {"PROGRAM LUM ; VAR A : INTEGER BEGIN A := B ;", "Не найдено имя переменной в операторе присваивания"},
        {"PROGRAM LUM ; VAR A : INTEGER BEGIN CASE A OF 5 : A := A ;", "Не найдена <МЕТКА CASE>"},
        {"PROGRAM", "Не найдено имя программы"},
    };
    // The source is traced so a failing row can be told apart.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(c.line, Check(c.source));
    }
}

// A 20-character name is the most a word holds. In Windows-1251 each Cyrillic letter is one byte,
// so the message counts 31 bytes up to the opening quote, 20 for the name and 15 after it: 66 in
// all.
TEST(SyntaxTest, RepeatedNameIsQuotedWhole) {
    std::string name = "ABCDEFGHIJKLMNOPQRST";  // 20 characters, the most a word holds
    std::string line = Check("PROGRAM P ; VAR " + name + " , " + name + " : INTEGER BEGIN END");
    EXPECT_EQ("Повторное описание переменной \"" + name + "\" в разделе VAR", line);
    EXPECT_EQ(66u, Cp1251FromUtf8(line).size());
}

// kExample has 42 words, the last being the final END. Retyping the pane and rerunning only phases
// 2 and 4 leaves 41 counted words, while the old 42nd remains in memory.
TEST(SyntaxTest, WordsLeftBeyondTheCountAreNeverRead) {
    Translation t({kExample});
    t.Through(4);
    // The same tables, the final END now cut off: the old 42nd word stays
    // behind in memory but is not read.
    t.Type(kMemo2, {Replace(kExample, "C := A END", "C := A")});
    t.controller.RunPhase(2);
    t.controller.RunPhase(4);
    EXPECT_EQ("Не найден конец раздела операторов: \"END\"", ToUtf8(t.Memo(kMemo7).Line(0)));
}

// There are 300 declared variables, each assigned the next; (i + 1) % 300 wraps the last, so V299
// := V0 and every name is declared.
TEST(SyntaxTest, LargeProgramsPassInFull) {
    std::string source = "PROGRAM P ; VAR";
    for (int i = 0; i < 300; ++i)
        source += (i ? " , V" : " V") + std::to_string(i);
    source += " : INTEGER BEGIN";
    for (int i = 0; i < 300; ++i)
        source += " V" + std::to_string(i) + " := V" + std::to_string((i + 1) % 300) + " ;";
    source += " END";
    EXPECT_EQ("Ошибок нет.", Check(source));
}

}  // namespace
}  // namespace minipas::test
