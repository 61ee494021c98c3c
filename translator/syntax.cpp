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
//
// Asked for a trace, the check also records the tree it walks: a node for
// the program, its heading ("PROGRAM" name ";"), the declarations ("VAR"
// and the groups), each group (with the ";" after it), the statement part
// ("BEGIN" to "END"), each assignment (with the ";" after it), each CASE
// and each alternative; and a step for every word it tests. A node is
// entered when its first word passes its test. Without a trace each
// recording is one test of a null pointer.
#include "syntax.h"

#include <algorithm>
#include <array>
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
    Checker(const Tables& tables, SyntaxTrace* trace, TraceSteps steps)
        : t_(tables), declared_(static_cast<std::size_t>(tables.IdentifierTable.Count()) + 1), trace_(trace),
          keepSteps_(steps) {
        for (std::int32_t k = kProgram; k <= kSemicolon; ++k)
            keywords_[k] = t_.KeywordTable[k].text;
    }
    SyntaxVerdict Program();

private:
    using E = SyntaxExpectation;

    // A position past the word count reads as the empty word, which is no
    // keyword, no identifier and no literal.
    std::string_view Read() const { return t_.WordTable[position_]; }
    // The next word, about to be tested for what it is expected to be.
    std::string_view NextFor(E expected) {
        ++position_;
        if (trace_) [[unlikely]]
            Record(expected);
        return Read();
    }
    bool IsKeyword(std::string_view w, std::int32_t k) const { return w == keywords_[k]; }
    bool IsIdentifier(std::string_view w) const { return t_.IdentifierTable.Find(w) != 0; }
    bool IsLiteral(std::string_view w) const { return t_.LiteralTable.Find(w) != 0; }
    // The verdict of a failed test on the word under the position.
    SyntaxVerdict Fail(SyntaxMessageId message) const { return Fail(SyntaxMessage(message)); }
    SyntaxVerdict Fail(std::string line) const { return {std::move(line), false, position_}; }
    SyntaxVerdict Clean() const { return {SyntaxMessage(kNoErrors), true, position_}; }

    // The tree: the word under the position, having passed its test, is
    // taken by the current node (Take) or opens a node of the rule (Open);
    // Leave returns to the parent.
    void Take() {
        if (trace_) [[unlikely]]
            TakeWord();
    }
    void Open(SyntaxRule rule) {
        if (trace_) [[unlikely]]
            Enter(rule), TakeWord();
    }
    void Leave() {
        if (trace_) [[unlikely]]
            node_ = trace_->nodes[node_].parent;
    }
    // Out of line, so that the check without a trace stays as small as it was.
    [[gnu::noinline]] void Record(E expected);
    [[gnu::noinline]] void Enter(SyntaxRule rule);
    [[gnu::noinline]] void TakeWord();

    SyntaxVerdict Declarations();
    std::optional<SyntaxVerdict> Group(bool& more);
    SyntaxVerdict Statements();
    std::optional<SyntaxVerdict> Assignment();
    std::optional<SyntaxVerdict> Case();

    const Tables& t_;
    std::string_view keywords_[kSemicolon + 1];  // the grammar's words, by KeywordIndex
    std::int32_t position_ = 0;
    // Whether each identifier (by its index) is declared so far: a bit an
    // identifier, where a set of names took 16 bytes or more.
    std::vector<bool> declared_;
    SyntaxTrace* trace_;    // null: nothing is recorded
    TraceSteps keepSteps_;
    std::int32_t stepCount_ = 0;  // the steps recorded, kept or not
    std::int32_t node_ = -1;  // the current node of the trace
};

void Checker::Record(E expected) {
    if (keepSteps_ == TraceSteps::kLast)
        trace_->steps.clear();
    trace_->steps.push_back({position_, node_, expected});
    ++stepCount_;
}

void Checker::Enter(SyntaxRule rule) {
    std::vector<SyntaxNode>& nodes = trace_->nodes;
    std::int32_t depth = node_ < 0 ? 0 : nodes[node_].depth + 1;
    nodes.push_back({rule, node_, depth, 0, 0, stepCount_});
    node_ = static_cast<std::int32_t>(nodes.size() - 1);
}

// The word widens the current node and every node around it.
void Checker::TakeWord() {
    for (std::int32_t n = node_; n >= 0; n = trace_->nodes[n].parent) {
        SyntaxNode& node = trace_->nodes[n];
        if (node.first == 0)
            node.first = position_;
        node.last = position_;
    }
}

// program = "PROGRAM" name ";" "VAR" declarations ...
SyntaxVerdict Checker::Program() {
    if (trace_) {
        if (keepSteps_ == TraceSteps::kEvery)
            trace_->steps.reserve(static_cast<std::size_t>(t_.WordTable.Count()) + 1);  // a step a word, at most
        Enter(SyntaxRule::kProgram);
    }
    if (!IsKeyword(NextFor(E::kProgramKeyword), kProgram))
        return Fail(kNoProgramKeyword);
    Open(SyntaxRule::kHeading);
    if (!IsIdentifier(NextFor(E::kProgramName)))
        return Fail(kNoProgramName);
    Take();
    if (!IsKeyword(NextFor(E::kSemicolon), kSemicolon))
        return Fail(kNoSemicolon);
    Take(), Leave();
    if (!IsKeyword(NextFor(E::kVar), kVar))
        return Fail(kNoDeclarations);
    Open(SyntaxRule::kDeclarations);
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
    for (bool first = true;; first = false) {
        std::string_view name = NextFor(E::kNewVariable);
        const std::int32_t identifier = t_.IdentifierTable.Find(name);
        if (identifier != 0 && declared_[identifier])
            return Fail(Cp1251FromUtf8(kRepeatedBefore) + std::string(name) + Cp1251FromUtf8(kRepeatedAfter));
        if (identifier == 0)
            return Fail(kNoVariableName);
        declared_[identifier] = true;
        first ? Open(SyntaxRule::kGroup) : Take();
        std::string_view after = NextFor(E::kCommaOrColon);
        if (IsKeyword(after, kComma)) {
            Take();
            continue;
        }
        if (!IsKeyword(after, kColon))
            return Fail(kNoColon);
        Take();
        break;
    }
    if (!IsKeyword(NextFor(E::kInteger), kInteger))
        return Fail(kUnknownType);
    Take();
    std::string_view end = NextFor(E::kSemicolonOrBegin);
    more = !IsKeyword(end, kBegin);
    if (more && !IsKeyword(end, kSemicolon))
        return Fail(kNoBegin);
    if (more) {
        Take(), Leave();  // the ";" closes the group
    } else {
        Leave(), Leave();  // "BEGIN" closes the declarations and opens the statements
        Open(SyntaxRule::kStatements);
    }
    return std::nullopt;
}

// statements = "END" | assignment ( ";" statements | "END" ) | case statements
SyntaxVerdict Checker::Statements() {
    for (;;) {
        std::string_view word = NextFor(E::kStatement);
        if (IsKeyword(word, kCase)) {
            Open(SyntaxRule::kCase);
            if (std::optional<SyntaxVerdict> failed = Case())
                return *failed;
            Leave();
            continue;
        }
        if (IsKeyword(word, kEnd))
            return Take(), Clean();
        if (!IsIdentifier(word))
            return Fail(kNoVariableInAssignment);
        Open(SyntaxRule::kAssignment);
        if (std::optional<SyntaxVerdict> failed = Assignment())
            return *failed;
        std::string_view after = NextFor(E::kSemicolonOrEnd);
        if (IsKeyword(after, kEnd))
            return Leave(), Take(), Clean();
        if (!IsKeyword(after, kSemicolon))
            return Fail(kNoEnd);
        Take(), Leave();  // the ";" closes the assignment
    }
}

// assignment = identifier ":=" identifier, the target, tested already,
// being the word under the position.
std::optional<SyntaxVerdict> Checker::Assignment() {
    if (!IsKeyword(NextFor(E::kAssign), kAssign))
        return Fail(kNoAssign);
    Take();
    if (!IsIdentifier(NextFor(E::kVariable)))
        return Fail(kNoVariableInAssignment);
    Take();
    return std::nullopt;
}

// case = "CASE" identifier "OF" alternative { alternative } "END"
// alternative = literal ":" assignment ";"
std::optional<SyntaxVerdict> Checker::Case() {
    if (!IsIdentifier(NextFor(E::kSelector)))
        return Fail(kNoSelector);
    Take();
    if (!IsKeyword(NextFor(E::kOf), kOf))
        return Fail(kNoOf);
    Take();
    if (!IsLiteral(NextFor(E::kLabel)))
        return Fail(kNoCaseLabel);
    for (;;) {
        Open(SyntaxRule::kAlternative);
        if (!IsKeyword(NextFor(E::kColon), kColon))
            return Fail(kNoColonAfterLabel);
        Take();
        if (!IsIdentifier(NextFor(E::kVariable)))
            return Fail(kNoVariableInAssignment);
        Open(SyntaxRule::kAssignment);
        if (std::optional<SyntaxVerdict> failed = Assignment())
            return failed;
        if (!IsKeyword(NextFor(E::kSemicolon), kSemicolon))
            return Fail(kNoSemicolon);
        Take(), Leave(), Leave();  // the ";" closes the assignment and the alternative
        std::string_view next = NextFor(E::kLabelOrEnd);
        if (IsKeyword(next, kEnd))
            return Take(), std::nullopt;  // the statement is closed
        if (!IsLiteral(next))
            return Fail(kNoCaseLabel);
    }
}

}  // namespace

SyntaxVerdict CheckSyntax(const Tables& tables, SyntaxTrace* trace, TraceSteps steps) {
    if (trace)
        *trace = SyntaxTrace();
    SyntaxVerdict verdict = Checker(tables, trace, steps).Program();
    if (trace)
        trace->ok = verdict.ok;
    return verdict;
}

std::string_view SyntaxRuleName(SyntaxRule rule) { return kSyntaxRuleNames[static_cast<int>(rule)]; }
std::string_view GrammarLine(SyntaxRule rule) { return kGrammar[static_cast<int>(rule)]; }
std::string_view ExpectationText(SyntaxExpectation expected) { return kExpectations[static_cast<int>(expected)]; }

SyntaxMoment MomentAt(const SyntaxTrace& trace, std::int32_t step) {
    auto count = static_cast<std::int32_t>(trace.steps.size());
    step = std::clamp(step, 0, trace.ok ? count : std::max(count - 1, 0));
    SyntaxMoment moment;
    moment.takenUpTo = step > 0 ? trace.steps[step - 1].word : 0;
    if (step < count) {
        moment.word = trace.steps[step].word;
        moment.node = trace.steps[step].node;
        moment.failing = !trace.ok && step == count - 1;
    }
    return moment;
}

bool NodeVisible(const SyntaxTrace& trace, std::int32_t node, std::int32_t step) {
    return trace.nodes[node].firstStep <= step;
}

void NodeRangeAt(const SyntaxTrace& trace, std::int32_t node, std::int32_t step, std::int32_t& first,
                 std::int32_t& last) {
    const SyntaxNode& n = trace.nodes[node];
    first = n.first, last = std::min(n.last, MomentAt(trace, step).takenUpTo);
    if (first == 0)
        first = 1, last = 0;
}

namespace {

// A rule's name in Windows-1251, converted once.
std::string_view RuleNameCp1251(SyntaxRule rule) {
    static const auto kNames = [] {
        std::array<std::string, kSyntaxRuleCount> names;
        for (int r = 0; r < kSyntaxRuleCount; ++r)
            names[r] = Cp1251FromUtf8(SyntaxRuleName(static_cast<SyntaxRule>(r)));
        return names;
    }();
    return kNames[static_cast<int>(rule)];
}

// A node's line in pieces, with the words first to last (none when first
// is past last), the line cut after maxWords words.
void NodeLinePieces(const Tables& tables, const SyntaxNode& node, std::int32_t first, std::int32_t last,
                    std::int32_t maxWords, absl::FunctionRef<void(std::string_view)> put) {
    put(std::string(2 * static_cast<std::size_t>(node.depth), ' '));
    put(RuleNameCp1251(node.rule));
    if (first > last)
        return put(" []:");
    put(" [" + std::to_string(first) + '-' + std::to_string(last) + "]:");
    for (std::int32_t w = first; w <= last; ++w) {
        if (w - first == maxWords)
            return put(" ...");
        put(" ");
        put(tables.WordTable[w]);
    }
}

}  // namespace

std::string SyntaxNodeLine(const Tables& tables, const SyntaxTrace& trace, std::int32_t node, std::int32_t step,
                           std::int32_t maxWords) {
    std::int32_t first, last;
    NodeRangeAt(trace, node, step, first, last);
    std::string line;
    NodeLinePieces(tables, trace.nodes[node], first, last, maxWords, [&line](std::string_view piece) { line += piece; });
    return line;
}

// In the finished tree every node's words were taken before the check
// ended, so its range is its own: what NodeRangeAt gives at the end.
void ForEachNodeLinePiece(const Tables& tables, const SyntaxTrace& trace, std::int32_t node,
                          absl::FunctionRef<void(std::string_view)> put) {
    const SyntaxNode& n = trace.nodes[node];
    NodeLinePieces(tables, n, n.first == 0 ? 1 : n.first, n.first == 0 ? 0 : n.last, INT32_MAX, put);
}

std::int32_t FailedNode(const SyntaxTrace& trace) {
    return trace.ok || trace.steps.empty() ? -1 : trace.steps.back().node;
}

std::int32_t DeepestNodeOf(const SyntaxTrace& trace, std::int32_t first, std::int32_t last) {
    if (trace.nodes.empty())
        return -1;
    if (!trace.ok && !trace.steps.empty() && first >= trace.steps.back().word)
        return FailedNode(trace);
    std::int32_t deepest = 0;  // in entry order, a node holding the words comes after every node around it
    for (std::int32_t n = 0; n < static_cast<std::int32_t>(trace.nodes.size()); ++n)
        if (trace.nodes[n].first != 0 && trace.nodes[n].first <= first && last <= trace.nodes[n].last)
            deepest = n;
    return deepest;
}

bool SyntaxAnalysis(Tables& tables, const Panes& panes) {
    panes.Memo7->Clear();
    SyntaxVerdict verdict = CheckSyntax(tables);
    panes.Memo7->Add(verdict.line);
    tables.ErrorWord = verdict.ok ? 0 : verdict.word;
    return verdict.ok;
}

}  // namespace minipas
