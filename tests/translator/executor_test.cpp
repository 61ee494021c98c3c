// The executor of the assembler text: the example program step by step,
// the lines it refuses, and the notes.
#include "executor.h"

#include <gtest/gtest.h>

#include "codepage.h"
#include "process.h"
#include "textpane.h"

namespace {

using minipas::Executor;
using minipas::StopKind;
using namespace minipas::test;

const std::string kExamples = MINIPAS_EXAMPLES;

// The names follow StopKind's enumerators in value order, because the cast indexes the array by
// the kind's value.
const char* KindName(StopKind k) {
    constexpr const char* kNames[] = {"running", "ended", "unset", "bad line", "step limit", "mismatch"};
    return kNames[static_cast<int>(k)];
}

// One step as one line: the line run, then what it changed with the new
// values: "14 mov AX,B: AX=7".
std::string StepText(Executor& ex, int line, const std::string& text) {
    // CurrentLine counts from 0, while the printed and quoted line numbers count from 1, hence
    // line + 1.
    std::string out = std::to_string(line + 1) + " " + text + ":";
    for (const std::string& name : ex.LastChanges()) {
        std::string value;
        // AX is shown through AxText, which reads DATA while AX holds the segment address.
        if (name == "AX")
            value = ex.AxText();
        else if (name == "ZF")
            value = !ex.ZeroFlag() ? "?" : *ex.ZeroFlag() ? "1" : "0";
        // A name that is a variable takes that variable's value, or "?" while it is unset.
        for (const minipas::RunVariable& v : ex.Variables())
            if (v.name == name)
                value = v.value ? std::to_string(*v.value) : "?";
        // DS is named without a value, as in "11 mov ds,ax: DS".
        out += " " + name + (name == "DS" ? "" : "=" + value);
    }
    return out;
}

// The whole run: every step, then how it ended and the variables.
std::string Trace(std::vector<std::string> lines, const std::vector<std::pair<std::string, int>>& start) {
    // Starting values are set before Restart, which puts them into the variables; SetStart refuses
    // a name the data segment lacks.
    Executor ex(lines);
    for (const auto& [name, value] : start)
        EXPECT_TRUE(ex.SetStart(name, static_cast<std::int16_t>(value))) << name;
    ex.Restart();
    std::string out;
    // CurrentLine is -1 once the run has ended or stopped.
    while (ex.CurrentLine() >= 0) {
        // The line is read before Step, which moves CurrentLine on to the next line to run.
        int line = ex.CurrentLine();
        // Leading blanks are cut, so a trace line reads "14 mov AX,B" without the text's
        // indentation.
        std::size_t first = lines[line].find_first_not_of(' ');
        ex.Step();
        out += StepText(ex, line, lines[line].substr(first)) + "\n";
    }
    return out + KindName(ex.Kind()) + ": " + ex.Message() + "\n" + minipas::VariablesText(ex.Variables());
}

TEST(ExecutorTest, ExampleProgramLineByLine) {
    std::vector<std::string> lines = minipas::SplitLines(ReadFile(kExamples + "/lum.asm"));
    ASSERT_EQ(49u, lines.size());
    // B=7, C=10: A:=B; A:=C; CASE A takes the label 10 (B:=C); C:=A.
    EXPECT_EQ(
        "10 mov ax,data: AX=DATA\n"
        "11 mov ds,ax: DS\n"
        "14 mov AX,B: AX=7\n"
        "15 mov A,AX: A=7\n"
        "18 mov AX,C: AX=10\n"
        "19 mov A,AX: A=10\n"
        "22 mov AX,A: AX=10\n"
        "23 cmp AX,5: ZF=0\n"  // the flag was unknown until now
        "24 je  _M1:\n"
        "25 jmp _M1a:\n"
        "32 cmp AX,10: ZF=1\n"
        "33 je  _M2:\n"
        "37 mov AX,C: AX=10\n"
        "38 mov B,AX: B=10\n"
        "39 jmp _N1:\n"
        "43 mov AX,A: AX=10\n"
        "44 mov C,AX: C=10\n"
        "46 mov ax,4c00h: AX=19456\n"
        "47 int 21h:\n"
        "ended: Программа завершена.\n"
        "A=10\nB=10\nC=10\n",
        Trace(lines, {{"B", 7}, {"C", 10}}));
    // C unset: A takes the unset value, and the comparison stops the run.
    EXPECT_EQ(
        "10 mov ax,data: AX=DATA\n"
        "11 mov ds,ax: DS\n"
        "14 mov AX,B: AX=5\n"
        "15 mov A,AX: A=5\n"
        "18 mov AX,C: AX=?\n"
        "19 mov A,AX: A=?\n"
        "22 mov AX,A: AX=?\n"
        "23 cmp AX,5:\n"  // stopped: the flag stays unknown
        "unset: Строка 23: значение переменной C не задано (\"?\"), сравнивать его нельзя\n"
        "A=?\nB=5\nC=?\n",
        Trace(lines, {{"B", 5}}));
}

// The one reading of a starting value, for --set, the run window and the
// page: "?" or a decimal INTEGER, blanks around it allowed.
TEST(ExecutorTest, StartValues) {
    // Every text goes through the one parser. The value starts at 1, so a "?" shows up as the
    // nullopt the parser wrote, not an untouched default.
    const struct {
        std::string expected, text;  // "-": refused
    } cases[] = {
        {"?", "?"},           {"?", " ? "},         {"7", "7"},       {"7", " 7\t"},      {"7", "+7"},
        {"-32768", "-32768"}, {"32767", "32767"},   {"-", "32768"},   {"-", "-32769"},     {"-", ""},
        {"-", " "},           {"-", "1 2"},         {"-", "5h"},      {"-", "0x10"},       {"-", "??"},
        {"-", "-"},           {"0", "-0"},          {"-", "99999999999999999999"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::optional<std::int16_t> value = 1;
        // Blanks around the value and a leading + are allowed, and -0 is 0. A hexadecimal form,
        // two numbers, an empty text, or a number beyond INTEGER's range however many digits it
        // has, is refused.
        const bool taken = minipas::ParseStartValue(c.text, value);
        EXPECT_EQ(c.expected, !taken ? "-" : value ? std::to_string(*value) : "?");
        // What the faces say beside a refused one.
        EXPECT_EQ(taken ? "" : "Начальное значение — целое число от -32768 до 32767 или \"?\"",
                  minipas::StartValueRefusal(c.text));
    }
}

// What the run window and the page show beside a value, as the text wrote 4C00h.
TEST(ExecutorTest, HexText) {
    // The result is four hex digits of the 16-bit pattern in capitals, then h. A 0 goes before a
    // first digit from A to F so the assembler reads a number: -1 is FFFF, shown as 0FFFFh, while
    // 10 is 000Ah.
    const struct {
        std::string expected;
        std::int16_t value;
    } cases[] = {{"0000h", 0}, {"000Ah", 10}, {"4C00h", 19456}, {"7FFFh", 32767}, {"8000h", -32768}, {"0FFFFh", -1}, {"0A000h", -24576}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(c.expected, minipas::HexText(c.value));
    }
}

TEST(ExecutorTest, RestartGoesBackToTheStartingValues) {
    Executor ex(minipas::SplitLines(ReadFile(kExamples + "/lum.asm")));
    ex.SetStart("A", -3);
    ex.SetStart("B", 5);
    ex.SetStart("C", 1);
    ex.Restart();
    // From A=-3, B=5 and C=1, the run makes A first 5, then 1. CASE A with 1 meets neither 5 nor
    // 10, and C:=A leaves 1.
    ex.Run();
    EXPECT_EQ("A=1\nB=5\nC=1\n", minipas::VariablesText(ex.Variables()));
    EXPECT_EQ(StopKind::kEnded, ex.Kind());
    // After the end, Step does nothing and returns false.
    EXPECT_FALSE(ex.Step());
    // Restart puts back the starting values, not the values the run left, and clears the step
    // count and the zero flag.
    ex.Restart();
    EXPECT_EQ("A=-3\nB=5\nC=1\n", minipas::VariablesText(ex.Variables()));
    EXPECT_EQ(9, ex.CurrentLine());  // "mov ax,data", after the label START
    EXPECT_EQ(0, ex.Steps());
    EXPECT_EQ(std::nullopt, ex.ZeroFlag());  // no comparison yet
    // lum.asm's data segment holds only A, B and C.
    EXPECT_FALSE(ex.SetStart("D", 1));
}

// A program around the body lines, which start at line 9; `data` goes into
// the data segment after A.
std::vector<std::string> Program(const std::vector<std::string>& body, const std::vector<std::string>& data = {}) {
    // With no extra data the prologue takes eight lines, so the body starts at index 8; each data
    // line moves it one further.
    std::vector<std::string> lines = {"Data Segment", "     A    dw    ?"};
    lines.insert(lines.end(), data.begin(), data.end());
    // mov ax,data and mov ds,ax come before the body, because the executor refuses any variable
    // access before DS points to the data segment.
    for (const char* line : {"Data ends", "Code Segment", "     assume cs:code,ds:data", "START:",
                             "     mov ax,data", "     mov ds,ax"})
        lines.push_back(line);
    lines.insert(lines.end(), body.begin(), body.end());
    // The epilogue ends the run with int 21h; a text without it stops as a bad line when its
    // commands run out.
    for (const char* line : {"     mov ax,4c00h", "     int 21h", "Code ends", "END START"})
        lines.push_back(line);
    return lines;
}

// A starting value goes to the first variable of exactly that name: names
// that differ only in letter case (a hand-edited text, which the run then
// refuses as a repeated variable) are different variables here.
TEST(ExecutorTest, SetStartTakesTheExactName) {
    Executor ex(Program({}, {"     b    dw    ?", "     B    dw    ?", "     B    dw    ?"}));
    // The data order is A, b, B, B. "B" sets the first B to 2 and "b" sets b to 1, while a and C
    // name no variable, so the last B stays unset.
    EXPECT_TRUE(ex.SetStart("B", 2));
    EXPECT_TRUE(ex.SetStart("b", 1));
    EXPECT_FALSE(ex.SetStart("a", 3));
    EXPECT_FALSE(ex.SetStart("C", 3));
    ex.Restart();
    EXPECT_EQ("A=?\nb=1\nB=2\nB=?\n", minipas::VariablesText(ex.Variables()));
}

TEST(ExecutorTest, LinesThatStopTheRun) {
    const struct {
        std::vector<std::string> lines;
        std::string expected;
    } cases[] = {
        {Program({"     add AX,A"}), "bad line: Строка 9: неизвестная команда add"},
        {Program({"     mov AX"}), "bad line: Строка 9: команде mov нужно другое число операндов"},
        {Program({"     mov AX,Q"}),
         "bad line: Строка 9: имя Q не описано в сегменте данных (фаза 5 не пишет туда первое имя таблицы, "
         "имя программы: переменная с именем программы в этом тексте не существует)"},
        {Program({"     jmp _M9"}), "bad line: Строка 9: метка _M9 нигде не стоит"},
        {Program({"_M1:", "_M1:"}), "bad line: Строка 10: метка _M1 уже стоит в строке 9"},
        {Program({"     mov A,70000"}), "bad line: Строка 9: число 70000 не помещается в 16 бит (от -32768 до 65535)"},
        {Program({"     mov A,-32769"}), "bad line: Строка 9: число -32769 не помещается в 16 бит (от -32768 до 65535)"},
        {Program({"     mov BX,A"}), "bad line: Строка 9: регистр BX здесь не поддерживается, только AX и DS"},
        {Program({"     mov 5,AX"}), "bad line: Строка 9: в 5 записать нельзя"},
        {Program({"     mov A,A"}), "bad line: Строка 9: у команды не могут быть оба операнда в памяти"},
        {Program({"     mov ds,A"}), "bad line: Строка 9: в DS можно записать только адрес сегмента данных из AX"},
        {Program({"     mov A,data"}), "bad line: Строка 9: в A записать нельзя"},
        {Program({"     int 20h"}), "bad line: Строка 9: поддерживается только int 21h с AH = 4Ch (завершение программы)"},
        {Program({"     cmp AX,5"}), "bad line: Строка 9: в AX адрес сегмента, а не число"},
        {Program({"     mov AX,A", "     cmp AX,5"}),
         "unset: Строка 10: значение переменной A не задано (\"?\"), сравнивать его нельзя"},
        {Program({"     mov AX,5", "     cmp AX,A"}),
         "unset: Строка 10: значение переменной A не задано (\"?\"), сравнивать его нельзя"},
        {Program({"_L:", "     jmp _L"}),
         "step limit: Строка 10: выполнено 1000000 шагов, а программа не кончилась: переходы, видимо, идут по кругу "
         "(последний переход назад: строка 10, jmp _L)"},
        {Program({}, {"     A    dw    ?"}), "bad line: Строка 3: переменная A уже описана в строке 2"},
        {{"Data Segment", " A dw ?", "Data ends", "Code Segment", "START:", " mov AX,A", "Code ends", "END START"},
         "bad line: Строка 6: DS ещё не указывает на сегмент данных (нужны mov ax,data и mov ds,ax)"},
        {{"Code Segment", "START:", " mov AX,5", "Code ends", "END START"},
         "bad line: Строка 3: после неё нет команд, а программа не завершена (нет int 21h)"},
        {{"START:", " mov AX,5"}, "bad line: Нет строки \"END метка\": неизвестно, с какой строки начать"},
        {{"START:", " mov AX,5", "END BEGIN"}, "bad line: Строка 3: метка начала BEGIN нигде не стоит"},
        // Where phase 5's text cannot mean what the source means.
        {Program({"     mov AX,A", "     cmp AX,40000"}),
         "mismatch: Строка 10: метка CASE 40000 не помещается в 16 бит типа INTEGER (от -32768 до 32767): в "
         "исходном тексте ей не равно ни одно значение, а здесь сравниваются 16 бит"},
        {Program({"     mov AX,A", "     cmp AX,10H"}),
         "mismatch: Строка 10: метка CASE 10H в исходном тексте не число, а ассемблер прочтёт её как "
         "шестнадцатеричное число"},
        {Program({"     mov AX,A", "     cmp AX,5", "     je  _M1", "     jmp _M1a", "_M1:", "     jmp _N1",
                  "_M1a:", "     cmp AX,05", "     je  _M2", "     jmp _M2a", "_M2:", "     jmp _N1", "_M2a:",
                  "_N1:"}),
         "mismatch: Строка 16: метка CASE 05 уже сравнивалась в строке 10: повторная метка в исходном тексте не "
         "говорит, какую альтернативу выполнить, а здесь выполняется первая"},
        {Program({"     mov AX,A", "     cmp AX,[5"}),
         "mismatch: Строка 10: метка CASE [5 в исходном тексте не число, а ассемблер прочтёт её как имя, которого "
         "нет в сегменте данных"},
        {Program({}, {"     AX    dw    ?"}),
         "mismatch: Строка 3: переменная AX названа как регистр или слово ассемблера, и ассемблер прочтёт её "
         "не как переменную"},
        {Program({}, {minipas::Cp1251FromUtf8("     AЖ    dw    ?")}),
         "mismatch: Строка 3: AЖ не может быть именем переменной ассемблера (только латинские буквы, цифры и "
         "_?@$, не с цифры)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        Executor ex(c.lines);
        ex.Run();
        EXPECT_EQ(c.expected, std::string(KindName(ex.Kind())) + ": " + ex.Message());
        // After any stop, no line is current.
        EXPECT_EQ(-1, ex.CurrentLine());
        // The line marked as stopped on is the one the message names first
        // (from 1), whether the run stopped there or the text was refused.
        const std::size_t named = c.expected.find("Строка ");
        // For example, "Строка 10: ..." gives a StopLine of 9. The case whose message has no
        // "Строка ", the missing END line, expects -1.
        EXPECT_EQ(named == std::string::npos ? -1 : std::stoi(c.expected.substr(named + std::string("Строка ").size())) - 1,
                  ex.StopLine());
    }
}

// Phase 5 jumps only forward: such a run goes to its end however many steps
// it takes. Once a jump has gone backwards the step limit holds, and its
// message names the last such jump.
TEST(ExecutorTest, OnlyABackwardJumpMakesTheStepLimitHold) {
    // The body is kStepLimit movs, which the expected message puts at 1000000. Before them comes a
    // jump circuit: jmp _F, then back to _B, then forward to _E, where the movs start.
    std::vector<std::string> body(Executor::kStepLimit, "     mov A,5");
    const std::vector<std::string> there = {"     jmp _F", "_B:", "     jmp _E", "_F:", "     jmp _B", "_E:"};
    body.insert(body.begin(), there.begin(), there.end());
    const struct {
        const char* name;
        std::vector<std::string> lines;
        std::string expected;
    } cases[] = {
        {"forward only, longer than the limit", Program(std::vector<std::string>(body.begin() + 6, body.end())),
         "ended 1000004: Программа завершена."},
        {"backwards once, early", Program(there), "ended 7: Программа завершена."},
        {"backwards once, then longer than the limit", Program(body),
         "step limit 1000000: Строка 1000010: выполнено 1000000 шагов, а программа не кончилась: переходы, видимо, идут "
         "по кругу (последний переход назад: строка 13, jmp _B)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Executor ex(c.lines);
        ex.Run();
        EXPECT_EQ(c.expected, std::string(KindName(ex.Kind())) + " " + std::to_string(ex.Steps()) + ": " + ex.Message());
    }
}

TEST(ExecutorTest, CommentsCaseAndNumberForms) {
    // Upper-case MOV, blanks around the comma, a trailing comment and a tab indent are all read,
    // and ax and a name AX and A. 0FFFFh is -1, so cmp sets ZF, jne falls through, and A ends as
    // 7.
    Executor ex(Program({"  MOV   A , 0FFFFh ; all ones", "\tmov ax,a", "cmp ax,-1", "jne _X", "mov A,+7", "_X:"}));
    ex.Run();
    EXPECT_EQ("ended: Программа завершена.", std::string(KindName(ex.Kind())) + ": " + ex.Message());
    EXPECT_EQ("A=7\n", minipas::VariablesText(ex.Variables()));
}

TEST(ExecutorTest, EveryKindOfLineHasItsNote) {
    std::vector<std::string> lines = minipas::SplitLines(ReadFile(kExamples + "/lum.asm"));
    // The four lines go in front of the four epilogue lines, at indexes 45 to 48, which pushes the
    // epilogue to 49 to 52. Only their notes are read; the text is never run here.
    lines.insert(lines.end() - 4, {"     mov A,5", "     mov AX,AX", "     cmp AX,A", "     jne _N1"});
    Executor ex(lines);
    std::string notes;
    // Note takes a 0-based index; the blank lines at 5 and 11 give an empty note, which shows as
    // an empty line.
    for (int i : {0, 1, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 22, 23, 24, 25, 45, 46, 47, 48, 49, 50, 51, 52})
        notes += ex.Note(i) + "\n";
    EXPECT_EQ(
        "Data Segment — начало сегмента данных\n"
        "A    dw    ? — слово (16 бит) для переменной A, значение не задано\n"
        "Data ends — конец сегмента\n"
        "\n"
        "Code Segment — начало сегмента кода\n"
        "assume cs:code,ds:data — сказать ассемблеру, какой сегмент в каком регистре\n"
        "START: — метка START: сюда ведут переходы\n"
        "mov ax,data — загрузить в ax адрес сегмента данных\n"
        "mov ds,ax — записать адрес сегмента данных в DS: теперь переменные доступны\n"
        "\n"
        "; A:=B — комментарий: ассемблер его пропускает\n"
        "mov AX,B — скопировать значение переменной B в регистр AX\n"
        "mov A,AX — скопировать значение регистра AX в переменную A\n"
        "cmp AX,5 — сравнить AX с числом 5: если равны, флаг нуля ZF = 1, иначе 0\n"
        "je  _M1 — перейти к метке _M1, если ZF = 1 (сравнённые значения равны)\n"
        "jmp _M1a — перейти к метке _M1a\n"
        "_M1: — метка _M1: сюда ведут переходы\n"
        "mov A,5 — записать число 5 в переменную A\n"
        "mov AX,AX — скопировать значение регистра AX в регистр AX\n"
        "cmp AX,A — сравнить AX со значением переменной A: если равны, флаг нуля ZF = 1, иначе 0\n"
        "jne _N1 — перейти к метке _N1, если ZF = 0 (сравнённые значения не равны)\n"
        "mov ax,4c00h — записать число 4c00h в регистр ax\n"
        "int 21h — вызвать DOS: функция AH = 4Ch завершает программу\n"
        "Code ends — конец сегмента\n"
        "END START — конец текста программы; выполнение начинается с метки START\n",
        notes);
}

}  // namespace
