#include "systemmemory.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <string_view>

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

// How a cgroup's files name its limit, use and droppable cache.
struct CgroupFiles {
    const char* limit;
    const char* usage;
    const char* inactiveFile;  // the key in memory.stat
};
constexpr CgroupFiles kVersion1{"memory.limit_in_bytes", "memory.usage_in_bytes", "total_inactive_file"};
constexpr CgroupFiles kVersion2{"memory.max", "memory.current", "inactive_file"};

// The first number in FILE; kUnknown for "max", a missing file or no number.
std::size_t ReadNumber(const std::string& file) {
    std::ifstream in(file);
    std::size_t value = 0;
    return in >> value ? value : kUnknown;
}

// The value of KEY in a memory.stat file; 0 when missing.
std::size_t StatValue(const std::string& file, std::string_view key) {
    std::ifstream stat(file);
    std::string name;
    std::size_t value = 0;
    while (stat >> name >> value)
        if (name == key)
            return value;
    return 0;
}

// What one cgroup's folder still leaves; kUnknown without a limit.
std::size_t LevelLeft(const std::string& folder, const CgroupFiles& files) {
    const std::size_t limit = ReadNumber(folder + "/" + files.limit);
    const std::size_t usage = ReadNumber(folder + "/" + files.usage);
    if (limit == kUnknown || usage == kUnknown || limit >= kUnknown / 2)
        return kUnknown;
    const std::size_t used = usage - std::min(usage, StatValue(folder + "/memory.stat", files.inactiveFile));
    return limit > used ? limit - used : 0;
}

// The least that FOLDER and each folder above it, up to BASE, leave.
std::size_t HierarchyLeft(const std::string& base, std::string path, const CgroupFiles& files) {
    std::size_t left = kUnknown;
    while (true) {
        left = std::min(left, LevelLeft(base + path, files));
        if (path.empty())
            return left;
        const std::size_t slash = path.find_last_of('/');
        path.resize(slash == std::string::npos ? 0 : slash);
    }
}

// The process's own cgroup text, /proc/self/cgroup.
std::string OwnCgroups() {
    std::ifstream file("/proc/self/cgroup");
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace

// A line is ID:CONTROLLERS:PATH; version 1 names "memory" among the
// controllers, version 2 has ID 0 and none.
std::size_t CgroupMemoryLeft(const std::string& procCgroup, const std::string& root) {
    std::istringstream lines(procCgroup);
    std::string line;
    std::string unified;
    bool hasUnified = false;
    while (std::getline(lines, line)) {
        const std::size_t first = line.find(':');
        const std::size_t second = line.find(':', first + 1);
        if (first == std::string::npos || second == std::string::npos)
            continue;
        const std::string controllers = "," + line.substr(first + 1, second - first - 1) + ",";
        const std::string path = line.substr(second + 1);
        if (controllers.find(",memory,") != std::string::npos)
            return HierarchyLeft(root + "/memory", path, kVersion1);
        if (line.compare(0, first, "0") == 0 && controllers == ",,") {
            unified = path;
            hasUnified = true;
        }
    }
    return hasUnified ? HierarchyLeft(root, unified, kVersion2) : kUnknown;
}

std::size_t AvailableMemory() {
    return std::min({SystemAvailable(), AddressSpaceLeft(), CgroupMemoryLeft(OwnCgroups(), "/sys/fs/cgroup")});
}

}  // namespace minipas::files
