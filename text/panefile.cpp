#include "panefile.h"

#include "codepage.h"

namespace minipas {

namespace {

using Put = std::function<void(std::string_view)>;

constexpr std::string_view kCrLf = "\r\n";

// The three headings of the lexical report, in UTF-8.
constexpr std::string_view kReportIdentifiers = "Таблица символических имён:";
constexpr std::string_view kReportLiterals = "Таблица литералов:";
constexpr std::string_view kReportLexemes = "Список лексем :";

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
    SectionPieces(kReportIdentifiers, identifiers, put);
    SectionPieces(kReportLiterals, literals, put);
    SectionPieces(kReportLexemes, lexemes, put);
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

const SaveCode* FindSaveCode(std::string_view code) {
    for (const SaveCode& entry : kSaveCodes)
        if (code == entry.code)
            return &entry;
    return nullptr;
}

const char* SaveCodeOf(PaneId pane) {
    for (const SaveCode& entry : kSaveCodes)
        if (entry.first <= pane && pane <= entry.last)
            return entry.code;
    return kSaveCodes[0].code;  // no PaneId is left out
}

bool ForEachSavedPiece(std::string_view selectorCode, const Panes& panes, const Put& put) {
    const SaveCode* entry = FindSaveCode(selectorCode);
    if (!entry)
        return false;
    if (entry->first == entry->last)
        PanePieces(*panes[entry->first], put);
    else
        ReportPieces(*panes[kMemo4], *panes[kMemo5], *panes[kMemo6], put);
    return true;
}

std::optional<std::string> SaveBytes(std::string_view selectorCode, const Panes& panes) {
    std::string out;
    if (!ForEachSavedPiece(selectorCode, panes, [&out](std::string_view piece) { out += piece; }))
        return std::nullopt;
    return out;
}

}  // namespace minipas
