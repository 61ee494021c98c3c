#include "tree.h"

#include <iostream>

#include "codepage.h"
#include "messages.h"
#include "phases.h"
#include "provenance.h"
#include "syntax.h"
#include "tables.h"
#include "textpane.h"

namespace minipas::batch {

namespace {

// Lines to the output through a buffer, each with its line break.
class LineWriter {
public:
    LineWriter(bool utf8, Output& out) : utf8_(utf8), out_(out) {}
    ~LineWriter() { out_.Write(buffer_); }

    // A Windows-1251 line, after bytes written as they are.
    void Put(std::string_view line, std::string_view asIs = {}) {
        buffer_ += asIs;
        buffer_ += utf8_ ? ToUtf8(line) : std::string(line);
        buffer_ += utf8_ ? "\n" : "\r\n";
        if (buffer_.size() >= 1 << 16)
            out_.Write(buffer_), buffer_.clear();
    }

private:
    bool utf8_;
    Output& out_;
    std::string buffer_;
};

}  // namespace

int WriteTree(const std::string& file, const std::string& source, bool utf8, Output& out) {
    Tables tables;
    MemoryPanes panes;
    panes.memo[0].SetText(source);
    NullHost host;
    PhaseController controller(tables, panes.View(), host);
    for (int phase = 1; phase <= 4; ++phase)
        controller.RunPhase(phase);
    SyntaxTrace trace;
    CheckSyntax(tables, &trace);

    LineWriter lines(utf8, out);
    for (std::int32_t node = 0; node < static_cast<std::int32_t>(trace.nodes.size()); ++node)
        lines.Put(SyntaxNodeLine(tables, trace, node));
    PanePlace place;
    if (trace.ok || !ErrorPlace(tables, place))
        return 0;
    // The file's name keeps its bytes in either encoding.
    std::string expected = std::string(messages::kTreeExpected).append(ExpectationText(trace.steps.back().expected));
    lines.Put(Cp1251FromUtf8(expected),
              file + ':' + std::to_string(place.line + 1) + ':' + std::to_string(place.column + 1) + ": ");
    std::cerr << ToUtf8(panes.memo[6].Line(0)) << "\n";
    return 1;
}

}  // namespace minipas::batch
