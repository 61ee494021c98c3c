// The grammar that phase 4 checks, over the words of the word table:
//
//   program      = "PROGRAM" name ";" "VAR" declarations "BEGIN" statements
//   declarations = group { ";" group }
//   group        = variable { "," variable } ":" "INTEGER"
//   statements   = "END" | assignment ( ";" statements | "END" ) | case statements
//   assignment   = identifier ":=" identifier
//   case         = "CASE" identifier "OF" alternative { alternative } "END"
//   alternative  = literal ":" assignment ";"
//
// A name, variable or identifier is a word of the identifier table, a
// literal a word of the literal table. The first failed test ends the
// check with its message; nothing after the "END" that ends the program is
// read. A ";" before "END" in statements is allowed: "END" is a statement
// list of its own.
#include "syntax.h"

#include <optional>

#include <vector>

#include "codepage.h"
#include "messages.h"

namespace minipas {

std::string SyntaxMessage(int number) {
    return Cp1251FromUtf8(messages::kSyntax[number]);
}

namespace {

using namespace messages;

class Checker {
public:
    explicit Checker(const Tables& tables)
        : t_(tables), declared_(static_cast<std::size_t>(tables.IdentifierTable.Count()) + 1) {
        for (std::int32_t k = kProgram; k <= kSemicolon; ++k)
            keywords_[k] = t_.KeywordTable[k].text;
    }
    SyntaxVerdict Program();

private:
    // A position past the word count reads as the empty word, which is no
    // keyword, no identifier and no literal.
    std::string_view Read() const { return t_.WordTable[position_]; }
    std::string_view Next() { return ++position_, Read(); }
    bool IsKeyword(std::string_view w, std::int32_t k) const { return w == keywords_[k]; }
    bool IsIdentifier(std::string_view w) const { return t_.IdentifierTable.Find(w) != 0; }
    bool IsLiteral(std::string_view w) const { return t_.LiteralTable.Find(w) != 0; }
    // The verdict of a failed test on the word under the position.
    SyntaxVerdict Fail(SyntaxMessageId message) const { return Fail(SyntaxMessage(message)); }
    SyntaxVerdict Fail(std::string line) const { return {std::move(line), false, position_}; }
    SyntaxVerdict Clean() const { return {SyntaxMessage(kNoErrors), true, position_}; }

    SyntaxVerdict Declarations();
    std::optional<SyntaxVerdict> Group(bool& more);
    SyntaxVerdict Statements();
    std::optional<SyntaxVerdict> Assignment();
    std::optional<SyntaxVerdict> Case();

    const Tables& t_;
    std::string_view keywords_[kSemicolon + 1];  // the grammar's words, by KeywordIndex
    std::int32_t position_ = 1;
    // Whether each identifier (by its index) is declared so far: a bit an
    // identifier, where a set of names took 16 bytes or more.
    std::vector<bool> declared_;
};

// program = "PROGRAM" name ";" "VAR" declarations ...
SyntaxVerdict Checker::Program() {
    if (!IsKeyword(Read(), kProgram))
        return Fail(kNoProgramKeyword);
    if (!IsIdentifier(Next()))
        return Fail(kNoProgramName);
    if (!IsKeyword(Next(), kSemicolon))
        return Fail(kNoSemicolon);
    if (!IsKeyword(Next(), kVar))
        return Fail(kNoDeclarations);
    return Declarations();
}

// declarations = group { ";" group }, then "BEGIN" statements.
SyntaxVerdict Checker::Declarations() {
    for (bool more = true; more;)
        if (std::optional<SyntaxVerdict> failed = Group(more))
            return *failed;
    return Statements();
}

// group = variable { "," variable } ":" "INTEGER", followed by ";" (more
// is left true) or "BEGIN" (more becomes false). A variable declared
// before is named in its message.
std::optional<SyntaxVerdict> Checker::Group(bool& more) {
    for (;;) {
        std::string_view name = Next();
        const std::int32_t identifier = t_.IdentifierTable.Find(name);
        if (identifier != 0 && declared_[identifier])
            return Fail(Cp1251FromUtf8(kRepeatedBefore) + std::string(name) + Cp1251FromUtf8(kRepeatedAfter));
        if (identifier == 0)
            return Fail(kNoVariableName);
        declared_[identifier] = true;
        std::string_view after = Next();
        if (IsKeyword(after, kComma))
            continue;
        if (!IsKeyword(after, kColon))
            return Fail(kNoColon);
        break;
    }
    if (!IsKeyword(Next(), kInteger))
        return Fail(kUnknownType);
    std::string_view end = Next();
    more = !IsKeyword(end, kBegin);
    if (more && !IsKeyword(end, kSemicolon))
        return Fail(kNoBegin);
    return std::nullopt;
}

// statements = "END" | assignment ( ";" statements | "END" ) | case statements
SyntaxVerdict Checker::Statements() {
    for (;;) {
        std::string_view word = Next();
        if (IsKeyword(word, kCase)) {
            if (std::optional<SyntaxVerdict> failed = Case())
                return *failed;
            continue;
        }
        if (IsKeyword(word, kEnd))
            return Clean();
        if (std::optional<SyntaxVerdict> failed = Assignment())
            return *failed;
        std::string_view after = Next();
        if (IsKeyword(after, kEnd))
            return Clean();
        if (!IsKeyword(after, kSemicolon))
            return Fail(kNoEnd);
    }
}

// assignment = identifier ":=" identifier, the target being the word
// under the position.
std::optional<SyntaxVerdict> Checker::Assignment() {
    if (!IsIdentifier(Read()))
        return Fail(kNoVariableInAssignment);
    if (!IsKeyword(Next(), kAssign))
        return Fail(kNoAssign);
    if (!IsIdentifier(Next()))
        return Fail(kNoVariableInAssignment);
    return std::nullopt;
}

// case = "CASE" identifier "OF" alternative { alternative } "END"
// alternative = literal ":" assignment ";"
std::optional<SyntaxVerdict> Checker::Case() {
    if (!IsIdentifier(Next()))
        return Fail(kNoSelector);
    if (!IsKeyword(Next(), kOf))
        return Fail(kNoOf);
    for (;;) {
        if (!IsLiteral(Next()))
            return Fail(kNoCaseLabel);
        if (!IsKeyword(Next(), kColon))
            return Fail(kNoColonAfterLabel);
        Next();  // onto the assignment's target
        if (std::optional<SyntaxVerdict> failed = Assignment())
            return failed;
        if (!IsKeyword(Next(), kSemicolon))
            return Fail(kNoSemicolon);
        if (IsKeyword(Next(), kEnd))
            return std::nullopt;  // the statement is closed
        --position_;  // the word is read again as the next label
    }
}

}  // namespace

SyntaxVerdict CheckSyntax(const Tables& tables) {
    return Checker(tables).Program();
}

bool SyntaxAnalysis(Tables& tables, const Panes& panes) {
    panes.Memo7->Clear();
    SyntaxVerdict verdict = CheckSyntax(tables);
    panes.Memo7->Add(verdict.line);
    tables.ErrorWord = verdict.ok ? 0 : verdict.word;
    return verdict.ok;
}

}  // namespace minipas
