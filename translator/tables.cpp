/*
 * Empties and refills the shared translation tables. ResetTables clears every table, the origins
 * and the per-character maps, then registers the seed words so each lands at its KeywordIndex
 * number. RegisterKeyword keeps the character maps and first-character/length bits that the
 * scanner queries beside each table entry.
 */
#include "tables.h"

#include <algorithm>
#include <iterator>

namespace minipas {

namespace {

// The reserved words and delimiters in KeywordIndex order; the mark 1
// makes an entry a delimiter.
struct KeywordSeed {
    const char* text;
    std::int32_t delimiterMark;
};
constexpr KeywordSeed kKeywords[] = {
    {"PROGRAM", 0}, {"VAR", 0}, {"BEGIN", 0}, {"END", 0}, {"INTEGER", 0}, {"CASE", 0},
    {"OF", 0},      {",", 1},   {":=", 1},    {":", 1},   {"=", 1},       {";", 1},
};

}  // namespace

void Tables::ResetTables() {
    KeywordTable.Reset();
    WordTable.Reset();
    IdentifierTable.Reset();
    LiteralTable.Reset();
    LexemeList.Reset();
    ErrorWord = 0;
    Origins.Clear();
    std::fill(std::begin(keywordChar_), std::end(keywordChar_), false);
    std::fill(std::begin(delimiterChar_), std::end(delimiterChar_), false);
    std::fill(std::begin(wordBreak_), std::end(wordBreak_), false);
    // Space breaks words before any keyword is registered; delimiters are added as break
    // characters by RegisterKeyword.
    wordBreak_[static_cast<unsigned char>(' ')] = true;
    std::fill(std::begin(keywordShapes_), std::end(keywordShapes_), 0);
    // Append order fixes each index, so reordering kKeywords shifts KeywordIndex.
    for (const KeywordSeed& k : kKeywords)
        RegisterKeyword(k.text, k.delimiterMark);
}

void Tables::RegisterKeyword(std::string_view text, std::int32_t delimiterMark) {
    TC_TYPE entry{std::string(text), delimiterMark == 1};
    if (text.size() == 1) {
        auto c = static_cast<unsigned char>(text[0]);
        keywordChar_[c] = true;
        // ORing means a later non-delimiter entry for the same character never clears an earlier
        // delimiter mark.
        delimiterChar_[c] = delimiterChar_[c] || entry.isDelimiter;
        wordBreak_[c] = wordBreak_[c] || delimiterChar_[c];
    }
    if (!text.empty())
        keywordShapes_[static_cast<unsigned char>(text[0])] |= std::uint64_t{1} << ShapeBit(text);
    KeywordTable.Append(std::move(entry), text);
}

void Tables::AppendLexeme(std::int32_t lexemeClass, std::int32_t index) {
    LexemeList.Append(Lexeme{lexemeClass, index});
}

std::int32_t Tables::AddIdentifier(std::string_view name) {
    return IdentifierTable.Append(name);
}

std::int32_t Tables::AddLiteral(std::string_view word) {
    // "123456" is stored as "12345".
    return LiteralTable.Append(word.substr(0, kLiteralLength));
}

}  // namespace minipas
