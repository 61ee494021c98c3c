#include "source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iostream>

#include "fileaccess.h"

namespace minipas::batch {

namespace {

const std::string kTooLarge = "the source is larger than 64 MiB, the most that minipas-batch translates";
const char kUtf16Mark[] = "the file is UTF-16 (it starts with a UTF-16 byte-order mark): save it as UTF-8 or Windows-1251";
const char kUtf16Nuls[] = "the file is UTF-16 (every other byte is NUL): save it as UTF-8 or Windows-1251";
const std::string kNoWriter = "a named pipe that no program writes into";

// The stream to its end; a larger one than the translator takes is told
// apart without being held whole.
bool ReadStream(int in, std::string& text, std::string& error) {
    const int failure = files::ReadToLimit(in, kMaxSourceBytes, text);
    if (failure != 0)
        error = failure == files::kTooLarge ? kTooLarge : std::strerror(failure);
    return failure == 0;
}

// A named pipe is opened without waiting for a writer; one with nothing
// to read and no writer (a read gives the end at once) is refused rather
// than taken for an empty program. One with a writer is read to its end.
bool CheckPipeHasWriter(int in, std::string& text, std::string& error) {
    char first[1 << 12];
    ssize_t n;
    while ((n = ::read(in, first, sizeof first)) < 0 && errno == EINTR) {
    }
    if (n == 0) {
        error = kNoWriter;
        return false;
    }
    if (n > 0)
        text.append(first, static_cast<std::size_t>(n));
    else if (errno != EAGAIN) {
        error = std::strerror(errno);
        return false;
    }
    ::fcntl(in, F_SETFL, ::fcntl(in, F_GETFL) & ~O_NONBLOCK);  // a writer is there: wait for its bytes
    return true;
}

// A regular file over the limit is refused by its size, before a byte of it
// is read.
bool ReadSource(const std::string& file, std::string& text, std::string& error) {
    int in = file == "-" ? STDIN_FILENO : ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (in < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat status {};
    bool ok = true;
    if (::fstat(in, &status) == 0 && S_ISREG(status.st_mode) &&
        static_cast<std::uintmax_t>(status.st_size) > kMaxSourceBytes) {
        error = kTooLarge;
        ok = false;
    } else if (in != STDIN_FILENO && S_ISFIFO(status.st_mode)) {
        ok = CheckPipeHasWriter(in, text, error);
    } else if (in != STDIN_FILENO) {
        ::fcntl(in, F_SETFL, ::fcntl(in, F_GETFL) & ~O_NONBLOCK);
    }
    if (ok) {
        if (S_ISREG(status.st_mode))
            text.reserve(static_cast<std::size_t>(status.st_size));  // one buffer, never grown and copied
        ok = ReadStream(in, text, error);
    }
    if (in != STDIN_FILENO)
        ::close(in);
    return ok;
}

// Why a source was refused, and where.
std::string Describe(const SourceProblem& problem) {
    switch (problem.kind) {
    case SourceProblem::kTooLarge: return kTooLarge;
    case SourceProblem::kUtf16Mark: return kUtf16Mark;
    case SourceProblem::kUtf16Nuls: return kUtf16Nuls;
    default: break;
    }
    const std::string place = "line " + std::to_string(problem.line) + ", column " + std::to_string(problem.column) + ": ";
    if (problem.kind == SourceProblem::kInvalidUtf8)
        return place + "not valid UTF-8";
    return place + "the character U+" + ProblemCode(problem) +
           " is not in Windows-1251 (--encoding cp1251 reads the file as Windows-1251)";
}

}  // namespace

bool ReadOrSay(const std::string& file, SourceEncoding encoding, std::string& source) {
    std::string error;
    if (ReadSource(file, source, error)) {
        SourceProblem problem;
        if (TakeSource(source, encoding, problem))
            return true;
        error = Describe(problem);
    }
    std::cerr << "minipas-batch: cannot read '" << file << "': " << error << "\n";
    return false;
}

}  // namespace minipas::batch
