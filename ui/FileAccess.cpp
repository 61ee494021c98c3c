#include "FileAccess.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace minipas::files {

namespace {

constexpr int kPipeWaitMs = 10000;  // how long a slow reader of a pipe is waited for

// An open descriptor, closed when it goes out of scope (an exception too).
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }
    // Closes now, for the error that the close may report.
    int Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0 || errno == EINTR ? 0 : errno;
    }

private:
    int fd_;
};

int Error() {
    return errno != 0 ? errno : EIO;
}

int CheckKindAndSize(const struct stat& status, std::size_t limit) {
    if (!S_ISREG(status.st_mode))
        return kNotRegular;
    return static_cast<std::uintmax_t>(status.st_size) > limit ? kTooLarge : 0;
}

// Reads to the end, or to one byte past the limit for a file that grew.
int ReadAll(int fd, std::size_t limit, std::string& bytes) {
    char buffer[1 << 16];
    while (bytes.size() <= limit) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Error();
        if (n == 0)
            return 0;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return kTooLarge;
}

// Writes every byte; a pipe or device that takes nothing for a while
// ends the write instead of holding the window.
int WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN) {
            pollfd ready{fd, POLLOUT, 0};
            if (::poll(&ready, 1, kPipeWaitMs) == 0)
                return kTimedOut;
            continue;
        }
        if (n <= 0)
            return n < 0 ? Error() : EIO;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

// A pipe opened for writing with no reader fails at once (ENXIO) instead
// of waiting for one.
int WriteStraight(const std::string& path, std::string_view bytes, bool pipe) {
    Descriptor file(::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.Get() < 0)
        return errno == ENXIO && pipe ? kNoReader : Error();
    if (int error = WriteAll(file.Get(), bytes))
        return error;
    return file.Close();
}

std::string Folder(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A new file beside the target, under a short name of its own, so that a
// name near the longest allowed still leaves room.
int CreateTemporary(const std::string& folder, std::string& temporary) {
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = folder + (folder == "/" ? "" : "/") + ".minipas-" + std::to_string(getpid()) + "-" +
                    std::to_string(++counter);
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

int WriteTemporary(int fd, std::string_view bytes, const struct stat* old) {
    if (old != nullptr && ::fchmod(fd, old->st_mode & 07777) != 0)  // the old file's permissions
        return Error();
    if (int error = WriteAll(fd, bytes))
        return error;
    return ::fsync(fd) == 0 ? 0 : Error();
}

int ReplaceFile(const std::string& path, std::string_view bytes, const struct stat* old) {
    std::string temporary;
    Descriptor file(CreateTemporary(Folder(path), temporary));
    if (file.Get() < 0)
        return Error();
    int error = WriteTemporary(file.Get(), bytes, old);
    if (error == 0)
        error = file.Close();
    if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0)
        error = Error();
    if (error != 0)
        ::unlink(temporary.c_str());
    return error;
}

// The file a link names, or the path itself.
std::string Resolved(const std::string& path) {
    char* real = ::realpath(path.c_str(), nullptr);
    if (real == nullptr)
        return path;
    std::string resolved = real;
    std::free(real);
    return resolved;
}

}  // namespace

int ReadRegularFile(const std::string& path, std::size_t limit, std::string& bytes) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return Error();
    if (int error = CheckKindAndSize(status, limit))
        return error;
    // Non-blocking, for a file swapped for a pipe since the look above.
    Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.Get() < 0)
        return Error();
    if (::fstat(file.Get(), &status) != 0)
        return Error();
    if (int error = CheckKindAndSize(status, limit))
        return error;
    bytes.clear();
    bytes.reserve(static_cast<std::size_t>(status.st_size));
    return ReadAll(file.Get(), limit, bytes);
}

int SaveFile(const std::string& path, std::string_view bytes) {
    errno = 0;
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return errno == ENOENT ? ReplaceFile(path, bytes, nullptr) : Error();  // a new file
    if (S_ISDIR(status.st_mode))
        return EISDIR;
    if (!S_ISREG(status.st_mode))
        return WriteStraight(path, bytes, S_ISFIFO(status.st_mode));
    if (::access(path.c_str(), W_OK) != 0)  // a read-only file stays, though its folder would allow a rename
        return Error();
    return ReplaceFile(Resolved(path), bytes, &status);
}

}  // namespace minipas::files
