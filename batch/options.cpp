/*
 * Reads minipas-batch's command line into Options with getopt_long: TakeOption maps each option as
 * it comes, the remaining arguments become the files, and then the combinations of modes are
 * checked. Every step returns -1 when all is good and otherwise an exit status, so the first
 * problem ends parsing. A usage error goes to standard error through UsageError and gives
 * kExitUsage. --help and --version write through the Output and give kExitClean.
 */
#include "options.h"

#include <getopt.h>
#include <unistd.h>

#include <iostream>
#include <utility>

#include "panefile.h"

namespace minipas::batch {

namespace {

// The text --help writes through the Output; TakeOption writes it at once, whatever else the
// command line holds.
const char kUsage[] =
    "usage: minipas-batch [--pane CODE] [--utf8 | --cp1251] [--encoding ENC] FILE\n"
    "       minipas-batch --check [--verbose] [--encoding ENC] FILE...\n"
    "       minipas-batch --run [--set NAME=VALUE]... [--utf8 | --cp1251] [--encoding ENC] FILE\n"
    "       minipas-batch --tree [--utf8 | --cp1251] [--encoding ENC] FILE\n"
    "       minipas-batch --grammar\n"
    "       minipas-batch --flowchart [--encoding ENC] FILE\n"
    "\n"
    "Translates FILE (\"-\" reads standard input) through the five phases, as\n"
    "the run-all command (F10) of the window does, and writes one pane to\n"
    "standard output: to a terminal in UTF-8 with LF line ends, to a file or a\n"
    "pipe byte for byte as the saving window would (Windows-1251, CR LF).\n"
    "\n"
    "  --pane CODE     1 source, 2 formatted text, 3 words, 456 lexical report,\n"
    "                  7 error message, 8 assembler text (the default)\n"
    "  --utf8          write UTF-8 with LF line ends, wherever the output goes\n"
    "  --cp1251        write Windows-1251 with CR LF, wherever the output goes\n"
    "  --encoding ENC  read FILE as cp1251, utf8, or auto (the default: UTF-8\n"
    "                  when it starts with a byte-order mark, or is valid UTF-8\n"
    "                  with bytes over 127; else Windows-1251)\n"
    "  --check         check every FILE and write, in UTF-8, one line for each\n"
    "                  faulty one: FILE:LINE:COL: error: MESSAGE\n"
    "  --verbose       with --check, also FILE: ok for each clean one\n"
    "  --run           when the check passes, run the assembler text and write\n"
    "                  each data-segment variable as NAME=VALUE (signed\n"
    "                  decimal, or ? when unset), in the data segment's order\n"
    "  --set NAME=VALUE  the starting value of a variable for --run (-32768 to\n"
    "                  32767, or ?); NAME is upper-cased as the source is\n"
    "  --tree          write the tree the syntax check walked, one node a line:\n"
    "                  two spaces a level, the rule, [FIRST-LAST] word numbers,\n"
    "                  a colon and the words; after an error a last line\n"
    "                  FILE:LINE:COL: and what the check expected there\n"
    "  --grammar       write the syntax diagrams of the grammar the check walks,\n"
    "                  as SVG (UTF-8)\n"
    "  --flowchart     write the flowchart of FILE's program as SVG (UTF-8): a\n"
    "                  box for each assignment, a decision for each CASE with a\n"
    "                  branch for each label and one for no label matched;\n"
    "                  after a syntax error nothing is written\n"
    "  --help          show this text\n"
    "  --version       show the version\n"
    "\n"
    "A UTF-8 source with a character that Windows-1251 lacks is refused, and so\n"
    "are a UTF-16 source and a source larger than 64 MiB: nothing is translated\n"
    "or written. A named pipe that no program writes into is not waited for.\n"
    "\n"
    "Exit status: 0 no syntax error, 1 a syntax error (its message also goes\n"
    "to standard error; with --check, in any file), 2 a usage error, a file\n"
    "that cannot be read or is refused (with --check the other files are\n"
    "still checked), standard output that could not be written, or memory\n"
    "that ran out (the run ends there: \"out of memory\"), 3 a --run that\n"
    "stopped before the program's end (its message goes to standard error).\n";

}  // namespace

// With neither --utf8 nor --cp1251 given, isatty decides: a terminal gets UTF-8 with LF, while a
// file or a pipe gets the bytes as the saving window writes them.
bool Options::Utf8Output() const {
    return utf8.value_or(isatty(STDOUT_FILENO) == 1);
}

// Always returns kExitUsage, which is not negative, so a caller that passes the status on stops
// there.
int UsageError(const std::string& message) {
    std::cerr << "minipas-batch: " << message << "\n" << "Try 'minipas-batch --help'.\n";
    return kExitUsage;
}

namespace {

// The match is exact and case-sensitive, so "UTF8" is refused; on a refused name the encoding is
// left as it was and false is returned.
bool ParseEncoding(const std::string& name, SourceEncoding& encoding) {
    static const std::pair<const char*, SourceEncoding> kNames[] = {
        {"auto", SourceEncoding::kAuto},
        {"cp1251", SourceEncoding::kWindows1251},
        {"utf8", SourceEncoding::kUtf8},
    };
    for (const auto& [text, value] : kNames)
        if (name == text) {
            encoding = value;
            return true;
        }
    return false;
}

// Each long option's val is one of these letters, which getopt_long returns for it and puts in
// optopt when its value is missing. The letters are codes only: the short-option string accepts
// none of them.
enum OptionCode {
    kPane = 'p', kUtf8 = 'u', kCp1251 = 'w', kEncoding = 'e', kCheck = 'c', kVerbose = 'v',
    kHelp = 'h', kVersion = 'V', kRun = 'r', kSet = 's', kTree = 't', kGrammar = 'g', kFlowchart = 'f',
};
// The all-zero entry ends the table for getopt_long; with the flag pointer null it returns val.
const option kLongOptions[] = {
    {"pane", required_argument, nullptr, kPane},   {"utf8", no_argument, nullptr, kUtf8},
    {"cp1251", no_argument, nullptr, kCp1251},     {"encoding", required_argument, nullptr, kEncoding},
    {"check", no_argument, nullptr, kCheck},       {"verbose", no_argument, nullptr, kVerbose},
    {"help", no_argument, nullptr, kHelp},         {"version", no_argument, nullptr, kVersion},
    {"run", no_argument, nullptr, kRun},           {"set", required_argument, nullptr, kSet},
    {"tree", no_argument, nullptr, kTree},         {"grammar", no_argument, nullptr, kGrammar},
    {"flowchart", no_argument, nullptr, kFlowchart},
    {nullptr, 0, nullptr, 0},
};

// What an option that lacks its value needs.
const char* Needs(int code) {
    // Only --encoding, --set and --pane take a value, so every other code gets the --pane text.
    return code == kEncoding ? "--encoding needs cp1251, utf8 or auto"
           : code == kSet    ? "--set needs NAME=VALUE"
                             : "--pane needs a code";
}

// One option; returns -1 when it is good, else the exit status.
int TakeOption(int code, Options& options, Output& out) {
    // Once a case returns a status of 0 or more, later arguments are never read: "--help --bogus"
    // writes the usage text, while "--bogus --help" is a usage error.
    switch (code) {
    case kHelp: out.Write(kUsage); return kExitClean;
    case kVersion: out.Write("minipas-batch " MINIPAS_VERSION "\n"); return kExitClean;
    case kUtf8: options.utf8 = true; return -1;  // the last of --utf8 and --cp1251 counts
    case kCp1251: options.utf8 = false; return -1;
    case kCheck: options.check = true; return -1;
    case kVerbose: options.verbose = true; return -1;
    case kRun: options.run = true; return -1;
    // Kept as written; SetStartingValues checks the name and value only when --run executes.
    case kSet: options.sets.push_back(optarg); return -1;
    case kTree: options.tree = true; return -1;
    case kGrammar: options.grammar = true; return -1;
    case kFlowchart: options.flowchart = true; return -1;
    case kEncoding:
        // A refused name leaves options.encoding at its earlier value; the usage error ends the
        // run anyway.
        if (ParseEncoding(optarg, options.encoding))
            return -1;
        return UsageError(std::string("unknown encoding '") + optarg + "' (cp1251, utf8 or auto)");
    case kPane:
        // paneGiven is set even for "--pane 8", which equals the default, so the later mode checks
        // still refuse --pane with --check, --run, --tree or the pictures.
        options.pane = optarg, options.paneGiven = true;
        return FindSaveCode(options.pane) ? -1 : UsageError("unknown pane code '" + options.pane + "'");
    }
    // No code from kLongOptions lands here; ':' and '?' are handled before TakeOption is called.
    return -1;
}

// --grammar and --flowchart write SVG in UTF-8 and nothing else; --grammar
// reads no file. Returns -1 when the options agree with them.
int CheckPictureOptions(const Options& options) {
    if (!options.grammar && !options.flowchart)
        return -1;
    if (options.grammar && options.flowchart)
        return UsageError("--grammar and --flowchart go one at a time");
    // options.utf8 tests true whenever the optional holds a value, so --cp1251 (false) is refused
    // as well as --utf8, which is why the message names both.
    if (options.paneGiven || options.utf8 || options.check || options.run || options.tree)
        return UsageError(std::string(options.grammar ? "--grammar" : "--flowchart") +
                          " writes SVG: leave out --pane, --utf8, --cp1251, --check, --run and --tree");
    // ParseArguments fills options.files before calling this, so any file operand is seen here.
    if (options.grammar && !options.files.empty())
        return UsageError("--grammar reads no file");
    return -1;
}

}  // namespace

int ParseArguments(int argc, char** argv, Options& options, Output& out) {
    // With opterr at 0, getopt_long prints nothing itself and every message comes from UsageError.
    opterr = 0;  // the messages below instead of getopt's
    // The leading ':' makes getopt_long return ':' for a missing value, not '?', so Needs can name
    // the option; no short options are accepted.
    for (int code; (code = getopt_long(argc, argv, ":", kLongOptions, nullptr)) != -1;) {
        if (code == ':')
            return UsageError(Needs(optopt));
        // argv[optind - 1] is the argument getopt_long has just passed over, quoted back as
        // written.
        if (code == '?')
            return UsageError(std::string("unknown option '") + argv[optind - 1] + "'");
        if (int status = TakeOption(code, options, out); status >= 0)
            return status;
    }
    // getopt_long moves the operands after the options, so options may stand anywhere and "--"
    // ends them; "-" stays a file operand.
    options.files.assign(argv + optind, argv + argc);
    // The picture checks run first, so that --grammar, which takes no file, is not refused by the
    // "no file given" check below.
    if (int status = CheckPictureOptions(options); status >= 0)
        return status;
    if (options.files.empty() && !options.grammar)
        return UsageError("no file given");
    // As with the pictures, a given --cp1251 is caught here too, since the optional holds a value.
    if (options.check && (options.paneGiven || options.utf8))
        return UsageError("--check writes no pane: leave out --pane, --utf8 and --cp1251");
    if (options.run && (options.paneGiven || options.check))
        return UsageError("--run writes the variables: leave out --pane and --check");
    if (options.tree && (options.paneGiven || options.check || options.run))
        return UsageError("--tree writes the tree: leave out --pane, --check and --run");
    if (!options.run && !options.sets.empty())
        return UsageError("--set is for --run");
    if (!options.check && options.verbose)
        return UsageError("--verbose goes with --check");
    // Only --check takes several files; every other mode writes one file's output.
    if (!options.check && options.files.size() > 1)
        return UsageError("more than one file given");
    // -1: the caller goes on to run the chosen mode with these options.
    return -1;
}

}  // namespace minipas::batch
