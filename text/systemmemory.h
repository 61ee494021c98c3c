#pragma once
// How much more memory the program can take before the system refuses it
// or starts to kill programs. Plain C++, no Qt.

#include <cstddef>
#include <string>

namespace minipas::files {

// The smallest of the system's available memory (MemAvailable, what can be
// had without swapping), what the process's address-space limit still
// leaves and what its memory cgroup's limit still leaves; the largest
// std::size_t when none is known.
std::size_t AvailableMemory();

// What the memory cgroups of a process still leave, read from its
// /proc/PID/cgroup text and the cgroup file system mounted at ROOT: the
// least, over the process's cgroup and each cgroup above it, of the limit
// less the use (the page cache that can be dropped not counted as used).
// Version 1 (a "memory" line: ROOT/memory/PATH/memory.limit_in_bytes) and
// version 2 (the "0::" line: ROOT/PATH/memory.max). A level whose folder is
// missing (a container sees its own cgroup as ROOT) is left out; the
// largest std::size_t when no level has a limit.
std::size_t CgroupMemoryLeft(const std::string& procCgroup, const std::string& root);

}  // namespace minipas::files
