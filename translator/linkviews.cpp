// What the faces draw beside the links: the failing word's marks, the
// statements' colour bands and the tooltips' texts, all from the links
// that hold.
#include <string>

#include "codepage.h"
#include "fillin.h"
#include "links.h"
#include "tables.h"

namespace minipas {

// The failing word of phase 4, marked in Memo1, Memo3 and Memo6.
std::optional<Links::ErrorMarks> Links::Error() const {
    PanePlace place;
    // Without a recorded error place, or once words and lexemes are no longer linked, there is
    // nothing to mark.
    if (!ErrorPlace(tables_, place) || !Valid(kWordsLexemes))
        return std::nullopt;
    const std::int32_t word = tables_.ErrorWord;
    ErrorMarks error;
    if (Valid(kWordsPane))
        error.wordLine = word - 1;
    if (Valid(kLexemePane))
        error.lexemeLine = word - 1;
    // A Memo1 place only stands while both the Memo1-Memo2 and the Memo2-words links hold. If the
    // word's end cannot be placed, `last` stays empty but `at` is still set.
    if (Valid(kTextWords) && Valid(kSourceText)) {
        error.at = place;
        if (PanePlace last; SourcePlaceOfWord(tables_, word, true, last))
            error.last = last;
    }
    return error;
}

// Each statement and its block of assembler lines, while both ends are
// linked.
std::vector<Links::Band> Links::Bands() const {
    std::vector<Band> bands;
    if (!Valid(kLexemesAsm))
        return bands;
    const bool source = SourceLinked();
    for (const AsmBlock& block : tables_.Origins.AsmBlocks) {
        // Declaration blocks carry an identifier and get no band.
        if (block.identifier)
            continue;
        Band band{LinesOf(block), std::nullopt};
        WordSpan span;
        // The source span runs from the start of the first lexeme to the end of the last one. If
        // either place fails, the band is kept without a source span.
        if (source && SourcePlaceOfWord(tables_, block.firstLexeme, false, span.first) &&
            SourcePlaceOfWord(tables_, block.lastLexeme, true, span.last))
            band.source = span;
        bands.push_back(band);
    }
    return bands;
}

// The tooltips.

std::string_view Links::LexemeText(std::int32_t lexeme) const {
    // While words and lexemes are linked, lexeme x shows word x as it was read. Otherwise its text
    // comes from the table of its class, and any other class gives empty text.
    if (Valid(kWordsLexemes))
        return tables_.WordTable[lexeme];
    const Lexeme l = tables_.LexemeList[lexeme];
    switch (l.class_) {
    case kKeywordClass: return tables_.KeywordTable[l.index].text;
    case kIdentifierClass: return tables_.IdentifierTable[l.index].name;
    case kLiteralClass: return tables_.LiteralTable[l.index].value;
    default: return {};
    }
}

std::optional<Links::LexemeNote> Links::NoteOfLexemeLine(std::int32_t line) const {
    const std::int32_t x = line + 1;
    if (!Valid(kLexemePane) || x < 1 || x > tables_.LexemeList.Count())
        return std::nullopt;
    LexemeNote note;
    note.lexeme = x;
    if (Valid(kWordsLexemes))
        note.word = tables_.WordTable[x];
    const Lexeme l = tables_.LexemeList[x];
    // entryClass stays 0 for lexemes outside the keyword to literal classes, and LexemeTip then
    // adds no entry line.
    if (l.class_ >= kKeywordClass && l.class_ <= kLiteralClass) {
        note.entryClass = l.class_;
        note.entryRow = l.index;
        note.entry = l.class_ == kKeywordClass      ? std::string_view(tables_.KeywordTable[l.index].text)
                     : l.class_ == kIdentifierClass ? std::string_view(tables_.IdentifierTable[l.index].name)
                                                    : std::string_view(tables_.LiteralTable[l.index].value);
    }
    return note;
}

// The statement's words (a long CASE cut short: one byte is one character
// in Windows-1251), and the source line it begins on.
std::optional<Links::StatementNote> Links::NoteOfAsmLine(std::int32_t line) const {
    if (!Valid(kLexemesAsm))
        return std::nullopt;
    const AsmBlock* block = AsmBlockOfLine(tables_, line);
    if (!block)
        return std::nullopt;
    StatementNote note;
    if (block->identifier) {
        // A declaration's note only names its identifier: it has no words and no source line.
        note.declared = tables_.IdentifierTable[block->identifier].name;
        return note;
    }
    std::size_t chars = 0;
    // chars counts each word plus one space before every word after the first. With words of 50
    // and 40 bytes, chars becomes 50 and then 91, and the loop stops.
    for (std::int32_t x = block->firstLexeme; x <= block->lastLexeme && chars < kStatementChars; ++x) {
        note.words.push_back(LexemeText(x));
        chars += note.words.back().size() + (note.words.size() > 1 ? 1 : 0);
    }
    // cut is set only when the statement has more than one lexeme and the count reached
    // kStatementChars.
    note.cut = block->lastLexeme > block->firstLexeme && chars >= kStatementChars;
    if (PanePlace place; SourceLinked() && SourcePlaceOfWord(tables_, block->firstLexeme, false, place))
        note.sourceLine = place.line;
    return note;
}

std::string Links::LexemeTip(std::int32_t line, const TipTexts& texts) const {
    const std::optional<LexemeNote> n = NoteOfLexemeLine(line);
    if (!n)
        return {};
    std::string tip;
    if (n->word)
        tip = FillIn(texts.word, {std::to_string(n->lexeme), ToUtf8(*n->word)});
    // Entry texts are indexed by class minus 1. The entry goes on its own line after the word
    // line, or stands alone when the word is not linked.
    if (n->entryClass >= 1 && n->entryClass <= 3)
        tip += (tip.empty() ? "" : "\n") + FillIn(texts.entries[n->entryClass - 1], {std::to_string(n->entryRow), ToUtf8(n->entry)});
    return tip;
}

std::string Links::StatementTip(std::int32_t line, const TipTexts& texts) const {
    const std::optional<StatementNote> n = NoteOfAsmLine(line);
    if (!n)
        return {};
    if (n->declared)
        return FillIn(texts.declaration, {ToUtf8(*n->declared)});
    std::string joined;
    for (std::string_view word : n->words)
        joined += (joined.empty() ? "" : " ") + ToUtf8(word);
    if (n->cut)
        joined += " …";
    std::string tip = FillIn(texts.statement, {joined});
    if (n->sourceLine >= 0)
        tip += FillIn(texts.atSourceLine, {std::to_string(n->sourceLine + 1)});
    return tip;
}

}  // namespace minipas
