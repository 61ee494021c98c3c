// What a flowchart draws, read back from its SVG by the attributes the
// chart gives its shapes, and what the check's tree says it should draw:
// the same text for the same program, one line a shape, so that a test
// compares the two as wholes.
//
//   Начало
//   1 process 15-18 A := B
//   3 decision 23-38 A | 1:5 2:10 none
//   connector after
#pragma once

#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace minipas::test {

// Lines, each a shape; a decision's branches kept apart until the end, so
// that they follow it in one line.
class ChartLines {
public:
    void Add(std::string line) { lines_.push_back({std::move(line), {}}); }
    void Branch(std::string branch) {
        if (!lines_.empty())
            lines_.back().second.push_back(std::move(branch));
    }
    // A branch for the last decision added, wherever the lines are now.
    void BranchOfDecision(std::string branch) {
        for (auto it = lines_.rbegin(); it != lines_.rend(); ++it)
            if (it->first.find(" decision ") != std::string::npos) {
                it->second.push_back(std::move(branch));
                return;
            }
    }
    std::string Text() const {
        std::string text;
        for (const auto& [line, branches] : lines_) {
            text += line;
            if (line.find(" decision ") != std::string::npos)
                text += " |";
            for (const std::string& b : branches)
                text += " " + b;
            text += "\n";
        }
        return text;
    }

private:
    std::vector<std::pair<std::string, std::vector<std::string>>> lines_;
};

// The chart's shapes and a decision's branches, in the order of the SVG.
inline std::string ChartFromSvg(const std::string& svg) {
    static const std::regex kShape(
        "<g data-statement=\"(\\d+)\" id=\"statement-\\d+\" data-shape=\"(\\w+)\" data-words=\"([\\d-]+)\">\n"
        "<(?:rect|polygon)[^>]*/>\n<text[^>]*>([^<]*)</text>"
        "|<g data-shape=\"terminator\">\n<rect[^>]*/>\n<text[^>]*>([^<]*)</text>"
        "|<g data-shape=\"connector\" data-left-out=\"(\\w+)\">"
        "|data-branch=\"(\\w+)\"(?: data-label=\"([^\"]*)\")?"
        "|<path [^>]*data-left-out=\"(\\d+)\"");
    ChartLines lines;
    for (std::sregex_iterator it(svg.begin(), svg.end(), kShape), end; it != end; ++it) {
        const std::smatch& m = *it;
        if (m[1].matched)
            lines.Add(m[1].str() + " " + m[2].str() + " " + m[3].str() + " " + m[4].str());
        else if (m[5].matched)
            lines.Add(m[5].str());
        else if (m[6].matched)
            lines.Add("connector " + m[6].str());
        else if (m[7].matched)
            lines.BranchOfDecision(m[8].matched ? m[7].str() + ":" + m[8].str() : m[7].str());
        else
            lines.BranchOfDecision("…" + m[9].str());
    }
    return lines.Text();
}

// What the chart of a clean check must draw, from the lines of
// minipas-batch --tree --utf8: a statement a "Присваивание" or "Оператор
// CASE" line, numbered from 1 in their order, an alternative's label the
// first word of its line.
inline std::string ChartFromTree(const std::string& tree) {
    static const std::regex kLine(" *(Присваивание|Оператор CASE|Альтернатива) \\[(\\d+-\\d+)\\]: (.*)");
    ChartLines lines;
    lines.Add("Начало");
    std::istringstream in(tree);
    int number = 0, alternative = 0;
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (!std::regex_match(line, m, kLine))
            continue;
        std::istringstream words(m[3].str());
        std::string first, second, third;
        words >> first >> second >> third;
        if (m[1] == "Альтернатива") {
            lines.BranchOfDecision(std::to_string(++alternative) + ":" + first);
        } else if (m[1] == "Присваивание") {
            lines.Add(std::to_string(++number) + " process " + m[2].str() + " " + first + " " + second + " " + third);
        } else {
            lines.BranchOfDecision("none");  // the CASE before this one, if any, is done
            lines.Add(std::to_string(++number) + " decision " + m[2].str() + " " + second);
            alternative = 0;
        }
    }
    lines.BranchOfDecision("none");
    lines.Add("Конец");
    return lines.Text();
}

}  // namespace minipas::test
