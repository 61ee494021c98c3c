// minipas-batch: translates one source file the way the run-all command of
// the window does, and writes what the saving window would write for one
// pane to standard output.
#include <getopt.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "codepage.h"
#include "lexer.h"
#include "panefile.h"
#include "phases.h"
#include "provenance.h"
#include "tables.h"
#include "textpane.h"

namespace {

constexpr int kExitClean = 0;   // phase 4 found no error
constexpr int kExitSyntax = 1;  // phase 4 found an error
constexpr int kExitUsage = 2;   // bad arguments, an unreadable or too large file

// The largest source translated. The translator counts lines and positions
// in 32-bit integers, and a run needs up to about 30 bytes of memory for
// every byte of source; 64 MiB keeps both far within reach.
constexpr std::size_t kMaxSourceBytes = std::size_t{64} << 20;

const char kUsage[] =
    "usage: minipas-batch [--pane CODE] [--utf8] FILE\n"
    "       minipas-batch --check [--verbose] FILE...\n"
    "\n"
    "Translates FILE (Windows-1251 text; \"-\" reads standard input) through the\n"
    "five phases, as the run-all command (F10) of the window does, and writes\n"
    "one pane to standard output, byte for byte as the saving window would:\n"
    "\n"
    "  --pane CODE  1 source, 2 formatted text, 3 words, 456 lexical report,\n"
    "               7 error message, 8 assembler text (the default)\n"
    "  --utf8       write UTF-8 with LF line ends instead of Windows-1251\n"
    "               with CR LF\n"
    "  --check      check every FILE and write, in UTF-8, one line for each\n"
    "               faulty one: FILE:LINE:COL: error: MESSAGE\n"
    "  --verbose    with --check, also FILE: ok for each clean one\n"
    "  --help       show this text\n"
    "  --version    show the version\n"
    "\n"
    "A source larger than 64 MiB is refused: nothing is translated or written.\n"
    "\n"
    "Exit status: 0 no syntax error, 1 a syntax error (its message also goes\n"
    "to standard error; with --check, in any file), 2 a usage error or a file\n"
    "that cannot be read or is too large (with --check the other files are\n"
    "still checked).\n";

struct Options {
    std::string pane = "8";
    bool paneGiven = false;
    bool utf8 = false;
    bool check = false;
    bool verbose = false;
    std::vector<std::string> files;
};

int UsageError(const std::string& message) {
    std::cerr << "minipas-batch: " << message << "\n" << "Try 'minipas-batch --help'.\n";
    return kExitUsage;
}

bool IsPaneCode(const std::string& code) {
    return code == "1" || code == "2" || code == "3" || code == "456" || code == "7" || code == "8";
}

enum OptionCode { kPane = 'p', kUtf8 = 'u', kCheck = 'c', kVerbose = 'v', kHelp = 'h', kVersion = 'V' };
const option kLongOptions[] = {
    {"pane", required_argument, nullptr, kPane},   {"utf8", no_argument, nullptr, kUtf8},
    {"check", no_argument, nullptr, kCheck},       {"verbose", no_argument, nullptr, kVerbose},
    {"help", no_argument, nullptr, kHelp},         {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
};

// One option; returns -1 when it is good, else the exit status.
int TakeOption(int code, Options& options) {
    switch (code) {
    case kHelp: std::cout << kUsage; return kExitClean;
    case kVersion: std::cout << "minipas-batch " MINIPAS_VERSION "\n"; return kExitClean;
    case kUtf8: options.utf8 = true; return -1;
    case kCheck: options.check = true; return -1;
    case kVerbose: options.verbose = true; return -1;
    case kPane:
        options.pane = optarg, options.paneGiven = true;
        return IsPaneCode(options.pane) ? -1 : UsageError("unknown pane code '" + options.pane + "'");
    }
    return -1;
}

// Returns -1 when the arguments are good, else the exit status. Options
// may stand anywhere; "--" ends them.
int ParseArguments(int argc, char** argv, Options& options) {
    opterr = 0;  // the messages below instead of getopt's
    for (int code; (code = getopt_long(argc, argv, ":", kLongOptions, nullptr)) != -1;) {
        if (code == ':')
            return UsageError("--pane needs a code");
        if (code == '?')
            return UsageError(std::string("unknown option '") + argv[optind - 1] + "'");
        if (int status = TakeOption(code, options); status >= 0)
            return status;
    }
    options.files.assign(argv + optind, argv + argc);
    if (options.files.empty())
        return UsageError("no file given");
    if (options.check && (options.paneGiven || options.utf8))
        return UsageError("--check writes no pane: leave out --pane and --utf8");
    if (!options.check && options.verbose)
        return UsageError("--verbose goes with --check");
    if (!options.check && options.files.size() > 1)
        return UsageError("more than one file given");
    return -1;
}

const std::string kTooLarge = "the source is larger than 64 MiB, the most that minipas-batch translates";

// Reads at most one byte past the limit, so that a larger stream is told
// apart without being held whole.
bool ReadStream(std::FILE* in, std::string& text, std::string& error) {
    char buffer[1 << 16];
    std::size_t n;
    while (text.size() <= kMaxSourceBytes && (n = std::fread(buffer, 1, sizeof buffer, in)) > 0)
        text.append(buffer, n);
    if (std::ferror(in)) {
        error = std::strerror(errno);
        return false;
    }
    if (text.size() > kMaxSourceBytes) {
        error = kTooLarge;
        return false;
    }
    return true;
}

// A regular file over the limit is refused by its size, before a byte of it
// is read.
bool ReadSource(const std::string& file, std::string& text, std::string& error) {
    std::FILE* in = file == "-" ? stdin : std::fopen(file.c_str(), "rb");
    if (!in) {
        error = std::strerror(errno);
        return false;
    }
    struct stat status {};
    bool ok;
    if (fstat(fileno(in), &status) == 0 && S_ISREG(status.st_mode) &&
        static_cast<std::uintmax_t>(status.st_size) > kMaxSourceBytes) {
        error = kTooLarge;
        ok = false;
    } else {
        if (S_ISREG(status.st_mode))
            text.reserve(static_cast<std::size_t>(status.st_size));  // one buffer, never grown and copied
        ok = ReadStream(in, text, error);
    }
    if (in != stdin)
        std::fclose(in);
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

    void Clear() override { lines_.clear(); }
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

// Standard output through a buffer, given the pieces of a pane file (see
// ForEachSavedPiece); in UTF-8 with LF line ends when asked.
class Output {
public:
    explicit Output(bool utf8) : utf8_(utf8) {}
    ~Output() { Flush(); }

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
    void Flush() {
        std::fwrite(buffer_.data(), 1, buffer_.size(), stdout);
        buffer_.clear();
    }

private:
    static constexpr std::size_t kFlushAt = 1 << 16;

    bool utf8_;
    std::string buffer_;
};

// The assembler pane when it is the pane to write: each line goes to the
// output as phase 5 adds it, so the largest text of a run is never held
// whole. Nothing reads the pane back, and phase 1 and phase 5 empty it
// before any line is added; the bytes are those SaveBytes would give.
class StreamedPane : public minipas::TextPane {
public:
    explicit StreamedPane(Output& out) : out_(out) {}

    void Clear() override { count_ = 0; }
    int Count() const override { return count_; }
    std::string_view Line(int) const override { return {}; }  // not kept
    bool EndsWithLineBreak() const override { return count_ > 0; }
    void Add(std::string_view line) override {
        ++count_;
        out_.PutLine(line);
    }

private:
    Output& out_;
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

bool ReadOrSay(const std::string& file, std::string& source) {
    std::string error;
    if (ReadSource(file, source, error))
        return true;
    std::cerr << "minipas-batch: cannot read '" << file << "': " << error << "\n";
    return false;
}

// --check: one line for each faulty file, FILE:LINE:COL: error: MESSAGE,
// LINE and COL from 1, the column in bytes; FILE: ok for a clean one when
// verbose. Returns the exit status.
int CheckFiles(const Options& options) {
    int status = kExitClean;
    for (const std::string& file : options.files) {
        std::string source;
        if (!ReadOrSay(file, source)) {
            status = kExitUsage;
            continue;
        }
        minipas::Tables tables;
        minipas::MemoryPanes panes;  // the formatted text, the words and the error
        CountingPane unkept;
        minipas::Panes view = panes.View();
        view.Memo4 = view.Memo5 = view.Memo6 = view.Memo8 = &unkept;
        SourcePane sourcePane(std::move(source));
        minipas::PanePlace place;
        if (RunAll(tables, view, sourcePane) || !minipas::ErrorPlace(tables, place)) {
            if (options.verbose)
                std::cout << file << ": ok\n";
            continue;
        }
        std::cout << file << ':' << place.line + 1 << ':' << place.column + 1
                  << ": error: " << minipas::ToUtf8(panes.memo[6].Line(0)) << '\n';
        if (status == kExitClean)
            status = kExitSyntax;
    }
    std::cout.flush();
    return status;
}

// One file, one pane written to standard output.
int WritePane(const Options& options) {
    const std::string& file = options.files.front();
    std::string source;
    if (!ReadOrSay(file, source))
        return kExitUsage;

    minipas::Tables tables;
    tables.RecordOrigins = false;  // no links are asked for
    minipas::MemoryPanes panes;
    SourcePane sourcePane(std::move(source));
    Output out(options.utf8);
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
    std::fflush(stdout);
    if (!clean)
        std::cerr << minipas::ToUtf8(panes.memo[6].Line(0)) << "\n";
    return clean ? kExitClean : kExitSyntax;
}

}  // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    Options options;
    if (int status = ParseArguments(argc, argv, options); status >= 0)
        return status;
    return options.check ? CheckFiles(options) : WritePane(options);
}
