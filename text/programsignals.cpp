#include "programsignals.h"

#include <csignal>

namespace minipas::process {

void IgnoreWriteSignals() {
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace minipas::process
