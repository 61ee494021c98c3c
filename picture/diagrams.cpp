#include "diagrams.h"

#include <algorithm>
#include <optional>

#include "grammar.h"
#include "messages.h"

namespace minipas {

namespace {

using E = SyntaxExpectation;
using R = SyntaxRule;

// Each expectation's place; the first row whose node rule matches (none:
// any node) wins. The boxes are numbered in each rule's line from 0.
struct PlaceRow {
    E expected;
    std::optional<R> node;
    R rule;
    int boxes[5];  // ended by -1
    bool end = false;
};
constexpr PlaceRow kPlaces[] = {
    {E::kProgramKeyword, {}, R::kHeading, {0, -1}},            // PROGRAM
    {E::kProgramName, {}, R::kHeading, {1, -1}},               // <имя>
    {E::kSemicolon, R::kHeading, R::kHeading, {2, -1}},        // the heading's ";"
    {E::kSemicolon, {}, R::kAlternative, {3, -1}},             // the ";" after an alternative's assignment
    {E::kVar, {}, R::kDeclarations, {0, -1}},                  // VAR
    {E::kNewVariable, R::kGroup, R::kGroup, {2, -1}},          // <имя> after ","
    {E::kNewVariable, {}, R::kGroup, {0, -1}},                 // a group's first <имя>
    {E::kCommaOrColon, {}, R::kGroup, {1, 3, -1}},             // "," or ":"
    {E::kInteger, {}, R::kGroup, {4, -1}},                     // INTEGER
    {E::kSemicolonOrBegin, {}, R::kDeclarations, {2, -1}, true},  // ";" before another group, or out
    {E::kStatement, {}, R::kStatements, {1, 3, 4, 5, -1}},      // <присваивание>, <оператор CASE> or END
    {E::kAssign, {}, R::kAssignment, {1, -1}},                 // :=
    {E::kVariable, R::kAlternative, R::kAlternative, {2, -1}}, // an alternative's <присваивание>
    {E::kVariable, {}, R::kAssignment, {2, -1}},               // the <имя> after ":="
    {E::kSemicolonOrEnd, {}, R::kStatements, {2, 5, -1}},      // ";" or END after an assignment
    {E::kSelector, {}, R::kCase, {1, -1}},                     // <имя> after CASE
    {E::kOf, {}, R::kCase, {2, -1}},                           // OF
    {E::kLabel, {}, R::kCase, {3, -1}},                        // the first <альтернатива>
    {E::kColon, {}, R::kAlternative, {1, -1}},                 // ":" after a label
    {E::kLabelOrEnd, {}, R::kCase, {4, 5, -1}},                // another <альтернатива> or END
};

// Sizes in pixels: a box's height and its text's margins, the rail between
// the parts of a sequence, the radius of a rail's turn, the room between
// rails above one another, the picture's margin and a title's line.
constexpr int kBoxHeight = 26, kBoxPadding = 10, kMinBoxWidth = 30;
constexpr int kGap = 16, kTurn = 8, kRoom = 10, kMargin = 16, kTitle = 30;

struct Extent {
    int width = 0, up = 0, down = 0;  // up and down from the rail the item stands on
};

// The text a box shows: a terminal as it is, a nonterminal without its
// brackets.
std::string_view BoxText(const GrammarItem& box) {
    return box.kind == GrammarItem::Kind::kNonterminal ? NonterminalName(box.text) : box.text;
}

Extent Measure(const GrammarItem& item);

Extent MeasureChoice(const GrammarItem& item) {
    Extent extent;
    for (std::size_t i = 0; i < item.items.size(); ++i) {
        Extent part = Measure(item.items[i]);
        extent.width = std::max(extent.width, part.width);
        if (i == 0)
            extent.up = part.up, extent.down = part.down;
        else
            extent.down += kRoom + part.up + part.down;
    }
    extent.width += 4 * kTurn;
    return extent;
}

Extent Measure(const GrammarItem& item) {
    switch (item.kind) {
    case GrammarItem::Kind::kTerminal:
    case GrammarItem::Kind::kNonterminal:
        return {std::max(kMinBoxWidth, TextWidth(Utf8Length(BoxText(item))) + 2 * kBoxPadding), kBoxHeight / 2,
                kBoxHeight / 2};
    case GrammarItem::Kind::kChoice: return MeasureChoice(item);
    case GrammarItem::Kind::kOptional:
    case GrammarItem::Kind::kRepeat: {
        Extent inner = Measure(item.items.front());
        const int below = item.kind == GrammarItem::Kind::kRepeat ? kRoom : 0;
        return {inner.width + 4 * kTurn, inner.up + kRoom, inner.down + below};
    }
    case GrammarItem::Kind::kSequence: break;
    }
    Extent extent{-kGap, 0, 0};
    for (const GrammarItem& part : item.items) {
        Extent e = Measure(part);
        extent = {extent.width + kGap + e.width, std::max(extent.up, e.up), std::max(extent.down, e.down)};
    }
    return extent;
}

// One rule's diagram drawn into the writer: boxes as they come, the rails
// gathered into one path written after them.
class DiagramDrawer {
public:
    DiagramDrawer(SvgWriter& svg, const GrammarRuleTree& tree, const GrammarPlace* place, PlaceMark mark)
        : svg_(svg), tree_(tree), place_(place), mark_(mark) {}
    // The rule at this top: its title and its diagram; returns its height.
    int Draw(int top);

private:
    void Item(const GrammarItem& item, int x, int y);
    void Box(const GrammarItem& box, int x, int y);
    void Sequence(const GrammarItem& item, int x, int y);
    void Choice(const GrammarItem& item, int x, int y);
    void Around(const GrammarItem& item, int x, int y);
    void Rail(int x1, int x2, int y) { rails_.Move(x1, y).Horizontal(x2); }
    bool Marked(int box) const;
    void EndBar(int x, int y);

    SvgWriter& svg_;
    const GrammarRuleTree& tree_;
    const GrammarPlace* place_;
    PlaceMark mark_;
    SvgPath rails_;
};

int DiagramDrawer::Draw(int top) {
    const Extent body = Measure(tree_.body);
    const int y = top + kTitle + body.up, end = kMargin + 2 * kGap + body.width;
    svg_.Open("g", {{"data-rule", SyntaxRuleName(tree_.rule)}});
    svg_.Text(NonterminalName(tree_.head), kMargin, top + 18, "start", {{"font-weight", "bold"}});
    rails_.Move(kMargin, y - 9).Vertical(y + 9);  // where the rule starts
    Rail(kMargin, kMargin + kGap, y);
    Item(tree_.body, kMargin + kGap, y);
    Rail(end - kGap, end, y);
    svg_.Empty("path", {{"d", rails_.Text()}, {"fill", "none"}, {"stroke", "black"}, {"stroke-width", "1.5"}});
    EndBar(end, y);
    svg_.Close("g");
    return kTitle + body.up + body.down + kMargin;
}

void DiagramDrawer::Item(const GrammarItem& item, int x, int y) {
    switch (item.kind) {
    case GrammarItem::Kind::kTerminal:
    case GrammarItem::Kind::kNonterminal: return Box(item, x, y);
    case GrammarItem::Kind::kSequence: return Sequence(item, x, y);
    case GrammarItem::Kind::kChoice: return Choice(item, x, y);
    case GrammarItem::Kind::kOptional:
    case GrammarItem::Kind::kRepeat: return Around(item, x, y);
    }
}

bool DiagramDrawer::Marked(int box) const {
    return place_ && place_->rule == tree_.rule && std::count(place_->boxes.begin(), place_->boxes.end(), box);
}

// Where the rule ends: marked when the word after the rule is accepted.
void DiagramDrawer::EndBar(int x, int y) {
    const std::string d = SvgPath().Move(x, y - 9).Vertical(y + 9).Text();
    if (!(place_ && place_->rule == tree_.rule && place_->end))
        return svg_.Empty("path", {{"d", d}, {"stroke", "black"}, {"stroke-width", "1.5"}});
    const bool failed = mark_ == PlaceMark::kFailed;
    svg_.Empty("path", {{"d", d}, {"data-box", "end"}, {"data-highlight", failed ? "failed" : "current"},
                        {"stroke", failed ? "#cc0000" : "#1f5fbf"}, {"stroke-width", "5"}});
}

void DiagramDrawer::Box(const GrammarItem& box, int x, int y) {
    const bool terminal = box.kind == GrammarItem::Kind::kTerminal;
    const bool marked = Marked(box.box), failed = marked && mark_ == PlaceMark::kFailed;
    const std::optional<SyntaxRule> refers = terminal ? std::nullopt : RuleOfNonterminal(box.text);
    std::vector<SvgAttribute> attributes = {{terminal ? "data-terminal" : "data-nonterminal", box.text},
                                            {"data-box", box.box}};
    if (refers)
        attributes.emplace_back("data-refers", SyntaxRuleName(*refers));
    if (marked)
        attributes.emplace_back("data-highlight", failed ? "failed" : "current");
    svg_.Open("g", attributes);
    const int width = Measure(box).width;
    svg_.Empty("rect", {{"x", x}, {"y", y - kBoxHeight / 2}, {"width", width}, {"height", kBoxHeight},
                        {"rx", terminal ? kBoxHeight / 2 : 0},
                        {"fill", !marked ? "white" : failed ? "#ffd6d6" : "#fff0a0"},
                        {"stroke", !marked ? "black" : failed ? "#cc0000" : "#1f5fbf"},
                        {"stroke-width", marked ? "3" : "1.5"}});
    svg_.Text(BoxText(box), x + width / 2, y + kBaselineBelowMiddle, "middle",
              {{"font-style", terminal ? "normal" : "italic"}});
    svg_.Close("g");
}

void DiagramDrawer::Sequence(const GrammarItem& item, int x, int y) {
    for (std::size_t i = 0; i < item.items.size(); ++i) {
        const int width = Measure(item.items[i]).width;
        Item(item.items[i], x, y);
        x += width;
        if (i + 1 < item.items.size())
            Rail(x, x + kGap, y), x += kGap;
    }
}

// The first choice on the rail, the others below it, each reached by a
// turn down from the rail and left by a turn back up.
void DiagramDrawer::Choice(const GrammarItem& item, int x, int y) {
    const int end = x + Measure(item).width;
    int below = 0;
    for (std::size_t i = 0; i < item.items.size(); ++i) {
        const Extent part = Measure(item.items[i]);
        if (i > 0) {
            below += kRoom + part.up;
            const int at = y + below;
            rails_.Move(x, y).Curve(x + kTurn, y, x + kTurn, y + kTurn).Vertical(at - kTurn);
            rails_.Curve(x + kTurn, at, x + 2 * kTurn, at);
            rails_.Move(end - 2 * kTurn, at).Curve(end - kTurn, at, end - kTurn, at - kTurn).Vertical(y + kTurn);
            rails_.Curve(end - kTurn, y, end, y);
        }
        const int at = y + below;
        if (i == 0)
            Rail(x, x + 2 * kTurn, at);
        Item(item.items[i], x + 2 * kTurn, at);
        Rail(x + 2 * kTurn + part.width, i == 0 ? end : end - 2 * kTurn, at);
        below += part.down;
    }
}

// What may be left out: a rail around it above. What repeats: that too,
// and a rail from its end back to its start below it, with an arrow.
void DiagramDrawer::Around(const GrammarItem& item, int x, int y) {
    const Extent inner = Measure(item.items.front());
    const int end = x + inner.width + 4 * kTurn, over = y - inner.up - kRoom;
    Rail(x, x + 2 * kTurn, y);
    Item(item.items.front(), x + 2 * kTurn, y);
    Rail(end - 2 * kTurn, end, y);
    rails_.Move(x, y).Curve(x + kTurn, y, x + kTurn, y - kTurn).Vertical(over + kTurn);
    rails_.Curve(x + kTurn, over, x + 2 * kTurn, over).Horizontal(end - 2 * kTurn);
    rails_.Curve(end - kTurn, over, end - kTurn, over + kTurn).Vertical(y - kTurn).Curve(end - kTurn, y, end, y);
    if (item.kind != GrammarItem::Kind::kRepeat)
        return;
    const int under = y + inner.down + kRoom, middle = x + 2 * kTurn + inner.width / 2;
    rails_.Move(end - 2 * kTurn, y).Curve(end - kTurn, y, end - kTurn, y + kTurn).Vertical(under - kTurn);
    rails_.Curve(end - kTurn, under, end - 2 * kTurn, under).Horizontal(x + 2 * kTurn);
    rails_.Curve(x + kTurn, under, x + kTurn, under - kTurn).Vertical(y + kTurn).Curve(x + kTurn, y, x + 2 * kTurn, y);
    SvgPath arrow;  // the way back runs from right to left
    arrow.Point(middle - 5, under).Point(middle + 4, under - 4).Point(middle + 4, under + 4);
    svg_.Empty("polygon", {{"points", arrow.Text()}, {"fill", "black"}});
}

struct Size {
    int width = 0, height = 0;
};

// A rule's size: its diagram's width and its height with its title.
Size RuleSize(const GrammarRuleTree& tree) {
    Extent body = Measure(tree.body);
    return {2 * kMargin + 2 * kGap + body.width, kTitle + body.up + body.down + kMargin};
}

}  // namespace

GrammarPlace PlaceOfStep(const SyntaxTrace& trace, const SyntaxStep& step) {
    const SyntaxRule node = step.node >= 0 && step.node < static_cast<std::int32_t>(trace.nodes.size())
                                ? trace.nodes[step.node].rule
                                : SyntaxRule::kProgram;
    for (const PlaceRow& row : kPlaces) {
        if (row.expected != step.expected || (row.node && *row.node != node))
            continue;
        GrammarPlace place{row.rule, {}, row.end};
        for (const int* box = row.boxes; *box >= 0; ++box)
            place.boxes.push_back(*box);
        return place;
    }
    return {};
}

void WriteSyntaxDiagrams(SvgWriter::Put put) {
    int width = 0, height = kMargin / 2;
    for (int r = 0; r < kSyntaxRuleCount; ++r) {
        const Size size = RuleSize(RuleTree(static_cast<SyntaxRule>(r)));
        width = std::max(width, size.width), height += size.height;
    }
    SvgWriter svg(put);
    svg.Begin(width, height, messages::kDiagramsTitle);
    for (int r = 0, top = kMargin / 2; r < kSyntaxRuleCount; ++r)
        top += DiagramDrawer(svg, RuleTree(static_cast<SyntaxRule>(r)), nullptr, PlaceMark::kCurrent).Draw(top);
    svg.End();
}

std::string SyntaxDiagramsSvg() {
    std::string text;
    WriteSyntaxDiagrams([&text](std::string_view piece) { text += piece; });
    return text;
}

std::string RuleDiagramSvg(SyntaxRule rule, const GrammarPlace* place, PlaceMark mark) {
    std::string text;
    {
        SvgWriter svg([&text](std::string_view piece) { text += piece; });
        const Size size = RuleSize(RuleTree(rule));
        svg.Begin(size.width, size.height + kMargin / 2, SyntaxRuleName(rule));
        DiagramDrawer(svg, RuleTree(rule), place, mark).Draw(kMargin / 2);
        svg.End();
    }
    return text;
}

std::string StepDiagramSvg(const SyntaxTrace& trace, std::int32_t step) {
    const SyntaxStep& at = trace.steps.at(static_cast<std::size_t>(step));
    const GrammarPlace place = PlaceOfStep(trace, at);
    const bool failed = !trace.ok && step + 1 == static_cast<std::int32_t>(trace.steps.size());
    return RuleDiagramSvg(place.rule, &place, failed ? PlaceMark::kFailed : PlaceMark::kCurrent);
}

}  // namespace minipas
