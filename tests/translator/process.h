// minipas-batch run as a real process, for the tests that drive it.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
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

// A file in the temporary folder of this test process alone: ctest runs
// the tests in parallel, each in a process of its own.
inline std::string TempFile(const std::string& name) {
    return ::testing::TempDir() + "minipas-" + std::to_string(getpid()) + "-" + name;
}

struct Outcome {
    int status;
    std::string out, err;
};

// Runs minipas-batch with the arguments (a shell word list), its standard
// input piped from the input command when one is given.
inline Outcome Batch(const std::string& arguments, const std::string& input = "") {
    std::string out = TempFile("out"), err = TempFile("err");
    std::string command = (input.empty() ? "" : input + " | ") + std::string(MINIPAS_BATCH) + " " +
                          arguments + " >" + out + " 2>" + err;
    int raw = std::system(command.c_str());
    Outcome r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(out), ReadFile(err)};
    std::remove(out.c_str());
    std::remove(err.c_str());
    return r;
}

}  // namespace minipas::test
