#include "checks.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "codepage.h"
#include "fillin.h"
#include "messages.h"

namespace minipas::run {

namespace m = messages::run;

namespace {

// Names the assembler reads as something other than a variable.
constexpr std::array<std::string_view, 14> kReserved = {"DATA", "CODE", "START", "MOV", "CMP", "JE", "JNE",
                                                        "JMP", "INT", "DW", "SEGMENT", "ENDS", "ASSUME", "END"};

// name = (letter | "_" | "?" | "@" | "$") {letter | digit | "_" | "?" | "@" | "$"}, Latin only.
bool IsAssemblerName(std::string_view s) {
    if (s.empty() || (s[0] >= '0' && s[0] <= '9'))
        return false;
    return std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '?' || c == '@' || c == '$';
    });
}

bool IsCaseCompare(const Insn& in) { return in.op == Op::kCmp && in.bPlace == Place::kNumber; }

// The next comparison of a CASE chain after instruction k, as phase 5
// writes it: cmp, je, "jmp X", and at X the next cmp of the same operand.
std::int32_t ChainNext(const auto& code, std::int32_t k) {
    const std::size_t je = static_cast<std::size_t>(k) + 1, jmp = je + 1;
    if (jmp >= code.size() || code[je].op != Op::kJe || code[jmp].op != Op::kJmp)
        return -1;
    const std::int32_t next = code[jmp].b;
    const bool same = next < static_cast<std::int32_t>(code.size()) && code[next].op == Op::kCmp &&
                      code[next].aPlace == code[k].aPlace && code[next].a == code[k].a;
    return same ? next : -1;
}

// The label of a CASE comparison as written.
std::string_view LabelText(const Program& p, const Insn& in) {
    return ReadInstruction(p, in.line, CodeText(p.lines->At(in.line))).operands[1].text;
}

}  // namespace

std::optional<std::string> CheckVariableName(int line, std::string_view name) {
    if (!IsAssemblerName(name))
        return FillIn(m::kBadName, {LineNo(line), ToUtf8(name)});
    if (IsRegister(name) || std::any_of(kReserved.begin(), kReserved.end(), [&](std::string_view r) { return IsWord(name, r); }))
        return FillIn(m::kReservedName, {LineNo(line), ToUtf8(name)});
    return std::nullopt;
}

std::string LabelNotNumber(int line, std::string_view text) {
    return FillIn(m::kLabelNotNumber, {LineNo(line), ToUtf8(text)});
}

std::optional<std::string> CheckCaseLabel(int line, const Operand& label) {
    if (label.hex)
        return FillIn(m::kLabelHex, {LineNo(line), ToUtf8(label.text)});
    if (label.number < -32768 || label.number > 32767)
        return FillIn(m::kLabelRange, {LineNo(line), ToUtf8(label.text)});
    return std::nullopt;
}

// A label compared twice in one chain: the source's CASE repeats a label.
// Chains are followed forward only, so every chain ends.
std::optional<std::string> CheckRepeatedLabels(const Program& p, std::int32_t& line) {
    const auto& code = p.code;
    const auto count = static_cast<std::int32_t>(code.size());
    std::vector<bool> linked(code.size(), false);
    for (std::int32_t k = 0; k < count; ++k)
        if (IsCaseCompare(code[k]))
            if (std::int32_t next = ChainNext(code, k); next > k)
                linked[next] = true;
    std::vector<std::int32_t> seen;
    for (std::int32_t head = 0; head < count; ++head) {
        if (!IsCaseCompare(code[head]) || linked[head])
            continue;
        seen.clear();
        for (std::int32_t k = head; k >= 0; k = ChainNext(code, k) > k ? ChainNext(code, k) : -1) {
            for (std::int32_t earlier : seen)
                if (static_cast<std::int16_t>(code[earlier].b) == static_cast<std::int16_t>(code[k].b)) {
                    line = code[k].line;
                    return FillIn(m::kLabelRepeated, {LineNo(code[k].line), ToUtf8(LabelText(p, code[k])), LineNo(code[earlier].line)});
                }
            seen.push_back(k);
        }
    }
    return std::nullopt;
}

}  // namespace minipas::run
