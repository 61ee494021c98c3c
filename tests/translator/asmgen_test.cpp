#include "asmgen.h"

#include <gtest/gtest.h>

#include "helpers.h"
#include "panefile.h"
#include "process.h"

namespace minipas::test {
namespace {

// Runs phases 1 to 3 on the source, then phase 5 whatever phase 4 says,
// and returns the lines between the prologue and the epilogue.
std::string Statements(const std::string& source) {
    Translation t({source});
    t.Through(3);
    GenerateAssembler(t.tables, t.panes.View());
    const TextPane& out = t.Memo(kMemo8);
    int first = 0;
    while (first < out.Count() && std::string(out.Line(first)) != "     mov ds,ax")
        ++first;
    std::string lines;
    for (int i = first + 2; i < out.Count() - 4; ++i)  // the epilogue is four lines
        lines += (i > first + 2 ? "|" : "") + std::string(out.Line(i));
    EXPECT_EQ("END START", std::string(out.Line(out.Count() - 1)));
    return lines;
}

TEST(AsmGenTest, DefaultSourceGivesTheFortyNineLines) {
    Translation t;
    t.controller.RunAll();
    EXPECT_EQ(49, t.Memo(kMemo8).Count());
    EXPECT_EQ(ReadFile(MINIPAS_EXAMPLES "/lum.asm"), PaneFileBytes(t.Memo(kMemo8)));
}

TEST(AsmGenTest, DataSegment) {
    const struct {
        std::string source;
        std::string data;
    } cases[] = {
        // the program's name, also used as a variable, is entry 1: no data line
        {"PROGRAM A ; VAR A : INTEGER BEGIN A := A END", "Data Segment|Data ends|"},
        // an undeclared D gets its line at its first occurrence
        {"PROGRAM P ; VAR B : INTEGER BEGIN D := B END", "Data Segment|     B    dw    ?|     D    dw    ?|Data ends|"},
        {"", "Data Segment|Data ends|"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        Translation t({c.source});
        t.Through(3);
        GenerateAssembler(t.tables, t.panes.View());
        EXPECT_EQ(0u, Joined(t.Memo(kMemo8)).find(c.data + "|Code Segment"));
    }
}

TEST(AsmGenTest, StatementBlocks) {
    const std::string kCaseAB =
        "     ; CASE|     mov AX,A|     cmp AX,5|     je  _M1|     jmp _M1a|_M1:|     ; A:=B|"
        "     mov AX,B|     mov A,AX|     jmp _N1|_M1a:|";
    const struct {
        std::string source;
        std::string statements;
    } cases[] = {
        {"PROGRAM P ; VAR A : INTEGER BEGIN END", ""},
        {"PROGRAM P ; VAR A , B : INTEGER BEGIN A := B END", "     ; A:=B|     mov AX,B|     mov A,AX|"},
        // two CASEs: the alternative numbers go on, the CASE numbers count CASEs
        {"PROGRAM P ; VAR A , B : INTEGER BEGIN CASE A OF 5 : A := B ; 6 : B := A ; END "
         "CASE B OF 7 : A := A ; END END",
         kCaseAB +
             "     cmp AX,6|     je  _M2|     jmp _M2a|_M2:|     ; B:=A|     mov AX,A|     mov B,AX|"
             "     jmp _N1|_M2a:|_N1:|     ; CASE|     mov AX,B|     cmp AX,7|     je  _M3|     jmp _M3a|"
             "_M3:|     ; A:=A|     mov AX,A|     mov A,AX|     jmp _N2|_M3a:|_N2:"},
        // an assignment whose source is the list's last lexeme is still found
        {"PROGRAM P ; VAR A , B : INTEGER BEGIN A := B", "     ; A:=B|     mov AX,B|     mov A,AX|"},
        // a literal on the right matches nothing
        {"PROGRAM P ; VAR A : INTEGER BEGIN A := 5 END", ""},
        // lexemes after the final END are scanned too
        {"PROGRAM P ; VAR A , B : INTEGER BEGIN END B := A", "     ; B:=A|     mov AX,A|     mov B,AX|"},
        // a CASE that the list cuts off is no match; its inner assignment still is
        {"program p; var a:integer begin end case a of 5: a:=a;", "     ; A:=A|     mov AX,A|     mov A,AX|"},
        {"PROGRAM P ; VAR A : INTEGER BEGIN CASE A OF 5 : A := A ; 6 : A", "     ; A:=A|     mov AX,A|     mov A,AX|"},
        {"PROGRAM P ; VAR A : INTEGER BEGIN CASE", ""},
        // the selector is looked up by index whatever its class; ";" is (1,12),
        // and identifier 12 does not exist, so the name reads empty
        {"program p; var a:integer begin end case ; of 5: a:=a; end",
         "     ; CASE|     mov AX,|     cmp AX,5|     je  _M1|     jmp _M1a|_M1:|     ; A:=A|"
         "     mov AX,A|     mov A,AX|     jmp _N1|_M1a:|_N1:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(c.statements, Statements(c.source));
    }
}

TEST(AsmGenTest, EmptyListGivesTheThirteenFixedLines) {
    Translation t;
    t.controller.RunAll();
    t.controller.RunPhase(1);  // phase 5 stays available and the counts are 0
    ASSERT_TRUE(t.controller.RunPhase(5));
    EXPECT_EQ(
        "Data Segment|Data ends||Code Segment|     assume cs:code,ds:data|START:|     mov ax,data|"
        "     mov ds,ax||     mov ax,4c00h|     int 21h|Code ends|END START",
        Joined(t.Memo(kMemo8)));
}

TEST(AsmGenTest, SecondPhaseThreeRunRepeatsTheBlocks) {
    Translation t;
    t.Through(4);
    t.controller.RunPhase(3);
    t.controller.RunPhase(5);
    std::string text = Joined(t.Memo(kMemo8));
    EXPECT_EQ(49 + 33, t.Memo(kMemo8).Count());  // the 33 lines of statement blocks twice
    EXPECT_NE(std::string::npos, text.find("_N1:|     ; C:=A"));
    EXPECT_NE(std::string::npos, text.find("     cmp AX,5|     je  _M3|     jmp _M3a"));
    EXPECT_NE(std::string::npos, text.find("_M4a:|_N2:"));
}

}  // namespace
}  // namespace minipas::test
