#include "asmgen.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace minipas {

namespace {

constexpr const char* kPrologue[] = {
    "Code Segment", "     assume cs:code,ds:data", "START:", "     mov ax,data", "     mov ds,ax", "",
};
constexpr const char* kEpilogue[] = {
    "     mov ax,4c00h", "     int 21h", "Code ends", "END START",
};

class Generator {
public:
    Generator(const Tables& tables, TextPane& out, std::vector<AsmBlock>* blocks)
        : t_(tables), out_(out), blocks_(blocks) {}
    void Run();

private:
    // Positions past the count read as no lexeme; a name or label whose
    // index lies outside its table reads as the empty text.
    Lexeme At(std::int32_t p) const { return t_.LexemeList[p]; }
    bool IsPair(std::int32_t p, std::int32_t cls, std::int32_t index) const {
        return At(p) == Lexeme{cls, index};
    }
    std::string_view Name(std::int32_t p) const { return t_.IdentifierTable[At(p).index].name; }
    std::string_view Label(std::int32_t p) const { return t_.LiteralTable[At(p).index].value; }
    std::int32_t Count() const { return t_.LexemeList.Count(); }

    void DataSegment();
    std::int32_t FindStart() const;
    bool IsAssignment(std::int32_t p) const;
    void AssignmentLines(std::int32_t target, std::int32_t source);
    bool CaseFits(std::int32_t p);
    void MarkClosedAlternatives();
    std::int32_t CaseBlock(std::int32_t p);
    // One line made of its parts, which the pane joins.
    void Line(std::initializer_list<std::string_view> parts) {
        out_.AddParts(parts);
        ++lines_;
    }
    // Records that the lines from first on came from these lexemes or
    // this identifier.
    void Block(std::int32_t first, std::int32_t firstLexeme, std::int32_t lastLexeme, std::int32_t identifier) {
        if (blocks_)
            blocks_->push_back({first, lines_ - first, firstLexeme, lastLexeme, identifier});
    }

    const Tables& t_;
    TextPane& out_;
    std::int32_t k_ = 0;  // alternative number, never reset between CASEs
    std::int32_t n_ = 0;  // CASE number
    std::vector<bool> closes_;  // see MarkClosedAlternatives
    std::int32_t lines_ = 0;    // lines written
    std::vector<AsmBlock>* blocks_;  // where the lines came from; null: not recorded
};

// Every identifier but the first (the program's name), in table order.
void Generator::DataSegment() {
    Line({"Data Segment"});
    for (std::int32_t i = 2; i <= t_.IdentifierTable.Count(); ++i) {
        std::int32_t first = lines_;
        Line({"     ", t_.IdentifierTable[i].name, "    dw    ?"});
        Block(first, 0, 0, i);
    }
    Line({"Data ends"});
    Line({""});
}

// The position after the first "BEGIN", or 0 when there is none.
std::int32_t Generator::FindStart() const {
    for (std::int32_t p = 1; p <= Count(); ++p)
        if (IsPair(p, kKeywordClass, kBegin))
            return p + 1;
    return 0;
}

// identifier ":=" identifier, all three within the list.
bool Generator::IsAssignment(std::int32_t p) const {
    return Count() - p >= 2 && At(p).class_ == kIdentifierClass &&
           IsPair(p + 1, kKeywordClass, kAssign) && At(p + 2).class_ == kIdentifierClass;
}

void Generator::AssignmentLines(std::int32_t targetAt, std::int32_t sourceAt) {
    const std::string_view target = Name(targetAt);
    const std::string_view source = Name(sourceAt);
    Line({"     ; ", target, ":=", source});
    Line({"     mov AX,", source});
    Line({"     mov ", target, ",AX"});
}

// Whether the CASE at p lies whole within the list: its selector, "OF",
// every alternative's six lexemes and the closing "END".
bool Generator::CaseFits(std::int32_t p) {
    if (closes_.empty())
        MarkClosedAlternatives();
    return p + 3 <= Count() && closes_[p + 3];
}

// closes_[q]: an alternative starting at q, and those that follow it six
// lexemes apart, lie within the list and end at an "END". Computed once
// from the end of the list, so that many CASEs cost no more than one.
void Generator::MarkClosedAlternatives() {
    closes_.assign(Count() + 1, false);
    for (std::int32_t q = Count() - 6; q >= 1; --q)
        closes_[q] = IsPair(q + 6, kKeywordClass, kEnd) || closes_[q + 6];
}

// "CASE" selector "OF" { label ":" target ":=" source ";" } "END";
// returns the position of the "END".
std::int32_t Generator::CaseBlock(std::int32_t p) {
    Line({"     ; CASE"});
    Line({"     mov AX,", Name(p + 1)});
    p += 3;  // onto the first label
    const std::string n = std::to_string(++n_);
    do {
        const std::string k = std::to_string(++k_);
        Line({"     cmp AX,", Label(p)});
        Line({"     je  _M", k});
        Line({"     jmp _M", k, "a"});
        Line({"_M", k, ":"});
        AssignmentLines(p + 2, p + 4);
        Line({"     jmp _N", n});
        Line({"_M", k, "a:"});
        p += 6;  // past label, ":", target, ":=", source and ";"
    } while (!IsPair(p, kKeywordClass, kEnd));
    Line({"_N", n, ":"});
    return p;
}

void Generator::Run() {
    out_.Clear();
    DataSegment();
    for (const char* line : kPrologue)
        Line({line});
    std::int32_t start = FindStart();
    for (std::int32_t p = start; start && p <= Count(); ++p) {
        std::int32_t first = lines_;
        if (IsAssignment(p)) {
            AssignmentLines(p, p + 2);
            Line({""});
            Block(first, p, p + 2, 0);
            p += 2;  // onto the source identifier, which is no "CASE"
            first = lines_;
        }
        if (IsPair(p, kKeywordClass, kCase) && CaseFits(p)) {
            std::int32_t start = p;
            p = CaseBlock(p);
            Block(first, start, p, 0);
        }
    }
    for (const char* line : kEpilogue)
        Line({line});
}

}  // namespace

void GenerateAssembler(Tables& tables, const Panes& panes) {
    std::vector<AsmBlock>& blocks = tables.Origins.AsmBlocks;
    blocks.clear();
    Generator(tables, *panes.Memo8, tables.RecordOrigins ? &blocks : nullptr).Run();
}

}  // namespace minipas
