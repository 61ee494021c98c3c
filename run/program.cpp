#include "program.h"

#include <algorithm>
#include <array>

#include "checks.h"
#include "codepage.h"
#include "fillin.h"
#include "messages.h"

namespace minipas::run {

namespace m = messages::run;

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// What the classing of a line looks at, in the words of the line split at
// blanks: how many (3 for any more), the first two and the last two.
struct LineWords {
    int count = 0;
    std::string_view first, second, beforeLast, last;
};
LineWords Words(std::string_view s) {
    LineWords w;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && IsBlank(s[i]))
            ++i;
        std::size_t start = i;
        while (i < s.size() && !IsBlank(s[i]))
            ++i;
        if (i == start)
            break;
        const std::string_view word = s.substr(start, i - start);
        if (w.count == 0)
            w.first = word;
        else if (w.count == 1)
            w.second = word;
        w.beforeLast = w.last;
        w.last = word;
        w.count = std::min(w.count + 1, 3);
    }
    return w;
}

// ORDER Op.
constexpr std::array<std::string_view, 6> kMnemonics = {"MOV", "CMP", "JE", "JNE", "JMP", "INT"};

bool IsJump(Op op) { return op == Op::kJe || op == Op::kJne || op == Op::kJmp; }

// The two passes over the text, and the first fault they meet.
class Reader {
public:
    explicit Reader(Program& p) : p_(p) {}
    void Run();

private:
    void Fail(StopKind kind, std::string text, std::int32_t line) {
        if (p_.failure == StopKind::kRunning) {
            p_.failure = kind;
            p_.failureText = std::move(text);
            p_.failureLine = line;
        }
    }
    void AddLabels();
    void ReadLine(int i);
    void ReadData(int i, const LineShape& line);
    void ReadCode(Insn& insn);
    void CheckInstruction(int i, std::string_view text, const InstructionShape& in, const Insn& insn);
    std::int32_t LabelLine(int i, std::string_view name);
    std::int32_t NextInstruction(std::int32_t line) const;

    Program& p_;
    std::string_view openSegment_;  // the segment the line is in
    std::string_view dataSegment_;  // the segment of the first data line
    std::vector<std::int32_t> variableLine_;
    std::int32_t end_ = -1;     // the first END line
    std::string_view entryName_;
    using Label = std::pair<std::int32_t, std::string_view>;  // line and name
    std::vector<Label, HugePageAllocator<Label>> labels_;      // in line order
    std::size_t labelAfter_ = 0;  // pass two: the first of labels_ after the line being read
};

// Pass one: what each line is; variables and labels are known after it.
// Pass two: every instruction, its operands resolved.
void Reader::Run() {
    const int count = static_cast<int>(p_.lines->Size());
    p_.code.reserve(static_cast<std::size_t>(count));  // memory never written to is never touched
    for (int i = 0; i < count; ++i)
        ReadLine(i);
    AddLabels();
    p_.dataSegment = dataSegment_.empty() ? -1 : p_.segmentIndex.at(dataSegment_);
    for (Insn& insn : p_.code)
        ReadCode(insn);
    // Jumps go to the first instruction at or after their label, or past the
    // last; phase 5's a few instructions on, looked for there first.
    const auto size = static_cast<std::int32_t>(p_.code.size());
    for (std::int32_t k = 0; k < size; ++k) {
        Insn& insn = p_.code[k];
        if (!IsJump(insn.op) || insn.b < 0)
            continue;
        std::int32_t next = k + 1;
        while (next < size && next < k + 64 && p_.code[next].line < insn.b)
            ++next;
        insn.b = insn.b <= insn.line || (next < size && p_.code[next].line < insn.b) ? NextInstruction(insn.b) : next;
    }
    if (end_ < 0 || entryName_.empty())
        Fail(StopKind::kBadLine, std::string(m::kNoEntry), end_);
    else if (std::int32_t at = p_.FindLabel(entryName_); at < 0)
        Fail(StopKind::kBadLine, FillIn(m::kUnknownEntry, {LineNo(end_), ToUtf8(entryName_)}), end_);
    else
        p_.entry = NextInstruction(at);
    std::int32_t repeatedAt = -1;
    if (p_.failure == StopKind::kRunning)
        if (std::optional<std::string> repeated = CheckRepeatedLabels(p_, repeatedAt))
            Fail(StopKind::kMismatch, *repeated, repeatedAt);
    if (p_.failure == StopKind::kRunning && p_.entry == static_cast<std::int32_t>(p_.code.size()))
        Fail(StopKind::kBadLine, FillIn(m::kFellOff, {LineNo(end_)}), end_);
}

std::int32_t Reader::NextInstruction(std::int32_t line) const {
    auto it = std::lower_bound(p_.code.begin(), p_.code.end(), line,
                               [](const Insn& in, std::int32_t l) { return in.line < l; });
    return static_cast<std::int32_t>(it - p_.code.begin());
}

void Reader::ReadLine(int i) {
    const LineShape line = ShapeOf(p_.lines->At(static_cast<std::size_t>(i)));
    switch (line.kind) {
    case LineKind::kInstruction: p_.code.push_back({.line = i}); break;  // read in pass two
    case LineKind::kSegment:  // name "segment"
        openSegment_ = line.name;
        if (p_.segmentIndex.emplace(line.name, static_cast<std::int32_t>(p_.segments.size())).second)
            p_.segments.push_back(AsciiUpper(line.name));
        break;
    case LineKind::kSegmentEnd: openSegment_ = {}; break;  // name "ends"
    case LineKind::kEnd:  // "END" [entry label]
        if (end_ < 0) {
            end_ = i;
            entryName_ = line.name;
        }
        break;
    case LineKind::kLabel: labels_.emplace_back(i, line.name); break;  // name ":", added after the pass
    case LineKind::kData: ReadData(i, line); break;
    default: break;  // "assume" register ":" segment {"," ...} is not checked
    }
}

// data = name "dw" ("?" | number); the name is every word before "dw".
void Reader::ReadData(int i, const LineShape& line) {
    const std::string utf8 = ToUtf8(line.name);
    if (std::optional<std::string> bad = CheckVariableName(i, line.name))
        Fail(StopKind::kMismatch, *bad, i);
    if (std::int32_t v = p_.FindVariable(line.name); v >= 0)
        Fail(StopKind::kBadLine, FillIn(m::kRepeatedVariable, {LineNo(i), utf8, LineNo(variableLine_[v])}), i);
    const std::string_view word = LastWord(line.text);
    std::optional<std::int16_t> value;
    long number = 0;
    bool hex = false;
    if (word != "?" && !ParseNumber(word, number, hex))
        Fail(StopKind::kBadLine, FillIn(m::kUnreadable, {LineNo(i), ToUtf8(p_.lines->At(static_cast<std::size_t>(i)))}), i);
    else if (word != "?" && (number < -32768 || number > 65535))
        Fail(StopKind::kBadLine, FillIn(m::kOutOfRange, {LineNo(i), ToUtf8(word)}), i);
    else if (word != "?")
        value = static_cast<std::int16_t>(static_cast<std::uint16_t>(number));
    if (dataSegment_.empty())
        dataSegment_ = openSegment_;
    p_.variableIndex.emplace(line.name, static_cast<std::int32_t>(p_.variables.size()));
    p_.variables.push_back({std::string(line.name), value});
    variableLine_.push_back(i);
}

// An instruction line becomes one instruction of the code; a jump's b is
// its label's line until every line is read.
void Reader::ReadCode(Insn& insn) {
    const int i = insn.line;
    const std::string_view text = CodeText(p_.lines->At(static_cast<std::size_t>(i)));
    const InstructionShape in = ReadInstruction(p_, i, text);
    if (in.fault != StopKind::kRunning)
        return Fail(in.fault, in.faultText, i);
    auto value = [](const Operand& o) {
        return o.place == Place::kVariable ? o.variable : static_cast<std::int32_t>(o.number);
    };
    insn.op = in.op;
    if (in.operands.size() > 0)
        insn.aPlace = in.operands[0].place, insn.a = value(in.operands[0]);
    if (in.operands.size() > 1)
        insn.bPlace = in.operands[1].place, insn.b = value(in.operands[1]);
    if (IsJump(in.op))
        insn.b = in.operands.size() == 1 ? LabelLine(i, in.operands[0].text) : -1;
    CheckInstruction(i, text, in, insn);
}

// The labels into their table at once, its size known; a repeated label
// is the fault of pass one when its line comes before the one found.
void Reader::AddLabels() {
    p_.labelLine.reserve(labels_.size());
    for (const auto& [line, name] : labels_)
        if (auto [at, added] = p_.labelLine.emplace(name, line); !added) {
            if (p_.failure == StopKind::kRunning || line < p_.failureLine) {
                p_.failure = StopKind::kBadLine;
                p_.failureText = FillIn(m::kRepeatedLabel, {LineNo(line), ToUtf8(name), LineNo(at->second)});
                p_.failureLine = line;
            }
            break;
        }
}

// The line of a jump's label, or -1. Phase 5's jumps go to one of the next
// few labels: looked for there first, a jump costs no look-up in a table
// of some hundred thousand labels, which on a 10 MB program was a tenth
// of the reading. (A label found there twice stops the run anyway.)
std::int32_t Reader::LabelLine(int i, std::string_view name) {
    while (labelAfter_ < labels_.size() && labels_[labelAfter_].first < i)
        ++labelAfter_;
    for (std::size_t k = labelAfter_; k < labels_.size() && k < labelAfter_ + 16; ++k)
        if (NameEq()(labels_[k].second, name))
            return labels_[k].first;
    return p_.FindLabel(name);
}

// What each instruction accepts: mov and cmp two operands, not both in
// memory, a register or variable first; a jump a label; int a number.
void Reader::CheckInstruction(int i, std::string_view text, const InstructionShape& in, const Insn& insn) {
    const auto& o = in.operands;
    const std::string n = LineNo(i);
    if (o.size() != (in.op == Op::kMov || in.op == Op::kCmp ? 2u : 1u))
        return Fail(StopKind::kBadLine, FillIn(m::kOperandCount, {n, ToUtf8(text.substr(0, text.find_first_of(" \t")))}), i);
    if (IsJump(in.op)) {
        if (insn.b < 0)
            Fail(StopKind::kBadLine, FillIn(m::kUnknownLabel, {n, ToUtf8(o[0].text)}), i);
        return;
    }
    if (in.op == Op::kInt)
        return o[0].place == Place::kNumber ? void() : Fail(StopKind::kBadLine, FillIn(m::kBadInterrupt, {n}), i);
    if (o[0].place == Place::kNumber || o[0].place == Place::kSegment)
        return Fail(StopKind::kBadLine, FillIn(m::kNotDestination, {n, ToUtf8(o[0].text)}), i);
    if (o[0].place == Place::kVariable && o[1].place == Place::kVariable)
        return Fail(StopKind::kBadLine, FillIn(m::kTwoMemory, {n}), i);
    if (in.op == Op::kCmp && o[1].place == Place::kNumber)
        if (std::optional<std::string> bad = CheckCaseLabel(i, o[1]))
            return Fail(StopKind::kMismatch, *bad, i);
    if (o[1].place == Place::kNumber && (o[1].number < -32768 || o[1].number > 65535))
        return Fail(StopKind::kBadLine, FillIn(m::kOutOfRange, {n, ToUtf8(o[1].text)}), i);
    if (o[0].place == Place::kDs && o[1].place != Place::kAx)
        return Fail(StopKind::kBadLine, FillIn(m::kSegmentOnly, {n}), i);
    if (o[1].place == Place::kSegment && o[0].place != Place::kAx)
        Fail(StopKind::kBadLine, FillIn(m::kNotDestination, {n, ToUtf8(o[0].text)}), i);
}

// operand = register | variable | segment | number
bool ReadOperand(const Program& p, int i, Operand& out, bool label, InstructionShape& in) {
    auto fail = [&](StopKind kind, std::string text) {
        in.fault = kind;
        in.faultText = std::move(text);
        return false;
    };
    if (IsWord(out.text, "AX") || IsWord(out.text, "DS")) {
        out.place = IsWord(out.text, "AX") ? Place::kAx : Place::kDs;
    } else if (IsRegister(out.text)) {
        return fail(StopKind::kBadLine, FillIn(m::kUnsupportedRegister, {LineNo(i), ToUtf8(out.text)}));
    } else if (auto v = p.variableIndex.find(out.text); v != p.variableIndex.end()) {
        out.variable = v->second;
        out.place = Place::kVariable;
    } else if (auto segment = p.segmentIndex.find(out.text); segment != p.segmentIndex.end()) {
        out.place = Place::kSegment;
        out.number = segment->second;
    } else if (ParseNumber(out.text, out.number, out.hex)) {
        out.place = Place::kNumber;
    } else if (out.place = Place::kVariable; label) {  // unknown: a name to the assembler, and to the note
        return fail(StopKind::kMismatch, LabelNotNumber(i, out.text));
    } else {
        return fail(StopKind::kBadLine, FillIn(m::kUnknownName, {LineNo(i), ToUtf8(out.text)}));
    }
    return true;
}

}  // namespace

std::int32_t Program::FindVariable(std::string_view name) const {
    auto it = variableIndex.find(name);
    return it == variableIndex.end() ? -1 : it->second;
}

std::int32_t Program::FindLabel(std::string_view name) const {
    auto it = labelLine.find(name);
    return it == labelLine.end() ? -1 : it->second;
}

std::size_t NameHash::operator()(std::string_view name) const {
    std::uint64_t h = 14695981039346656037u;  // FNV-1a over the upper-cased bytes
    for (char c : name)
        h = (h ^ static_cast<unsigned char>(Upper(c))) * 1099511628211u;
    return absl::Hash<std::uint64_t>()(h);
}

bool NameEq::operator()(std::string_view a, std::string_view b) const {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Upper(x) == Upper(y); });
}

bool IsWord(std::string_view s, std::string_view upper) {
    return s.size() == upper.size() && std::equal(s.begin(), s.end(), upper.begin(), [](char c, char u) { return Upper(c) == u; });
}

Program Read(std::shared_ptr<const LineStore> lines) {
    Program p;
    p.lines = std::move(lines);
    Reader(p).Run();
    return p;
}

// line = [text] [";" comment]
std::string_view CodeText(std::string_view raw) { return Trim(raw.substr(0, raw.find(';'))); }

LineShape ShapeOf(std::string_view raw) {
    LineShape line;
    line.text = CodeText(raw);
    if (line.text.empty()) {
        line.kind = raw.find(';') == std::string_view::npos ? LineKind::kEmpty : LineKind::kComment;
        return line;
    }
    const LineWords w = Words(line.text);
    line.kind = LineKind::kInstruction;
    if (w.count == 2 && IsWord(w.second, "SEGMENT")) {
        line.kind = LineKind::kSegment;
        line.name = w.first;
    } else if (w.count == 2 && IsWord(w.second, "ENDS")) {
        line.kind = LineKind::kSegmentEnd;
    } else if (IsWord(w.first, "ASSUME")) {
        line.kind = LineKind::kAssume;
    } else if (IsWord(w.first, "END") && w.count <= 2) {
        line.kind = LineKind::kEnd;
        line.name = w.second;
    } else if (w.count == 3 && IsWord(w.beforeLast, "DW")) {
        line.kind = LineKind::kData;
        line.name = line.text.substr(0, static_cast<std::size_t>(w.beforeLast.data() - line.text.data()));
        while (line.name.back() == ' ')  // a tab stays, and makes the name one no assembler reads
            line.name.remove_suffix(1);
    } else if (w.count == 1 && w.first.size() > 1 && w.first.back() == ':') {
        line.kind = LineKind::kLabel;
        line.name = w.first.substr(0, w.first.size() - 1);
    }
    return line;
}

// instruction = mnemonic [operand {"," operand}]
InstructionShape ReadInstruction(const Program& p, int i, std::string_view text) {
    InstructionShape in;
    const std::size_t blank = text.find_first_of(" \t");
    const std::string_view mnemonic = text.substr(0, blank);
    auto it = std::find_if(kMnemonics.begin(), kMnemonics.end(), [&](std::string_view m) { return IsWord(mnemonic, m); });
    if (it == kMnemonics.end()) {
        in.kind = LineKind::kBad;
        in.fault = StopKind::kBadLine;
        in.faultText = FillIn(m::kUnknownInstruction, {LineNo(i), ToUtf8(mnemonic)});
        return in;
    }
    in.op = static_cast<Op>(it - kMnemonics.begin());
    std::string_view rest = blank == std::string_view::npos ? std::string_view() : Trim(text.substr(blank));
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        in.operands.push_back({});
        in.operands.back().text = Trim(rest.substr(0, comma));
        const bool label = in.op == Op::kCmp && in.operands.size() == 2;  // phase 5 compares with a CASE label
        if (!IsJump(in.op) && !ReadOperand(p, i, in.operands.back(), label, in))
            return in;
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    return in;
}

// The registers of the 8086; the executor keeps AX and DS.
bool IsRegister(std::string_view name) {
    constexpr std::array<std::string_view, 20> kRegisters = {"AX", "BX", "CX", "DX", "SI", "DI", "BP",
                                                             "SP", "CS", "DS", "ES", "SS", "AH", "AL",
                                                             "BH", "BL", "CH", "CL", "DH", "DL"};
    return name.size() == 2 &&
           std::any_of(kRegisters.begin(), kRegisters.end(), [&](std::string_view r) { return IsWord(name, r); });
}

// number = ["+"|"-"] digit {digit}  |  ["+"|"-"] digit {hexdigit} ("h"|"H")
bool ParseNumber(std::string_view s, long& value, bool& hex) {
    bool negative = !s.empty() && s[0] == '-';
    if (!s.empty() && (s[0] == '-' || s[0] == '+'))
        s.remove_prefix(1);
    hex = s.size() > 1 && (s.back() == 'h' || s.back() == 'H');
    if (hex)
        s.remove_suffix(1);
    if (s.empty() || s[0] < '0' || s[0] > '9')
        return false;
    value = 0;
    for (char c : s) {
        int d = c >= '0' && c <= '9' ? c - '0' : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
              : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (d < 0)
            return false;
        value = std::min(value * (hex ? 16 : 10) + d, 1L << 20);
    }
    value = negative ? -value : value;
    return true;
}

std::string LineNo(int i) { return std::to_string(i + 1); }

std::string AsciiUpper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

std::string_view LastWord(std::string_view s) {
    s = Trim(s);
    std::size_t i = s.size();
    while (i > 0 && !IsBlank(s[i - 1]))
        --i;
    return s.substr(i);
}

}  // namespace minipas::run
