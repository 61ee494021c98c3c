// The grammar the syntax check walks, as a tree for each rule: read from
// the rule's line (GrammarLine, the one statement of the grammar that the
// window's list shows too), so that the diagrams and the lines never
// differ. A line is "<head> ::= body", the body of words separated by
// single spaces: "<...>" a rule or a word class (an identifier, a
// literal), "|" between choices, "{ }" around what repeats zero or more
// times, "[ ]" around what may be left out, "( )" around a group; any
// other word is a terminal, a word the source holds as it is.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "syntax.h"

namespace minipas {

struct GrammarItem {
    enum class Kind : std::uint8_t { kTerminal, kNonterminal, kSequence, kChoice, kOptional, kRepeat };
    Kind kind = Kind::kSequence;
    std::string_view text;           // a terminal's word, or a nonterminal as written ("<имя>")
    std::vector<GrammarItem> items;  // a sequence's or a choice's parts; the one part of an optional or a repeat
    int box = -1;                    // a terminal's or a nonterminal's number in its rule, left to right from 0
};

struct GrammarRuleTree {
    SyntaxRule rule = SyntaxRule::kProgram;
    std::string_view head;  // "<программа>"
    GrammarItem body;
    int boxes = 0;  // the terminals and nonterminals of the body
};

// A rule's tree, read from its line once.
const GrammarRuleTree& RuleTree(SyntaxRule rule);
// The body written back as a line's body is written: what the line holds
// after "::= ".
std::string GrammarText(const GrammarItem& item);
// The rule whose head a nonterminal is; none for a word class.
std::optional<SyntaxRule> RuleOfNonterminal(std::string_view nonterminal);
// The box with this number in the tree, or null.
const GrammarItem* BoxOf(const GrammarItem& body, int box);
// A nonterminal without its angle brackets.
std::string_view NonterminalName(std::string_view nonterminal);

}  // namespace minipas
