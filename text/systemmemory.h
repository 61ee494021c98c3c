#pragma once
// How much more memory the program can take before the system refuses it
// or starts to kill programs. Plain C++, no Qt.

#include <cstddef>

namespace minipas::files {

// The smaller of the system's available memory (MemAvailable, what can be
// had without swapping) and what the process's address-space limit still
// leaves; the largest std::size_t when neither is known.
std::size_t AvailableMemory();

}  // namespace minipas::files
