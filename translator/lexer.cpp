#include "lexer.h"

#include <charconv>

namespace minipas {

namespace {

// Appends a number in decimal, as std::to_string writes it, without a
// string of its own.
void AppendNumber(std::string& out, std::int32_t n) {
    char digits[16];
    auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    out.append(digits, end);
}

// A number in decimal at p, as std::to_string writes it; returns the end.
char* PutNumber(char* p, std::int32_t n) {
    if (n >= 0 && n <= 9) {  // every class, and the keywords up to OF
        *p = static_cast<char>('0' + n);
        return p + 1;
    }
    return std::to_chars(p, p + 11, n).ptr;
}

bool IsLatinCapital(char c) {
    return c >= 'A' && c <= 'Z';
}

}  // namespace

std::size_t FormatLexemeLine(char* out, Lexeme lexeme) {
    char* p = out;
    *p++ = '<';
    p = PutNumber(p, lexeme.class_);
    *p++ = ',';
    p = PutNumber(p, lexeme.index);
    *p++ = '>';
    return static_cast<std::size_t>(p - out);
}

// word: keyword | identifier | literal, the first rule that applies.
Lexeme ClassifyWord(Tables& tables, std::string_view word) {
    if (std::int32_t k = tables.MayBeKeyword(word) ? tables.KeywordTable.Find(word) : 0)
        return {kKeywordClass, k};  // reserved words win over identifiers
    if (IsLatinCapital(word[0])) {  // an identifier by its first character
        std::int32_t i = tables.IdentifierTable.Find(word);
        return {kIdentifierClass, i ? i : tables.AddIdentifier(word)};
    }
    // A literal is compared whole with the stored, cut values, so one
    // longer than 5 characters never finds its entry and gets a new one.
    std::int32_t l = word.size() <= kLiteralLength ? tables.LiteralTable.Find(word) : 0;
    return {kLiteralClass, l ? l : tables.AddLiteral(word)};
}

std::string EntryLine(std::int32_t n, std::string_view text) {
    std::string line;
    AppendNumber(line, n);
    line += ".\"";
    line += text;
    line += '"';
    return line;
}

void LexicalAnalysis(Tables& tables, const Panes& panes) {
    panes.Memo4->Clear();
    panes.Memo5->Clear();
    panes.Memo6->Clear();
    const TextPane& words = *panes.Memo3;
    int n = words.Count();
    tables.LexemeList.Reserve(static_cast<std::size_t>(n));  // a lexeme a word
    char line[kLexemeLineSize];
    for (int i = 0; i <= n; ++i) {
        std::string_view word = words.Line(i);
        if (word.empty())
            break;  // lines after the first empty one are not read
        Lexeme lexeme = ClassifyWord(tables, word);
        panes.Memo6->Add(std::string_view(line, FormatLexemeLine(line, lexeme)));
        tables.AppendLexeme(lexeme.class_, lexeme.index);
    }
    for (std::int32_t i = 1; i <= tables.IdentifierTable.Count(); ++i)
        panes.Memo4->Add(EntryLine(i, tables.IdentifierTable[i].name));
    for (std::int32_t i = 1; i <= tables.LiteralTable.Count(); ++i)
        panes.Memo5->Add(EntryLine(i, tables.LiteralTable[i].value));
}

}  // namespace minipas
