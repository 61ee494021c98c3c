// Files and processes for the tests: a folder of its own for each test,
// removed with all it holds, and minipas-batch run as a real process.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace minipas::test {

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A new folder in the temporary folder, removed with everything in it
// when the object goes: no test leaves a file behind, and tests that run
// in parallel never share one.
class TempDir {
public:
    TempDir() {
        std::string pattern = ::testing::TempDir() + "minipas-XXXXXX";
        if (!mkdtemp(pattern.data()))
            ADD_FAILURE() << "cannot make a temporary folder";
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

struct Outcome {
    int status;
    std::string out, err;
};

// Runs minipas-batch with the arguments (a shell word list), its standard
// input piped from the input command when one is given.
inline Outcome Batch(const std::string& arguments, const std::string& input = "") {
    TempDir dir;
    std::string out = dir.File("out"), err = dir.File("err");
    std::string command = (input.empty() ? "" : input + " | ") + std::string(MINIPAS_BATCH) + " " +
                          arguments + " >" + out + " 2>" + err;
    int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(out), ReadFile(err)};
}

}  // namespace minipas::test
