// The SVG writer: what XML cannot hold as it is, pieces handed out as the
// picture grows, and every kind of picture parsed as XML (python3's
// ElementTree) and drawn by librsvg (rsvg-convert).
#include <gtest/gtest.h>

#include <algorithm>

#include "diagrams.h"
#include "flowchart.h"
#include "generator.h"
#include "grammar.h"
#include "helpers.h"
#include "process.h"
#include "svg.h"

namespace minipas::test {
namespace {

TEST(SvgTest, EscapesWhatXmlCannotHoldAsItIs) {
    const struct {
        std::string text, escaped;
    } cases[] = {
        {"A := B", "A := B"},
        {"&<>\"'", "&amp;&lt;&gt;&quot;&apos;"},
        {"a\tb\nc\rd", "a&#9;b&#10;c&#13;d"},
        {std::string("\x01\x1f", 2) + '\0', "\uFFFD\uFFFD\uFFFD"},
        {"Ёж\x7f\u0098", "Ёж\x7f\u0098"},  // all XML 1.0 holds
    };
    for (const auto& c : cases) {
        std::string out;
        AppendXmlEscaped(out, c.text);
        EXPECT_EQ(c.escaped, out);
    }
    std::string svg;
    {
        SvgWriter writer([&svg](std::string_view piece) { svg += piece; });
        writer.Open("g", {{"data-word", "<&>"}, {"x", -3}});
        writer.Text("a&b", 1, 2, "start");
        writer.Close("g");
    }
    EXPECT_EQ("<g data-word=\"&lt;&amp;&gt;\" x=\"-3\">\n<text x=\"1\" y=\"2\" text-anchor=\"start\">a&amp;b</text>\n</g>\n",
              svg);
}

TEST(SvgTest, HandsOutPiecesAsThePictureGrows) {
    std::vector<std::size_t> pieces;
    std::string whole;
    {
        SvgWriter writer([&](std::string_view piece) {
            pieces.push_back(piece.size());
            whole += piece;
        });
        for (int i = 0; i < 10000; ++i)
            writer.Empty("rect", {{"x", i}, {"y", i}, {"width", 10}, {"height", 10}});
    }
    EXPECT_LT(4u, pieces.size());
    EXPECT_GT(std::size_t{1} << 17, *std::max_element(pieces.begin(), pieces.end()));
    EXPECT_EQ(10000, std::count(whole.begin(), whole.end(), '\n'));
}

// The tables after F10 on the lines (UTF-8 in the test).
struct Checked {
    Translation t;
    explicit Checked(const std::vector<std::string>& utf8) : t(utf8) { t.RunAll(); }
};

// Every kind of picture into the folder: the diagrams, each rule with all
// its boxes marked either way, charts of the example, of windows, of a
// generated program and of names full of what XML escapes.
void WritePictures(const TempDir& dir) {
    int n = 0;
    auto write = [&](const std::string& svg) { WriteFile(dir.File(std::to_string(n++) + ".svg"), svg); };
    write(SyntaxDiagramsSvg());
    for (int r = 0; r < kSyntaxRuleCount; ++r) {
        GrammarPlace place{static_cast<SyntaxRule>(r), {}, true};
        for (int box = 0; box < RuleTree(place.rule).boxes; ++box)
            place.boxes.push_back(box);
        write(RuleDiagramSvg(place.rule, &place, PlaceMark::kCurrent));
        write(RuleDiagramSvg(place.rule, &place, PlaceMark::kFailed));
    }
    Checked example(DefaultSource());
    write(FlowchartSvg(example.t.tables));
    write(FlowchartSvg(example.t.tables, {4, 5}));
    bench::ProgramShape shape;
    shape.targetLines = 200;
    shape.casePercent = 30;
    Checked generated(SplitLines(bench::GenerateProgram(shape)));
    write(FlowchartSvg(generated.t.tables));
    write(FlowchartSvg(generated.t.tables, AroundStatement(100, 10)));
    Checked hostile({"PROGRAM Q&<>\"' ;", "VAR A&B , C<D>\"' , EЖ\tF , G\x01H , I\u0098J : INTEGER",
                     "BEGIN A&B := C<D>\"' ; CASE EЖ\tF OF <&> : G\x01H := I\u0098J ; 5' : A&B := A&B ; END END"});
    ASSERT_EQ(0, hostile.t.tables.ErrorWord);
    const std::string chart = FlowchartSvg(hostile.t.tables);
    EXPECT_NE(std::string::npos, chart.find(">A&amp;B := C&lt;D&gt;&quot;&apos;</text>"));
    EXPECT_NE(std::string::npos, chart.find("data-label=\"&lt;&amp;&gt;\""));
    EXPECT_NE(std::string::npos, chart.find(">G\uFFFDH := I\u0098J</text>"));
    EXPECT_NE(std::string::npos, chart.find(">EЖ&#9;F</text>"));
    write(chart);
}

TEST(SvgTest, EveryPictureIsWellFormedAndDrawn) {
    TempDir dir;
    WritePictures(dir);
    const std::string files = dir.File("*.svg");
    EXPECT_EQ(0, std::system(("python3 -c 'import sys, xml.etree.ElementTree as E\n"
                              "for f in sys.argv[1:]: E.parse(f)' " + files).c_str()));
    EXPECT_EQ(0, std::system(("for f in " + files + "; do rsvg-convert \"$f\" >/dev/null || exit 1; done").c_str()));
}

}  // namespace
}  // namespace minipas::test
