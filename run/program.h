// The assembler text read once: its lines kept as given, its instructions
// as an array whose operands are variable slots, numbers or segments and
// whose jumps are instruction indexes, and its data segment. What the
// executor runs (executor.cpp), what the checks look at (checks.cpp), what
// the notes describe (notes.cpp).
#pragma once

#include <absl/container/flat_hash_map.h>
#include <absl/container/inlined_vector.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "executor.h"
#include "hugepages.h"
#include "linestore.h"

namespace minipas::run {

// ORDER Op: kMnemonics in program.cpp.
enum class Op : std::uint8_t { kMov, kCmp, kJe, kJne, kJmp, kInt };
enum class Place : std::uint8_t { kAx, kDs, kVariable, kNumber, kSegment };

// One instruction: its operation, where its operands are, their variable
// slot, number (as written, at most 20 bits) or segment, and its source
// line for messages. A jump's b is the index of the instruction it goes
// to; the size of the code when none follows its label. For a million
// lines of text this array takes 16 MB.
struct Insn {
    Op op = Op::kMov;
    Place aPlace = Place::kNumber, bPlace = Place::kNumber;
    std::int32_t a = 0, b = 0;
    std::int32_t line = 0;
};
static_assert(sizeof(Insn) == 16, "millions of them: 16 bytes each");

enum class LineKind : std::uint8_t {
    kEmpty, kComment, kSegment, kSegmentEnd, kAssume, kData, kLabel, kEnd, kInstruction, kBad
};

// What a line is, from its own words: the line without its comment,
// trimmed, and the name of its segment, variable, label or entry label.
struct LineShape {
    LineKind kind = LineKind::kEmpty;
    std::string_view text, name;
};

// An operand as written.
struct Operand {
    Place place = Place::kNumber;
    std::string_view text;
    std::int32_t variable = -1;
    long number = 0;
    bool hex = false;
};

// An instruction line as written: kBad for an unknown mnemonic; the
// operands read up to the first one that cannot be, and that fault.
struct InstructionShape {
    LineKind kind = LineKind::kInstruction;
    Op op = Op::kMov;
    absl::InlinedVector<Operand, 2> operands;
    StopKind fault = StopKind::kRunning;
    std::string faultText;
};

// Names compared as the assembler does, whatever their letter case; the
// keys are views into the program's own lines, which never change.
struct NameHash {
    std::size_t operator()(std::string_view name) const;
};
struct NameEq {
    bool operator()(std::string_view a, std::string_view b) const;
};
using NameMap = absl::flat_hash_map<std::string_view, std::int32_t, NameHash, NameEq,
                                    HugePageAllocator<std::pair<const std::string_view, std::int32_t>>>;

struct Program {
    std::shared_ptr<const LineStore> lines;  // as given
    std::vector<Insn, HugePageAllocator<Insn>> code;
    std::vector<RunVariable> variables;  // the data segment, in order, with the text's starting values
    std::vector<std::string> segments;   // upper-cased names, as first met
    std::int32_t dataSegment = -1;       // the variables' segment, or none
    NameMap variableIndex, labelLine, segmentIndex;
    std::int32_t entry = 0;  // the first instruction
    // The first line that cannot run, or what cannot mean the source, and
    // that line (from 0; -1 when the fault is no one line's).
    StopKind failure = StopKind::kRunning;
    std::string failureText;
    std::int32_t failureLine = -1;

    std::int32_t FindVariable(std::string_view name) const;
    std::int32_t FindLabel(std::string_view name) const;
};

// Reads the text: every line classified, then every instruction; the
// first fault found is kept in failure.
Program Read(std::shared_ptr<const LineStore> lines);

// What a line is (kInstruction for anything else that is not empty).
LineShape ShapeOf(std::string_view line);
// The line without its comment, trimmed.
std::string_view CodeText(std::string_view line);
// An instruction line's operation and operands (text: the line as
// ShapeOf gives it), its names looked up in the program's.
InstructionShape ReadInstruction(const Program& program, int line, std::string_view text);

// Helpers of the reader, the checks and the notes.
std::string LineNo(int i);                      // from 1
// number = ["+"|"-"] digit {digit}  |  ["+"|"-"] digit {hexdigit} ("h"|"H"),
// as the assembler reads it, hex telling which; saturates far outside 16
// bits, so any length of digits is safe.
bool ParseNumber(std::string_view s, long& value, bool& hex);
std::string AsciiUpper(std::string_view s);
std::string_view Trim(std::string_view s);
std::string_view LastWord(std::string_view s);
bool IsRegister(std::string_view name);  // of the 8086, in any letter case
bool IsWord(std::string_view s, std::string_view upper);  // s in any letter case is `upper`

}  // namespace minipas::run
