/*
 * Maps a word, an error or an assembler line back to its place through the origins the phases
 * recorded, by bounds-checked lookups into the Provenance vectors.
 */
#include "provenance.h"

#include <algorithm>

#include "tables.h"

namespace minipas {

bool SourcePlaceOfWord(const Tables& tables, std::int32_t word, bool last, PanePlace& place) {
    const Provenance& origins = tables.Origins;
    if (word < 1 || static_cast<std::size_t>(word) > origins.WordSpans.size())
        return false;
    const WordSpan& span = origins.WordSpans[word - 1];
    // The span's line indexes the formatted pane, so FormattedSource turns it into a source line
    // while the column is kept as it is.
    PanePlace formatted = last ? span.last : span.first;
    if (formatted.line < 0 || static_cast<std::size_t>(formatted.line) >= origins.FormattedSource.size())
        return false;
    place = {origins.FormattedSource[formatted.line], formatted.column};
    return true;
}

bool ErrorPlace(const Tables& tables, PanePlace& place) {
    std::int32_t word = tables.ErrorWord;
    if (word == 0)
        return false;
    std::int32_t count = static_cast<std::int32_t>(tables.Origins.WordSpans.size());
    if (word <= count)
        return SourcePlaceOfWord(tables, word, false, place);
    place = {};
    if (count > 0 && SourcePlaceOfWord(tables, count, true, place))
        ++place.column;  // just after the last word
    return true;
}

const AsmBlock* AsmBlockOfLine(const Tables& tables, std::int32_t line) {
    const std::vector<AsmBlock>& blocks = tables.Origins.AsmBlocks;
    auto after = std::upper_bound(blocks.begin(), blocks.end(), line,
                                  [](std::int32_t l, const AsmBlock& b) { return l < b.firstLine; });
    if (after == blocks.begin())
        return nullptr;
    const AsmBlock& b = *std::prev(after);
    return line < b.firstLine + b.lineCount ? &b : nullptr;
}

}  // namespace minipas
