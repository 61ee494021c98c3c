// minipas-batch: translates one source file the way the run-all command of
// the window does, and writes what the saving window would write for one
// pane to standard output.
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
    "\n"
    "Translates FILE (Windows-1251 text; \"-\" reads standard input) through the\n"
    "five phases, as the run-all command (F10) of the window does, and writes\n"
    "one pane to standard output, byte for byte as the saving window would:\n"
    "\n"
    "  --pane CODE  1 source, 2 formatted text, 3 words, 456 lexical report,\n"
    "               7 error message, 8 assembler text (the default)\n"
    "  --utf8       write UTF-8 with LF line ends instead of Windows-1251\n"
    "               with CR LF\n"
    "  --help       show this text\n"
    "  --version    show the version\n"
    "\n"
    "A source larger than 64 MiB is refused: nothing is translated or written.\n"
    "\n"
    "Exit status: 0 no syntax error, 1 a syntax error (its message also goes\n"
    "to standard error), 2 a usage error or a file that cannot be read or is\n"
    "too large.\n";

struct Options {
    std::string pane = "8";
    bool utf8 = false;
    std::string file;
};

int UsageError(const std::string& message) {
    std::cerr << "minipas-batch: " << message << "\n" << "Try 'minipas-batch --help'.\n";
    return kExitUsage;
}

bool IsPaneCode(const std::string& code) {
    return code == "1" || code == "2" || code == "3" || code == "456" || code == "7" || code == "8";
}

// Returns -1 when the arguments are good, else the exit status.
int ParseArguments(int argc, char** argv, Options& options) {
    bool haveFile = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help") {
            std::cout << kUsage;
            return kExitClean;
        }
        if (arg == "--version") {
            std::cout << "minipas-batch " MINIPAS_VERSION "\n";
            return kExitClean;
        }
        if (arg == "--utf8") {
            options.utf8 = true;
        } else if (arg == "--pane" || arg.rfind("--pane=", 0) == 0) {
            if (arg == "--pane" && ++i >= argc)
                return UsageError("--pane needs a code");
            options.pane = arg == "--pane" ? argv[i] : arg.substr(7);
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
        out_.Put(line);
        out_.Put("\r\n");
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

}  // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    Options options;
    if (int status = ParseArguments(argc, argv, options); status >= 0)
        return status;
    std::string source, error;
    if (!ReadSource(options.file, source, error)) {
        std::cerr << "minipas-batch: cannot read '" << options.file << "': " << error << "\n";
        return kExitUsage;
    }

    minipas::Tables tables;
    minipas::MemoryPanes panes;
    minipas::NullHost host;
    SourcePane sourcePane(std::move(source));
    Output out(options.utf8);
    StreamedPane streamed(out);
    CountingPane unkept;
    LexemePane lexemes(tables);
    minipas::Panes view = panes.View();
    view.Memo1 = &sourcePane;
    if (options.pane != "456")
        view.Memo4 = view.Memo5 = &unkept;
    view.Memo6 = options.pane == "456" ? static_cast<minipas::TextPane*>(&lexemes) : &unkept;
    view.Memo8 = options.pane == "8" ? static_cast<minipas::TextPane*>(&streamed) : &unkept;
    minipas::PhaseController controller(tables, view, host);
    bool clean = controller.RunAll();

    if (options.pane != "8")  // the assembler text is out already
        minipas::ForEachSavedPiece(options.pane, view, [&out](std::string_view piece) { out.Put(piece); });
    out.Flush();
    std::fflush(stdout);
    if (!clean)
        std::cerr << minipas::ToUtf8(panes.memo[6].Line(0)) << "\n";
    return clean ? kExitClean : kExitSyntax;
}
