#include "generator.h"

#include <algorithm>
#include <cctype>

namespace minipas::bench {

namespace {

// Letters only, so that stem + number never equals another stem + number.
constexpr const char* kStems[] = {
    "a", "b", "c", "x", "y", "sum", "count", "total", "index", "value", "first", "last",
    "left", "right", "delta", "temp",
};
constexpr int kStemCount = sizeof kStems / sizeof kStems[0];
constexpr int kGroupSize = 8;  // variables per VAR group

// A small generator of its own, so that a seed gives the same program with
// every standard library.
class Random {
public:
    explicit Random(std::uint32_t seed) : state_(seed * 2654435761u + 1) {}
    std::uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }
    bool Percent(int p) { return Below(100) < p; }

private:
    std::uint32_t state_;
};

class Writer {
public:
    Writer(const ProgramShape& shape) : shape_(shape), random_(shape.seed) {}
    std::string Run();

private:
    bool Full() const;
    void Line(const std::string& text);
    std::string Name(int i);  // the name in a random letter case
    std::string AnyName() { return Name(random_.Below(identifiers_)); }
    std::string Label();
    std::string Assignment(bool semicolon);
    void Declarations();
    void CaseStatement();

    const ProgramShape& shape_;
    Random random_;
    int identifiers_ = std::max(shape_.identifiers, 1);
    int literals_ = std::clamp(shape_.literals, 1, 100000);
    std::string out_;
    std::size_t lines_ = 0;
};

bool Writer::Full() const {
    if (!shape_.targetBytes && !shape_.targetLines)
        return true;  // no target: the smallest program
    return (shape_.targetBytes && out_.size() >= shape_.targetBytes) ||
           (shape_.targetLines && lines_ >= shape_.targetLines);
}

void Writer::Line(const std::string& text) {
    out_ += text;
    out_ += "\r\n";
    ++lines_;
}

std::string Writer::Name(int i) {
    std::string name = IdentifierName(i);
    switch (random_.Below(3)) {
    case 0: break;  // lower case, as written by most students
    case 1:
        for (char& c : name)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        break;
    default: name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    }
    return name;
}

// Literal j is (j * 7919) mod 100000: distinct for j below 100000, since
// 7919 is prime to 100000, and never longer than 5 digits.
std::string Writer::Label() {
    long j = random_.Below(literals_);
    return std::to_string(j * 7919 % 100000);
}

std::string Writer::Assignment(bool semicolon) {
    bool spaced = random_.Percent(50);  // "a := b ;" or "a:=b;"
    std::string s = AnyName() + (spaced ? " := " : ":=") + AnyName();
    if (semicolon)
        s += spaced ? " ;" : ";";
    return s;
}

// "VAR" group { ";" group }: kGroupSize names a line, the last group
// without its ";" since "BEGIN" follows.
void Writer::Declarations() {
    for (int first = 0; first < identifiers_; first += kGroupSize) {
        std::string line = first == 0 ? "var " : "    ";
        int last = std::min(first + kGroupSize, identifiers_);
        for (int i = first; i < last; ++i)
            line += (i > first ? "," : "") + Name(i);
        line += last < identifiers_ ? " : integer;" : " : integer";
        Line(line);
    }
}

// "CASE" selector "OF", two to five alternatives, "END"; no ";" after it.
void Writer::CaseStatement() {
    Line("  case " + AnyName() + " of");
    int alternatives = 2 + random_.Below(4);
    const int first = shape_.labelsBelow > 0 ? random_.Below(shape_.labelsBelow) : 0;
    if (shape_.labelsBelow > 0)
        alternatives = std::min(alternatives, shape_.labelsBelow);
    for (int k = alternatives; k > 0; --k) {
        std::string label = shape_.labelsBelow > 0 ? std::to_string((first + k) % shape_.labelsBelow) : Label();
        std::string pad(label.size() < 5 ? 5 - label.size() : 0, ' ');
        Line("  " + pad + label + (random_.Percent(50) ? ": " : " : ") + Assignment(true));
    }
    Line("  end");
}

std::string Writer::Run() {
    Line("program Generated;");  // no stem + number, so no clash
    Declarations();
    Line("begin");
    while (!Full()) {
        if (random_.Percent(shape_.casePercent))
            CaseStatement();
        else
            Line("  " + Assignment(true));
    }
    Line("  " + Assignment(false));
    Line("end");
    return std::move(out_);
}

}  // namespace

std::string IdentifierName(int i) {
    return kStems[i % kStemCount] + std::to_string(i / kStemCount);
}

std::string GenerateProgram(const ProgramShape& shape) {
    return Writer(shape).Run();
}

}  // namespace minipas::bench
