// The syntax diagrams of the grammar the check walks (grammar.h): each
// rule's body drawn as rails that the words of a program run along,
// terminals in rounded boxes, rules and word classes in square ones, a
// choice as rails that part and meet again, what may be left out with a
// rail around it above, what repeats with a rail back below it.
//
// Every rule's diagram is a group with data-rule="NAME" (the rule's name
// as --tree prints it); every box has data-box (its number in the rule,
// GrammarItem::box) and data-terminal or data-nonterminal (its word, as
// the grammar's line writes it), and a box of a rule that has a diagram
// of its own data-refers="NAME".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "svg.h"
#include "syntax.h"

namespace minipas {

// Where a step of the check stands in the diagrams: the rule whose
// diagram shows it, the boxes there that its test accepts (a choice has
// several), and whether the word after the rule is accepted as well (the
// bar that ends the diagram, data-box="end"): after a group of names, the
// ";" of the declarations or, out of the rule, the statements' BEGIN.
struct GrammarPlace {
    SyntaxRule rule = SyntaxRule::kProgram;
    std::vector<int> boxes;
    bool end = false;
};
// The place of the step: its expectation and the rule of the node that
// tested it (a ";" ends a heading or an alternative, a variable starts a
// group or follows a ",", and so on).
GrammarPlace PlaceOfStep(const SyntaxTrace& trace, const SyntaxStep& step);

// How the boxes of a place are marked: the step looked at, or the step
// whose test failed (in red). data-highlight="current" or "failed".
enum class PlaceMark : std::uint8_t { kCurrent, kFailed };

// Every rule's diagram, one under another, in the order of SyntaxRule.
void WriteSyntaxDiagrams(SvgWriter::Put put);
std::string SyntaxDiagramsSvg();
// One rule's diagram; with a place in this rule, its boxes marked.
std::string RuleDiagramSvg(SyntaxRule rule, const GrammarPlace* place = nullptr, PlaceMark mark = PlaceMark::kCurrent);
// The diagram of the rule where step s of the trace stands (an index into
// trace.steps), its boxes marked; in red when it is the step that failed.
std::string StepDiagramSvg(const SyntaxTrace& trace, std::int32_t step);

}  // namespace minipas
