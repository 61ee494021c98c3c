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

// The first eight bytes (fewer for a shorter key, the rest zero) as one
// little-endian number, read in at most two loads that may overlap and
// never past the key's end.
std::uint64_t KeyIndex::Head(std::string_view key) {
    const char* p = key.data();
    std::size_t n = key.size();
    if (n >= 8) {
        std::uint64_t v;
        std::memcpy(&v, p, 8);
        return v;
    }
    if (n >= 4) {
        std::uint32_t lo, hi;
        std::memcpy(&lo, p, 4);
        std::memcpy(&hi, p + n - 4, 4);
        return lo | std::uint64_t{hi} << (8 * (n - 4));
    }
    if (n == 0)
        return 0;
    auto byte = [p](std::size_t i) { return std::uint64_t{static_cast<unsigned char>(p[i])} << (8 * i); };
    return byte(0) | byte(n / 2) | byte(n - 1);
}

// One multiplication mixes the head and the length, a longer key adds
// its remaining bytes FNV-1a style; the top 24 bits of the hash go with
// the length into the tag.
std::uint32_t KeyIndex::Tag(std::string_view key, std::uint64_t head) {
    std::uint64_t h = (head ^ key.size()) * 0x9E3779B97F4A7C15u;
    for (std::size_t i = 8; i < key.size(); ++i)
        h = (h ^ static_cast<unsigned char>(key[i])) * 0x100000001B3u;
    std::uint32_t length = key.size() < 255 ? static_cast<std::uint32_t>(key.size()) : 255;
    return (static_cast<std::uint32_t>(h >> 32) & 0xFFFFFF00u) | length;
}

bool KeyIndex::Matches(std::size_t slot, std::string_view key, std::uint32_t tag, std::uint64_t head) const {
    const Slot& s = slots_[slot];
    if (s.tag != tag || s.head != head)
        return false;
    if (key.size() <= 8)
        return true;  // the head and the length are the whole key
    const std::string& rest = rests_[slot];
    return rest.size() == key.size() - 8 && SameText(rest.data(), key.data() + 8, rest.size());
}

// The first slot to look at: the tag's hash bits, spread over the array.
std::int32_t KeyIndex::Find(std::string_view key) const {
    if (slots_.empty())
        return 0;
    std::uint64_t head = Head(key);
    std::uint32_t tag = Tag(key, head);
    std::size_t mask = slots_.size() - 1;
    for (std::size_t i = (tag >> 8) & mask;; i = (i + 1) & mask) {  // a free slot ends the probe
        if (slots_[i].index == 0)
            return 0;
        if (Matches(i, key, tag, head))
            return slots_[i].index;
    }
}

void KeyIndex::Insert(std::string_view key, std::int32_t n) {
    if ((used_ + 1) * 2 > slots_.size())
        Grow();  // at most half full, so probes stay short
    std::uint64_t head = Head(key);
    std::uint32_t tag = Tag(key, head);
    std::size_t mask = slots_.size() - 1;
    for (std::size_t i = (tag >> 8) & mask;; i = (i + 1) & mask) {
        if (slots_[i].index == 0) {
            slots_[i] = Slot{head, tag, n};
            if (key.size() > 8)
                rests_[i] = std::string(key.substr(8));
            ++used_;
            return;
        }
        if (Matches(i, key, tag, head))
            return;  // the first entry of the key keeps its place
    }
}

void KeyIndex::Grow() {
    std::vector<Slot> oldSlots(std::max<std::size_t>(16, slots_.size() * 2));
    std::vector<std::string> oldRests(oldSlots.size());
    oldSlots.swap(slots_);
    oldRests.swap(rests_);
    std::size_t mask = slots_.size() - 1;
    for (std::size_t k = 0; k < oldSlots.size(); ++k) {
        if (oldSlots[k].index == 0)
            continue;
        std::size_t i = (oldSlots[k].tag >> 8) & mask;
        while (slots_[i].index != 0)
            i = (i + 1) & mask;
        slots_[i] = oldSlots[k];
        rests_[i] = std::move(oldRests[k]);
    }
}

void KeyIndex::Clear() {
    slots_.clear();
    rests_.clear();
    used_ = 0;
}

}  // namespace minipas
