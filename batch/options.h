#pragma once
// minipas-batch's command line: the options, what they mean together, and
// the exit statuses every mode returns.

#include <optional>
#include <string>
#include <vector>

#include "output.h"
#include "sourcetext.h"

namespace minipas::batch {

constexpr int kExitClean = 0;       // phase 4 found no error
constexpr int kExitSyntax = 1;      // phase 4 found an error
constexpr int kExitUsage = 2;       // bad arguments, an unreadable or refused file, lost output, no memory left
constexpr int kExitRunStopped = 3;  // --run: the assembler text stopped before its end

struct Options {
    std::string pane = "8";  // a save code (SaveCodes in panefile.h)
    bool paneGiven = false;
    std::optional<bool> utf8;  // not given: UTF-8 exactly when the output is a terminal
    SourceEncoding encoding = SourceEncoding::kAuto;
    bool check = false;
    bool verbose = false;
    std::vector<std::string> files;
    bool run = false;
    std::vector<std::string> sets;  // --run's NAME=VALUE, as given
    bool tree = false;
    bool grammar = false;    // --grammar: the syntax diagrams, no file
    bool flowchart = false;  // --flowchart: one file's flowchart

    // Whether to write UTF-8 with LF line ends.
    bool Utf8Output() const;
};

// Says a usage error on standard error; returns kExitUsage.
int UsageError(const std::string& message);

// Returns -1 when the arguments are good, else the exit status (--help and
// --version have written their text). Options may stand anywhere; "--"
// ends them.
int ParseArguments(int argc, char** argv, Options& options, Output& out);

}  // namespace minipas::batch
