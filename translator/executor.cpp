/*
 * Loads a small 8086 assembler program, given as Windows-1251 lines, and runs it one instruction
 * at a time, keeping AX, DS, the zero flag and the words of the data segment. The constructor
 * reads in two passes: Read classifies every line and collects segments, variables and labels,
 * then ReadInstruction parses and checks each instruction. The entry comes from the first END
 * line, and CheckLabels looks for a repeated value in each CASE chain. Fail keeps only the first
 * load error and Restart copies it into the run state, so a program that failed to load is stopped
 * before any Step.
 */
#include "executor.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include "codepage.h"
#include "messages.h"

namespace minipas {

namespace m = messages::run;

namespace {

// A pattern of messages.h with %1, %2 and %3 filled in.
std::string Format(std::string_view pattern, std::string_view a1, std::string_view a2 = {},
                   std::string_view a3 = {}) {
    // Only %1 to %3 are placeholders: "L%1: %2" with "3" and "x" gives "L3: x", while "%4" or a
    // lone trailing "%" is copied as written. A missing argument fills in as empty text.
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        char d = i + 1 < pattern.size() && pattern[i] == '%' ? pattern[i + 1] : 0;
        if (d >= '1' && d <= '3') {
            out += d == '1' ? a1 : d == '2' ? a2 : a3;
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

// Line indexes are zero-based inside the executor and one-based in messages, so index 0 reads as
// "1".
std::string LineNo(int i) { return std::to_string(i + 1); }

// Only a to z change, so Cyrillic letters keep their case and make different keys in the name
// maps.
std::string AsciiUpper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// Only space and tab separate words and are trimmed; any other byte, a carriage return included,
// belongs to a word.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// The words of a line, split at blanks.
std::vector<std::string_view> Words(std::string_view s) {
    // A run of blanks is one separator, and leading or trailing blanks give no empty word: "  mov
    // ax" yields "mov" and "ax". Each view points into s, so s must outlive the result.
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && IsBlank(s[i]))
            ++i;
        std::size_t start = i;
        while (i < s.size() && !IsBlank(s[i]))
            ++i;
        if (i > start)
            words.push_back(s.substr(start, i - start));
    }
    return words;
}

// number = ["+"|"-"] digit {digit}  |  ["+"|"-"] digit {hexdigit} ("h"|"H")
// Saturates far outside 16 bits, so any length of digits is safe.
bool ParseNumber(std::string_view s, long& value, bool& hex) {
    // The sign is taken off before the h suffix, so "-1Ah" reads as hex 26 negated, -26. A lone
    // "h" is no suffix, and a first digit is required, so "FFh" fails while "0FFh" gives 255.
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
        // Clamping at 2^20 after each digit keeps the value far from overflowing a long yet
        // outside every 16-bit range check, so a long run of digits is refused by range, never
        // wrapped.
        value = std::min(value * (hex ? 16 : 10) + d, 1L << 20);
    }
    value = negative ? -value : value;
    return true;
}

// The registers of the 8086; the executor keeps AX and DS.
constexpr std::array kRegisters = {"AX", "BX", "CX", "DX", "SI", "DI", "BP", "SP", "CS", "DS",
                                   "ES", "SS", "AH", "AL", "BH", "BL", "CH", "CL", "DH", "DL"};
// Names the assembler reads as something other than a variable.
constexpr std::array kReserved = {"DATA", "CODE", "START", "MOV", "CMP", "JE", "JNE", "JMP", "INT",
                                  "DW", "SEGMENT", "ENDS", "ASSUME", "END"};

// Each C string is compared with the upper-cased name by its characters, through string_view, not
// by pointer.
template <std::size_t N>
bool In(const std::array<const char*, N>& list, std::string_view upper) {
    return std::find(list.begin(), list.end(), upper) != list.end();
}

// name = (letter | "_" | "?" | "@" | "$") {letter | digit | "_" | "?" | "@" | "$"}, Latin only.
bool IsAssemblerName(std::string_view s) {
    // A leading digit is refused, so a name never reads as a number; every byte must be a Latin
    // letter, a digit or one of _ ? @ $, so Cyrillic or a space fails.
    if (s.empty() || (s[0] >= '0' && s[0] <= '9'))
        return false;
    return std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '?' || c == '@' || c == '$';
    });
}

// A 16-bit word: unset (remembering the variable it came from), a number,
// or the address of a segment (remembering its name).
struct Word {
    enum State { kUnset, kNumber, kSegment } state = kUnset;
    // The raw 16 bits; signed values are recovered by casting to int16_t when shown.
    std::uint16_t bits = 0;
    std::string from;  // the unset variable, or the segment
    // Equality covers state, bits and from, so two unset words from different variables differ.
    bool operator==(const Word&) const = default;
};

enum class LineKind { kEmpty, kComment, kSegment, kSegmentEnd, kAssume, kData, kLabel, kEnd, kInstruction, kBad };
enum class Op { kMov, kCmp, kJe, kJne, kJmp, kInt };
enum class Place { kAx, kDs, kVariable, kNumber, kSegment };

// number and hex are filled only for kNumber; variable is an index into the data segment for
// kVariable.
struct Operand {
    Place place = Place::kNumber;
    std::string_view text;  // as written, in the source line
    int variable = -1;
    long number = 0;
    bool hex = false;
};

// One per source line, at the same index as State::source. A jump's target is a label line, not an
// instruction, so the jump goes to the first instruction at or after it.
struct Line {
    LineKind kind = LineKind::kEmpty;
    std::string_view text;  // the line without its comment, trimmed (views into the source line)
    std::string_view name;  // of a segment, variable, label or the entry label
    Op op = Op::kMov;
    std::vector<Operand> operands;
    int target = -1;  // a jump's label line
};

}  // namespace

struct Executor::State {
    std::vector<std::string> source;
    std::vector<Line> lines;
    std::vector<RunVariable> variables;      // the data segment, in order
    // The value each variable takes on Restart, in data-segment order; nullopt leaves it unset. It
    // begins as the value written after dw and SetStart replaces it.
    std::vector<std::optional<std::int16_t>> start;
    // The source line of each variable, named in the repeated-variable message.
    std::vector<int> variableLine;
    std::unordered_map<std::string, int> variableIndex;  // by upper-cased name
    std::unordered_map<std::string, int> labelLine;      // by upper-cased name
    std::unordered_map<std::string, int> segments;       // by upper-cased name: the line
    std::string dataSegment;                 // upper-cased name of the variables' segment
    std::string openSegment;                 // while reading: the segment the line is in
    int entry = -1;                          // the first instruction
    std::string loadError;                   // the first line that cannot run
    StopKind loadKind = StopKind::kRunning;

    std::vector<Word> memory;
    Word ax, ds;
    std::optional<bool> zf;  // unknown before the first comparison
    int pc = -1;
    // Instructions executed since Restart, checked against kStepLimit.
    long steps = 0;
    StopKind kind = StopKind::kRunning;
    std::string message;
    // What the last Step wrote: AX, DS, a variable's name, or ZF.
    std::vector<std::string> changes;

    // Later calls leave the first error in place; pass one's errors over all lines come before any
    // of pass two's.
    void Fail(StopKind k, std::string text) {
        if (loadKind == StopKind::kRunning) {
            loadKind = k;
            loadError = std::move(text);
        }
    }
    void Read(int i);
    void ReadWords(int i, Line& line, const std::vector<std::string_view>& w);
    void ReadData(int i, Line& line, const std::vector<std::string_view>& w, const std::string& segment);
    void ReadInstruction(int i, Line& line);
    bool ReadOperand(int i, std::string_view text, Operand& out, bool label);
    void CheckInstruction(int i, Line& line);
    void CheckLabels();
    int FindVariable(std::string_view name) const;
    int FindLabel(std::string_view name) const;
    int NextInstruction(int from) const;
    int ChainNext(int i) const;

    // Unlike Fail, each call replaces kind and message; Step runs nothing once kind is no longer
    // kRunning.
    void Stop(StopKind k, std::string text) {
        kind = k;
        message = std::move(text);
    }
    bool Load(int i, const Operand& o, Word& out);
    bool Store(int i, const Operand& o, const Word& w);
    void Execute(int i);
    void Compare(int i, const Line& line);
    std::string Note(int i) const;
};

// Case-insensitive for Latin letters through the upper-cased keys; -1 when absent.
int Executor::State::FindVariable(std::string_view name) const {
    auto it = variableIndex.find(AsciiUpper(name));
    return it == variableIndex.end() ? -1 : it->second;
}

int Executor::State::FindLabel(std::string_view name) const {
    auto it = labelLine.find(AsciiUpper(name));
    return it == labelLine.end() ? -1 : it->second;
}

// The first instruction at or after line `from`, or -1.
int Executor::State::NextInstruction(int from) const {
    for (int i = std::max(from, 0); i < static_cast<int>(lines.size()); ++i)
        if (lines[i].kind == LineKind::kInstruction)
            return i;
    return -1;
}

// Pass one: what each line is; variables and labels are known after it.
// line = [text] [";" comment]
void Executor::State::Read(int i) {
    // Text after the first semicolon is dropped, even one inside quotes; a line with only a
    // comment is kComment, one with nothing kEmpty.
    Line& line = lines[i];
    std::string_view raw = source[i];
    std::size_t semicolon = raw.find(';');
    line.text = Trim(raw.substr(0, semicolon));
    if (line.text.empty()) {
        line.kind = semicolon == std::string_view::npos ? LineKind::kEmpty : LineKind::kComment;
        return;
    }
    ReadWords(i, line, Words(line.text));
}

void Executor::State::ReadWords(int i, Line& line, const std::vector<std::string_view>& w) {
    // segment aliases openSegment, so segment and ends lines change what later data lines see.
    std::string& segment = openSegment;
    std::string first = AsciiUpper(w[0]), second = w.size() > 1 ? AsciiUpper(w[1]) : "";
    // Anything not recognised below stays an instruction and is checked in pass two.
    line.kind = LineKind::kInstruction;
    if (w.size() == 2 && second == "SEGMENT") {
        line.kind = LineKind::kSegment;  // name "segment"
        line.name = w[0];
        segment = AsciiUpper(w[0]);
        // emplace keeps the first line of a repeated segment name.
        segments.emplace(segment, i);
    } else if (w.size() == 2 && second == "ENDS") {
        line.kind = LineKind::kSegmentEnd;  // name "ends"
        // ENDS closes whatever segment is open, whatever name it gives.
        segment.clear();
    } else if (first == "ASSUME") {
        line.kind = LineKind::kAssume;  // "assume" register ":" segment {"," ...}, not checked
    } else if (first == "END" && w.size() <= 2) {
        line.kind = LineKind::kEnd;  // "END" [entry label]
        line.name = w.size() == 2 ? w[1] : std::string_view();
    } else if (w.size() >= 3 && AsciiUpper(w[w.size() - 2]) == "DW") {
        ReadData(i, line, w, segment);
    } else if (w.size() == 1 && w[0].size() > 1 && w[0].back() == ':') {
        line.kind = LineKind::kLabel;  // name ":"
        line.name = w[0].substr(0, w[0].size() - 1);
        // The repeat is reported but emplace keeps the first line, so jumps go to the first.
        if (int at = FindLabel(line.name); at >= 0)
            Fail(StopKind::kBadLine, Format(m::kRepeatedLabel, LineNo(i), ToUtf8(line.name), LineNo(at)));
        labelLine.emplace(AsciiUpper(line.name), i);
    }
}

// data = name "dw" ("?" | number); the name is every word before "dw".
void Executor::State::ReadData(int i, Line& line, const std::vector<std::string_view>& w,
                               const std::string& segment) {
    line.kind = LineKind::kData;
    std::string_view text = line.text;
    // The words are views into line.text, so the pointer difference gives the text before dw: "a b
    // dw 5" yields the name "a b", which IsAssemblerName then refuses.
    line.name = text.substr(0, w[w.size() - 2].data() - text.data());
    while (line.name.back() == ' ')  // a tab stays, and makes the name one no assembler reads
        line.name.remove_suffix(1);
    std::string utf8 = ToUtf8(line.name);
    if (!IsAssemblerName(line.name))
        Fail(StopKind::kMismatch, Format(m::kBadName, LineNo(i), utf8));
    else if (In(kRegisters, AsciiUpper(line.name)) || In(kReserved, AsciiUpper(line.name)))
        Fail(StopKind::kMismatch, Format(m::kReservedName, LineNo(i), utf8));
    // A repeated variable is reported yet still appended below; the map keeps the first index, so
    // the name resolves to the first declaration.
    if (int v = FindVariable(line.name); v >= 0)
        Fail(StopKind::kBadLine, Format(m::kRepeatedVariable, LineNo(i), utf8, LineNo(variableLine[v])));
    std::optional<std::int16_t> value;
    long number = 0;
    bool hex = false;
    // Values from -32768 to 65535 are stored as their 16 bits: 65535 becomes -1, 40000 becomes
    // -25536. A value that fails to parse or is out of range leaves the variable unset.
    if (w.back() != "?" && !ParseNumber(w.back(), number, hex))
        Fail(StopKind::kBadLine, Format(m::kUnreadable, LineNo(i), ToUtf8(source[i])));
    else if (w.back() != "?" && (number < -32768 || number > 65535))
        Fail(StopKind::kBadLine, Format(m::kOutOfRange, LineNo(i), ToUtf8(w.back())));
    else if (w.back() != "?")
        value = static_cast<std::int16_t>(static_cast<std::uint16_t>(number));
    // The data segment is the one open at the first data line inside a segment; data lines outside
    // any segment leave it empty.
    if (dataSegment.empty())
        dataSegment = segment;
    variableIndex.emplace(AsciiUpper(line.name), static_cast<int>(variables.size()));
    variables.push_back({std::string(line.name), value});
    start.push_back(value);
    variableLine.push_back(i);
}

// Pass two: every instruction and its operands.
// instruction = mnemonic [operand {"," operand}]
void Executor::State::ReadInstruction(int i, Line& line) {
    std::string_view text = line.text;
    std::size_t blank = text.find_first_of(" \t");
    std::string mnemonic = AsciiUpper(text.substr(0, blank));
    constexpr std::array kMnemonics = {"MOV", "CMP", "JE", "JNE", "JMP", "INT"};  // in Op's order
    auto it = std::find(kMnemonics.begin(), kMnemonics.end(), mnemonic);
    // An unknown mnemonic makes the line kBad, which gets no note and which NextInstruction skips.
    if (it == kMnemonics.end()) {
        line.kind = LineKind::kBad;
        return Fail(StopKind::kBadLine, Format(m::kUnknownInstruction, LineNo(i), ToUtf8(text.substr(0, blank))));
    }
    line.op = static_cast<Op>(it - kMnemonics.begin());
    std::string_view rest = blank == std::string_view::npos ? std::string_view() : Trim(text.substr(blank));
    bool jump = line.op == Op::kJe || line.op == Op::kJne || line.op == Op::kJmp;
    // Operands are split at every comma: "mov ax,,1" gives an empty middle operand, which
    // ReadOperand refuses as an unknown name. Jump operands are kept as text and looked up as
    // labels in CheckInstruction.
    while (!rest.empty()) {
        std::size_t comma = rest.find(',');
        line.operands.push_back({});
        line.operands.back().text = Trim(rest.substr(0, comma));
        bool label = line.op == Op::kCmp && line.operands.size() == 2;  // phase 5 compares with a CASE label
        // The first operand ReadOperand refuses ends the line without CheckInstruction.
        if (!jump && !ReadOperand(i, line.operands.back().text, line.operands.back(), label))
            return;
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    CheckInstruction(i, line);
}

// operand = register | variable | segment | number
bool Executor::State::ReadOperand(int i, std::string_view text, Operand& out, bool label) {
    // Order decides: AX and DS, then the other 8086 registers (refused), then variables, segments
    // and numbers, so a variable named like a segment reads as the variable. An unresolved name is
    // kMismatch only as a cmp's second operand, kBadLine elsewhere.
    std::string upper = AsciiUpper(text);
    if (upper == "AX" || upper == "DS") {
        out.place = upper == "AX" ? Place::kAx : Place::kDs;
    } else if (In(kRegisters, upper)) {
        Fail(StopKind::kBadLine, Format(m::kUnsupportedRegister, LineNo(i), ToUtf8(text)));
        return false;
    } else if ((out.variable = FindVariable(text)) >= 0) {
        out.place = Place::kVariable;
    } else if (segments.count(upper)) {
        out.place = Place::kSegment;
    } else if (ParseNumber(text, out.number, out.hex)) {
        out.place = Place::kNumber;
    } else if (out.place = Place::kVariable; label) {  // unknown: a name to the assembler, and to the note
        Fail(StopKind::kMismatch, Format(m::kLabelNotNumber, LineNo(i), ToUtf8(text)));
        return false;
    } else {
        Fail(StopKind::kBadLine, Format(m::kUnknownName, LineNo(i), ToUtf8(text)));
        return false;
    }
    return true;
}

// What each instruction accepts: mov and cmp two operands, not both in
// memory, a register or variable first; a jump a label; int a number.
void Executor::State::CheckInstruction(int i, Line& line) {
    // Checks run in this order and the first failure ends the line, so "mov 5,6" reports a
    // non-destination, not its numbers.
    const std::vector<Operand>& o = line.operands;
    const std::string n = LineNo(i);
    if (o.size() != (line.op == Op::kMov || line.op == Op::kCmp ? 2u : 1u))
        return Fail(StopKind::kBadLine, Format(m::kOperandCount, n, ToUtf8(line.text.substr(0, line.text.find_first_of(" \t")))));
    if (line.op == Op::kJe || line.op == Op::kJne || line.op == Op::kJmp) {
        if ((line.target = FindLabel(o[0].text)) < 0)
            Fail(StopKind::kBadLine, Format(m::kUnknownLabel, n, ToUtf8(o[0].text)));
        return;
    }
    if (line.op == Op::kInt)
        return o[0].place == Place::kNumber ? void() : Fail(StopKind::kBadLine, Format(m::kBadInterrupt, n));
    if (o[0].place == Place::kNumber || o[0].place == Place::kSegment)
        return Fail(StopKind::kBadLine, Format(m::kNotDestination, n, ToUtf8(o[0].text)));
    if (o[0].place == Place::kVariable && o[1].place == Place::kVariable)
        return Fail(StopKind::kBadLine, Format(m::kTwoMemory, n));
    // A cmp's number is a CASE label, so a hex form or a value above 32767 is a mismatch with the
    // source; a mov's number may go up to 65535, being stored as 16 bits.
    if (line.op == Op::kCmp && o[1].place == Place::kNumber && o[1].hex)
        return Fail(StopKind::kMismatch, Format(m::kLabelHex, n, ToUtf8(o[1].text)));
    if (line.op == Op::kCmp && o[1].place == Place::kNumber && (o[1].number < -32768 || o[1].number > 32767))
        return Fail(StopKind::kMismatch, Format(m::kLabelRange, n, ToUtf8(o[1].text)));
    if (o[1].place == Place::kNumber && (o[1].number < -32768 || o[1].number > 65535))
        return Fail(StopKind::kBadLine, Format(m::kOutOfRange, n, ToUtf8(o[1].text)));
    // DS loads only from AX and a segment only into AX, as in "mov ax,data" then "mov ds,ax".
    if (o[0].place == Place::kDs && o[1].place != Place::kAx)
        return Fail(StopKind::kBadLine, Format(m::kSegmentOnly, n));
    if (o[1].place == Place::kSegment && o[0].place != Place::kAx)
        Fail(StopKind::kBadLine, Format(m::kNotDestination, n, ToUtf8(o[0].text)));
}

// The next comparison of a CASE chain after the one at line i, as phase 5
// writes it: cmp, je, "jmp X", and at X the next cmp of the same operand.
int Executor::State::ChainNext(int i) const {
    // i is a cmp; the next instruction must be je and the one after it jmp with a known label, and
    // the first instruction at or after that label a cmp whose first operand has the same text,
    // case-insensitive. The je's target is not looked at.
    int je = NextInstruction(i + 1), jmp = je >= 0 ? NextInstruction(je + 1) : -1;
    if (jmp < 0 || lines[je].op != Op::kJe || lines[jmp].op != Op::kJmp || lines[jmp].target < 0)
        return -1;
    int next = NextInstruction(lines[jmp].target);
    bool same = next >= 0 && lines[next].op == Op::kCmp &&
                AsciiUpper(lines[next].operands[0].text) == AsciiUpper(lines[i].operands[0].text);
    return same ? next : -1;
}

// A label compared twice in one chain: the source's CASE repeats a label.
void Executor::State::CheckLabels() {
    // Marks each cmp that another's chain reaches, leaving the chain heads unmarked. Runs only
    // after a clean load, so every cmp here has two operands. Example: "cmp a,5; je L1; jmp N1;
    // N1: cmp a,10" chains 5 then 10, and a later 5 in that chain fails.
    std::vector<bool> linked(lines.size(), false);
    auto isCmp = [&](int i) {
        return lines[i].kind == LineKind::kInstruction && lines[i].op == Op::kCmp &&
               lines[i].operands[1].place == Place::kNumber;
    };
    for (int i = 0; i < static_cast<int>(lines.size()); ++i)
        if (isCmp(i))
            if (int next = ChainNext(i); next > i)  // forward only, so every chain ends
                linked[next] = true;
    for (int head = 0; head < static_cast<int>(lines.size()); ++head) {
        if (!isCmp(head) || linked[head])
            continue;
        std::vector<int> seen;
        // Walks one chain from its head, comparing each value as a 16-bit word with every earlier
        // one; the first repeat ends the whole check.
        for (int i = head; i >= 0; i = ChainNext(i) > i ? ChainNext(i) : -1) {
            for (int earlier : seen)
                if (static_cast<std::int16_t>(lines[earlier].operands[1].number) ==
                    static_cast<std::int16_t>(lines[i].operands[1].number))
                    return Fail(StopKind::kMismatch, Format(m::kLabelRepeated, LineNo(i),
                                                            ToUtf8(lines[i].operands[1].text), LineNo(earlier)));
            seen.push_back(i);
        }
    }
}

// --- Running ---------------------------------------------------------------

// The value of an operand; false when the run stopped on it.
bool Executor::State::Load(int i, const Operand& o, Word& out) {
    // Registers, segments and numbers need nothing more; a variable is readable only while DS
    // holds the data segment's address. A number becomes its 16 bits: -1 loads as 0xFFFF.
    switch (o.place) {
    case Place::kAx: out = ax; return true;
    case Place::kDs: out = ds; return true;
    case Place::kSegment: out = {Word::kSegment, 0, AsciiUpper(o.text)}; return true;
    case Place::kNumber: out = {Word::kNumber, static_cast<std::uint16_t>(o.number), ""}; return true;
    case Place::kVariable: break;
    }
    if (ds.state != Word::kSegment || ds.from != dataSegment) {
        Stop(StopKind::kBadLine, Format(m::kNoDs, LineNo(i)));
        return false;
    }
    out = memory[o.variable];
    return true;
}

bool Executor::State::Store(int i, const Operand& o, const Word& w) {
    // All checks come before the write, so a refused mov changes nothing. DS takes only the data
    // segment; a variable needs DS set and refuses a segment address; AX takes any word, an unset
    // one included, keeping the variable it came from.
    if (o.place == Place::kDs && (w.state != Word::kSegment || w.from != dataSegment)) {
        Stop(StopKind::kBadLine, Format(m::kSegmentOnly, LineNo(i)));
        return false;
    }
    if (o.place == Place::kVariable && (ds.state != Word::kSegment || ds.from != dataSegment)) {
        Stop(StopKind::kBadLine, Format(m::kNoDs, LineNo(i)));
        return false;
    }
    if (o.place == Place::kVariable && w.state == Word::kSegment) {
        Stop(StopKind::kBadLine, Format(m::kSegmentInAx, LineNo(i)));
        return false;
    }
    Word& to = o.place == Place::kAx ? ax : o.place == Place::kDs ? ds : memory[o.variable];
    to = w;
    // The destination is recorded even when its value does not change.
    changes.push_back(o.place == Place::kAx ? "AX" : o.place == Place::kDs ? "DS" : variables[o.variable].name);
    return true;
}

// cmp: the zero flag tells whether the two words are equal; an unset word
// stops the run, naming the variable it came from.
void Executor::State::Compare(int i, const Line& line) {
    Word a, b;
    if (!Load(i, line.operands[0], a) || !Load(i, line.operands[1], b))
        return;
    // Both operands load before either is checked, the first checked first. An unset word carries
    // its origin: after "mov ax,b" with b unset, "cmp ax,5" names b.
    for (const Word* w : {&a, &b}) {
        if (w->state == Word::kUnset)
            return Stop(StopKind::kUnset, Format(m::kUnsetCompared, LineNo(i), ToUtf8(w->from)));
        if (w->state == Word::kSegment)
            return Stop(StopKind::kBadLine, Format(m::kSegmentInAx, LineNo(i)));
    }
    // ZF is listed only when it differs, and the first comparison after Restart counts as a change
    // from unknown.
    const std::optional<bool> was = zf;
    zf = a.bits == b.bits;
    if (zf != was)
        changes.push_back("ZF");
}

void Executor::State::Execute(int i) {
    const Line& line = lines[i];
    // next defaults to the following instruction; a taken jump replaces it, and int always stops.
    int next = NextInstruction(i + 1);
    Word w;
    switch (line.op) {
    case Op::kMov:
        if (!Load(i, line.operands[1], w) || !Store(i, line.operands[0], w))
            return;
        break;
    case Op::kCmp:
        Compare(i, line);
        break;
    case Op::kJe:
    case Op::kJne:
    case Op::kJmp:
        // jmp always jumps, je when ZF is set, jne when clear; an unknown ZF counts as clear, so
        // before any cmp jne jumps and je does not.
        if (line.op == Op::kJmp || zf.value_or(false) == (line.op == Op::kJe))
            next = NextInstruction(line.target);
        break;
    case Op::kInt:
        // Only int 21h with AH = 4Ch ends the program: after "mov ax,4C00h", ax.bits >> 8 is 0x4C.
        // Any other number, or an AX that is unset or a segment, stops it as a bad line.
        if (line.operands[0].number != 0x21 || ax.state != Word::kNumber || ax.bits >> 8 != 0x4C)
            return Stop(StopKind::kBadLine, Format(m::kBadInterrupt, LineNo(i)));
        return Stop(StopKind::kEnded, std::string(m::kEnded));
    }
    // A failed mov or cmp has already stopped the run, and pc stays on it.
    if (kind != StopKind::kRunning)
        return;
    // Running past the last instruction is an error, not an end.
    if (next < 0)
        return Stop(StopKind::kBadLine, Format(m::kFellOff, LineNo(i)));
    pc = next;
}

// --- Notes -----------------------------------------------------------------

std::string Executor::State::Note(int i) const {
    const Line& line = lines[i];
    // The trimmed source line in UTF-8, a dash, then the pattern with %1 empty and %2, %3 the
    // names or operands as written.
    auto note = [&](std::string_view pattern, std::string_view a2 = {}, std::string_view a3 = {}) {
        return ToUtf8(Trim(source[i])) + std::string(m::kNoteDash) + Format(pattern, "", ToUtf8(a2), ToUtf8(a3));
    };
    switch (line.kind) {
    case LineKind::kEmpty:
    case LineKind::kBad: return "";
    case LineKind::kComment: return note(m::kNoteComment);
    case LineKind::kSegment: return note(AsciiUpper(line.name) == dataSegment ? m::kNoteDataSegment : m::kNoteCodeSegment);
    case LineKind::kSegmentEnd: return note(m::kNoteSegmentEnd);
    case LineKind::kAssume: return note(m::kNoteAssume);
    case LineKind::kLabel: return note(m::kNoteLabel, line.name);
    case LineKind::kEnd: return note(m::kNoteEnd, line.name);
    case LineKind::kData: {
        std::string value(Words(line.text).back());
        return value == "?" ? note(m::kNoteVariable, line.name) : note(m::kNoteVariableNumber, line.name, value);
    }
    case LineKind::kInstruction: break;
    }
    const std::vector<Operand>& o = line.operands;
    // An instruction with the wrong operand count gets no note.
    if (o.size() != (line.op == Op::kMov || line.op == Op::kCmp ? 2u : 1u))
        return "";
    auto place = [&](int k) { return o[k].place; };
    auto isRegister = [&](int k) { return place(k) == Place::kAx || place(k) == Place::kDs; };
    switch (line.op) {
    case Op::kMov:
        // Chosen in order: a segment source, then DS as destination, then the source's place; what
        // falls through has a register source.
        if (place(1) == Place::kSegment) return note(m::kNoteMovSegment, o[0].text);
        if (place(0) == Place::kDs) return note(m::kNoteMovDs);
        if (place(1) == Place::kVariable) return note(m::kNoteMovFromVariable, o[0].text, o[1].text);
        if (place(1) == Place::kNumber)
            return note(isRegister(0) ? m::kNoteMovNumberToRegister : m::kNoteMovNumberToVariable, o[0].text, o[1].text);
        return note(isRegister(0) ? m::kNoteMovRegisters : m::kNoteMovToVariable, o[0].text, o[1].text);
    case Op::kCmp:
        return note(place(1) == Place::kNumber     ? m::kNoteCmpNumber
                    : place(1) == Place::kVariable ? m::kNoteCmpVariable
                                                   : m::kNoteCmpRegister,
                    o[0].text, o[1].text);
    case Op::kJe: return note(m::kNoteJe, o[0].text);
    case Op::kJne: return note(m::kNoteJne, o[0].text);
    case Op::kJmp: return note(m::kNoteJmp, o[0].text);
    case Op::kInt: return note(m::kNoteInt);
    }
    return "";
}

// --- The class -------------------------------------------------------------

Executor::Executor(std::vector<std::string> lines) : s_(std::make_unique<State>()) {
    // Pass one reads every line before pass two parses any instruction, so an operand or jump may
    // name a variable or label declared further down.
    State& s = *s_;
    s.source = std::move(lines);
    s.lines.resize(s.source.size());
    for (int i = 0; i < static_cast<int>(s.source.size()); ++i)
        s.Read(i);
    for (int i = 0; i < static_cast<int>(s.lines.size()); ++i)
        if (s.lines[i].kind == LineKind::kInstruction)
            s.ReadInstruction(i, s.lines[i]);
    // Only the first END line counts; the entry is the first instruction at or after its label.
    int end = -1;
    for (int i = 0; i < static_cast<int>(s.lines.size()); ++i)
        if (s.lines[i].kind == LineKind::kEnd && end < 0)
            end = i;
    if (end < 0 || s.lines[end].name.empty())
        s.Fail(StopKind::kBadLine, std::string(m::kNoEntry));
    else if (int at = s.FindLabel(s.lines[end].name); at < 0)
        s.Fail(StopKind::kBadLine, Format(m::kUnknownEntry, LineNo(end), ToUtf8(s.lines[end].name)));
    else
        s.entry = s.NextInstruction(at);
    if (s.loadKind == StopKind::kRunning)
        s.CheckLabels();
    // An entry label with no instruction after it is reported as falling off at the END line.
    if (s.loadKind == StopKind::kRunning && s.entry < 0)
        s.Fail(StopKind::kBadLine, Format(m::kFellOff, LineNo(end)));
    Restart();
}

Executor::~Executor() = default;
Executor::Executor(Executor&&) noexcept = default;
Executor& Executor::operator=(Executor&&) noexcept = default;

bool Executor::SetStart(std::string_view name, std::optional<std::int16_t> value) {
    // Matches the name exactly as declared, case included, and sets only the first variable of
    // that name; the value takes effect at the next Restart, memory being untouched.
    for (std::size_t v = 0; v < s_->variables.size(); ++v)
        if (s_->variables[v].name == name) {
            s_->start[v] = value;
            return true;
        }
    return false;
}

void Executor::Restart() {
    State& s = *s_;
    // Each word starts unset and remembers its variable's name, and AX and DS theirs, so a
    // comparison of one can name it; a start value then overrides, as its 16 bits.
    s.memory.assign(s.variables.size(), Word{});
    for (std::size_t v = 0; v < s.variables.size(); ++v) {
        s.memory[v].from = s.variables[v].name;
        if (s.start[v])
            s.memory[v] = {Word::kNumber, static_cast<std::uint16_t>(*s.start[v]), ""};
    }
    s.ax = Word{Word::kUnset, 0, "AX"};
    s.ds = Word{Word::kUnset, 0, "DS"};
    s.zf.reset();
    s.steps = 0;
    s.changes.clear();
    s.pc = s.entry;
    // A program that failed to load starts stopped, with the load error as its message.
    s.kind = s.loadKind;
    s.message = s.loadError;
}

bool Executor::Step() {
    State& s = *s_;
    // Once stopped, a call changes nothing and returns false; otherwise changes is cleared first,
    // so LastChanges reports only this step.
    if (s.kind != StopKind::kRunning)
        return false;
    s.changes.clear();
    // Checked before executing: with a limit of N, steps 1 to N run and the next call stops,
    // naming the line that would have run.
    if (s.steps >= kStepLimit) {
        s.Stop(StopKind::kStepLimit, Format(m::kStepLimit, LineNo(s.pc), std::to_string(s.steps)));
        return false;
    }
    ++s.steps;
    s.Execute(s.pc);
    return s.kind == StopKind::kRunning;
}

void Executor::Run() {
    while (Step()) {
    }
}

StopKind Executor::Kind() const { return s_->kind; }
const std::string& Executor::Message() const { return s_->message; }
// The line about to run, or -1 once stopped.
int Executor::CurrentLine() const { return s_->kind == StopKind::kRunning ? s_->pc : -1; }
std::optional<bool> Executor::ZeroFlag() const { return s_->zf; }
const std::vector<std::string>& Executor::LastChanges() const { return s_->changes; }
long Executor::Steps() const { return s_->steps; }
int Executor::LineCount() const { return static_cast<int>(s_->lines.size()); }
std::string Executor::Note(int i) const {
    return i >= 0 && i < LineCount() ? s_->Note(i) : std::string();
}

std::optional<std::int16_t> Executor::Ax() const {
    if (s_->ax.state != Word::kNumber)
        return std::nullopt;
    return static_cast<std::int16_t>(s_->ax.bits);
}

// A number in signed decimal, "?" when unset, or the upper-cased segment name when AX holds an
// address, as after "mov ax,data".
std::string Executor::AxText() const {
    const Word& ax = s_->ax;
    return ax.state == Word::kNumber  ? std::to_string(static_cast<std::int16_t>(ax.bits))
           : ax.state == Word::kUnset ? "?"
                                      : ToUtf8(ax.from);
}

const std::vector<RunVariable>& Executor::Variables() const {
    State& s = *s_;
    // Each call refreshes the values from memory, writing through s_, which const does not cover;
    // unset and segment words show as nullopt.
    for (std::size_t v = 0; v < s.variables.size(); ++v)
        s.variables[v].value = s.memory[v].state == Word::kNumber
                                   ? std::optional<std::int16_t>(static_cast<std::int16_t>(s.memory[v].bits))
                                   : std::nullopt;
    return s.variables;
}

RunResult Executor::Result() const { return {Kind(), Message(), Variables()}; }

std::string VariablesText(const std::vector<RunVariable>& variables) {
    std::string out;
    for (const RunVariable& v : variables)
        out += v.name + "=" + (v.value ? std::to_string(*v.value) : "?") + "\n";
    return out;
}

}  // namespace minipas
