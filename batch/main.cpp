// minipas-batch: translates one source file the way the run-all command of
// the window does, and writes what the saving window would write for one
// pane to standard output.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "codepage.h"
#include "executor.h"
#include "output.h"
#include "panefile.h"
#include "phases.h"
#include "sourcetext.h"
#include "tables.h"
#include "textpane.h"

namespace {

constexpr int kExitClean = 0;   // phase 4 found no error
constexpr int kExitSyntax = 1;  // phase 4 found an error
constexpr int kExitUsage = 2;   // bad arguments, an unreadable or too large file
constexpr int kExitRunStopped = 3;  // --run: the assembler text stopped before its end

// The largest source translated. The translator counts lines and positions
// in 32-bit integers, and a run needs up to about 30 bytes of memory for
// every byte of source; 64 MiB keeps both far within reach.
constexpr std::size_t kMaxSourceBytes = std::size_t{64} << 20;

const char kUsage[] =
    "usage: minipas-batch [--pane CODE] [--utf8 | --cp1251] [--encoding ENC] FILE\n"
    "       minipas-batch --run [--set NAME=VALUE]... [--utf8 | --cp1251] [--encoding ENC] FILE\n"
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
    "  --run           when the check passes, run the assembler text and write\n"
    "                  each data-segment variable as NAME=VALUE (signed\n"
    "                  decimal, or ? when unset), in the data segment's order\n"
    "  --set NAME=VALUE  the starting value of a variable for --run (-32768 to\n"
    "                  32767, or ?); NAME is upper-cased as the source is\n"
    "  --help          show this text\n"
    "  --version       show the version\n"
    "\n"
    "A UTF-8 source with a character that Windows-1251 lacks is refused, and so\n"
    "is a source larger than 64 MiB: nothing is translated or written.\n"
    "\n"
    "Exit status: 0 no syntax error, 1 a syntax error (its message also goes\n"
    "to standard error), 2 a usage error, a file that cannot be read or is\n"
    "refused, or standard output that could not be written, 3 a --run that\n"
    "stopped before the program's end (its message goes to standard error).\n";

struct Options {
    std::string pane = "8";
    std::optional<bool> utf8;  // not given: UTF-8 exactly when the output is a terminal
    minipas::SourceEncoding encoding = minipas::SourceEncoding::kAuto;
    std::string file;
    bool run = false;
    bool paneGiven = false;
    std::vector<std::string> sets;  // --run's NAME=VALUE, as given
};

int UsageError(const std::string& message) {
    std::cerr << "minipas-batch: " << message << "\n" << "Try 'minipas-batch --help'.\n";
    return kExitUsage;
}

bool IsPaneCode(const std::string& code) {
    return code == "1" || code == "2" || code == "3" || code == "456" || code == "7" || code == "8";
}

// The value of "--name VALUE" or "--name=VALUE" at argv[i], moving i past
// it; false when arg is not that option. A missing value gives "".
bool OptionValue(const std::string& name, int argc, char** argv, int& i, std::string& value) {
    const std::string arg = argv[i];
    if (arg.rfind(name + "=", 0) == 0) {
        value = arg.substr(name.size() + 1);
        return true;
    }
    if (arg != name)
        return false;
    value = ++i < argc ? argv[i] : "";
    return true;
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

// Returns -1 when the arguments are good, else the exit status.
int ParseArguments(int argc, char** argv, Options& options, minipas::batch::Output& out) {
    bool haveFile = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help") {
            out.Write(kUsage);
            return kExitClean;
        }
        if (arg == "--version") {
            out.Write("minipas-batch " MINIPAS_VERSION "\n");
            return kExitClean;
        }
        std::string value;
        if (arg == "--utf8" || arg == "--cp1251") {
            options.utf8 = arg == "--utf8";
        } else if (arg == "--run") {
            options.run = true;
        } else if (arg == "--set" || arg.rfind("--set=", 0) == 0) {
            if (arg == "--set" && ++i >= argc)
                return UsageError("--set needs NAME=VALUE");
            options.sets.push_back(arg == "--set" ? argv[i] : arg.substr(6));
        } else if (OptionValue("--encoding", argc, argv, i, value)) {
            if (value.empty())
                return UsageError("--encoding needs cp1251, utf8 or auto");
            if (!ParseEncoding(value, options.encoding))
                return UsageError("unknown encoding '" + value + "' (cp1251, utf8 or auto)");
        } else if (arg == "--pane" || arg.rfind("--pane=", 0) == 0) {
            if (arg == "--pane" && ++i >= argc)
                return UsageError("--pane needs a code");
            options.pane = arg == "--pane" ? argv[i] : arg.substr(7);
            options.paneGiven = true;
            if (!IsPaneCode(options.pane))
                return UsageError("unknown pane code '" + options.pane + "'");
        } else if (arg.size() > 1 && arg[0] == '-') {
            return UsageError("unknown option '" + arg + "'");
        } else if (haveFile) {
            return UsageError("more than one file given");
        } else {
            options.file = arg;
            haveFile = true;
        }
    }
    if (options.run && options.paneGiven)
        return UsageError("--run writes the variables, not a pane");
    if (!options.run && !options.sets.empty())
        return UsageError("--set is for --run");
    return haveFile ? -1 : UsageError("no file given");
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

// The assembler pane when it is the pane to write: each line goes to
// standard output as phase 5 adds it, so the largest text of a run is
// never held whole. Nothing reads the pane back, and phase 1 and phase 5
// empty it before any line is added; the bytes are those SaveBytes would
// give for the pane.
class StreamedPane : public minipas::TextPane {
public:
    StreamedPane(bool utf8, minipas::batch::Output& out) : utf8_(utf8), out_(out) {}
    ~StreamedPane() override { Flush(); }

    void Clear() override { count_ = 0; }
    int Count() const override { return count_; }
    std::string_view Line(int) const override { return {}; }  // not kept
    bool EndsWithLineBreak() const override { return count_ > 0; }
    void Add(std::string_view line) override {
        ++count_;
        if (utf8_)
            buffer_.append(minipas::ToUtf8(line)).append("\n");
        else
            buffer_.append(line).append("\r\n");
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
    int count_ = 0;
    std::string buffer_;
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

// Why a UTF-8 source was refused, and where.
std::string Describe(const minipas::SourceProblem& problem) {
    char text[96];
    if (problem.kind == minipas::SourceProblem::kInvalidUtf8)
        std::snprintf(text, sizeof text, "line %ld, column %ld: not valid UTF-8", problem.line, problem.column);
    else
        std::snprintf(text, sizeof text, "line %ld, column %ld: the character U+%04X is not in Windows-1251",
                      problem.line, problem.column, static_cast<unsigned>(problem.character));
    return text;
}

// Windows-1251 with CR LF to UTF-8 with LF.
std::string ToTerminalText(const std::string& bytes) {
    std::string utf8 = minipas::ToUtf8(bytes);
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i)
        if (!(utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n'))
            out += utf8[i];
    return out;
}

// A failed write of any kind outranks what the check found.
int Finish(minipas::batch::Output& out, int status) {
    return out.Finish() ? status : minipas::batch::WriteError(out);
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

// --run: the assembler pane's lines executed; the variables, or the message
// of a run that stopped.
int RunProgram(const Options& options, bool utf8, const minipas::TextPane& assembler,
               minipas::batch::Output& out) {
    std::vector<std::string> lines;
    for (int i = 0; i < assembler.Count(); ++i)
        lines.emplace_back(assembler.Line(i));
    minipas::Executor executor(std::move(lines));
    if (int status = SetStartingValues(options, executor); status >= 0)
        return status;
    executor.Restart();
    executor.Run();
    if (executor.Kind() != minipas::StopKind::kEnded) {
        std::cerr << "minipas-batch: " << executor.Message() << "\n";
        return Finish(out, kExitRunStopped);
    }
    std::string text = minipas::VariablesText(executor.Variables());
    if (utf8)
        text = minipas::ToUtf8(text);
    else
        for (std::size_t i = 0; (i = text.find('\n', i)) != std::string::npos; i += 2)
            text.insert(i, 1, '\r');
    out.Write(text);
    return Finish(out, kExitClean);
}

}  // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    minipas::batch::Output out;
    Options options;
    if (int status = ParseArguments(argc, argv, options, out); status >= 0)
        return status == kExitClean ? Finish(out, status) : status;
    std::string source, error;
    if (!ReadSource(options.file, source, error)) {
        std::cerr << "minipas-batch: cannot read '" << options.file << "': " << error << "\n";
        return kExitUsage;
    }
    minipas::SourceProblem problem;
    if (!minipas::DecodeSource(source, options.encoding, problem)) {
        std::cerr << "minipas-batch: cannot read '" << options.file << "': " << Describe(problem) << "\n";
        return kExitUsage;
    }
    const bool utf8 = options.utf8.value_or(isatty(STDOUT_FILENO) == 1);

    minipas::Tables tables;
    minipas::MemoryPanes panes;
    minipas::NullHost host;
    SourcePane sourcePane(std::move(source));
    StreamedPane streamed(utf8, out);
    CountingPane unkept;
    minipas::Panes view = panes.View();
    view.Memo1 = &sourcePane;
    if (options.pane != "456")
        view.Memo4 = view.Memo5 = view.Memo6 = &unkept;
    view.Memo8 = options.run ? &panes.memo[7]
                 : options.pane == "8" ? static_cast<minipas::TextPane*>(&streamed)
                                       : &unkept;
    minipas::PhaseController controller(tables, view, host);
    bool clean = controller.RunAll();
    if (options.run && clean)
        return RunProgram(options, utf8, *view.Memo8, out);

    if (options.run) {
        // a failed check: nothing on standard output, the message below
    } else if (options.pane == "8") {
        streamed.Flush();
    } else {
        std::string bytes = *minipas::SaveBytes(options.pane, view);
        std::string text = utf8 ? ToTerminalText(bytes) : bytes;
        out.Write(text);
    }
    if (!clean)
        std::cerr << minipas::ToUtf8(panes.memo[6].Line(0)) << "\n";
    return Finish(out, clean ? kExitClean : kExitSyntax);
}
