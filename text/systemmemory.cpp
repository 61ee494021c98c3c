#include "systemmemory.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <string>

namespace minipas::files {

namespace {

constexpr std::size_t kUnknown = std::numeric_limits<std::size_t>::max();

// MemAvailable from /proc/meminfo, given there in KiB.
std::size_t SystemAvailable() {
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    std::size_t kib = 0;
    while (meminfo >> key >> kib)
        if (key == "MemAvailable:")
            return kib * 1024;
        else
            meminfo.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    return kUnknown;
}

// The address-space limit less what the process has mapped already.
std::size_t AddressSpaceLeft() {
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return kUnknown;
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    statm >> pages;
    const std::size_t mapped = pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return limit.rlim_cur > mapped ? limit.rlim_cur - mapped : 0;
}

}  // namespace

std::size_t AvailableMemory() {
    return std::min(SystemAvailable(), AddressSpaceLeft());
}

}  // namespace minipas::files
