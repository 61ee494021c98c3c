// Source bytes read in each of the three ways: Windows-1251 takes them as
// they are; UTF-8 gives at most as many bytes, which lead back to the
// input without its byte-order mark; a refusal names a place inside the
// text; and "auto" does what the detected encoding does.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "check.h"
#include "codepage.h"
#include "sourcetext.h"

namespace minipas::fuzz {
namespace {

// What one way of reading gives: the text, or the problem as a string.
std::string Read(std::string_view input, SourceEncoding encoding) {
    std::string text(input);
    SourceProblem problem;
    const bool ok = DecodeSource(text, encoding, problem);
    if (encoding == SourceEncoding::kWindows1251)
        FUZZ_CHECK(ok && text == input);
    if (!ok) {
        FUZZ_CHECK(problem.kind != SourceProblem::kNone);
        FUZZ_CHECK(problem.line >= 1 && problem.column >= 1);
        FUZZ_CHECK(static_cast<std::size_t>(problem.line + problem.column) <= input.size() + 2);
        return "problem " + std::to_string(problem.kind) + " " + std::to_string(problem.line) + ":" +
               std::to_string(problem.column) + " " + std::to_string(problem.character);
    }
    FUZZ_CHECK(problem.kind == SourceProblem::kNone);
    FUZZ_CHECK(text.size() <= input.size());
    return "text " + text;
}

void CheckUtf8(std::string_view input) {
    const std::string read = Read(input, SourceEncoding::kUtf8);
    if (read.rfind("text ", 0) != 0)
        return;
    std::string_view unmarked = input;
    if (unmarked.substr(0, 3) == "\xEF\xBB\xBF")
        unmarked.remove_prefix(3);
    FUZZ_CHECK(ToUtf8(std::string_view(read).substr(5)) == unmarked);  // nothing lost or changed
}

}  // namespace
}  // namespace minipas::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using minipas::SourceEncoding;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    minipas::fuzz::Read(input, SourceEncoding::kWindows1251);
    minipas::fuzz::CheckUtf8(input);
    const SourceEncoding detected = minipas::DetectSourceEncoding(input.data(), input.size());
    FUZZ_CHECK(detected != SourceEncoding::kAuto);
    FUZZ_CHECK(minipas::fuzz::Read(input, SourceEncoding::kAuto) == minipas::fuzz::Read(input, detected));
    return 0;
}
