/*
 * Reads each grammar rule's line into a tree of GrammarItem and writes trees back as text. Tokens
 * splits the line into words, and Parser descends over them by recursion, choice over sequence
 * over term, numbering each terminal and nonterminal as it meets it. RuleTree parses every rule on
 * its first call and keeps the trees for the program's life. The other functions search or print
 * those trees.
 */
#include "grammar.h"

#include <array>

namespace minipas {

namespace {

// The line's words: split at spaces, "<...>" kept whole with its spaces.
std::vector<std::string_view> Tokens(std::string_view line) {
    std::vector<std::string_view> tokens;
    std::size_t at = 0;
    while (at < line.size()) {
        if (line[at] == ' ') {
            ++at;
            continue;
        }
        std::size_t end = line[at] == '<' ? line.find('>', at) : line.find(' ', at);
        // A "<" word runs through its ">" (the bool adds one to include it); any other word runs
        // to the next space; without either, a word runs to the line's end. Example: "<a b> ::= x
        // | y" gives "<a b>", "::=", "x", "|", "y".
        end = end == std::string_view::npos ? line.size() : end + (line[at] == '<');
        tokens.push_back(line.substr(at, end - at));
        at = end;
    }
    return tokens;
}

class Parser {
public:
    explicit Parser(std::vector<std::string_view> tokens) : tokens_(std::move(tokens)) {}

    // The body after "::=".
    GrammarItem Body(int& boxes) {
        // Skips the head and everything up to and including "::="; a line without it leaves
        // nothing to parse, and the body is an empty sequence.
        while (at_ < tokens_.size() && tokens_[at_++] != "::=") {
        }
        GrammarItem body = Choice();
        // boxes_ counts every terminal and nonterminal read, one past the highest box number.
        boxes = boxes_;
        return body;
    }

private:
    bool At(std::string_view token) const { return at_ < tokens_.size() && tokens_[at_] == token; }
    bool AtEndOfSequence() const { return at_ >= tokens_.size() || At("|") || At("}") || At("]") || At(")"); }

    // choice = sequence { "|" sequence }
    GrammarItem Choice() {
        GrammarItem first = Sequence();
        // A choice of one sequence is that sequence itself.
        if (!At("|"))
            return first;
        GrammarItem choice{GrammarItem::Kind::kChoice, {}, {std::move(first)}};
        while (At("|")) {
            ++at_;
            choice.items.push_back(Sequence());
        }
        return choice;
    }

    // sequence = { term }, a sequence of one term being the term
    GrammarItem Sequence() {
        GrammarItem sequence{GrammarItem::Kind::kSequence, {}, {}};
        while (!AtEndOfSequence())
            sequence.items.push_back(Term());
        // An empty sequence, between two "|" or inside empty brackets, stays a kSequence with no
        // items.
        if (sequence.items.size() == 1)
            return std::move(sequence.items.front());
        return sequence;
    }

    GrammarItem Term() {
        // Term is only called when AtEndOfSequence is false, so at_ is inside the tokens.
        std::string_view token = tokens_[at_++];
        if (token == "{")
            return Enclosed(GrammarItem::Kind::kRepeat, "}");
        if (token == "[")
            return Enclosed(GrammarItem::Kind::kOptional, "]");
        if (token == "(") {
            GrammarItem group = Choice();
            // A group has no kind of its own: its choice, or its single term, takes its place. A
            // missing ")" is passed over, and Enclosed treats a missing closer the same way.
            at_ += At(")");
            return group;
        }
        // A lone "<" is a terminal; a longer word that starts with it is a rule or a word class.
        const bool rule = token.size() > 1 && token.front() == '<';
        return {rule ? GrammarItem::Kind::kNonterminal : GrammarItem::Kind::kTerminal, token, {}, boxes_++};
    }

    GrammarItem Enclosed(GrammarItem::Kind kind, std::string_view closer) {
        GrammarItem inner = Choice();
        at_ += At(closer);
        return {kind, {}, {std::move(inner)}};
    }

    std::vector<std::string_view> tokens_;
    std::size_t at_ = 0;
    int boxes_ = 0;
};

GrammarRuleTree ReadRule(SyntaxRule rule) {
    std::string_view line = GrammarLine(rule);
    GrammarRuleTree tree;
    tree.rule = rule;
    // The head and every word are views into the line GrammarLine returns, so the tree stays valid
    // only while that text does.
    tree.head = line.substr(0, line.find(" ::="));
    tree.body = Parser(Tokens(line)).Body(tree.boxes);
    return tree;
}

// A part of a sequence that is a choice is grouped in brackets.
std::string PartText(const GrammarItem& item) {
    // "|" binds loosest, so a choice inside a sequence needs brackets. A choice's own parts are
    // sequences and need none, so a choice joins with parts false. E.g. the sequence of a and the
    // choice of b and c is written "a ( b | c )".
    return item.kind == GrammarItem::Kind::kChoice ? "( " + GrammarText(item) + " )" : GrammarText(item);
}

std::string JoinedText(const GrammarItem& item, std::string_view between, bool parts) {
    std::string text;
    for (const GrammarItem& part : item.items)
        text.append(text.empty() ? "" : between).append(parts ? PartText(part) : GrammarText(part));
    return text;
}

}  // namespace

const GrammarRuleTree& RuleTree(SyntaxRule rule) {
    // Built on the first call, in the order of SyntaxRule. The rule's value indexes the array, so
    // the rules must run from 0 to kSyntaxRuleCount - 1.
    static const auto kTrees = [] {
        std::array<GrammarRuleTree, kSyntaxRuleCount> trees;
        for (int r = 0; r < kSyntaxRuleCount; ++r)
            trees[r] = ReadRule(static_cast<SyntaxRule>(r));
        return trees;
    }();
    return kTrees[static_cast<int>(rule)];
}

std::string GrammarText(const GrammarItem& item) {
    switch (item.kind) {
    case GrammarItem::Kind::kTerminal:
    case GrammarItem::Kind::kNonterminal: return std::string(item.text);
    case GrammarItem::Kind::kSequence: return JoinedText(item, " ", true);
    case GrammarItem::Kind::kChoice: return JoinedText(item, " | ", false);
    case GrammarItem::Kind::kOptional: return "[ " + GrammarText(item.items.front()) + " ]";
    case GrammarItem::Kind::kRepeat: return "{ " + GrammarText(item.items.front()) + " }";
    }
    return {};
}

std::optional<SyntaxRule> RuleOfNonterminal(std::string_view nonterminal) {
    // A linear search by head; a word class has no rule of its own, so it finds none.
    for (int r = 0; r < kSyntaxRuleCount; ++r)
        if (RuleTree(static_cast<SyntaxRule>(r)).head == nonterminal)
            return static_cast<SyntaxRule>(r);
    return std::nullopt;
}

const GrammarItem* BoxOf(const GrammarItem& body, int box) {
    // Searches depth-first, left to right. Only terminals and nonterminals carry a number of 0 or
    // more; the others hold -1.
    if (body.box == box)
        return &body;
    for (const GrammarItem& part : body.items)
        if (const GrammarItem* found = BoxOf(part, box))
            return found;
    return nullptr;
}

std::string_view NonterminalName(std::string_view nonterminal) {
    // Strips the brackets only when both are there; e.g. "<a b>" gives "a b".
    if (nonterminal.size() >= 2 && nonterminal.front() == '<' && nonterminal.back() == '>')
        return nonterminal.substr(1, nonterminal.size() - 2);
    return nonterminal;
}

}  // namespace minipas
