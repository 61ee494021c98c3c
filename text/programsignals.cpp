#include "programsignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace minipas::process {

namespace {

constexpr int kEndingSignals[] = {SIGTERM, SIGINT, SIGHUP};
int noticeEnd = -1;  // the pipe's writing end, for the handler

// Only what is safe in a handler: one write, errno kept. A full pipe
// already holds a signal for the event loop to act on.
void Notice(int signal) {
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(noticeEnd, &number, 1);
    errno = saved;
}

bool Ignored(int signal) {
    struct sigaction now {};
    return ::sigaction(signal, nullptr, &now) == 0 && now.sa_handler == SIG_IGN;
}

}  // namespace

void IgnoreWriteSignals() {
    ::signal(SIGPIPE, SIG_IGN);
    ::signal(SIGXFSZ, SIG_IGN);
}

int CatchEndingSignals() {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return -1;
    noticeEnd = ends[1];
    struct sigaction action {};
    action.sa_handler = Notice;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : kEndingSignals)
        if (!Ignored(signal))
            ::sigaction(signal, &action, nullptr);
    return ends[0];
}

int TakeEndingSignal(int fd) {
    unsigned char number = 0;
    ssize_t n = 0;
    do
        n = ::read(fd, &number, 1);
    while (n < 0 && errno == EINTR);
    return n == 1 ? number : 0;
}

void EndBy(int signal) {
    ::signal(signal, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal);
    std::_Exit(128 + signal);  // not reached: the signal ends the program
}

}  // namespace minipas::process
