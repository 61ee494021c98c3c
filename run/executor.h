// The executor: runs the assembler text that phase 5 writes (or what the
// student made of it since), one instruction at a time, on a machine of
// 16-bit words: the register AX, the segment register DS, the zero flag
// and the words of the data segment. It reads plain lines of text and
// knows no table or window.
//
// The text is read once, before the first step, into an array of
// instructions (program.h); a line it cannot run stops the program there,
// with a Russian message naming the line. So do an unset value in a
// comparison and a run that never ends. Nothing throws.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace minipas {

class LineStore;

// Why a run stopped. kMismatch: the text cannot mean what the source
// program means (a CASE label no INTEGER can equal, a repeated label, a
// variable named like a register); the message says which.
enum class StopKind { kRunning, kEnded, kUnset, kBadLine, kStepLimit, kMismatch };

// A variable of the data segment, or the source program's. An unset value
// ("?") has no number.
struct RunVariable {
    std::string name;  // as written in the text (Windows-1251)
    std::optional<std::int16_t> value;
};

// What a run leaves: how it ended, its message (UTF-8) and the variables
// in the data segment's order.
struct RunResult {
    StopKind kind = StopKind::kRunning;
    std::string message;
    std::vector<RunVariable> variables;
};

// The name=value lines of a run's variables, signed decimal or "?", one
// a line ("\n" after each); the form minipas-batch --run writes.
std::string VariablesText(const std::vector<RunVariable>& variables);

// A starting value as the run window, the page and --set take it: "?"
// (unset) or a whole decimal number from -32768 to 32767, blanks around
// either allowed; false for any other text.
bool ParseStartValue(std::string_view text, std::optional<std::int16_t>& value);
// What the faces say beside a starting value typed in: nothing for a text
// ParseStartValue takes, else why it is refused (UTF-8). The refused text
// stays in its cell to be corrected, the run keeping the last value taken.
std::string_view StartValueRefusal(std::string_view text);

// A 16-bit value as the assembler writes it in hexadecimal, as the run
// window and the page show it: four digits, a 0 before a first digit that
// is a letter, and "h" (4C00h, 0FFFFh).
std::string HexText(std::int16_t value);

class Executor {
public:
    // Reads the lines (Windows-1251, no line ends) and stands before the
    // first instruction, every variable unset.
    explicit Executor(std::vector<std::string> lines);
    // The same, sharing lines kept end to end (a pane's, say) without a
    // copy; whoever changes them later copies them first.
    explicit Executor(std::shared_ptr<const LineStore> lines);
    ~Executor();
    Executor(Executor&&) noexcept;
    Executor& operator=(Executor&&) noexcept;

    // The starting value of the variable with this exact name (nullopt:
    // unset); false when the data segment has no such variable. It takes
    // effect at the next Restart.
    bool SetStart(std::string_view name, std::optional<std::int16_t> value);
    // Back to the first instruction with the starting values.
    void Restart();
    // Runs the line about to run; false once the program has stopped.
    bool Step();
    // Steps until the program stops.
    void Run();

    // The state between steps.
    StopKind Kind() const;
    const std::string& Message() const;  // UTF-8; empty while running
    int CurrentLine() const;             // the line about to run (from 0), -1 when none
    // The line a run that stopped without ending stopped on (from 0): the
    // line it could not run, or, for a text refused before its first step,
    // the line at fault; -1 while it runs, after its end, or when the fault
    // is no one line's. The faces mark it in red.
    int StopLine() const;
    const std::vector<RunVariable>& Variables() const;
    std::optional<std::int16_t> Ax() const;  // nullopt: unset, or a segment address
    std::string AxText() const;              // signed decimal, "?", or the segment's name
    std::optional<bool> ZeroFlag() const;  // nullopt before the first comparison
    // The names the last step changed: variables, "AX", "DS" and "ZF".
    const std::vector<std::string>& LastChanges() const;
    long Steps() const;
    RunResult Result() const;

    // Line i's plain Russian note (UTF-8, notes.h), the line itself first:
    // "mov AX,B — скопировать значение переменной B в регистр AX"; empty
    // for an empty line and for a line the executor cannot read.
    std::string Note(int i) const;
    int LineCount() const;

    // Steps after which a run that has jumped backwards is taken to be
    // endless. A run whose jumps all went forward (phase 5 writes only
    // such) goes on to its end however long the text is.
    static constexpr long kStepLimit = 1'000'000;

private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace minipas
