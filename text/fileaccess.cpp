#include "fileaccess.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <climits>
#include <cstdlib>

namespace minipas::files {

namespace {

constexpr int kWaitSliceMs = 100;             // a wait for a slow reader, between looks at the cancel
constexpr std::size_t kPiece = std::size_t{1} << 20;  // the most written at once, between looks at the cancel
constexpr int kNotOwned = -100;  // within this file: a new file cannot have the old one's owner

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

bool Cancelled(const SaveProgress* progress) {
    return progress != nullptr && progress->cancel.load();
}

void Pause(const SaveProgress* progress, SaveStep step) {
    if (progress != nullptr && progress->pause)
        progress->pause(step);
}

// Writes every byte, a piece at a time so that a cancel is seen between
// the pieces; a pipe or device that takes nothing is waited for in short
// slices, for as long as its reader takes or until the cancel.
int WriteAll(int fd, std::string_view bytes, SaveProgress* progress) {
    while (!bytes.empty()) {
        Pause(progress, SaveStep::kPiece);
        if (Cancelled(progress))
            return kCancelled;
        const ssize_t n = ::write(fd, bytes.data(), std::min(bytes.size(), kPiece));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN) {
            pollfd ready{fd, POLLOUT, 0};
            ::poll(&ready, 1, kWaitSliceMs);
            continue;
        }
        if (n <= 0)
            return n < 0 ? Error() : EIO;
        bytes.remove_prefix(static_cast<std::size_t>(n));
        if (progress != nullptr)
            progress->written += static_cast<std::size_t>(n);
    }
    return 0;
}

// SIGPIPE and SIGXFSZ held back from this thread while it writes, so
// that a reader that leaves gives EPIPE and a file size limit EFBIG,
// whatever the process does with the signals; those raised meanwhile are
// taken away before the mask is put back (unless they were held already).
class WriteSignalsHeld {
public:
    WriteSignalsHeld() {
        sigemptyset(&held_);
        sigaddset(&held_, SIGPIPE);
        sigaddset(&held_, SIGXFSZ);
        pthread_sigmask(SIG_BLOCK, &held_, &old_);
    }
    ~WriteSignalsHeld() {
        sigset_t raised;
        sigemptyset(&raised);
        for (int signal : {SIGPIPE, SIGXFSZ})
            if (!sigismember(&old_, signal))
                sigaddset(&raised, signal);
        const timespec none{};
        while (sigtimedwait(&raised, nullptr, &none) > 0) {
        }
        pthread_sigmask(SIG_SETMASK, &old_, nullptr);
    }
    WriteSignalsHeld(const WriteSignalsHeld&) = delete;
    WriteSignalsHeld& operator=(const WriteSignalsHeld&) = delete;

private:
    sigset_t held_{}, old_{};
};

// A pipe opened for writing with no reader fails at once (ENXIO) instead
// of waiting for one.
int WriteStraight(const std::string& path, std::string_view bytes, bool pipe, SaveProgress* progress) {
    Descriptor file(::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.Get() < 0)
        return errno == ENXIO && pipe ? kNoReader : Error();
    if (int error = WriteAll(file.Get(), bytes, progress))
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
int CreateTemporary(const std::string& folder, std::string& temporary, mode_t mode) {
    static std::atomic<unsigned> counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = folder + (folder == "/" ? "" : "/") + ".minipas-" + std::to_string(getpid()) + "-" +
                    std::to_string(++counter);
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// The old file's owner and group (when they are not the new file's
// already: only root may give a file away) and then its permissions, which
// a change of owner may have cut.
int TakeOwnerAndMode(int fd, const struct stat& old) {
    struct stat now {};
    if (::fstat(fd, &now) != 0)
        return Error();
    if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) && ::fchown(fd, old.st_uid, old.st_gid) != 0)
        return Error();
    return ::fchmod(fd, old.st_mode & 07777) == 0 ? 0 : Error();
}

// Puts the written bytes on the disk. A cancel that came while the disk
// took its time is honoured all the same: the caller rolls back.
int Sync(int fd, SaveProgress* progress) {
    Pause(progress, SaveStep::kSync);
    if (::fsync(fd) != 0)
        return Error();
    return Cancelled(progress) ? kCancelled : 0;
}

int WriteTemporary(int fd, std::string_view bytes, SaveProgress* progress) {
    if (int error = WriteAll(fd, bytes, progress))
        return error;
    return Sync(fd, progress);
}

// From `from`'s start to its end into `to` at its start; false on a failure.
bool CopyBytes(int from, int to) {
    if (::lseek(from, 0, SEEK_SET) != 0 || ::lseek(to, 0, SEEK_SET) != 0)
        return false;
    char buffer[1 << 16];
    off_t size = 0;
    for (;;) {
        const ssize_t n = ::read(from, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        if (WriteAll(to, std::string_view(buffer, static_cast<std::size_t>(n)), nullptr) != 0)
            return false;
        size += n;
    }
    return ::ftruncate(to, size) == 0 && ::fsync(to) == 0;
}

// The file's bytes replaced by `bytes` where they stand, and put on the disk.
int Overwrite(int fd, std::string_view bytes, SaveProgress* progress) {
    if (::lseek(fd, 0, SEEK_SET) != 0)
        return Error();
    if (int error = WriteAll(fd, bytes, progress))
        return error;
    if (::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0)
        return Error();
    return Sync(fd, progress);
}

// The file rewritten where it stands, so that every name of it and its
// owner stay: its old bytes are first copied beside it (readable by the
// saver only) and put back if the new ones do not all reach the disk.
// The copy goes once the file holds the one or the other whole; it stays
// only when even putting back failed, the old bytes then kept in it.
int WriteInPlace(const std::string& path, std::string_view bytes, SaveProgress* progress) {
    Descriptor file(::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (file.Get() < 0)
        return errno == EACCES ? kNoCopyRoom : Error();
    std::string copyPath;
    Descriptor copy(CreateTemporary(Folder(path), copyPath, 0600));
    if (copy.Get() < 0)
        return kNoCopyRoom;
    Descriptor copyRead(::open(copyPath.c_str(), O_RDONLY | O_CLOEXEC));
    if (copyRead.Get() < 0 || !CopyBytes(file.Get(), copy.Get())) {
        ::unlink(copyPath.c_str());
        return kNoCopyRoom;
    }
    if (Cancelled(progress)) {  // while the copy was made: nothing to put back
        ::unlink(copyPath.c_str());
        return kCancelled;
    }
    const int error = Overwrite(file.Get(), bytes, progress);
    if (error == 0 || CopyBytes(copyRead.Get(), file.Get()))
        ::unlink(copyPath.c_str());
    return error;
}

// Returns kNotOwned when the new file cannot take the old one's owner.
int ReplaceFile(const std::string& path, std::string_view bytes, const struct stat* old, SaveProgress* progress) {
    std::string temporary;
    Descriptor file(CreateTemporary(Folder(path), temporary, 0666));
    if (file.Get() < 0)
        return Error();
    int error = old != nullptr ? TakeOwnerAndMode(file.Get(), *old) : 0;
    if (error == EPERM)
        error = kNotOwned;
    if (error == 0)
        error = WriteTemporary(file.Get(), bytes, progress);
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

int SaveHeld(const std::string& path, std::string_view bytes, SaveProgress* progress) {
    errno = 0;
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return errno == ENOENT ? ReplaceFile(path, bytes, nullptr, progress) : Error();  // a new file
    if (S_ISDIR(status.st_mode))
        return EISDIR;
    if (!S_ISREG(status.st_mode))
        return WriteStraight(path, bytes, S_ISFIFO(status.st_mode), progress);
    if (::access(path.c_str(), W_OK) != 0)  // a read-only file stays, though its folder would allow a rename
        return Error();
    const std::string target = Resolved(path);
    if (status.st_nlink > 1)  // a rename would split its names
        return WriteInPlace(target, bytes, progress);
    const int error = ReplaceFile(target, bytes, &status, progress);
    return error == kNotOwned ? WriteInPlace(target, bytes, progress) : error;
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
    return ReadToLimit(file.Get(), limit, bytes);  // to one byte past the limit for a file that grew
}

int ReadToLimit(int fd, std::size_t limit, std::string& bytes) {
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

int SaveFile(const std::string& path, std::string_view bytes, SaveProgress* progress) {
    WriteSignalsHeld held;
    return SaveHeld(path, bytes, progress);
}

}  // namespace minipas::files
