// minipas-batch: translates one source file the way the run-all command of
// the window does, and writes what the saving window would write for one
// pane to standard output. The options are read (options.h), the source
// read and decoded (source.h), the mode run on panes that keep only what
// it writes (modes.h, panes.h), and every write checked (output.h).
#include <csignal>
#include <iostream>
#include <new>

#include "modes.h"
#include "options.h"
#include "output.h"
#include "pictures.h"

namespace {

using namespace minipas::batch;

// A failed write of any kind outranks what the check found.
int Finish(Output& out, int status) {
    return out.Finish() ? status : WriteError(out);
}

// Memory ran out partway (a capped address space, a full machine): all the
// run had made was freed on the way here, so the line can be written.
// What went to standard output before stays there.
int OutOfMemory() {
    std::cerr << "minipas-batch: out of memory\n";
    return kExitUsage;
}

int RunMode(const Options& options, Output& out) {
    if (options.check)
        return CheckFiles(options, out);
    if (options.run)
        return RunProgram(options, out);
    if (options.tree)
        return WriteTree(options, out);
    if (options.grammar)
        return WriteGrammar(out);
    if (options.flowchart)
        return WriteFlowchart(options, out);
    return WritePane(options, out);
}

}  // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    // A reader that leaves and a file size limit make the writes fail
    // (EPIPE, EFBIG) and give the write error, instead of ending the run
    // with no word.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    Output out;
    Options options;
    try {
        if (int status = ParseArguments(argc, argv, options, out); status >= 0)
            return status == kExitClean ? Finish(out, status) : status;  // --help, --version, or a usage error
        return Finish(out, RunMode(options, out));
    } catch (const std::bad_alloc&) {
        return OutOfMemory();
    }
}
