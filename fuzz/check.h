// The fuzz targets' one assertion: a broken invariant stops the run with a
// crash, which libFuzzer reports and whose input it keeps.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace minipas::fuzz {

[[noreturn]] inline void InvariantFailed(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: invariant failed: %s\n", file, line, condition);
    std::abort();
}

}  // namespace minipas::fuzz

#define FUZZ_CHECK(condition) \
    ((condition) ? void(0) : ::minipas::fuzz::InvariantFailed(#condition, __FILE__, __LINE__))
