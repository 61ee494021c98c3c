#include "words.h"

#include <vector>

namespace minipas {

namespace {

// Every word the scanner returns is a piece of its line: a run of word
// characters, the line's last character added to it, or one delimiter.
// So the scanner below hands out views into the line, and no string is
// made for a word.

// A delimiter under the scanner: with the flag 0 the scanner stops in front
// of it (the word before it is returned first); with the flag 1 it is
// returned as a word of its own.
std::string_view ScanDelimiter(Tables& tables, std::string_view line, int& position, std::string_view word) {
    if (tables.ScannerFlag == 0) {
        tables.ScannerFlag = 1;  // the position stays on the delimiter
        return word;
    }
    word = line.substr(static_cast<std::size_t>(position - 1), 1);
    ++position;
    tables.ScannerFlag = 0;
    return word;
}

// WordScanner, its word a view into the line.
std::string_view ScanWord(Tables& tables, std::string_view line, int& position) {
    const int length = static_cast<int>(line.size());
    if (tables.ScannerFlag == 0)  // a delimiter here is returned by this call
        tables.ScannerFlag = tables.IsKeywordChar(line[position - 1]) ? 1 : 0;  // no jump on the character
    // The run of word characters before the last character of the line is
    // taken whole.
    int start = position;
    while (position < length && !tables.IsWordBreak(line[position - 1]))
        ++position;
    std::string_view word = line.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(position - start));
    if (position < length) {  // stopped on a space or a delimiter
        if (line[position - 1] != ' ')
            return ScanDelimiter(tables, line, position, word);
        ++position;  // the space ends the word and is consumed with it
        return word;
    }
    // On the last character of the line.
    auto c = static_cast<unsigned char>(line[position - 1]);
    if (tables.IsDelimiterChar(c))
        return ScanDelimiter(tables, line, position, word);
    if (c != ' ')
        word = line.substr(static_cast<std::size_t>(start - 1), word.size() + 1);  // the run and c
    ++position;  // past the end of the line
    return word;
}

// Calls take(word, span, joins) for each word of the formatted pane in
// text order, joins true for a "=" right after a ":" word; stops early
// when take returns false.
template <class Take>
void ForEachWord(Tables& tables, const TextPane& text, Take take) {
    int n = text.Count();
    bool lastIsColon = false;  // whether the last word was ":"
    for (int j = 0; j <= n; ++j) {
        std::string_view line = text.Line(j);
        if (line.empty())
            break;  // an empty line ends the reading, as the one at n does
        int position = 1;
        tables.ScannerFlag = 0;
        while (position <= static_cast<int>(line.size())) {
            std::string_view word = ScanWord(tables, line, position);
            if (word.empty())
                continue;
            auto column = static_cast<std::int32_t>(word.data() - line.data());
            WordSpan span{{j, column}, {j, column + static_cast<std::int32_t>(word.size()) - 1}};
            if (!take(word, span, word == "=" && lastIsColon))
                return;
            lastIsColon = word == ":";
        }
    }
}

}  // namespace

void WordScanner(Tables& tables, std::string_view line, int& position, std::string& word) {
    word.assign(ScanWord(tables, line, position));
}

// word table: the words in text order; a "=" right after a ":" entry
// takes that entry's place as ":=", whatever stood between the two.
void SplitWords(Tables& tables, const Panes& panes) {
    panes.Memo3->Clear();
    tables.WordTable.Reset();
    std::vector<WordSpan>& spans = tables.Origins.WordSpans;
    spans.clear();
    const TextPane& text = *panes.Memo2;
    int n = text.Count();
    // The words are pieces of the lines, at least a byte each: room for
    // them all at once spares the table's growing copies (the batch's peak
    // memory on a 10 MB program was 8 times its size with them).
    std::size_t bytes = 0;
    for (int j = 0; j < n; ++j)
        bytes += text.Line(j).size();
    tables.WordTable.Reserve(bytes, bytes);
    const bool record = tables.RecordOrigins && tables.RecordWordSpans;
    ForEachWord(tables, text, [&](std::string_view word, const WordSpan& span, bool joins) {
        if (joins) {  // the entry before exists and holds ":"
            tables.WordTable.ReplaceLast(":=");
            if (record)
                spans.back().last = span.last;  // from the ":" to the "="
        } else {
            tables.AddWord(word);
            if (record)
                spans.push_back(span);
        }
        return true;
    });
    panes.Memo3->AddLines(tables.WordTable.Lines());  // entries 1 to the count, one a line
}

std::int32_t FindWordSpan(Tables& tables, const TextPane& formatted, std::int32_t word, WordSpan& span) {
    std::int32_t count = 0;
    ForEachWord(tables, formatted, [&](std::string_view, const WordSpan& next, bool joins) {
        if (joins) {
            span.last = next.last;
            return true;
        }
        if (count == word)
            return false;  // the word asked for is whole: no "=" follows its ":"
        ++count;
        span = next;
        return true;
    });
    return count;
}

}  // namespace minipas
