#include "tables.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace minipas {

namespace {

const char kIntegerType[] = "INTEGER";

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
    std::fill(std::begin(keywordChar_), std::end(keywordChar_), false);
    std::fill(std::begin(delimiterChar_), std::end(delimiterChar_), false);
    std::fill(std::begin(wordBreak_), std::end(wordBreak_), false);
    wordBreak_[static_cast<unsigned char>(' ')] = true;
    std::fill(std::begin(keywordShapes_), std::end(keywordShapes_), 0);
    for (const KeywordSeed& k : kKeywords)
        RegisterKeyword(k.text, k.delimiterMark);
}

void Tables::RegisterKeyword(std::string_view text, std::int32_t delimiterMark) {
    TC_TYPE entry{std::string(text), delimiterMark == 1};
    if (text.size() == 1) {
        auto c = static_cast<unsigned char>(text[0]);
        keywordChar_[c] = true;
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
    return IdentifierTable.Append(TCI_TYPE{std::string(name), kIntegerType}, name);
}

std::int32_t Tables::AddLiteral(std::string_view word) {
    std::string_view value = word.substr(0, kLiteralLength);
    return LiteralTable.Append(LiteralRecord{std::string(value), kIntegerType}, value);
}

std::uint32_t KeyIndex::Hash(std::string_view key) {
    std::uint32_t h = 2166136261u;
    for (char c : key)
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

namespace {

// Whether two texts of the same length n are equal; for the few bytes of a
// word, loads that may overlap instead of a call to memcmp.
bool SameText(const char* a, const char* b, std::size_t n) {
    if (n >= 8 && n <= 16) {
        std::uint64_t a1, a2, b1, b2;
        std::memcpy(&a1, a, 8), std::memcpy(&a2, a + n - 8, 8);
        std::memcpy(&b1, b, 8), std::memcpy(&b2, b + n - 8, 8);
        return a1 == b1 && a2 == b2;
    }
    if (n >= 4 && n < 8) {
        std::uint32_t a1, a2, b1, b2;
        std::memcpy(&a1, a, 4), std::memcpy(&a2, a + n - 4, 4);
        std::memcpy(&b1, b, 4), std::memcpy(&b2, b + n - 4, 4);
        return a1 == b1 && a2 == b2;
    }
    if (n < 4)
        return n == 0 || (a[0] == b[0] && a[n / 2] == b[n / 2] && a[n - 1] == b[n - 1]);
    return std::memcmp(a, b, n) == 0;
}

}  // namespace

std::int32_t KeyIndex::Find(std::string_view key) const {
    if (slots_.empty())
        return 0;
    std::uint32_t h = Hash(key);
    std::size_t mask = slots_.size() - 1;
    for (std::size_t i = h & mask;; i = (i + 1) & mask) {  // a free slot ends the probe
        const Slot& s = slots_[i];
        if (s.index == 0)
            return 0;
        if (s.hash == h && s.key.size() == key.size() && SameText(s.key.data(), key.data(), key.size()))
            return s.index;
    }
}

void KeyIndex::Insert(std::string_view key, std::int32_t n) {
    if ((used_ + 1) * 2 > slots_.size())
        Grow();  // at most half full, so probes stay short
    std::uint32_t h = Hash(key);
    std::size_t mask = slots_.size() - 1;
    for (std::size_t i = h & mask;; i = (i + 1) & mask) {
        Slot& s = slots_[i];
        if (s.index == 0) {
            s = Slot{n, h, std::string(key)};
            ++used_;
            return;
        }
        if (s.hash == h && s.key == key)
            return;  // the first entry of the key keeps its place
    }
}

void KeyIndex::Grow() {
    std::vector<Slot> old(std::max<std::size_t>(16, slots_.size() * 2));
    old.swap(slots_);
    std::size_t mask = slots_.size() - 1;
    for (Slot& s : old) {
        if (s.index == 0)
            continue;
        std::size_t i = s.hash & mask;
        while (slots_[i].index != 0)
            i = (i + 1) & mask;
        slots_[i] = std::move(s);
    }
}

void KeyIndex::Clear() {
    slots_.clear();
    used_ = 0;
}

}  // namespace minipas
