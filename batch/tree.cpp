#include "tree.h"

#include <malloc.h>

#include <iostream>
#include <utility>

#include "codepage.h"
#include "panes.h"
#include "messages.h"
#include "pipeline.h"
#include "provenance.h"
#include "syntax.h"
#include "tables.h"
#include "textpane.h"

namespace minipas::batch {

void RunPhasesOneToFour(Tables& tables, MemoryPanes& panes, SourcePane& source) {
    CountingPane unkept;  // the tables' panes, the lexemes and the assembler text
    Panes view = panes.View();
    view.Memo1 = &source;
    view.Memo4 = view.Memo5 = view.Memo6 = view.Memo8 = &unkept;
    NullHost host;
    PhaseController controller(tables, view, host);
    for (int phase = 1; phase <= 4; ++phase) {
        controller.RunPhase(phase);
        if (phase == 1)
            source.Clear();
        if (phase == 3)
            tables.LexemeList.Reset();
    }
}

void SayCheckFailed(const MemoryPanes& panes) {
    std::cerr << ToUtf8(panes.memo[kMemo7].Line(0)) << "\n";
}

int WriteTree(const std::string& file, std::string source, bool utf8, Output& out) {
    // Large blocks straight from the system and back to it when freed, as
    // for --run: the source, the lexemes and the formatted text let go
    // before the tree grows are gone, not kept for later.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    Tables tables;
    tables.RecordWordSpans = false;  // a failed check's word is found again in the formatted text
    MemoryPanes panes;
    SourcePane sourcePane(std::move(source));
    RunPhasesOneToFour(tables, panes, sourcePane);
    PanePlace place;
    const bool placed = ErrorPlaceByScan(tables, panes.memo[kMemo2], place);  // false after a clean check
    panes.memo[kMemo2].Clear();  // the tree is made and written from the words alone
    SyntaxTrace trace;
    CheckSyntax(tables, &trace, TraceSteps::kLast);

    PaneWriter lines(utf8, out);
    for (std::int32_t node = 0; node < static_cast<std::int32_t>(trace.nodes.size()); ++node) {
        ForEachNodeLinePiece(tables, trace, node, [&lines](std::string_view piece) { lines.Put(piece); });
        lines.Put("\r\n");
    }
    if (!placed)
        return 0;
    // The file's name keeps its bytes in either encoding.
    std::string expected = std::string(messages::kTreeExpected).append(ExpectationText(trace.steps.back().expected));
    lines.PutAsIs(file + ':' + std::to_string(place.line + 1) + ':' + std::to_string(place.column + 1) + ": ");
    lines.PutLine(Cp1251FromUtf8(expected));
    SayCheckFailed(panes);
    return 1;
}

}  // namespace minipas::batch
