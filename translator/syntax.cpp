// The grammar, in words:
//
//   program     = "PROGRAM" name ";" "VAR" group { ";" group } "BEGIN" statements
//   group       = variable { "," variable } ":" "INTEGER"
//   statements  = "END" | assignment ( ";" statements | "END" ) | case statements
//   assignment  = identifier ":=" identifier
//   case        = "CASE" identifier "OF" alternative { alternative } "END"
//   alternative = literal ":" assignment ";"
//
// The check walks the word table one position at a time; the steps below
// carry the numbers of the walk's table, and the first failed test ends it
// with its message. Nothing after the "END" that ends the program is read.
#include "syntax.h"

#include <unordered_set>

#include "codepage.h"
#include "messages.h"

namespace minipas {

std::string SyntaxMessage(int number) {
    return Cp1251FromUtf8(messages::kSyntax[number]);
}

namespace {

class Checker {
public:
    explicit Checker(const Tables& tables) : t_(tables) {
        for (std::int32_t k = kProgram; k <= kSemicolon; ++k)
            keywords_[k] = t_.KeywordTable[k].text;
    }
    SyntaxVerdict Run();

private:
    // A position past the word count reads as the empty word, which is no
    // keyword, no identifier and no literal.
    std::string_view Read() const { return t_.WordTable[position_]; }
    std::string_view Next() { return ++position_, Read(); }
    bool IsKeyword(std::string_view w, std::int32_t k) const { return w == keywords_[k]; }
    bool IsIdentifier(std::string_view w) const { return t_.IdentifierTable.Find(w) != 0; }
    bool IsLiteral(std::string_view w) const { return t_.LiteralTable.Find(w) != 0; }
    SyntaxVerdict Fail(int message) const { return {SyntaxMessage(message), false}; }

    SyntaxVerdict Declarations();
    SyntaxVerdict Statements();
    SyntaxVerdict CaseStatement();
    bool Assignment(int& message);

    const Tables& t_;
    std::string_view keywords_[kSemicolon + 1];  // the grammar's words, by KeywordIndex
    std::int32_t position_ = 1;
    std::unordered_set<std::string> declared_;  // the DeclaredList
};

// "PROGRAM" name ";" "VAR": steps 1 to 4.
SyntaxVerdict Checker::Run() {
    if (!IsKeyword(Read(), kProgram))
        return Fail(1);
    if (!IsIdentifier(Next()))
        return Fail(2);
    if (!IsKeyword(Next(), kSemicolon))
        return Fail(3);
    if (!IsKeyword(Next(), kVar))
        return Fail(4);
    return Declarations();
}

// group { ";" group } "BEGIN": steps 5 to 8.
SyntaxVerdict Checker::Declarations() {
    for (;;) {
        std::string name(Next());  // step 5: a variable name
        if (declared_.count(name))
            return {Cp1251FromUtf8(messages::kRepeatedBefore) + name + Cp1251FromUtf8(messages::kRepeatedAfter), false};
        if (!IsIdentifier(name))
            return Fail(6);
        declared_.insert(name);
        std::string_view after = Next();  // step 6
        if (IsKeyword(after, kComma))
            continue;
        if (!IsKeyword(after, kColon))
            return Fail(7);
        if (!IsKeyword(Next(), kInteger))  // step 7
            return Fail(8);
        std::string_view end = Next();  // step 8
        if (IsKeyword(end, kBegin))
            return Statements();
        if (!IsKeyword(end, kSemicolon))
            return Fail(9);
    }
}

// identifier ":=" identifier, the target being the word under the
// position: steps 10 to 12 and 18 to 20.
bool Checker::Assignment(int& message) {
    message = 14;
    if (!IsIdentifier(Read()))
        return false;
    message = 15;
    if (!IsKeyword(Next(), kAssign))
        return false;
    message = 14;
    return IsIdentifier(Next());
}

// statements: steps 9 to 13.
SyntaxVerdict Checker::Statements() {
    for (;;) {
        std::string_view word = Next();  // step 9
        if (IsKeyword(word, kCase)) {
            SyntaxVerdict v = CaseStatement();
            if (!v.ok)
                return v;
            continue;  // the CASE is closed; step 9 reads the next word
        }
        if (IsKeyword(word, kEnd))
            return {SyntaxMessage(messages::kNoErrors), true};
        int message = 0;
        if (!Assignment(message))
            return Fail(message);
        std::string_view after = Next();  // step 13
        if (IsKeyword(after, kEnd))
            return {SyntaxMessage(messages::kNoErrors), true};
        if (!IsKeyword(after, kSemicolon))
            return Fail(16);
    }
}

// "CASE" selector "OF" alternative { alternative } "END": steps 14 to 22.
// Returns ok with an empty line when the statement is closed.
SyntaxVerdict Checker::CaseStatement() {
    if (!IsIdentifier(Next()))  // step 14
        return Fail(10);
    if (!IsKeyword(Next(), kOf))  // step 15
        return Fail(11);
    for (;;) {
        if (!IsLiteral(Next()))  // step 16: a label
            return Fail(12);
        if (!IsKeyword(Next(), kColon))  // step 17
            return Fail(13);
        Next();  // step 18: the target
        int message = 0;
        if (!Assignment(message))  // steps 18 to 20
            return Fail(message);
        if (!IsKeyword(Next(), kSemicolon))  // step 21
            return Fail(3);
        if (IsKeyword(Next(), kEnd))  // step 22: the statement is closed
            return {std::string(), true};
        --position_;  // step 16 reads this same word as the next label
    }
}

}  // namespace

SyntaxVerdict CheckSyntax(const Tables& tables) {
    return Checker(tables).Run();
}

bool SyntaxAnalysis(const Tables& tables, const Panes& panes) {
    panes.Memo7->Clear();
    SyntaxVerdict verdict = CheckSyntax(tables);
    panes.Memo7->Add(verdict.line);
    return verdict.ok;
}

}  // namespace minipas

