#include "output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

namespace minipas::batch {

Output::Output() {
    if (fcntl(STDOUT_FILENO, F_GETFD) != -1)
        return;
    Fail(errno);  // started with standard output closed (">&-")
    open("/dev/null", O_RDONLY | O_CLOEXEC);  // takes descriptor 1 read-only: a stray write fails too
}

void Output::Write(std::string_view bytes) {
    while (error_.empty() && !bytes.empty()) {
        ssize_t n = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return Fail(n < 0 ? errno : EIO);
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

// A file system may report a failed write-back only at the close.
bool Output::Finish() {
    if (::close(STDOUT_FILENO) != 0 && errno != EINTR)
        Fail(errno);
    return error_.empty();
}

void Output::Fail(int error) {
    if (error_.empty())
        error_ = std::strerror(error);
}

int WriteError(const Output& out) {
    std::cerr << "minipas-batch: write error: " << out.Error() << "\n";
    return 2;
}

}  // namespace minipas::batch
