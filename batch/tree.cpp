#include "tree.h"

#include <iostream>

#include "codepage.h"
#include "panes.h"
#include "messages.h"
#include "pipeline.h"
#include "provenance.h"
#include "syntax.h"
#include "tables.h"
#include "textpane.h"

namespace minipas::batch {

int WriteTree(const std::string& file, const std::string& source, bool utf8, Output& out) {
    Tables tables;
    MemoryPanes panes;
    panes.memo[kMemo1].SetText(source);
    NullHost host;
    PhaseController controller(tables, panes.View(), host);
    for (int phase = 1; phase <= 4; ++phase)
        controller.RunPhase(phase);
    SyntaxTrace trace;
    CheckSyntax(tables, &trace);

    PaneWriter lines(utf8, out);
    for (std::int32_t node = 0; node < static_cast<std::int32_t>(trace.nodes.size()); ++node)
        lines.PutLine(SyntaxNodeLine(tables, trace, node));
    PanePlace place;
    if (trace.ok || !ErrorPlace(tables, place))
        return 0;
    // The file's name keeps its bytes in either encoding.
    std::string expected = std::string(messages::kTreeExpected).append(ExpectationText(trace.steps.back().expected));
    lines.PutAsIs(file + ':' + std::to_string(place.line + 1) + ':' + std::to_string(place.column + 1) + ": ");
    lines.PutLine(Cp1251FromUtf8(expected));
    std::cerr << ToUtf8(panes.memo[kMemo7].Line(0)) << "\n";
    return 1;
}

}  // namespace minipas::batch
