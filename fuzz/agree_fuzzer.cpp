// Arbitrary bytes as a source and its starting values: whenever the check
// passes, the source interpreter and the executor of phase 5's text agree
// (the same variables, or both stopped on an unset selector), unless the
// executor says why the text cannot mean the source.
//
// Input: the source, then optionally a NUL byte and three bytes a variable
// in the data segment's order: a flag (odd: set) and the value, low byte
// first. Variables past the input's end start unset.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check.h"
#include "interpreter.h"
#include "pipeline.h"
#include "tables.h"
#include "textpane.h"
#include "texts.h"

namespace minipas::fuzz {
namespace {

std::vector<std::optional<std::int16_t>> StartingValues(std::string_view bytes) {
    std::vector<std::optional<std::int16_t>> start;
    for (std::size_t i = 0; i + 3 <= bytes.size(); i += 3) {
        auto lo = static_cast<unsigned char>(bytes[i + 1]), hi = static_cast<unsigned char>(bytes[i + 2]);
        if (bytes[i] & 1)
            start.push_back(static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | hi << 8)));
        else
            start.push_back(std::nullopt);
    }
    return start;
}

void Check(std::string_view input) {
    std::size_t nul = input.find('\0');
    Tables tables;
    MemoryPanes panes;
    NullHost host;
    PhaseController controller(tables, panes.View(), host);
    panes.memo[minipas::kMemo1].SetText(input.substr(0, nul));
    if (!controller.RunAll())
        return;
    std::string finding;
    std::string differs = CheckAgreement(
        tables, test::PaneLines(panes.memo[minipas::kMemo8]), StartingValues(nul == std::string_view::npos ? "" : input.substr(nul + 1)), &finding);
    if (!differs.empty())
        std::fprintf(stderr, "%s", differs.c_str());
    FUZZ_CHECK(differs.empty());
}

}  // namespace
}  // namespace minipas::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    minipas::fuzz::Check(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
