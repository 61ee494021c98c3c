#include "statements.h"

#include <charconv>
#include <utility>
#include <vector>

#include <algorithm>

namespace minipas {

namespace {

// An alternative is six words: label ":" target ":=" source ";".
constexpr std::int32_t kAlternativeWords = 6;

class Walker {
public:
    Walker(const Tables& tables, StatementRange range, StatementSink& sink)
        : t_(tables), range_(range), sink_(sink), count_(tables.WordTable.Count()) {}
    void Run();

private:
    bool Is(std::int32_t word, KeywordIndex k) const { return t_.WordTable[word] == t_.KeywordTable[k].text; }
    void Assignment();
    void Case();
    // The END of the CASE whose first word is given.
    std::int32_t EndOfCase(std::int32_t caseWord) const;

    const Tables& t_;
    StatementRange range_;
    StatementSink& sink_;
    const std::int32_t count_;
    std::int32_t at_ = 1;      // the word read next
    std::int32_t number_ = 0;  // the statements read so far
};

// The statement part starts after the first BEGIN: no name, label or
// other word of a checked program before it is that keyword.
void Walker::Run() {
    while (at_ <= count_ && !Is(at_, kBegin))
        ++at_;
    ++at_;
    sink_.Begin(range_.first > 1);
    for (;;) {
        if (at_ > count_ || Is(at_, kEnd))
            return sink_.End(false);
        if (number_ >= range_.last)
            return sink_.End(true);
        Is(at_, kCase) ? Case() : Assignment();
    }
}

void Walker::Assignment() {
    StatementWords statement{++number_, at_, at_ + 2};
    at_ += 3;
    if (Is(at_, kSemicolon))
        statement.last = at_++;
    if (statement.number >= range_.first)
        sink_.Assignment(statement);
}

std::int32_t Walker::EndOfCase(std::int32_t caseWord) const {
    std::int32_t word = caseWord + 3;  // after CASE, the selector and OF
    while (word <= count_ && !Is(word, kEnd))
        word += kAlternativeWords;
    return word;
}

// A CASE wholly before the range is passed over; one in it is told with
// the alternatives the range holds, and how many it leaves out.
void Walker::Case() {
    const std::int32_t end = EndOfCase(at_), firstLabel = at_ + 3;
    const std::int32_t alternatives = (end - firstLabel) / kAlternativeWords;
    const StatementWords statement{++number_, at_, end};
    number_ += alternatives;
    at_ = end + 1;
    if (statement.number + alternatives < range_.first)
        return;
    sink_.CaseBegin(statement);
    const std::int32_t before = std::clamp(range_.first - statement.number - 1, 0, alternatives);
    const std::int32_t last = std::clamp(range_.last - statement.number, before, alternatives);
    if (before > 0)
        sink_.LeftOut(before, true);
    for (std::int32_t index = before + 1; index <= last; ++index) {
        const std::int32_t label = firstLabel + (index - 1) * kAlternativeWords;
        sink_.Alternative(index, label, {statement.number + index, label + 2, label + 5});
    }
    if (last < alternatives)
        sink_.LeftOut(alternatives - last, false);
    sink_.CaseEnd(statement);
}

// A sink that counts the statements, or finds the one holding a word.
class Finder : public StatementSink {
public:
    explicit Finder(std::int32_t word) : word_(word) {}
    std::int32_t count = 0, found = 0;

    void Begin(bool) override {}
    void Assignment(const StatementWords& s) override { Count(s); }
    void CaseBegin(const StatementWords& s) override { Count(s); }
    void Alternative(std::int32_t, std::int32_t, const StatementWords& s) override { Count(s); }
    void LeftOut(std::int32_t, bool) override {}
    void CaseEnd(const StatementWords&) override {}
    void End(bool) override {}

private:
    void Count(const StatementWords& s) {
        ++count;
        if (s.first <= word_ && word_ <= s.last)
            found = s.number;  // an alternative's assignment comes after its CASE
    }
    std::int32_t word_;
};

// A sink that finds a CASE by its number: its selector word, the labels of
// its alternatives in the range, and how many it leaves out after them.
class CaseFinder : public StatementSink {
public:
    explicit CaseFinder(std::int32_t statement) : statement_(statement) {}
    std::int32_t selector = 0, leftOutAfter = 0;
    std::vector<std::pair<std::int32_t, std::int32_t>> alternatives;  // its number and its label's word

    void Begin(bool) override {}
    void Assignment(const StatementWords&) override {}
    void CaseBegin(const StatementWords& s) override {
        inside_ = s.number == statement_;
        if (inside_)
            selector = s.first + 1;
    }
    void Alternative(std::int32_t index, std::int32_t label, const StatementWords&) override {
        if (inside_)
            alternatives.emplace_back(index, label);
    }
    void LeftOut(std::int32_t count, bool before) override {
        if (inside_ && !before)
            leftOutAfter = count;
    }
    void CaseEnd(const StatementWords&) override { inside_ = false; }
    void End(bool) override {}

private:
    std::int32_t statement_;
    bool inside_ = false;
};

std::optional<std::int64_t> LiteralValue(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? std::optional(value) : std::nullopt;
}

}  // namespace

BranchTaken BranchOfRun(const Tables& tables, std::int32_t statement, ValueOfVariable valueOf) {
    if (statement <= 0)
        return {};
    CaseFinder head(statement);  // the CASE alone: how many alternatives follow it
    WalkStatements(tables, {statement, statement}, head);
    if (!head.selector)
        return {};
    const std::optional<std::int64_t> value = valueOf(tables.WordTable[head.selector]);
    if (!value)
        return {};
    CaseFinder whole(statement);
    WalkStatements(tables, {statement, statement + head.leftOutAfter}, whole);
    for (const auto& [index, label] : whole.alternatives)
        if (LiteralValue(tables.WordTable[label]) == value)
            return {statement, index};
    return {statement, -1};
}

StatementRange AroundStatement(std::int32_t statement, std::int32_t radius) {
    const std::int64_t first = std::int64_t{statement} - radius, last = std::int64_t{statement} + radius;
    return {static_cast<std::int32_t>(std::max<std::int64_t>(first, 1)),
            static_cast<std::int32_t>(std::min<std::int64_t>(last, INT32_MAX))};
}

void WalkStatements(const Tables& tables, StatementRange range, StatementSink& sink) {
    Walker(tables, range, sink).Run();
}

std::int32_t StatementCount(const Tables& tables) {
    Finder finder(0);
    WalkStatements(tables, {}, finder);
    return finder.count;
}

std::int32_t StatementOfWord(const Tables& tables, std::int32_t word) {
    Finder finder(word);
    WalkStatements(tables, {}, finder);
    return finder.found;
}

}  // namespace minipas
