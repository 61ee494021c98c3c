/*
 * Lays out and draws a program's statements as an SVG flowchart, top down along one vertical
 * trunk. FlowLayout is a StatementSink that WalkStatements feeds in source order. It keeps the
 * running bottom y_, the horizontal extent reached so far and the state of the CASE being placed.
 * Each public entry walks the statements twice over the same range. A first layout with no writer
 * measures the extent from a trunk at x = 0; a second one, with its trunk moved so the leftmost
 * point lands on the margin, either writes the SVG or records the shapes' boxes, which StatementAt
 * and ShapeOfStatement then search.
 */
#include "flowchart.h"

#include <algorithm>

#include "codepage.h"
#include "messages.h"

namespace minipas {

namespace {

// Sizes in pixels: the margin, a flow line between two shapes, the
// shapes' heights and a connector's radius; under a decision, the drop to
// the line its branches leave along, the room for a label above a
// branch's box, the drop from a box to the line the branches meet on, the
// room between two branches and a label's distance from its branch.
constexpr int kMargin = 20, kLine = 28;
constexpr int kTerminatorHeight = 36, kProcessHeight = 40, kDecisionHeight = 60, kConnectorRadius = 14;
constexpr int kBusDrop = 16, kLabelRoom = 26, kMergeDrop = 18, kColumnGap = 24, kLabelOffset = 6;

const char kCurrentFill[] = "#fff0a0";  // as the diagrams' current boxes

// The word with this number in the word table, converted to UTF-8 for the SVG's text.
std::string Word(const Tables& tables, std::int32_t word) {
    return ToUtf8(tables.WordTable[word]);
}

// An assignment's three words, target ":=" source.
std::string AssignmentText(const Tables& tables, std::int32_t first) {
    return Word(tables, first) + ' ' + Word(tables, first + 1) + ' ' + Word(tables, first + 2);
}

// A process box's width, from the lengths of its assignment's words: a
// Windows-1251 byte is one character.
int AssignmentWidth(const Tables& tables, std::int32_t first) {
    // The +2 counts the two spaces AssignmentText puts between the words; e.g. "x := 5" is 1 + 2 +
    // 1 + 2 = 6 characters. The box is never narrower than 120 px.
    const std::size_t characters =
        tables.WordTable[first].size() + tables.WordTable[first + 1].size() + tables.WordTable[first + 2].size() + 2;
    return std::max(120, TextWidth(characters) + 24);
}

int DecisionWidth(std::string_view text) {
    // The selector's width is taken one and a half times, plus 40, because the diamond's sides
    // narrow toward its points; it is never under 100 px.
    return std::max(100, TextWidth(Utf8Length(text)) * 3 / 2 + 40);
}

// A branch's width: its box, or its label beside the line.
int ColumnWidth(int box, std::string_view label) {
    // The label is written from kLabelOffset right of the branch line, so twice its room keeps the
    // column centred on the line. Example: a box of 130 and a label 40 px wide give max(130, 2 *
    // (6 + 40) = 92) + 24 = 154.
    return std::max(box, 2 * (kLabelOffset + TextWidth(Utf8Length(label)))) + kColumnGap;
}

std::string Range(std::int32_t first, std::int32_t last) {
    return std::to_string(first) + '-' + std::to_string(last);
}

// Places what a walk finds, top down along the trunk at x = cx: measuring
// only (no writer), or writing the SVG, or gathering the statements'
// shapes.
class FlowLayout : public StatementSink {
public:
    // cx is the trunk's x. With svg null nothing is written, and with shapes null nothing is
    // recorded, so one class serves to measure, to draw or to gather.
    FlowLayout(const Tables& tables, int cx, SvgWriter* svg, std::vector<FlowShape>* shapes, FlowMarks marks = {})
        : t_(tables), cx_(cx), svg_(svg), shapes_(shapes), marks_(marks) {}

    void Begin(bool leftOutBefore) override;
    void Assignment(const StatementWords& statement) override;
    void CaseBegin(const StatementWords& statement) override;
    void Alternative(std::int32_t index, std::int32_t label, const StatementWords& assignment) override;
    void LeftOut(std::int32_t count, bool before) override;
    void CaseEnd(const StatementWords& statement) override;
    void End(bool leftOutAfter) override;

    int Left() const { return left_; }
    int Right() const { return right_; }
    int Bottom() const { return y_; }

private:
    int FlowDown();
    // Grows the extent to hold a shape of this width centred on middle. Both ends start at 0, so
    // the extent always includes the trunk of the measuring walk at x = 0.
    void Widen(int middle, int width) { left_ = std::min(left_, middle - width / 2), right_ = std::max(right_, middle + width / 2); }
    void Terminator(std::string_view text, int top);
    void Connector(int top, bool before);
    void Process(const StatementWords& statement, int middle, int top);
    void Path(const SvgPath& path, SvgAttributes more = {}, bool taken = false);
    // An edge counts as taken only when the marks name this CASE and this branch; CaseEnd asks
    // with -1 for the no-match branch.
    bool Taken(std::int32_t branch) const { return marks_.taken.decision == case_.number && marks_.taken.branch == branch; }
    int NextColumn(int width);
    // A branch from the decision down to y at x, and the way from its
    // bottom (from) down to where the branches meet and back to the trunk.
    SvgPath Branch(int x, int y) const;
    void BackToTrunk(int x, int from);
    // A statement's group and the fill of its shape, marked when it is the current one.
    void OpenStatement(const StatementWords& statement, std::string_view shape);
    const char* Fill(std::int32_t statement) const { return statement == marks_.current ? kCurrentFill : "white"; }

    const Tables& t_;
    const int cx_;
    SvgWriter* svg_;
    std::vector<FlowShape>* shapes_;
    const FlowMarks marks_;
    int y_ = kMargin;  // the bottom of what was placed last
    // The leftmost and rightmost x reached, read through Left and Right after the walk.
    int left_ = 0, right_ = 0;
    struct {
        // bottom is the decision's lowest point, bus the line the branches leave along, boxTop the
        // top of the alternatives' boxes and merge the line they meet on; nextLeft is where the
        // next column's left edge goes, and columns is how many columns were placed.
        int bottom = 0, bus = 0, boxTop = 0, merge = 0, nextLeft = 0, columns = 0;
        std::int32_t number = 0;
    } case_;  // the CASE being placed
};

// Draws the trunk's line below what was placed last and returns the top of the next shape; y_ is
// not moved, so the caller moves it past its own shape.
int FlowLayout::FlowDown() {
    if (svg_)
        Path(SvgPath().Move(cx_, y_).Vertical(y_ + kLine));
    return y_ + kLine;
}

void FlowLayout::Path(const SvgPath& path, SvgAttributes more, bool taken) {
    // Only called with a writer. The defaults come first and more is appended after them; a taken
    // edge is 4 px wide instead of 1.5.
    std::vector<SvgAttribute> attributes = {
        {"d", path.Text()}, {"fill", "none"}, {"stroke", "black"}, {"stroke-width", taken ? "4" : "1.5"}};
    attributes.insert(attributes.end(), more.begin(), more.end());
    if (taken)
        attributes.emplace_back("data-taken", "true");
    svg_->Empty("path", attributes);
}

void FlowLayout::Terminator(std::string_view text, int top) {
    // The extent and y_ are updated before the writer is checked, so the measuring walk sees the
    // same sizes as the drawing one.
    const int width = std::max(110, TextWidth(Utf8Length(text)) + 40);
    Widen(cx_, width);
    y_ = top + kTerminatorHeight;
    if (!svg_)
        return;
    svg_->Open("g", {{"data-shape", "terminator"}});
    svg_->Empty("rect", {{"x", cx_ - width / 2}, {"y", top}, {"width", width}, {"height", kTerminatorHeight},
                         {"rx", kTerminatorHeight / 2}, {"fill", "white"}, {"stroke", "black"}, {"stroke-width", "1.5"}});
    svg_->Text(text, cx_, top + kTerminatorHeight / 2 + kBaselineBelowMiddle);
    svg_->Close("g");
}

void FlowLayout::Connector(int top, bool before) {
    Widen(cx_, 2 * kConnectorRadius);
    // The circle is 2 * kConnectorRadius = 28 px high; data-left-out says whether it stands before
    // or after the window.
    y_ = top + 2 * kConnectorRadius;
    if (!svg_)
        return;
    svg_->Open("g", {{"data-shape", "connector"}, {"data-left-out", before ? "before" : "after"}});
    svg_->Empty("circle", {{"cx", cx_}, {"cy", top + kConnectorRadius}, {"r", kConnectorRadius}, {"fill", "white"},
                           {"stroke", "black"}, {"stroke-width", "1.5"}});
    svg_->Text(messages::kFlowLeftOut, cx_, top + kConnectorRadius + kBaselineBelowMiddle);
    svg_->Close("g");
}

void FlowLayout::Process(const StatementWords& statement, int middle, int top) {
    const int width = AssignmentWidth(t_, statement.first), x = middle - width / 2;
    // The shape is recorded before the writer is checked, so the gathering walk, which has no
    // writer, still gets it. Process does not widen the extent; its callers do.
    if (shapes_)
        shapes_->push_back({FlowShape::Kind::kProcess, statement.number, statement.first, statement.last, x, top,
                            width, kProcessHeight});
    if (!svg_)
        return;
    OpenStatement(statement, "process");
    svg_->Empty("rect", {{"x", x}, {"y", top}, {"width", width}, {"height", kProcessHeight}, {"fill", Fill(statement.number)},
                         {"stroke", "black"}, {"stroke-width", "1.5"}});
    svg_->Text(AssignmentText(t_, statement.first), middle, top + kProcessHeight / 2 + kBaselineBelowMiddle);
    svg_->Close("g");
}

void FlowLayout::OpenStatement(const StatementWords& statement, std::string_view shape) {
    // Attributes hold views: the texts they show live to the end.
    const std::string number = std::to_string(statement.number), id = "statement-" + number;
    const std::string words = Range(statement.first, statement.last);
    std::vector<SvgAttribute> attributes = {{"data-statement", number}, {"id", id}, {"data-shape", shape}, {"data-words", words}};
    if (statement.number == marks_.current)
        attributes.emplace_back("data-highlight", "current");
    svg_->Open("g", attributes);
}

void FlowLayout::Begin(bool leftOutBefore) {
    // A window that starts after statement 1 opens with a connector at the top margin instead of
    // the start terminator.
    if (leftOutBefore)
        Connector(y_, true);
    else
        Terminator(messages::kFlowStart, y_);
}

void FlowLayout::End(bool leftOutAfter) {
    const int top = FlowDown();
    if (leftOutAfter)
        Connector(top, false);
    else
        Terminator(messages::kFlowEnd, top);
}

void FlowLayout::Assignment(const StatementWords& statement) {
    const int top = FlowDown();
    // An assignment on the trunk widens the extent here, since Process only places its box.
    Widen(cx_, AssignmentWidth(t_, statement.first));
    Process(statement, cx_, top);
    y_ = top + kProcessHeight;
}

void FlowLayout::CaseBegin(const StatementWords& statement) {
    const int top = FlowDown();
    const std::string selector = Word(t_, statement.first + 1);
    const int width = DecisionWidth(selector);
    Widen(cx_, width);
    // With a decision at top 100, bottom is 160, bus 176 and boxTop 202, and merge is 202 + 40 +
    // 18 = 260. The aggregate resets merge, nextLeft, columns and number to 0, so each CASE starts
    // its columns at the trunk again.
    case_ = {top + kDecisionHeight, top + kDecisionHeight + kBusDrop, top + kDecisionHeight + kBusDrop + kLabelRoom};
    case_.merge = case_.boxTop + kProcessHeight + kMergeDrop;
    case_.number = statement.number;
    if (shapes_)
        shapes_->push_back({FlowShape::Kind::kDecision, statement.number, statement.first, statement.last,
                            cx_ - width / 2, top, width, kDecisionHeight});
    if (!svg_)
        return;
    // This group stays open until CaseEnd closes it, so every branch written in between belongs to
    // the CASE. The statement's own group closes at the end of this method.
    svg_->Open("g", {{"data-case", statement.number}});
    OpenStatement(statement, "decision");
    SvgPath diamond;
    diamond.Point(cx_, top).Point(cx_ + width / 2, top + kDecisionHeight / 2).Point(cx_, top + kDecisionHeight);
    diamond.Point(cx_ - width / 2, top + kDecisionHeight / 2);
    svg_->Empty("polygon", {{"points", diamond.Text()}, {"fill", Fill(statement.number)}, {"stroke", "black"},
                            {"stroke-width", "1.5"}});
    svg_->Text(selector, cx_, top + kDecisionHeight / 2 + kBaselineBelowMiddle);
    svg_->Close("g");
}

// The first branch goes straight down from the decision, the others to
// its right, one beside another.
int FlowLayout::NextColumn(int width) {
    // Example: a first column 154 wide is centred on the trunk, and nextLeft becomes cx + 77. A
    // second column 100 wide is then centred at cx + 127, and nextLeft becomes cx + 177. The gap
    // is left out of the extent.
    const int middle = case_.columns++ == 0 ? cx_ : case_.nextLeft + width / 2;
    case_.nextLeft = middle + (width + 1) / 2;
    Widen(middle, width - kColumnGap);
    return middle;
}

SvgPath FlowLayout::Branch(int x, int y) const {
    SvgPath path;
    // A branch beside the trunk runs down to the bus, across to its column and down to y; the
    // column on the trunk gets one straight line instead.
    path.Move(cx_, case_.bottom).Vertical(case_.bus).Horizontal(x).Vertical(y);
    if (x == cx_)
        path = SvgPath().Move(cx_, case_.bottom).Vertical(y);
    return path;
}

void FlowLayout::BackToTrunk(int x, int from) {
    SvgPath path;
    // Down to the merge line, then across to the trunk when the column stands beside it.
    path.Move(x, from).Vertical(case_.merge);
    if (x != cx_)
        path.Horizontal(cx_);
    Path(path);
}

void FlowLayout::Alternative(std::int32_t index, std::int32_t label, const StatementWords& assignment) {
    // The label goes right of its branch, 17 px under the bus inside the label room. The
    // assignment's box hangs at boxTop, and its bottom is led back to the trunk.
    const std::string text = Word(t_, label);
    const int middle = NextColumn(ColumnWidth(AssignmentWidth(t_, assignment.first), text));
    if (svg_) {
        Path(Branch(middle, case_.boxTop), {{"data-branch", index}, {"data-label", text}}, Taken(index));
        svg_->Text(text, middle + kLabelOffset, case_.bus + 17, "start");
    }
    Process(assignment, middle, case_.boxTop);
    if (svg_)
        BackToTrunk(middle, case_.boxTop + kProcessHeight);
}

void FlowLayout::LeftOut(std::int32_t count, bool) {
    // The alternatives that a window leaves out become a dashed edge straight down to the merge
    // line, with their count in data-left-out. There is no box, so the column is only as wide as
    // its label.
    const int middle = NextColumn(ColumnWidth(0, messages::kFlowLeftOut));
    if (!svg_)
        return;
    SvgPath path = Branch(middle, case_.merge);
    if (middle != cx_)
        path.Horizontal(cx_);
    Path(path, {{"data-left-out", count}, {"stroke-dasharray", "4 3"}});
    svg_->Text(messages::kFlowLeftOut, middle + kLabelOffset, (case_.bus + case_.merge) / 2 + kBaselineBelowMiddle,
               "start");
}

void FlowLayout::CaseEnd(const StatementWords&) {
    // Walker calls CaseEnd after all of the CASE's branches, so no-match is the last column.
    // Setting y_ to the merge line makes the next FlowDown start under the CASE. When no other
    // column was placed, this branch is the trunk itself.
    const int middle = NextColumn(ColumnWidth(0, messages::kFlowNoMatch));
    y_ = case_.merge;
    if (!svg_)
        return;
    Path(Branch(middle, case_.bus), {{"data-branch", "none"}}, Taken(-1));
    svg_->Text(messages::kFlowNoMatch, middle + kLabelOffset, case_.bus + 17, "start");
    BackToTrunk(middle, case_.bus);
    SvgPath arrow;  // the branches meet on a line that runs back to the trunk
    // The triangle's tip is at cx + 1, just right of the trunk, pointing into it.
    arrow.Point(cx_ + 1, case_.merge).Point(cx_ + 10, case_.merge - 4).Point(cx_ + 10, case_.merge + 4);
    svg_->Empty("polygon", {{"points", arrow.Text()}, {"fill", "black"}});
    // Closes the data-case group that CaseBegin opened.
    svg_->Close("g");
}

std::string Title(const Tables& tables) {
    return std::string(messages::kFlowchartTitle) + Word(tables, 2);  // the program's name
}

}  // namespace

void WriteFlowchart(const Tables& tables, StatementRange range, SvgWriter::Put put, FlowMarks marks) {
    // The measuring walk has its trunk at x = 0, so Left is zero or negative.
    FlowLayout measure(tables, 0, nullptr, nullptr);
    WalkStatements(tables, range, measure);
    SvgWriter svg(put);
    svg.Begin(measure.Right() - measure.Left() + 2 * kMargin, measure.Bottom() + kMargin, Title(tables));
    // A trunk at kMargin - Left puts the leftmost point on the margin; e.g. Left -90 and Right 200
    // give a width of 330 and a trunk at x = 110.
    FlowLayout draw(tables, kMargin - measure.Left(), &svg, nullptr, marks);
    WalkStatements(tables, range, draw);
    svg.End();
}

std::string FlowchartSvg(const Tables& tables, StatementRange range, FlowMarks marks) {
    std::string text;
    WriteFlowchart(tables, range, [&text](std::string_view piece) { text += piece; }, marks);
    return text;
}

std::vector<FlowShape> FlowShapes(const Tables& tables, StatementRange range) {
    FlowLayout measure(tables, 0, nullptr, nullptr);
    WalkStatements(tables, range, measure);
    std::vector<FlowShape> shapes;
    // This is the same trunk that WriteFlowchart draws with, so the shapes are in the SVG's own
    // pixels.
    FlowLayout gather(tables, kMargin - measure.Left(), nullptr, &shapes);
    WalkStatements(tables, range, gather);
    return shapes;
}

std::int32_t StatementAt(const std::vector<FlowShape>& shapes, int x, int y) {
    for (const FlowShape& s : shapes) {
        // Doubling keeps the arithmetic in integers: dx is twice the distance from the shape's
        // centre. A box holds the point when dx ≤ width and dy ≤ height. A diamond holds it when
        // dx/width + dy/height ≤ 1, cross-multiplied in 64 bits. Example: a 100 × 60 diamond and a
        // point 25 right of and 15 below its centre give 50·60 + 30·100 = 6000 ≤ 6000, on the
        // edge.
        const int dx = std::abs(2 * x - (2 * s.x + s.width)), dy = std::abs(2 * y - (2 * s.y + s.height));
        const bool inside = s.kind == FlowShape::Kind::kProcess
                                ? dx <= s.width && dy <= s.height
                                : std::int64_t{dx} * s.height + std::int64_t{dy} * s.width <= std::int64_t{s.width} * s.height;
        if (inside)
            return s.statement;
    }
    // The first shape holding the point wins; 0 is not a statement's number, since they count from
    // 1.
    return 0;
}

const FlowShape* ShapeOfStatement(const std::vector<FlowShape>& shapes, std::int32_t statement) {
    // A binary search. FlowShapes records shapes in the walk's order, in which a CASE's number
    // precedes its alternatives' numbers, so they are sorted by statement.
    auto it = std::lower_bound(shapes.begin(), shapes.end(), statement,
                               [](const FlowShape& s, std::int32_t n) { return s.statement < n; });
    return it != shapes.end() && it->statement == statement ? &*it : nullptr;
}

}  // namespace minipas
