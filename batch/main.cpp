// minipas-batch: translates one source file the way the run-all command of
// the window does, and writes what the saving window would write for one
// pane to standard output.
#include <fcntl.h>
#include <getopt.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "codepage.h"
#include "executor.h"
#include "lexer.h"
#include "output.h"
#include "panefile.h"
#include "phases.h"
#include "provenance.h"
#include "sourcetext.h"
#include "tables.h"
#include "textpane.h"
#include "utf16.h"
#include "tree.h"

namespace {

constexpr int kExitClean = 0;   // phase 4 found no error
constexpr int kExitSyntax = 1;  // phase 4 found an error
constexpr int kExitUsage = 2;   // bad arguments, an unreadable or refused file, lost output
constexpr int kExitRunStopped = 3;  // --run: the assembler text stopped before its end

using minipas::kMaxSourceBytes;

const char kUsage[] =
    "usage: minipas-batch [--pane CODE] [--utf8 | --cp1251] [--encoding ENC] FILE\n"
    "       minipas-batch --check [--verbose] [--encoding ENC] FILE...\n"
    "       minipas-batch --run [--set NAME=VALUE]... [--utf8 | --cp1251] [--encoding ENC] FILE\n"
    "       minipas-batch --tree [--utf8 | --cp1251] [--encoding ENC] FILE\n"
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
    "still checked), or standard output that could not be written, 3 a --run\n"
    "that stopped before the program's end (its message goes to standard error).\n";

struct Options {
    std::string pane = "8";
    bool paneGiven = false;
    std::optional<bool> utf8;  // not given: UTF-8 exactly when the output is a terminal
    minipas::SourceEncoding encoding = minipas::SourceEncoding::kAuto;
    bool check = false;
    bool verbose = false;
    std::vector<std::string> files;
    bool run = false;
    std::vector<std::string> sets;  // --run's NAME=VALUE, as given
    bool tree = false;
};

int UsageError(const std::string& message) {
    std::cerr << "minipas-batch: " << message << "\n" << "Try 'minipas-batch --help'.\n";
    return kExitUsage;
}

bool IsPaneCode(const std::string& code) {
    return code == "1" || code == "2" || code == "3" || code == "456" || code == "7" || code == "8";
}

bool ParseEncoding(const std::string& name, minipas::SourceEncoding& encoding) {
    static const std::pair<const char*, minipas::SourceEncoding> kNames[] = {
        {"auto", minipas::SourceEncoding::kAuto},
        {"cp1251", minipas::SourceEncoding::kWindows1251},
        {"utf8", minipas::SourceEncoding::kUtf8},
    };
    for (const auto& [text, value] : kNames)
        if (name == text) {
            encoding = value;
            return true;
        }
    return false;
}

enum OptionCode {
    kPane = 'p', kUtf8 = 'u', kCp1251 = 'w', kEncoding = 'e', kCheck = 'c', kVerbose = 'v',
    kHelp = 'h', kVersion = 'V', kRun = 'r', kSet = 's', kTree = 't',
};
const option kLongOptions[] = {
    {"pane", required_argument, nullptr, kPane},   {"utf8", no_argument, nullptr, kUtf8},
    {"cp1251", no_argument, nullptr, kCp1251},     {"encoding", required_argument, nullptr, kEncoding},
    {"check", no_argument, nullptr, kCheck},       {"verbose", no_argument, nullptr, kVerbose},
    {"help", no_argument, nullptr, kHelp},         {"version", no_argument, nullptr, kVersion},
    {"run", no_argument, nullptr, kRun},           {"set", required_argument, nullptr, kSet},
    {"tree", no_argument, nullptr, kTree},
    {nullptr, 0, nullptr, 0},
};

// What an option that lacks its value needs.
const char* Needs(int code) {
    return code == kEncoding ? "--encoding needs cp1251, utf8 or auto"
           : code == kSet    ? "--set needs NAME=VALUE"
                             : "--pane needs a code";
}

// One option; returns -1 when it is good, else the exit status.
int TakeOption(int code, Options& options, minipas::batch::Output& out) {
    switch (code) {
    case kHelp: out.Write(kUsage); return kExitClean;
    case kVersion: out.Write("minipas-batch " MINIPAS_VERSION "\n"); return kExitClean;
    case kUtf8: options.utf8 = true; return -1;  // the last of --utf8 and --cp1251 counts
    case kCp1251: options.utf8 = false; return -1;
    case kCheck: options.check = true; return -1;
    case kVerbose: options.verbose = true; return -1;
    case kRun: options.run = true; return -1;
    case kSet: options.sets.push_back(optarg); return -1;
    case kTree: options.tree = true; return -1;
    case kEncoding:
        if (ParseEncoding(optarg, options.encoding))
            return -1;
        return UsageError(std::string("unknown encoding '") + optarg + "' (cp1251, utf8 or auto)");
    case kPane:
        options.pane = optarg, options.paneGiven = true;
        return IsPaneCode(options.pane) ? -1 : UsageError("unknown pane code '" + options.pane + "'");
    }
    return -1;
}

// Returns -1 when the arguments are good, else the exit status. Options
// may stand anywhere; "--" ends them.
int ParseArguments(int argc, char** argv, Options& options, minipas::batch::Output& out) {
    opterr = 0;  // the messages below instead of getopt's
    for (int code; (code = getopt_long(argc, argv, ":", kLongOptions, nullptr)) != -1;) {
        if (code == ':')
            return UsageError(Needs(optopt));
        if (code == '?')
            return UsageError(std::string("unknown option '") + argv[optind - 1] + "'");
        if (int status = TakeOption(code, options, out); status >= 0)
            return status;
    }
    options.files.assign(argv + optind, argv + argc);
    if (options.files.empty())
        return UsageError("no file given");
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
    if (!options.check && options.files.size() > 1)
        return UsageError("more than one file given");
    return -1;
}

const std::string kTooLarge = "the source is larger than 64 MiB, the most that minipas-batch translates";
const char kUtf16Mark[] = "the file is UTF-16 (it starts with a UTF-16 byte-order mark): save it as UTF-8 or Windows-1251";
const char kUtf16Nuls[] = "the file is UTF-16 (every other byte is NUL): save it as UTF-8 or Windows-1251";
const std::string kNoWriter = "a named pipe that no program writes into";

// Reads at most one byte past the limit, so that a larger stream is told
// apart without being held whole.
bool ReadStream(int in, std::string& text, std::string& error) {
    char buffer[1 << 16];
    while (text.size() <= kMaxSourceBytes) {
        ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = std::strerror(errno);
            return false;
        }
        if (n == 0)
            return true;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    error = kTooLarge;
    return false;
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

// The source pane of a run: the file's text as it was read, with where
// each line starts and ends, so that the lines are never copied. Its lines
// are those MemoryPane::SetText would give. Nothing changes the source
// pane during a run: phase 1 only reads it.
class SourcePane : public minipas::TextPane {
public:
    explicit SourcePane(std::string text) : text_(std::move(text)) {
        endsWithBreak_ = minipas::ForEachLine(text_, [this](std::string_view line) {
            auto start = static_cast<std::uint32_t>(line.data() - text_.data());
            lines_.push_back({start, static_cast<std::uint32_t>(line.size())});
        });
    }

    void Clear() override {  // no phase clears the source: the run lets it go so
        text_ = std::string();
        lines_ = std::vector<Span>();
    }
    int Count() const override { return static_cast<int>(lines_.size()); }
    std::string_view Line(int i) const override {
        if (i < 0 || i >= Count())
            return {};
        return std::string_view(text_).substr(lines_[i].start, lines_[i].size);
    }
    bool EndsWithLineBreak() const override { return endsWithBreak_; }
    void Add(std::string_view) override {}  // no phase adds to the source

private:
    struct Span {
        std::uint32_t start, size;  // the file is at most 64 MiB
    };

    std::string text_;
    std::vector<Span> lines_;
    bool endsWithBreak_ = false;
};

// A pane written to standard output through a buffer, given the pieces of
// a pane file (see ForEachSavedPiece); in UTF-8 with LF line ends when
// asked. Every write is checked by the output under it.
class PaneWriter {
public:
    PaneWriter(bool utf8, minipas::batch::Output& out) : utf8_(utf8), out_(out) {}
    ~PaneWriter() { Flush(); }

    void Put(std::string_view piece) {
        if (!utf8_)
            buffer_ += piece;
        else if (piece == "\r\n")
            buffer_ += '\n';
        else
            buffer_ += minipas::ToUtf8(piece);
        if (buffer_.size() >= kFlushAt)
            Flush();
    }
    // A line and its line break.
    void PutLine(std::string_view line) {
        if (utf8_) {
            Put(line);
            Put("\r\n");
            return;
        }
        buffer_.append(line).append("\r\n");
        if (buffer_.size() >= kFlushAt)
            Flush();
    }
    // A line made of these parts, and its line break.
    void PutParts(std::initializer_list<std::string_view> parts) {
        if (utf8_) {
            std::string line;
            for (std::string_view part : parts)
                line += part;
            PutLine(line);
            return;
        }
        for (std::string_view part : parts)
            buffer_ += part;
        buffer_ += "\r\n";
        if (buffer_.size() >= kFlushAt)
            Flush();
    }
    void Flush() {
        out_.Write(buffer_);
        buffer_.clear();
    }

private:
    static constexpr std::size_t kFlushAt = 1 << 16;

    bool utf8_;
    minipas::batch::Output& out_;
    std::string buffer_;
};

// The assembler pane when it is the pane to write: each line goes to the
// output as phase 5 adds it, so the largest text of a run is never held
// whole. Nothing reads the pane back, and phase 1 and phase 5 empty it
// before any line is added; the bytes are those SaveBytes would give.
class StreamedPane : public minipas::TextPane {
public:
    explicit StreamedPane(PaneWriter& out) : out_(out) {}

    void Clear() override { count_ = 0; }
    int Count() const override { return count_; }
    std::string_view Line(int) const override { return {}; }  // not kept
    bool EndsWithLineBreak() const override { return count_ > 0; }
    void Add(std::string_view line) override {
        ++count_;
        out_.PutLine(line);
    }
    void AddParts(std::initializer_list<std::string_view> parts) override {
        ++count_;
        out_.PutParts(parts);
    }

private:
    PaneWriter& out_;
    int count_ = 0;
};

// The lexeme pane when the lexical report is written: phase 3 adds one
// line for each lexeme it appends to the lexeme list, so the pane's lines
// are made from the list when read instead of being kept beside it.
class LexemePane : public minipas::TextPane {
public:
    explicit LexemePane(const minipas::Tables& tables) : tables_(tables) {}

    void Clear() override { count_ = 0; }
    int Count() const override { return count_; }
    std::string_view Line(int i) const override {
        if (i < 0 || i >= count_)
            return {};
        return {line_, minipas::FormatLexemeLine(line_, tables_.LexemeList[i + 1])};
    }
    bool EndsWithLineBreak() const override { return count_ > 0; }
    void Add(std::string_view) override { ++count_; }  // the lexeme's line

private:
    const minipas::Tables& tables_;
    int count_ = 0;
    mutable char line_[minipas::kLexemeLineSize];  // the line last read
};

// A pane that no phase reads back and the run does not write (the tables'
// panes and the assembler pane, unless one of them is written): it counts
// its lines and keeps none, so a run holds only what it needs.
class CountingPane : public minipas::TextPane {
public:
    void Clear() override { count_ = 0; }
    int Count() const override { return count_; }
    std::string_view Line(int) const override { return {}; }  // not kept
    bool EndsWithLineBreak() const override { return count_ > 0; }
    void Add(std::string_view) override { ++count_; }
    void AddParts(std::initializer_list<std::string_view>) override { ++count_; }

private:
    int count_ = 0;
};

// Translates a source as F10 does: phases 1 to 4, then phase 5 after a
// clean check, into these panes with the source pane given. Returns
// whether the check was clean.
bool RunAll(minipas::Tables& tables, minipas::Panes view, SourcePane& source) {
    minipas::NullHost host;
    view.Memo1 = &source;
    minipas::PhaseController controller(tables, view, host);
    return controller.RunAll();
}

// Why a UTF-8 source was refused, and where.
std::string Describe(const minipas::SourceProblem& problem) {
    char text[160];
    if (problem.kind == minipas::SourceProblem::kInvalidUtf8)
        std::snprintf(text, sizeof text, "line %ld, column %ld: not valid UTF-8", problem.line, problem.column);
    else
        std::snprintf(text, sizeof text,
                      "line %ld, column %ld: the character U+%04X is not in Windows-1251 "
                      "(--encoding cp1251 reads the file as Windows-1251)",
                      problem.line, problem.column, static_cast<unsigned>(problem.character));
    return text;
}

// The source as the translator takes it (a UTF-8 file becomes
// Windows-1251), or false and the reason on standard error.
bool ReadOrSay(const std::string& file, minipas::SourceEncoding encoding, std::string& source) {
    std::string error;
    if (ReadSource(file, source, error)) {
        minipas::SourceProblem problem;
        if (minipas::Utf16Sign sign = minipas::FindUtf16Sign(source); sign != minipas::Utf16Sign::kNone)
            error = sign == minipas::Utf16Sign::kByteOrderMark ? kUtf16Mark : kUtf16Nuls;
        else if (minipas::DecodeSource(source, encoding, problem))
            return true;
        else
            error = Describe(problem);
    }
    std::cerr << "minipas-batch: cannot read '" << file << "': " << error << "\n";
    return false;
}

// --check: one line for each faulty file, FILE:LINE:COL: error: MESSAGE,
// LINE and COL from 1, the column in bytes; FILE: ok for a clean one when
// verbose. Returns the exit status.
int CheckFiles(const Options& options, minipas::batch::Output& out) {
    int status = kExitClean;
    for (const std::string& file : options.files) {
        std::string source;
        if (!ReadOrSay(file, options.encoding, source)) {
            status = kExitUsage;
            continue;
        }
        minipas::Tables tables;
        tables.RecordWordSpans = false;  // the error's word is found again, the others never asked for
        minipas::MemoryPanes panes;  // the formatted text, the words and the error
        CountingPane unkept;
        minipas::Panes view = panes.View();
        view.Memo4 = view.Memo5 = view.Memo6 = view.Memo8 = &unkept;
        SourcePane sourcePane(std::move(source));
        minipas::PanePlace place;
        if (RunAll(tables, view, sourcePane) || !minipas::ErrorPlaceByScan(tables, *view.Memo2, place)) {
            if (options.verbose)
                out.Write(file + ": ok\n");
            continue;
        }
        out.Write(file + ':' + std::to_string(place.line + 1) + ':' + std::to_string(place.column + 1) +
                  ": error: " + minipas::ToUtf8(panes.memo[6].Line(0)) + '\n');
        if (status == kExitClean)
            status = kExitSyntax;
    }
    return status;
}

// One file, one pane written to standard output.
int WritePane(const Options& options, minipas::batch::Output& output) {
    const std::string& file = options.files.front();
    std::string source;
    if (!ReadOrSay(file, options.encoding, source))
        return kExitUsage;

    minipas::Tables tables;
    tables.RecordOrigins = false;  // no links are asked for
    minipas::MemoryPanes panes;
    SourcePane sourcePane(std::move(source));
    PaneWriter out(options.utf8.value_or(isatty(STDOUT_FILENO) == 1), output);
    StreamedPane streamed(out);
    CountingPane unkept;
    LexemePane lexemes(tables);
    minipas::Panes view = panes.View();
    if (options.pane != "456")
        view.Memo4 = view.Memo5 = &unkept;
    view.Memo6 = options.pane == "456" ? static_cast<minipas::TextPane*>(&lexemes) : &unkept;
    view.Memo8 = options.pane == "8" ? static_cast<minipas::TextPane*>(&streamed) : &unkept;
    bool clean = RunAll(tables, view, sourcePane);

    view.Memo1 = &sourcePane;
    if (options.pane != "8")  // the assembler text is out already
        minipas::ForEachSavedPiece(options.pane, view, [&out](std::string_view piece) { out.Put(piece); });
    out.Flush();
    if (!clean)
        std::cerr << minipas::ToUtf8(panes.memo[6].Line(0)) << "\n";
    return clean ? kExitClean : kExitSyntax;
}

// --set NAME=VALUE: NAME read as a source is (UTF-8 or Windows-1251) and
// upper-cased; VALUE a signed decimal INTEGER or "?". Returns -1 when all
// are good.
int SetStartingValues(const Options& options, minipas::Executor& executor) {
    for (const std::string& set : options.sets) {
        std::size_t eq = set.find('=');
        std::string name = set.substr(0, eq == std::string::npos ? 0 : eq);
        std::string value = eq == std::string::npos ? "" : set.substr(eq + 1);
        std::optional<std::int16_t> start;
        if (value != "?") {
            char* end = nullptr;
            long number = value.empty() ? 0 : std::strtol(value.c_str(), &end, 10);
            if (value.empty() || *end || number < -32768 || number > 32767)
                return UsageError("--set needs NAME=VALUE with VALUE from -32768 to 32767 or ?: '" + set + "'");
            start = static_cast<std::int16_t>(number);
        }
        std::string upper = name;
        minipas::SourceProblem problem;
        if (!minipas::DecodeSource(upper, minipas::SourceEncoding::kAuto, problem) ||
            !executor.SetStart(minipas::UpperCase(upper), start))
            return UsageError("no variable '" + name + "' in the data segment");
    }
    return -1;
}

// --run: one file translated; after a clean check its assembler text is
// run and the variables written, or the message of a run that stopped.
int RunProgram(const Options& options, minipas::batch::Output& out) {
    // Large blocks straight from the system and back to it when freed, so
    // that what the phases let go is gone before phase 5 writes its text
    // (without this the 10 MB program's run peaked half as high again).
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    std::string source;
    if (!ReadOrSay(options.files.front(), options.encoding, source))
        return kExitUsage;
    minipas::MemoryPane assembler;
    const std::size_t sourceBytes = source.size();
    {  // F10's phases one by one, each pane let go once the next phase has read it
        minipas::Tables tables;
        tables.RecordOrigins = false;  // no links are asked for
        minipas::MemoryPanes panes;
        SourcePane sourcePane(std::move(source));
        CountingPane unkept;  // no phase reads the tables' panes back
        minipas::Panes view = panes.View();
        view.Memo1 = &sourcePane;
        view.Memo4 = view.Memo5 = view.Memo6 = &unkept;
        view.Memo8 = &assembler;
        minipas::NullHost host;
        minipas::PhaseController controller(tables, view, host);
        for (int k = 1; k <= 4; ++k) {
            controller.RunPhase(k);
            if (k <= 2)
                (k == 1 ? static_cast<minipas::TextPane&>(sourcePane) : panes.memo[1]).Clear();
        }
        // Room for phase 5's text, taken only as written: it grows without
        // copies up to 8 bytes and half a line a source byte (twice what a
        // generated program needs), so the run's peak stays the phases'.
        assembler.Reserve(8 * sourceBytes, sourceBytes / 2);
        if (!controller.RunPhase(5)) {  // only after a clean check
            std::cerr << minipas::ToUtf8(panes.memo[6].Line(0)) << "\n";
            return kExitSyntax;
        }
    }
    minipas::Executor executor(assembler.Lines());
    if (int status = SetStartingValues(options, executor); status >= 0)
        return status;
    executor.Restart();
    executor.Run();
    if (executor.Kind() != minipas::StopKind::kEnded) {
        std::cerr << "minipas-batch: " << executor.Message() << "\n";
        return kExitRunStopped;
    }
    const std::string text = minipas::VariablesText(executor.Variables());
    if (options.utf8.value_or(isatty(STDOUT_FILENO) == 1)) {
        out.Write(minipas::ToUtf8(text));
        return kExitClean;
    }
    std::string written;  // LF to CR LF in one pass
    written.reserve(text.size() + text.size() / 4);
    for (char c : text) {
        if (c == '\n')
            written += '\r';
        written += c;
    }
    out.Write(written);
    return kExitClean;
}

// --tree: one file's tree.
int WriteTree(const Options& options, minipas::batch::Output& out) {
    std::string source;
    if (!ReadOrSay(options.files.front(), options.encoding, source))
        return kExitUsage;
    return minipas::batch::WriteTree(options.files.front(), source,
                                     options.utf8.value_or(isatty(STDOUT_FILENO) == 1), out);
}

// A failed write of any kind outranks what the check found.
int Finish(minipas::batch::Output& out, int status) {
    return out.Finish() ? status : minipas::batch::WriteError(out);
}

}  // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    // A reader that leaves and a file size limit make the writes fail
    // (EPIPE, EFBIG) and give the write error, instead of ending the run
    // with no word.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    minipas::batch::Output out;
    Options options;
    if (int status = ParseArguments(argc, argv, options, out); status >= 0)
        return status == kExitClean ? Finish(out, status) : status;
    return Finish(out, options.check ? CheckFiles(options, out)
                       : options.run ? RunProgram(options, out)
                       : options.tree ? WriteTree(options, out)
                                      : WritePane(options, out));
}
