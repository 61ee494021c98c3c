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
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <absl/container/flat_hash_map.h>
#include <absl/container/flat_hash_set.h>
#include <absl/hash/hash.h>

#include "linestore.h"
#include "provenance.h"

namespace minipas {

// A word keeps at most its first 20 characters in the word table, a
// literal's stored value its first 5.
inline constexpr std::size_t kShortStringLength = 20;
inline constexpr std::size_t kLiteralLength = 5;

// One reserved word or delimiter.
struct TC_TYPE {
    std::string text;
    bool isDelimiter = false;
};

// One identifier: a view of its name in the identifier table, and its
// type, which for every entry the translator makes is "INTEGER" (a view of
// a constant text). Both last until the table changes.
struct TCI_TYPE {
    std::string_view name;
    std::string_view type;
};

// One literal: its value cut to 5 characters, and its type; views as above.
struct LiteralRecord {
    std::string_view value;
    std::string_view type;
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

// A 1-based table that grows; entries past Count() read as T{}.
template <class T, class Entries = std::vector<T, HugePageAllocator<T>>>
class Table {
public:
    std::int32_t Count() const { return static_cast<std::int32_t>(entries_.size()); }
    bool Has(std::int32_t n) const { return n >= 1 && n <= Count(); }
    const T& operator[](std::int32_t n) const { return Has(n) ? entries_[n - 1] : empty_; }
    // Appends an entry and returns its index, the new count.
    std::int32_t Append(T entry) {
        entries_.push_back(std::move(entry));
        return Count();
    }
    void Reserve(std::size_t n) { entries_.reserve(n); }
    void Reset() { decltype(entries_)().swap(entries_); }

private:
    Entries entries_;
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
    void Reserve(std::size_t bytes, std::size_t entries) { Owned(texts_.lines).Reserve(bytes, entries); }
    // The entries as lines, to be shared with a pane (TextPane::AddLines).
    const SharedLines& Lines() const { return texts_.lines; }

private:
    LinesMember texts_;
};

// The lexeme list, four bytes a lexeme: the class in the top two bits and
// the index below them; the rare pair that does not fit so (a class other
// than 1 to 3, an index past 2^30 or below 0) is kept aside whole. Half
// the size of a Table<Lexeme>, it keeps minipas-batch on 64 MiB of ";"
// (a lexeme a byte) at 11 times the input's size at its peak instead of 15
// to 16 (scripts/bench, the worst-case row).
class LexemeTable {
public:
    std::int32_t Count() const { return packed_.Count(); }
    bool Has(std::int32_t n) const { return packed_.Has(n); }
    Lexeme operator[](std::int32_t n) const {
        if (std::uint32_t p = packed_[n])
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
    void Reserve(std::size_t n) { packed_.Reserve(n); }
    void Reset() {
        packed_.Reset();
        aside_.clear();
    }

private:
    static constexpr std::uint32_t kIndexMask = (std::uint32_t{1} << 30) - 1;
    Table<std::uint32_t> packed_;  // 0: the lexeme is kept aside
    absl::flat_hash_map<std::int32_t, Lexeme> aside_;
};

// A table whose entries are found by a key: a hash map keeps the first
// entry of every key, so a lookup gives what a scan from entry 1 would
// give ("first equal entry wins") without making large programs quadratic.
template <class T>
class IndexedTable : public Table<T> {
public:
    // The index of the first entry with this key, or 0 when there is none.
    std::int32_t Find(std::string_view key) const {
        auto it = index_.find(Key(key));
        return it == index_.end() ? 0 : it->second;
    }
    std::int32_t Append(T entry, std::string_view key) {
        std::int32_t n = Table<T>::Append(std::move(entry));
        index_.try_emplace(Key(key), n);  // an earlier equal entry keeps winning
        return n;
    }
    void Reset() {
        Table<T>::Reset();
        index_.clear();
    }

private:
    // Debian's Abseil has a string_view of its own, which the map looks
    // up without making a std::string.
    static absl::string_view Key(std::string_view key) { return {key.data(), key.size()}; }

    absl::flat_hash_map<std::string, std::int32_t> index_;
};

// A 1-based table of texts, each found by its text: the identifier and
// literal tables. The texts are kept end to end in one store (see
// LineStore) and the index holds only entry numbers, hashed by the text
// they name; a std::string per entry in both would cost about 90 bytes
// more an entry, which took 64 MiB of distinct identifiers to 25 times
// the input's size at the batch's peak. An earlier equal entry keeps
// winning a lookup, as a scan from entry 1 would. Entries read as Record
// {text, type}: "INTEGER" for every entry, both empty past Count().
template <class Record>
class NamedTable {
public:
    NamedTable() : index_(0, Hash{texts_.get()}, Equal{texts_.get()}) {}

    std::int32_t Count() const { return static_cast<std::int32_t>(texts_->Size()); }
    bool Has(std::int32_t n) const { return n >= 1 && n <= Count(); }
    Record operator[](std::int32_t n) const {
        return Has(n) ? Record{texts_->At(static_cast<std::size_t>(n - 1)), kType} : Record{};
    }
    // The index of the first entry with this text, or 0 when there is none.
    std::int32_t Find(std::string_view text) const {
        auto it = index_.find(text);
        return it == index_.end() ? 0 : *it;
    }
    // Appends an entry and returns its index, the new count.
    std::int32_t Append(std::string_view text) {
        texts_->Append(text);
        index_.insert(Count());  // not when an equal entry is there already
        return Count();
    }
    void Reset() {
        index_.clear();
        texts_->Clear();
    }

    static constexpr std::string_view kType = "INTEGER";

private:
    // Entry n's text, or the text looked up: the index hashes and compares
    // both the same way.
    struct Key {
        const LineStore* texts;
        std::string_view operator()(std::int32_t n) const { return texts->At(static_cast<std::size_t>(n - 1)); }
        std::string_view operator()(std::string_view text) const { return text; }
    };
    struct Hash : Key {
        using is_transparent = void;
        template <class K>
        std::size_t operator()(const K& k) const {
            std::string_view text = Key::operator()(k);
            return absl::Hash<absl::string_view>{}(absl::string_view(text.data(), text.size()));
        }
    };
    struct Equal : Key {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const { return Key::operator()(a) == Key::operator()(b); }
    };

    std::unique_ptr<LineStore> texts_ = std::make_unique<LineStore>();  // stays put when the table moves
    absl::flat_hash_set<std::int32_t, Hash, Equal> index_;
};

// All the translator knows about one source program. Tests, benchmarks,
// the batch front end and the window each own one.
struct Tables {
    IndexedTable<TC_TYPE> KeywordTable;
    TextTable WordTable;  // each word's first kShortStringLength characters
    NamedTable<TCI_TYPE> IdentifierTable;
    NamedTable<LiteralRecord> LiteralTable;
    LexemeTable LexemeList;
    // The word scanner's state between its calls within one line: 1 when
    // the character at its position is a delimiter still to be returned.
    std::int32_t ScannerFlag = 0;
    // The word table entry on which the last syntax check failed (one past
    // the last entry when it ran past the last word); 0 after a clean
    // check or none.
    std::int32_t ErrorWord = 0;
    // Where each piece came from (see provenance.h), recorded by the phases
    // while RecordOrigins is true.
    Provenance Origins;
    bool RecordOrigins = true;
    // With RecordOrigins, whether phase 2 records each word's span (16
    // bytes a word, a quarter of the memory of a check of a file of ";");
    // a check that needs only its error's place finds that one word again
    // (FindWordSpan, ErrorPlaceByScan).
    bool RecordWordSpans = true;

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
