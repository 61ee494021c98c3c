// The statements of a program that the syntax check accepted, read again
// from its words in the order of the source, for the flowchart. Statements
// are numbered from 1 in that order: every assignment and every CASE, a
// CASE before the assignments of its alternatives (so the numbers are
// those of the "Присваивание" and "Оператор CASE" lines of the check's
// tree, counted from its top).
//
// A walk reads the words once, up to the end of the range it is given
// (and on to the END of a CASE the range ends in), and keeps nothing: a
// window of a few statements of a program of millions costs the words
// before it and no memory.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include <absl/functional/function_ref.h>

#include "tables.h"

namespace minipas {

// Statements from first to last (numbers from 1, both included).
struct StatementRange {
    std::int32_t first = 1, last = INT32_MAX;
};
// The statements within radius of one.
StatementRange AroundStatement(std::int32_t statement, std::int32_t radius);

// One statement: its number and its first and last word (word numbers
// from 1). An assignment runs from its target to the ";" after it (to its
// source when END follows); a CASE from CASE to its END.
struct StatementWords {
    std::int32_t number = 0, first = 0, last = 0;
};

// What a walk finds, in the order of the source.
class StatementSink {
public:
    virtual ~StatementSink() = default;
    // Before anything else: whether statements before the range are left out.
    virtual void Begin(bool leftOutBefore) = 0;
    // An assignment of the statement part.
    virtual void Assignment(const StatementWords& statement) = 0;
    // A CASE in the range, or one some of whose alternatives are (the word
    // after CASE is its selector); then its alternatives, then CaseEnd.
    virtual void CaseBegin(const StatementWords& statement) = 0;
    // An alternative in the range: its number among the CASE's (from 1),
    // the word of its label, and its assignment.
    virtual void Alternative(std::int32_t index, std::int32_t label, const StatementWords& assignment) = 0;
    // Alternatives of the CASE that the range leaves out, before those it
    // holds or after them.
    virtual void LeftOut(std::int32_t count, bool before) = 0;
    virtual void CaseEnd(const StatementWords& statement) = 0;
    // After everything else: whether statements after the range are left out.
    virtual void End(bool leftOutAfter) = 0;
};

// The walk over a checked program's tables (on any other it stops early
// and tells nonsense, but ends).
void WalkStatements(const Tables& tables, StatementRange range, StatementSink& sink);
// How many statements the program has.
std::int32_t StatementCount(const Tables& tables);
// The statement that holds a word: the deepest (an alternative's
// assignment rather than its CASE; a label and its ":" belong to the
// CASE); 0 for a word outside every statement.
std::int32_t StatementOfWord(const Tables& tables, std::int32_t word);

// The branch a run takes out of a CASE about to run: the CASE's number
// and the first alternative whose label is its selector's value (the
// alternative's number, from 1), or -1 when no label is; none (0, 0) when
// the statement is no CASE or its selector has no value. valueOf gives a
// variable's value by its name (Windows-1251, as the word table holds it).
struct BranchTaken {
    std::int32_t decision = 0, branch = 0;
};
using ValueOfVariable = absl::FunctionRef<std::optional<std::int64_t>(std::string_view name)>;
BranchTaken BranchOfRun(const Tables& tables, std::int32_t statement, ValueOfVariable valueOf);

}  // namespace minipas
