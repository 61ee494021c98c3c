// The word scanner alone, on arbitrary lines (the input's lines, split at
// LF): every call moves forward, a line ends one past its last character
// with the flag back at 0, and the words are exactly the line's runs of
// word characters and its delimiters one by one, in order.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check.h"
#include "tables.h"
#include "words.h"

namespace minipas::fuzz {
namespace {

// The words of a line told from its characters alone: a space separates, a
// delimiter is a word by itself, anything else joins its neighbours.
std::vector<std::string> ExpectedWords(const Tables& tables, std::string_view line) {
    std::vector<std::string> words;
    std::string run;
    auto endRun = [&] {
        if (!run.empty())
            words.push_back(run);
        run.clear();
    };
    for (char c : line) {
        if (c == ' ') {
            endRun();
        } else if (tables.IsDelimiterChar(static_cast<unsigned char>(c))) {
            endRun();
            words.emplace_back(1, c);
        } else {
            run += c;
        }
    }
    endRun();
    return words;
}

bool HasDelimiter(const Tables& tables, const std::string& word) {
    for (char c : word)
        if (tables.IsDelimiterChar(static_cast<unsigned char>(c)))
            return true;
    return false;
}

void ScanLine(Tables& tables, std::string_view line) {
    const int length = static_cast<int>(line.size());
    std::vector<std::string> words;
    std::string word;
    int position = 1;
    tables.ScannerFlag = 0;
    while (position <= length) {
        const int before = position;
        WordScanner(tables, line, position, word);
        FUZZ_CHECK(position > before && position <= length + 1);  // always progress, never past the end
        FUZZ_CHECK(tables.ScannerFlag == 0 || tables.ScannerFlag == 1);
        if (word.empty())
            continue;
        FUZZ_CHECK(word.find(' ') == std::string::npos);
        FUZZ_CHECK(word.size() == 1 || !HasDelimiter(tables, word));
        words.push_back(word);
    }
    FUZZ_CHECK(position == length + 1);
    FUZZ_CHECK(tables.ScannerFlag == 0);
    FUZZ_CHECK(words == ExpectedWords(tables, line));
}

}  // namespace
}  // namespace minipas::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    minipas::Tables tables;  // one table for all lines, as phase 2 has
    std::size_t start = 0;
    while (start < input.size()) {
        std::size_t end = input.find('\n', start);
        if (end == std::string_view::npos)
            end = input.size();
        if (end > start)  // the scanner is never called on an empty line
            minipas::fuzz::ScanLine(tables, input.substr(start, end - start));
        start = end + 1;
    }
    return 0;
}
