#include "panefile.h"

#include "codepage.h"
#include "messages.h"

namespace minipas {

namespace {

constexpr std::string_view kCrLf = "\r\n";

// heading, then Get(0) up to and including Get(Count): every line of the
// pane followed by one empty line.
void AppendSection(std::string& out, std::string_view headingUtf8, const TextPane& pane) {
    out += Cp1251FromUtf8(headingUtf8);
    out += kCrLf;
    for (int i = 0, n = pane.Count(); i <= n; ++i) {
        out += pane.Line(i);
        out += kCrLf;
    }
}

}  // namespace

std::string PaneFileBytes(const TextPane& pane) {
    std::string out;
    for (int i = 0, n = pane.Count(); i < n; ++i) {
        if (i > 0)
            out += kCrLf;
        out += pane.Line(i);
    }
    if (pane.EndsWithLineBreak())
        out += kCrLf;
    return out;
}

std::string LexicalReportBytes(const TextPane& identifiers, const TextPane& literals,
                               const TextPane& lexemes) {
    std::string out;
    AppendSection(out, messages::kReportIdentifiers, identifiers);
    AppendSection(out, messages::kReportLiterals, literals);
    AppendSection(out, messages::kReportLexemes, lexemes);
    return out;
}

std::optional<std::string> SaveBytes(std::string_view selectorCode, const Panes& panes) {
    const std::pair<std::string_view, const TextPane*> kSingle[] = {
        {"1", panes.Memo1}, {"2", panes.Memo2}, {"3", panes.Memo3}, {"7", panes.Memo7}, {"8", panes.Memo8},
    };
    for (const auto& [code, pane] : kSingle)
        if (selectorCode == code)
            return PaneFileBytes(*pane);
    if (selectorCode == "456")
        return LexicalReportBytes(*panes.Memo4, *panes.Memo5, *panes.Memo6);
    return std::nullopt;
}

}  // namespace minipas
