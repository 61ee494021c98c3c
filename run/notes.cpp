/*
 * Builds the Russian note for one line of the assembler text: the trimmed line in UTF-8, the dash,
 * then a message pattern filled with up to two words from the line. ShapeOf tells the
 * non-instruction lines apart. Instruction lines are read again with ReadInstruction against the
 * program's variables and segments, and the places of their operands choose the pattern.
 */
#include "notes.h"

#include "codepage.h"
#include "fillin.h"
#include "messages.h"

namespace minipas::run {

namespace m = messages::run;

std::string NoteOf(const Program& p, int i) {
    const std::string_view raw = p.lines->At(static_cast<std::size_t>(i));
    const LineShape line = ShapeOf(raw);
    auto note = [&](std::string_view pattern, std::string_view a2 = {}, std::string_view a3 = {}) {
        // a2 and a3 go in as FillIn's second and third values, with the first left empty.
        return ToUtf8(Trim(raw)) + std::string(m::kNoteDash) + FillIn(pattern, {"", ToUtf8(a2), ToUtf8(a3)});
    };
    switch (line.kind) {
    case LineKind::kEmpty:
    case LineKind::kBad: return "";
    case LineKind::kComment: return note(m::kNoteComment);
    case LineKind::kSegment: {
        // A segment gets the data note only when its upper-cased name is the segment of the first
        // variable. With no variables, every segment gets the code note.
        const bool data = p.dataSegment >= 0 && AsciiUpper(line.name) == p.segments[p.dataSegment];
        return note(data ? m::kNoteDataSegment : m::kNoteCodeSegment);
    }
    case LineKind::kSegmentEnd: return note(m::kNoteSegmentEnd);
    case LineKind::kAssume: return note(m::kNoteAssume);
    case LineKind::kLabel: return note(m::kNoteLabel, line.name);
    case LineKind::kEnd: return note(m::kNoteEnd, line.name);
    case LineKind::kData: {
        const std::string_view value = LastWord(line.text);
        return value == "?" ? note(m::kNoteVariable, line.name) : note(m::kNoteVariableNumber, line.name, value);
    }
    case LineKind::kInstruction: break;
    }
    const InstructionShape in = ReadInstruction(p, i, line.text);
    const auto& o = in.operands;
    // Only an unknown mnemonic gives kBad. An operand ReadInstruction could not resolve is left as
    // a variable and still gets a note when the count is right, as in cmp AX,FOO.
    if (in.kind == LineKind::kBad || o.size() != (in.op == Op::kMov || in.op == Op::kCmp ? 2u : 1u))
        return "";
    auto place = [&](int k) { return o[k].place; };
    auto isRegister = [&](int k) { return place(k) == Place::kAx || place(k) == Place::kDs; };
    switch (in.op) {
    case Op::kMov:
        // This test comes before the DS test, so mov AX,<segment> gets the segment note.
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
    // ReadInstruction never resolves a jump's operand, so only its text, the label name, goes into
    // the note.
    case Op::kJe: return note(m::kNoteJe, o[0].text);
    case Op::kJne: return note(m::kNoteJne, o[0].text);
    case Op::kJmp: return note(m::kNoteJmp, o[0].text);
    case Op::kInt: return note(m::kNoteInt);
    }
    return "";
}

}  // namespace minipas::run
