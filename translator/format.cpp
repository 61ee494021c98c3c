/*
 * Walks the source pane once, upper-casing each kept line in one reused buffer before adding it to
 * the formatted pane; when RecordOrigins is set, it pushes the source index of every kept line in
 * the same order.
 */
#include "format.h"

#include "codepage.h"

namespace minipas {

bool IsBlank(std::string_view line) {
    return line.find_first_not_of(' ') == std::string_view::npos;
}

void FormatText(Tables& tables, const Panes& panes) {
    tables.ResetTables();
    for (TextPane* pane : {panes.Memo2, panes.Memo3, panes.Memo4, panes.Memo5, panes.Memo6,
                           panes.Memo7, panes.Memo8})
        pane->Clear();
    const TextPane& source = *panes.Memo1;
    int n = source.Count();
    std::string line;
    for (int i = 0; i <= n; ++i) {  // the read at n yields the empty text
        std::string_view text = source.Line(i);
        if (IsBlank(text))  // upper-casing makes no byte a space
            continue;
        line.assign(text);
        UpperCaseInPlace(line);
        panes.Memo2->Add(line);
        if (tables.RecordOrigins)
            tables.Origins.FormattedSource.push_back(i);
    }
}

}  // namespace minipas
