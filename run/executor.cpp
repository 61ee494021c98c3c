#include "executor.h"

#include <cstdio>

#include "codepage.h"
#include "fillin.h"
#include "messages.h"
#include "notes.h"
#include "program.h"

namespace minipas {

namespace m = messages::run;
using run::Insn;
using run::Op;
using run::Place;

namespace {

// A 16-bit word: unset (remembering where it came from: a variable's slot,
// or AX or DS), a number, or the address of a segment (its index).
struct Word {
    enum State : std::uint8_t { kUnset, kNumber, kSegment } state = kUnset;
    std::uint16_t bits = 0;
    std::int32_t from = 0;
};
constexpr std::int32_t kFromAx = -1, kFromDs = -2;
constexpr std::int32_t kChangedZf = -3;  // with kFromAx and kFromDs: what a step changed

}  // namespace

// The program read once, and the machine: its words, flag and counter.
struct Executor::State {
    run::Program program;
    std::vector<std::optional<std::int16_t>> start;

    std::vector<Word> memory;
    Word ax, ds;
    std::optional<bool> zf;
    std::int32_t pc = 0;
    long steps = 0;
    std::int32_t backJump = -1;  // the last jump that went backwards
    StopKind kind = StopKind::kRunning;
    std::string message;
    std::vector<std::int32_t> changed;  // by the last step: slots, kFromAx, kFromDs, kChangedZf

    mutable std::vector<std::string> changes;  // the names of `changed`, made when asked for
    mutable std::vector<RunVariable> shown;    // the variables with their values, made when asked for

    explicit State(std::shared_ptr<const LineStore> lines) : program(run::Read(std::move(lines))), shown(program.variables) {
        for (const RunVariable& v : program.variables)
            start.push_back(v.value);
    }

    bool Step();
    bool Stop(StopKind k, std::string text) {
        kind = k;
        message = std::move(text);
        return false;
    }
    bool DsReady() const { return ds.state == Word::kSegment && ds.from == program.dataSegment; }
    bool Load(const Insn& in, Place place, std::int32_t value, Word& out);
    bool Store(const Insn& in, const Word& w);
    bool Compare(const Insn& in);
    std::int32_t Jump(const Insn& in);
    std::string NameOf(const Word& w) const;
};

// One instruction, then the next; false once the program has stopped.
bool Executor::State::Step() {
    const Insn& in = program.code[pc];
    if (steps >= kStepLimit && backJump >= 0) {
        const std::int32_t jump = program.code[backJump].line;
        return Stop(StopKind::kStepLimit,
                    FillIn(m::kStepLimit, {run::LineNo(in.line), std::to_string(steps)}) +
                        FillIn(m::kStepLimitJump, {run::LineNo(jump), ToUtf8(run::CodeText(program.lines->At(jump)))}));
    }
    ++steps;
    std::int32_t next = pc + 1;
    Word w;
    switch (in.op) {
    case Op::kMov:
        if (!Load(in, in.bPlace, in.b, w) || !Store(in, w))
            return false;
        break;
    case Op::kCmp:
        if (!Compare(in))
            return false;
        break;
    case Op::kJe:
        if (zf.value_or(false))
            next = Jump(in);
        break;
    case Op::kJne:
        if (!zf.value_or(false))
            next = Jump(in);
        break;
    case Op::kJmp: next = Jump(in); break;
    case Op::kInt:
        if (in.a != 0x21 || ax.state != Word::kNumber || ax.bits >> 8 != 0x4C)
            return Stop(StopKind::kBadLine, FillIn(m::kBadInterrupt, {run::LineNo(in.line)}));
        return Stop(StopKind::kEnded, std::string(m::kEnded));
    }
    if (next == static_cast<std::int32_t>(program.code.size()))
        return Stop(StopKind::kBadLine, FillIn(m::kFellOff, {run::LineNo(in.line)}));
    pc = next;
    return true;
}

// Where a backward jump is noticed: from then on the step limit holds.
std::int32_t Executor::State::Jump(const Insn& in) {
    if (in.b <= pc)
        backJump = pc;
    return in.b;
}

// The value of an operand; false when the run stopped on it.
bool Executor::State::Load(const Insn& in, Place place, std::int32_t value, Word& out) {
    switch (place) {
    case Place::kAx: out = ax; return true;
    case Place::kDs: out = ds; return true;
    case Place::kSegment: out = {Word::kSegment, 0, value}; return true;
    case Place::kNumber: out = {Word::kNumber, static_cast<std::uint16_t>(value), 0}; return true;
    case Place::kVariable: break;
    }
    if (!DsReady())
        return Stop(StopKind::kBadLine, FillIn(m::kNoDs, {run::LineNo(in.line)}));
    out = memory[value];
    return true;
}

bool Executor::State::Store(const Insn& in, const Word& w) {
    if (in.aPlace == Place::kDs && (w.state != Word::kSegment || w.from != program.dataSegment))
        return Stop(StopKind::kBadLine, FillIn(m::kSegmentOnly, {run::LineNo(in.line)}));
    if (in.aPlace == Place::kVariable && !DsReady())
        return Stop(StopKind::kBadLine, FillIn(m::kNoDs, {run::LineNo(in.line)}));
    if (in.aPlace == Place::kVariable && w.state == Word::kSegment)
        return Stop(StopKind::kBadLine, FillIn(m::kSegmentInAx, {run::LineNo(in.line)}));
    Word& to = in.aPlace == Place::kAx ? ax : in.aPlace == Place::kDs ? ds : memory[in.a];
    to = w;
    changed.push_back(in.aPlace == Place::kAx ? kFromAx : in.aPlace == Place::kDs ? kFromDs : in.a);
    return true;
}

// cmp: the zero flag tells whether the two words are equal; an unset word
// stops the run, naming the variable it came from.
bool Executor::State::Compare(const Insn& in) {
    Word a, b;
    if (!Load(in, in.aPlace, in.a, a) || !Load(in, in.bPlace, in.b, b))
        return false;
    for (const Word* w : {&a, &b}) {
        if (w->state == Word::kUnset)
            return Stop(StopKind::kUnset, FillIn(m::kUnsetCompared, {run::LineNo(in.line), ToUtf8(NameOf(*w))}));
        if (w->state == Word::kSegment)
            return Stop(StopKind::kBadLine, FillIn(m::kSegmentInAx, {run::LineNo(in.line)}));
    }
    const std::optional<bool> was = zf;
    zf = a.bits == b.bits;
    if (zf != was)
        changed.push_back(kChangedZf);
    return true;
}

// The variable an unset word came from, or the segment a word points at.
std::string Executor::State::NameOf(const Word& w) const {
    if (w.state == Word::kSegment)
        return program.segments[w.from];
    return w.from == kFromAx ? "AX" : w.from == kFromDs ? "DS" : program.variables[w.from].name;
}

// --- The class -------------------------------------------------------------

namespace {

std::shared_ptr<const LineStore> Store(const std::vector<std::string>& lines) {
    std::size_t bytes = 0;
    for (const std::string& line : lines)
        bytes += line.size();
    auto store = std::make_shared<LineStore>();
    store->Reserve(bytes, lines.size());
    for (const std::string& line : lines)
        store->Append(line);
    return store;
}

}  // namespace

Executor::Executor(std::vector<std::string> lines) : Executor(Store(lines)) {}

Executor::Executor(std::shared_ptr<const LineStore> lines) : s_(std::make_unique<State>(std::move(lines))) {
    Restart();
}

Executor::~Executor() = default;
Executor::Executor(Executor&&) noexcept = default;
Executor& Executor::operator=(Executor&&) noexcept = default;

// The program's index finds the first variable named so in any letter
// case; only a name that differs from it in case alone is looked for past
// it, so that a run with a start for each of many variables stays linear.
bool Executor::SetStart(std::string_view name, std::optional<std::int16_t> value) {
    const auto& variables = s_->program.variables;
    const std::int32_t first = s_->program.FindVariable(name);
    if (first < 0)
        return false;
    for (auto v = static_cast<std::size_t>(first); v < variables.size(); ++v)
        if (variables[v].name == name) {
            s_->start[v] = value;
            return true;
        }
    return false;
}

void Executor::Restart() {
    State& s = *s_;
    s.memory.resize(s.start.size());
    for (std::size_t v = 0; v < s.start.size(); ++v)
        s.memory[v] = s.start[v] ? Word{Word::kNumber, static_cast<std::uint16_t>(*s.start[v]), 0}
                                 : Word{Word::kUnset, 0, static_cast<std::int32_t>(v)};
    s.ax = Word{Word::kUnset, 0, kFromAx};
    s.ds = Word{Word::kUnset, 0, kFromDs};
    s.zf.reset();
    s.steps = 0;
    s.backJump = -1;
    s.changed.clear();
    s.pc = s.program.entry;
    s.kind = s.program.failure;
    s.message = s.program.failureText;
}

bool Executor::Step() {
    State& s = *s_;
    if (s.kind != StopKind::kRunning)
        return false;
    s.changed.clear();
    return s.Step();
}

void Executor::Run() {
    while (Step()) {
    }
}

StopKind Executor::Kind() const { return s_->kind; }
const std::string& Executor::Message() const { return s_->message; }
int Executor::CurrentLine() const { return s_->kind == StopKind::kRunning ? s_->program.code[s_->pc].line : -1; }

// A refused text never steps; a run stops on the instruction it stands on.
int Executor::StopLine() const {
    const State& s = *s_;
    if (s.kind == StopKind::kRunning || s.kind == StopKind::kEnded)
        return -1;
    return s.program.failure != StopKind::kRunning ? s.program.failureLine : s.program.code[s.pc].line;
}
std::optional<bool> Executor::ZeroFlag() const { return s_->zf; }
long Executor::Steps() const { return s_->steps; }
int Executor::LineCount() const { return static_cast<int>(s_->program.lines->Size()); }

const std::vector<std::string>& Executor::LastChanges() const {
    const State& s = *s_;
    s.changes.clear();
    for (std::int32_t c : s.changed)
        s.changes.push_back(c == kFromAx ? "AX" : c == kFromDs ? "DS" : c == kChangedZf ? "ZF" : s.program.variables[c].name);
    return s.changes;
}

std::string Executor::Note(int i) const {
    return i >= 0 && i < LineCount() ? run::NoteOf(s_->program, i) : std::string();
}

std::optional<std::int16_t> Executor::Ax() const {
    if (s_->ax.state != Word::kNumber)
        return std::nullopt;
    return static_cast<std::int16_t>(s_->ax.bits);
}

std::string Executor::AxText() const {
    const Word& ax = s_->ax;
    return ax.state == Word::kNumber  ? std::to_string(static_cast<std::int16_t>(ax.bits))
           : ax.state == Word::kUnset ? "?"
                                      : ToUtf8(s_->NameOf(ax));
}

const std::vector<RunVariable>& Executor::Variables() const {
    const State& s = *s_;
    for (std::size_t v = 0; v < s.shown.size(); ++v)
        s.shown[v].value = s.memory[v].state == Word::kNumber
                               ? std::optional<std::int16_t>(static_cast<std::int16_t>(s.memory[v].bits))
                               : std::nullopt;
    return s.shown;
}

RunResult Executor::Result() const { return {Kind(), Message(), Variables()}; }

std::string HexText(std::int16_t value) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04X", static_cast<unsigned>(static_cast<std::uint16_t>(value)));
    return (digits[0] >= 'A' ? "0" : "") + std::string(digits) + "h";
}

bool ParseStartValue(std::string_view text, std::optional<std::int16_t>& value) {
    constexpr std::string_view kBlanks = " \t\r\n\v\f";
    const std::size_t first = text.find_first_not_of(kBlanks);
    text = first == std::string_view::npos ? std::string_view() : text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
    if (text == "?") {
        value.reset();
        return true;
    }
    long number = 0;
    bool hex = false;
    if (!run::ParseNumber(text, number, hex) || hex || number < -32768 || number > 32767)
        return false;
    value = static_cast<std::int16_t>(number);
    return true;
}

std::string_view StartValueRefusal(std::string_view text) {
    std::optional<std::int16_t> value;
    return ParseStartValue(text, value) ? std::string_view() : m::kBadStart;
}

std::string VariablesText(const std::vector<RunVariable>& variables) {
    std::string out;
    for (const RunVariable& v : variables)
        out += v.name + "=" + (v.value ? std::to_string(*v.value) : "?") + "\n";
    return out;
}

}  // namespace minipas
