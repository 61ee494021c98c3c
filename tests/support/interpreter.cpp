#include "interpreter.h"

#include <algorithm>
#include <cstdint>

#include "codepage.h"
#include "fillin.h"
#include "messages.h"
#include "program.h"
#include "tables.h"

namespace minipas {

namespace m = messages::run;

namespace {

// The lexeme classes, and the keyword indexes the statements are made of.
constexpr std::int32_t kKeyword = 1, kIdentifier = 2, kLiteral = 3;
constexpr std::int32_t kBeginIndex = 3, kEndIndex = 4, kCaseIndex = 6, kOfIndex = 7, kAssignIndex = 9,
                       kColonIndex = 10, kSemicolonIndex = 12;

// label = ["+" | "-"] digit {digit}, a Pascal INTEGER constant. A word may
// hold a tab (phase 2 splits at spaces only); the assembler reads the label
// in "cmp AX,<label>" with blanks around it trimmed, and so does this.
bool ParseLabel(std::string_view s, long& value) {
    bool hex = false;
    return run::ParseNumber(run::Trim(s), value, hex) && !hex;
}

}  // namespace

SourceInterpreter::SourceInterpreter(const Tables& tables) {
    lexemes_.reserve(tables.LexemeList.Count());
    for (std::int32_t p = 1; p <= tables.LexemeList.Count(); ++p)
        lexemes_.push_back({tables.LexemeList[p].class_, tables.LexemeList[p].index});
    names_.resize(tables.IdentifierTable.Count() + 1);
    for (std::int32_t i = 1; i <= tables.IdentifierTable.Count(); ++i)
        names_[i] = tables.IdentifierTable[i].name;
    labels_.resize(tables.LiteralTable.Count() + 1);
    for (std::int32_t i = 1; i <= tables.LiteralTable.Count(); ++i)
        labels_[i] = tables.LiteralTable[i].value;
    start_.resize(names_.size());
    Read();
}

void SourceInterpreter::Refuse(StopKind kind, std::string message) {
    if (refused_ == StopKind::kRunning) {
        refused_ = kind;
        refusal_ = std::move(message);
    }
}

// Whether lexeme p is of this class (and index, unless -1), its index
// within its table.
bool SourceInterpreter::Is(std::size_t p, std::int32_t cls, std::int32_t index) const {
    if (p >= lexemes_.size() || lexemes_[p].class_ != cls || lexemes_[p].index < 1)
        return false;
    std::size_t size = cls == kIdentifier ? names_.size() : cls == kLiteral ? labels_.size() : SIZE_MAX;
    return static_cast<std::size_t>(lexemes_[p].index) < size && (index < 0 || lexemes_[p].index == index);
}

// statements = { assignment [";"] | case } "END", after the first "BEGIN"
// assignment = identifier ":=" identifier
void SourceInterpreter::Read() {
    std::size_t p = 0;
    while (p < lexemes_.size() && !Is(p, kKeyword, kBeginIndex))
        ++p;
    for (++p;;) {
        if (Is(p, kKeyword, kEndIndex))
            break;
        if (Is(p, kKeyword, kCaseIndex)) {
            if (!ReadCase(p))
                return Refuse(StopKind::kBadLine, std::string(m::kSourceNotAccepted));
            continue;
        }
        if (!Is(p, kIdentifier, -1) || !Is(p + 1, kKeyword, kAssignIndex) || !Is(p + 2, kIdentifier, -1))
            return Refuse(StopKind::kBadLine, std::string(m::kSourceNotAccepted));
        statements_.push_back({false, {lexemes_[p].index, lexemes_[p + 2].index}, 0, {}});
        usesProgramName_ = usesProgramName_ || lexemes_[p].index == 1 || lexemes_[p + 2].index == 1;
        p += Is(p + 3, kKeyword, kSemicolonIndex) ? 4 : 3;
    }
    for (std::size_t q = p + 1; q < lexemes_.size(); ++q)  // what phase 5 may translate after the end
        afterEnd_ = afterEnd_ || Is(q, kKeyword, kAssignIndex) || Is(q, kKeyword, kCaseIndex);
}

// case = "CASE" identifier "OF" alternative {alternative} "END"
// alternative = literal ":" identifier ":=" identifier ";"
bool SourceInterpreter::ReadCase(std::size_t& p) {
    if (!Is(p + 1, kIdentifier, -1) || !Is(p + 2, kKeyword, kOfIndex))
        return false;
    Statement statement{true, {}, lexemes_[p + 1].index, {}};
    usesProgramName_ = usesProgramName_ || statement.selector == 1;
    p += 3;
    do {
        if (!Is(p, kLiteral, -1) || !Is(p + 1, kKeyword, kColonIndex) || !Is(p + 2, kIdentifier, -1) ||
            !Is(p + 3, kKeyword, kAssignIndex) || !Is(p + 4, kIdentifier, -1) ||
            !Is(p + 5, kKeyword, kSemicolonIndex))
            return false;
        Alternative alternative{0, {lexemes_[p + 2].index, lexemes_[p + 4].index}};
        usesProgramName_ = usesProgramName_ || alternative.body.target == 1 || alternative.body.source == 1;
        if (ReadLabel(p, alternative, statement))  // else refused, and read on to the final "END"
            statement.alternatives.push_back(alternative);
        p += 6;
    } while (!Is(p, kKeyword, kEndIndex));
    ++p;
    statements_.push_back(std::move(statement));
    return true;
}

// A label must be an INTEGER constant, once in its CASE.
bool SourceInterpreter::ReadLabel(std::size_t p, Alternative& alternative, const Statement& statement) {
    const std::string& text = labels_[lexemes_[p].index];
    long value;
    if (!ParseLabel(text, value)) {
        Refuse(StopKind::kMismatch, FillIn(m::kSourceLabelNotNumber, {ToUtf8(text)}));
        return false;
    }
    if (value < -32768 || value > 32767) {
        Refuse(StopKind::kMismatch, FillIn(m::kSourceLabelRange, {ToUtf8(text)}));
        return false;
    }
    alternative.label = static_cast<std::int16_t>(value);
    for (const Alternative& earlier : statement.alternatives)
        if (earlier.label == alternative.label) {
            Refuse(StopKind::kMismatch, FillIn(m::kSourceLabelRepeated, {ToUtf8(text)}));
            return false;
        }
    return true;
}

bool SourceInterpreter::SetStart(std::string_view name, std::optional<std::int16_t> value) {
    for (std::size_t i = 1; i < names_.size(); ++i)
        if (names_[i] == name) {
            start_[i] = value;
            return true;
        }
    return false;
}

RunResult SourceInterpreter::Run() const {
    RunResult result{refused_, refusal_, {}};
    std::vector<std::optional<std::int16_t>> value = start_;
    for (const Statement& s : statements_) {
        if (result.kind != StopKind::kRunning)
            break;
        if (!s.isCase) {
            value[s.assignment.target] = value[s.assignment.source];
            continue;
        }
        if (!value[s.selector]) {
            result = {StopKind::kUnset, FillIn(m::kSourceUnset, {ToUtf8(names_[s.selector])}), {}};
            break;
        }
        for (const Alternative& a : s.alternatives)
            if (a.label == *value[s.selector]) {
                value[a.body.target] = value[a.body.source];
                break;
            }
    }
    if (result.kind == StopKind::kRunning)
        result = {StopKind::kEnded, std::string(m::kEnded), {}};
    for (std::size_t i = 2; i < names_.size(); ++i)
        result.variables.push_back({names_[i], value[i]});
    return result;
}

// --- The property ----------------------------------------------------------

namespace {

const char* KindText(StopKind k) {
    constexpr const char* kNames[] = {"running", "ended", "unset", "bad line", "step limit", "mismatch"};
    return kNames[static_cast<int>(k)];
}

std::string Describe(const char* who, const RunResult& r) {
    return std::string(who) + ": " + KindText(r.kind) + " (" + r.message + ")\n" + VariablesText(r.variables);
}

}  // namespace

std::string CheckAgreement(const Tables& tables, const std::vector<std::string>& assembler,
                           const std::vector<std::optional<std::int16_t>>& start, std::string* finding) {
    SourceInterpreter source(tables);
    Executor executor(assembler);
    for (std::int32_t i = 2; i <= tables.IdentifierTable.Count(); ++i) {
        std::optional<std::int16_t> value = i - 2 < static_cast<std::int32_t>(start.size()) ? start[i - 2] : std::nullopt;
        source.SetStart(tables.IdentifierTable[i].name, value);
        executor.SetStart(tables.IdentifierTable[i].name, value);
    }
    executor.Restart();
    executor.Run();
    RunResult want = source.Run(), got = executor.Result();
    finding->clear();
    if (source.TranslatedAfterEnd())
        *finding = "statements after the final END";  // phase 5 translates them; the executor cannot tell
    else if (got.kind == StopKind::kMismatch)
        *finding = got.message;  // the executor says why the text cannot mean the source
    else if (got.kind == StopKind::kBadLine && want.kind == StopKind::kMismatch)
        *finding = got.message;  // a label of blanks only: "cmp AX," is no instruction, and no number in the source
    else if (got.kind == StopKind::kUnset && want.kind == StopKind::kMismatch)
        *finding = got.message;  // an unset selector read before the compare with a label that is no number
    else if (want.kind == StopKind::kMismatch)
        *finding = want.message;  // a label that is no number, which after a tab the assembler reads as a variable
    else if (got.kind == StopKind::kBadLine && source.UsesProgramName())
        *finding = "the program's name used as a variable";  // phase 5 gives it no data line
    if (!finding->empty())
        return "";
    bool same = want.kind == got.kind &&
                (want.kind == StopKind::kUnset ||
                 (want.kind == StopKind::kEnded && VariablesText(want.variables) == VariablesText(got.variables)));
    return same ? "" : Describe("source", want) + Describe("assembler", got);
}

}  // namespace minipas
