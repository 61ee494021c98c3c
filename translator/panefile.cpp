#include "panefile.h"

#include "codepage.h"
#include "messages.h"

namespace minipas {

namespace {

using Put = std::function<void(std::string_view)>;

constexpr std::string_view kCrLf = "\r\n";

// The pane's lines separated by line breaks, and one more after the last
// line when the text ends with a line break.
void PanePieces(const TextPane& pane, const Put& put) {
    for (int i = 0, n = pane.Count(); i < n; ++i) {
        if (i > 0)
            put(kCrLf);
        put(pane.Line(i));
    }
    if (pane.EndsWithLineBreak())
        put(kCrLf);
}

// heading, then Line(0) up to and including Line(Count): every line of
// the pane followed by one empty line, each with its line break.
void SectionPieces(std::string_view headingUtf8, const TextPane& pane, const Put& put) {
    put(Cp1251FromUtf8(headingUtf8));
    put(kCrLf);
    for (int i = 0, n = pane.Count(); i <= n; ++i) {
        put(pane.Line(i));
        put(kCrLf);
    }
}

void ReportPieces(const TextPane& identifiers, const TextPane& literals, const TextPane& lexemes,
                  const Put& put) {
    SectionPieces(messages::kReportIdentifiers, identifiers, put);
    SectionPieces(messages::kReportLiterals, literals, put);
    SectionPieces(messages::kReportLexemes, lexemes, put);
}

std::string Joined(const std::function<void(const Put&)>& pieces) {
    std::string out;
    pieces([&out](std::string_view piece) { out += piece; });
    return out;
}

}  // namespace

std::string PaneFileBytes(const TextPane& pane) {
    return Joined([&](const Put& put) { PanePieces(pane, put); });
}

std::string LexicalReportBytes(const TextPane& identifiers, const TextPane& literals,
                               const TextPane& lexemes) {
    return Joined([&](const Put& put) { ReportPieces(identifiers, literals, lexemes, put); });
}

bool ForEachSavedPiece(std::string_view selectorCode, const Panes& panes, const Put& put) {
    const std::pair<std::string_view, const TextPane*> kSingle[] = {
        {"1", panes.Memo1}, {"2", panes.Memo2}, {"3", panes.Memo3}, {"7", panes.Memo7}, {"8", panes.Memo8},
    };
    for (const auto& [code, pane] : kSingle)
        if (selectorCode == code)
            return PanePieces(*pane, put), true;
    if (selectorCode != "456")
        return false;
    ReportPieces(*panes.Memo4, *panes.Memo5, *panes.Memo6, put);
    return true;
}

std::optional<std::string> SaveBytes(std::string_view selectorCode, const Panes& panes) {
    std::string out;
    if (!ForEachSavedPiece(selectorCode, panes, [&out](std::string_view piece) { out += piece; }))
        return std::nullopt;
    return out;
}

}  // namespace minipas
