// The translation tables that the five phases share.
//
// Every table is indexed from 1 and entry n is always the n-th one
// appended. The tables grow as needed, so a program of any size fits; a
// lookup of an index outside 1..Count() reads as an empty entry and never
// touches memory outside the table.
//
// Strings are 8-bit Windows-1251 bytes, compared exactly and
// case-sensitively.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "linestore.h"

namespace minipas {

// A length-prefixed string of at most 20 characters: a longer text keeps
// its first 20 characters when stored. The word table keeps its entries in
// a TextTable and hands them out as views.
using ShortString20 = std::string;
inline constexpr std::size_t kShortStringLength = 20;
// A literal's stored value keeps at most its first 5 characters.
inline constexpr std::size_t kLiteralLength = 5;

inline std::string Cut(std::string_view text, std::size_t length) {
    return std::string(text.substr(0, length));
}

// One reserved word or delimiter.
struct TC_TYPE {
    std::string text;
    bool isDelimiter = false;
};

// One identifier; every entry the translator makes has the type "INTEGER".
struct TCI_TYPE {
    std::string name;
    std::string type;
};

// One literal: its value cut to 5 characters, and its type.
struct LiteralRecord {
    std::string value;
    std::string type;
};

// The class of a lexeme tells which table its index points into.
enum LexemeClass : std::int32_t {
    kKeywordClass = 1,     // KeywordTable: reserved word or delimiter
    kIdentifierClass = 2,  // IdentifierTable
    kLiteralClass = 3,     // LiteralTable
};

struct Lexeme {
    std::int32_t class_ = 0;  // a LexemeClass ("class" is taken by C++)
    std::int32_t index = 0;   // 1-based index into the table of the class
    bool operator==(const Lexeme&) const = default;
};

// Indexes of the KeywordTable as ResetTables builds it. Phases 4 and 5
// address the grammar's words by these numbers and keep no texts of their
// own, so the order of the table below is fixed.
enum KeywordIndex : std::int32_t {
    kProgram = 1,
    kVar = 2,
    kBegin = 3,
    kEnd = 4,
    kInteger = 5,
    kCase = 6,
    kOf = 7,
    kComma = 8,
    kAssign = 9,     // ":=", found only by joining ":" and "="
    kColon = 10,
    kEquals = 11,
    kSemicolon = 12,
};

// A 1-based table that grows; entries past Count() read as T{}. Entries
// are kept in blocks of 4096 that are never moved, so references stay good
// and a large table is never held twice while it grows, as a vector's
// would be.
template <class T>
class Table {
public:
    std::int32_t Count() const { return count_; }
    bool Has(std::int32_t n) const { return n >= 1 && n <= Count(); }
    const T& operator[](std::int32_t n) const { return Has(n) ? At(n - 1) : empty_; }
    T& Last() { return At(count_ - 1); }
    // Appends an entry and returns its index, the new count.
    std::int32_t Append(T entry) {
        if (count_ % kBlock == 0 && static_cast<std::size_t>(count_ / kBlock) == blocks_.size())
            blocks_.emplace_back().reserve(kBlock);  // reserved, not yet written
        blocks_[count_ / kBlock].push_back(std::move(entry));
        return ++count_;
    }
    void Reset() {
        blocks_.clear();
        count_ = 0;
    }

private:
    static constexpr std::int32_t kBlock = 4096;
    const T& At(std::int32_t i) const { return blocks_[i / kBlock][i % kBlock]; }
    T& At(std::int32_t i) { return blocks_[i / kBlock][i % kBlock]; }

    std::vector<std::vector<T>> blocks_;
    std::int32_t count_ = 0;
    T empty_{};
};

// A 1-based table of short texts, kept compactly (see LineStore): the word
// table, which for a large program holds millions of words. Entries past
// Count() read as the empty text; a view lasts until the table changes.
class TextTable {
public:
    std::int32_t Count() const { return static_cast<std::int32_t>(texts_.lines->Size()); }
    bool Has(std::int32_t n) const { return n >= 1 && n <= Count(); }
    std::string_view operator[](std::int32_t n) const {
        return Has(n) ? texts_.lines->At(static_cast<std::size_t>(n - 1)) : std::string_view();
    }
    std::int32_t Append(std::string_view text) {
        Owned(texts_.lines).Append(text);
        return Count();
    }
    void ReplaceLast(std::string_view text) { Owned(texts_.lines).ReplaceLast(text); }  // not when empty
    void Reset() { Owned(texts_.lines, false).Clear(); }
    // The entries as lines, to be shared with a pane (TextPane::AddLines).
    const SharedLines& Lines() const { return texts_.lines; }

private:
    LinesMember texts_;
};

// The lexeme list, four bytes a lexeme: the class in the top two bits and
// the index below them. The rare pair that does not fit so (a class other
// than 1 to 3, an index past 2^30 or below 0) is kept aside whole. For a
// large program the list is one of the biggest tables.
class LexemeTable {
public:
    std::int32_t Count() const { return packed_.Count(); }
    bool Has(std::int32_t n) const { return packed_.Has(n); }
    Lexeme operator[](std::int32_t n) const {
        std::uint32_t p = packed_[n];
        if (p != 0)
            return {static_cast<std::int32_t>(p >> 30), static_cast<std::int32_t>(p & kIndexMask)};
        auto it = aside_.find(n);
        return it == aside_.end() ? Lexeme{} : it->second;
    }
    std::int32_t Append(Lexeme lexeme) {
        bool fits = lexeme.class_ >= 1 && lexeme.class_ <= 3 && lexeme.index >= 0 &&
                    static_cast<std::uint32_t>(lexeme.index) <= kIndexMask;
        std::int32_t n = packed_.Append(
            fits ? static_cast<std::uint32_t>(lexeme.class_) << 30 | static_cast<std::uint32_t>(lexeme.index) : 0);
        if (!fits)
            aside_[n] = lexeme;
        return n;
    }
    void Reset() {
        packed_.Reset();
        aside_.clear();
    }

private:
    static constexpr std::uint32_t kIndexMask = (std::uint32_t{1} << 30) - 1;
    Table<std::uint32_t> packed_;  // 0: the lexeme is kept aside
    std::unordered_map<std::int32_t, Lexeme> aside_;
};

// The index of a table's keys: open addressing in a power-of-two array,
// which for the translator's short words is several times quicker than
// std::unordered_map. A key's first eight bytes, read as one number, make
// its hash and are compared at once, so most lookups look at no byte one
// by one. Only the first entry of a key is kept.
class KeyIndex {
public:
    // The index stored with the key, or 0 when there is none.
    std::int32_t Find(std::string_view key) const;
    // Stores the key with index n, unless the key is there already.
    void Insert(std::string_view key, std::int32_t n);
    void Clear();

private:
    // Sixteen bytes, so that the slots of a thousand identifiers fit in
    // the processor's first cache; a key longer than eight bytes keeps
    // the rest of itself in rests_, at the same place.
    struct Slot {
        std::uint64_t head = 0;  // the key's first eight bytes
        std::uint32_t tag = 0;   // the hash's top 24 bits and the length (255 for longer)
        std::int32_t index = 0;  // 0: the slot is free
    };
    static std::uint64_t Head(std::string_view key);
    static std::uint32_t Tag(std::string_view key, std::uint64_t head);
    bool Matches(std::size_t slot, std::string_view key, std::uint32_t tag, std::uint64_t head) const;
    void Grow();

    std::vector<Slot> slots_;
    std::vector<std::string> rests_;  // bytes 9 on of a longer key
    std::size_t used_ = 0;
};

// A table whose entries are found by a key: a hash index keeps the first
// entry of every key, so a lookup gives what a scan from entry 1 would
// give ("first equal entry wins") without making large programs quadratic.
template <class T>
class IndexedTable : public Table<T> {
public:
    // The index of the first entry with this key, or 0 when there is none.
    std::int32_t Find(std::string_view key) const { return index_.Find(key); }
    std::int32_t Append(T entry, std::string_view key) {
        std::int32_t n = Table<T>::Append(std::move(entry));
        index_.Insert(key, n);  // an earlier equal entry keeps winning
        return n;
    }
    void Reset() {
        Table<T>::Reset();
        index_.Clear();
    }

private:
    KeyIndex index_;
};

// All the translator knows about one source program. Tests, benchmarks,
// the batch front end and the window each own one.
struct Tables {
    IndexedTable<TC_TYPE> KeywordTable;
    TextTable WordTable;  // of ShortString20 texts
    IndexedTable<TCI_TYPE> IdentifierTable;
    IndexedTable<LiteralRecord> LiteralTable;
    LexemeTable LexemeList;
    // The word scanner's state between its calls within one line: 1 when
    // the character at its position is a delimiter still to be returned.
    std::int32_t ScannerFlag = 0;

    Tables() { ResetTables(); }

    // Empties all five tables and rebuilds the twelve keywords.
    void ResetTables();
    // Appends a keyword; only the mark 1 makes it a delimiter.
    void RegisterKeyword(std::string_view text, std::int32_t delimiterMark);
    // Appends the lexeme (class, index) to the LexemeList.
    void AppendLexeme(std::int32_t lexemeClass, std::int32_t index);

    // Adds a new identifier (the whole word) and returns its index.
    std::int32_t AddIdentifier(std::string_view name);
    // Adds a new literal (its first 5 characters) and returns its index.
    std::int32_t AddLiteral(std::string_view word);
    // Stores a word (its first 20 characters) as the next WordTable entry.
    void AddWord(std::string_view word) { WordTable.Append(word.substr(0, kShortStringLength)); }

    // Whether the one character c is the whole text of some keyword, and
    // whether it is also a delimiter: what the word scanner asks of every
    // character, answered from two small maps kept beside the table.
    bool IsKeywordChar(unsigned char c) const { return keywordChar_[c]; }
    bool IsDelimiterChar(unsigned char c) const { return delimiterChar_[c]; }
    // A space or a delimiter: what ends a run of word characters.
    bool IsWordBreak(unsigned char c) const { return wordBreak_[c]; }
    // False only when no keyword has the word's first character and length,
    // so that most identifiers and literals skip the keyword lookup.
    bool MayBeKeyword(std::string_view word) const {
        return word.empty() || (keywordShapes_[static_cast<unsigned char>(word[0])] >> ShapeBit(word)) & 1;
    }

private:
    static unsigned ShapeBit(std::string_view word) { return word.size() < 63 ? unsigned(word.size()) : 63; }

    bool keywordChar_[256] = {};
    bool delimiterChar_[256] = {};
    bool wordBreak_[256] = {};
    std::uint64_t keywordShapes_[256] = {};  // by first character, a bit per length
};

}  // namespace minipas
