// Phase 4, syntax analysis: tests the words of the word table against the
// fixed grammar and writes the first error found, or "no errors", as the
// one line of the error pane.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <absl/functional/function_ref.h>

#include "tables.h"
#include "textpane.h"

namespace minipas {

// The check alone: the error pane's line in Windows-1251, whether the
// check succeeded, and the word table entry it stopped on: on a failure
// the word whose test failed (one past the last entry when the check ran
// past the last word).
struct SyntaxVerdict {
    std::string line;
    bool ok = false;
    std::int32_t word = 0;
};

// The rules whose nodes make the tree of a check. ORDER SyntaxRule: the
// names in kSyntaxRuleNames follow it.
enum class SyntaxRule : std::uint8_t {
    kProgram, kHeading, kDeclarations, kGroup, kStatements, kAssignment, kCase, kAlternative,
};

// What one test of the check accepts. ORDER SyntaxExpectation: the texts
// in kExpectationTexts follow it.
enum class SyntaxExpectation : std::uint8_t {
    kProgramKeyword, kProgramName, kSemicolon, kVar, kNewVariable, kCommaOrColon, kInteger,
    kSemicolonOrBegin, kStatement, kAssign, kVariable, kSemicolonOrEnd, kSelector, kOf, kLabel,
    kColon, kLabelOrEnd,
};

// One node of the tree: the rule the check entered, its parent (-1 for the
// root) and depth, the words it took with its children (first and last
// word number; 0 and 0 while it holds none), and the step at which it was
// entered (a node entered when its first word passed a test is entered at
// the step after that test).
struct SyntaxNode {
    SyntaxRule rule = SyntaxRule::kProgram;
    std::int32_t parent = -1;
    std::int32_t depth = 0;
    std::int32_t first = 0, last = 0;
    std::int32_t firstStep = 0;
    bool operator==(const SyntaxNode&) const = default;
};

// One test of one word: the word, the node whose rule tested it, and what
// the test accepts. Every word is tested once. Every step passed and its
// word was taken, except the last step of a failed check.
struct SyntaxStep {
    std::int32_t word = 0;
    std::int32_t node = 0;
    SyntaxExpectation expected = SyntaxExpectation::kProgramKeyword;
    bool operator==(const SyntaxStep&) const = default;
};

// The tree a check walked and its steps, nodes in the order the check
// entered them (a parent before its children). Recorded only when asked.
struct SyntaxTrace {
    std::vector<SyntaxNode> nodes;
    std::vector<SyntaxStep> steps;
    bool ok = false;
};

// The steps a trace keeps: every one, for a face that walks through the
// check step by step; or the last alone, for the finished tree (its nodes,
// and what a failed check expected), at twelve bytes less a word. The
// nodes' firstStep counts every step either way; the functions below that
// take a step need every step.
enum class TraceSteps : std::uint8_t { kEvery, kLast };

SyntaxVerdict CheckSyntax(const Tables& tables, SyntaxTrace* trace = nullptr, TraceSteps steps = TraceSteps::kEvery);

// The Russian (UTF-8) name of a rule, and the text of an expectation as it
// follows "ожидается" or "ожидалось".
std::string_view SyntaxRuleName(SyntaxRule rule);
std::string_view ExpectationText(SyntaxExpectation expected);

// The grammar the check reads, for the student: the line (UTF-8) of each
// rule, in the order of SyntaxRule.
inline constexpr int kSyntaxRuleCount = 8;
std::string_view GrammarLine(SyntaxRule rule);

// A node as one line (Windows-1251): two spaces per level, the rule's name,
// the numbers of its first and last word in brackets, a colon and its
// words separated by single spaces ("[]:" for a node that took no word).
// With a step, the node's words as of that step (see MomentAt); past
// maxWords words the line ends in " ...".
std::string SyntaxNodeLine(const Tables& tables, const SyntaxTrace& trace, std::int32_t node,
                           std::int32_t step = INT32_MAX, std::int32_t maxWords = INT32_MAX);
// A node of the finished tree, the line SyntaxNodeLine gives it with no
// step and no limit, handed to put in pieces (the indent and the rule's
// name, the range, each word with the space before it), so that the line
// of a node of millions of words is never held whole. Reads the nodes
// alone: a trace of the last step will do.
void ForEachNodeLinePiece(const Tables& tables, const SyntaxTrace& trace, std::int32_t node,
                          absl::FunctionRef<void(std::string_view)> put);

// The check as of step s (0 to steps.size()): steps before s done, the
// check looking at the word of step s (none when s is past the last step).
struct SyntaxMoment {
    std::int32_t word = 0;      // the word looked at; 0 at the end
    std::int32_t node = 0;      // the node looking at it (the root at the end)
    std::int32_t takenUpTo = 0; // the last word taken so far
    bool failing = false;       // the last step of a failed check
};
SyntaxMoment MomentAt(const SyntaxTrace& trace, std::int32_t step);
// Whether the node exists at step s, and its range then (first > last
// when it holds no word yet).
bool NodeVisible(const SyntaxTrace& trace, std::int32_t node, std::int32_t step);
void NodeRangeAt(const SyntaxTrace& trace, std::int32_t node, std::int32_t step, std::int32_t& first,
                 std::int32_t& last);
// The deepest node that holds the words first to last in the finished
// tree; the failing node for the failing word and any after it; the root
// when none does. -1 for an empty trace.
std::int32_t DeepestNodeOf(const SyntaxTrace& trace, std::int32_t first, std::int32_t last);
inline std::int32_t DeepestNodeOf(const SyntaxTrace& trace, std::int32_t word) {
    return DeepestNodeOf(trace, word, word);
}
// The node a failed check stopped in (the node of its last step); -1
// after a clean check.
std::int32_t FailedNode(const SyntaxTrace& trace);

// The phase: clears the error pane, adds the verdict's line, records the
// failing word (tables.ErrorWord, 0 for a clean check) and reports
// whether no error was found.
bool SyntaxAnalysis(Tables& tables, const Panes& panes);

// The error pane's line for message 1 to 17 (5 is built by the check).
std::string SyntaxMessage(int number);

}  // namespace minipas
