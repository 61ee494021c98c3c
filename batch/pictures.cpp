#include "pictures.h"

#include <malloc.h>

#include <utility>

#include "diagrams.h"
#include "flowchart.h"
#include "options.h"
#include "panes.h"
#include "tables.h"
#include "textpane.h"
#include "tree.h"

namespace minipas::batch {

int WriteGrammar(Output& out) {
    WriteSyntaxDiagrams([&out](std::string_view piece) { out.Write(piece); });
    return kExitClean;
}

int WriteFlowchart(std::string source, Output& out) {
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);  // what the phases let go is gone, as for --tree
    Tables tables;
    tables.RecordOrigins = false;  // neither links nor the error's place are asked for
    MemoryPanes panes;
    SourcePane sourcePane(std::move(source));
    RunPhasesOneToFour(tables, panes, sourcePane);
    panes.memo[kMemo2].Clear();  // the chart is drawn from the words alone
    if (tables.ErrorWord != 0) {
        SayCheckFailed(panes);
        return kExitSyntax;
    }
    WriteFlowchart(tables, {}, [&out](std::string_view piece) { out.Write(piece); });
    return kExitClean;
}

}  // namespace minipas::batch
