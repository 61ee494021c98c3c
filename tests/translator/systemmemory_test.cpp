/*
 * Checks files::CgroupMemoryLeft against fake cgroup trees written to a temporary folder. Each
 * case gives the text of a process cgroup list and the files of a tree, and expects the bytes left
 * under the memory limit, or kNone when no limit applies. CgroupTree builds the tree and removes
 * it when the case ends.
 */
#include "systemmemory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <map>

#include <unistd.h>

namespace minipas::test {
namespace {

namespace fs = std::filesystem;
constexpr std::size_t kMiB = 1 << 20;
// This is the expected result whenever no memory limit is found.
constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

// A cgroup file system in a folder of its own: each file's path under the
// root and its text.
class CgroupTree {
public:
    // The folder name carries the process id, so two test processes never write into the same
    // tree.
    explicit CgroupTree(const std::map<std::string, std::string>& files)
        : root(fs::temp_directory_path() / ("minipas-cgroup-" + std::to_string(::getpid()))) {
        // Anything left from an earlier run is cleared first, so each case sees only its own
        // files.
        fs::remove_all(root);
        for (const auto& [path, text] : files) {
            // Nested paths such as "memory/box/..." need their parent folders made before the file
            // is written.
            fs::create_directories((root / path).parent_path());
            std::ofstream(root / path) << text;
        }
    }
    ~CgroupTree() { fs::remove_all(root); }
    std::string Root() const { return root.string(); }

private:
    fs::path root;
};

// Writes n MiB as a byte count with a trailing newline.
std::string MiB(std::size_t n) { return std::to_string(n * kMiB) + "\n"; }

// Worked cases: v2 gives 300 - (100 - 20 inactive_file) = 220 MiB. A parent with 150 - 120 = 30
// beats the child's 200. The v1 case takes total_inactive_file, not inactive_file, giving 300 -
// (50 - 10) = 260, and the parent's huge limit does not bind. Use over the limit gives 0.
TEST(SystemMemoryTest, CgroupLimitLessItsUse) {
    const struct {
        const char* name;
        std::string procCgroup;
        std::map<std::string, std::string> files;
        std::size_t left;
    } cases[] = {
        {"v2: limit less use, the droppable cache not counted", "0::/user/app\n",
         {{"user/app/memory.max", MiB(300)}, {"user/app/memory.current", MiB(100)},
          {"user/app/memory.stat", "anon 1\ninactive_file " + MiB(20)}},
         220 * kMiB},
        {"v2: a tighter limit above", "0::/user/app\n",
         {{"user/app/memory.max", MiB(300)}, {"user/app/memory.current", MiB(100)},
          {"user/memory.max", MiB(150)}, {"user/memory.current", MiB(120)}},
         30 * kMiB},
        {"v2: no limit", "0::/app\n", {{"app/memory.max", "max\n"}, {"app/memory.current", MiB(5)}}, kNone},
        {"v2: use past the limit", "0::/app\n", {{"app/memory.max", MiB(10)}, {"app/memory.current", MiB(11)}}, 0},
        {"v1 among other controllers", "5:cpu,cpuacct:/\n4:memory:/box\n0::/\n",
         {{"memory/box/memory.limit_in_bytes", MiB(300)}, {"memory/box/memory.usage_in_bytes", MiB(50)},
          {"memory/box/memory.stat", "inactive_file 7\ntotal_inactive_file " + MiB(10)},
          {"memory/memory.limit_in_bytes", "9223372036854771712\n"}, {"memory/memory.usage_in_bytes", MiB(900)}},
         260 * kMiB},
        {"v1 in a container: its own cgroup is the root", "4:memory:/outer/box\n",
         {{"memory/memory.limit_in_bytes", MiB(64)}, {"memory/memory.usage_in_bytes", MiB(4)}}, 60 * kMiB},
        {"no memory cgroup", "1:cpu:/\n", {{"memory/memory.limit_in_bytes", MiB(1)}}, kNone},
        {"nothing readable", "", {}, kNone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CgroupTree tree(c.files);
        // In the container case the listed path "/outer/box" does not exist under the root, and
        // the root's own files give 64 - 4 = 60 MiB.
        EXPECT_EQ(c.left, files::CgroupMemoryLeft(c.procCgroup, tree.Root()));
    }
}

}  // namespace
}  // namespace minipas::test
