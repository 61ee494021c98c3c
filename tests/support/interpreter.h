// The interpreter of the source program itself, over the tables that phase
// 3 fills: an assignment copies a value, a CASE runs the alternative whose
// label equals the selector, or none. It gives what the source means, so
// that the executor's run of phase 5's text can be held against it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "executor.h"

namespace minipas {

struct Tables;

class SourceInterpreter {
public:
    // Reads the statements after the first "BEGIN" of the lexeme list, as
    // phase 4 accepts them; the variables are the identifiers, all unset.
    explicit SourceInterpreter(const Tables& tables);

    // The starting value of the identifier with this exact name; false
    // when there is none.
    bool SetStart(std::string_view name, std::optional<std::int16_t> value);
    // Runs the program from the starting values. The variables of the
    // result are the identifiers after the first (the data segment's).
    RunResult Run() const;
    // Whether words after the final "END" hold an assignment or a CASE,
    // which phase 5 translates although the program ends before them.
    bool TranslatedAfterEnd() const { return afterEnd_; }
    // Whether a statement uses the program's name (identifier 1) as a
    // variable, which phase 5 leaves out of the data segment.
    bool UsesProgramName() const { return usesProgramName_; }

private:
    struct Assignment {
        std::int32_t target = 0, source = 0;  // identifier indexes
    };
    struct Alternative {
        std::int16_t label = 0;
        Assignment body;
    };
    struct Statement {
        bool isCase = false;
        Assignment assignment;
        std::int32_t selector = 0;
        std::vector<Alternative> alternatives;
    };

    void Read();
    bool ReadCase(std::size_t& p);
    bool ReadLabel(std::size_t p, Alternative& alternative, const Statement& statement);
    bool Is(std::size_t p, std::int32_t cls, std::int32_t index) const;  // index -1: any
    void Refuse(StopKind kind, std::string message);

    // The tables, copied once: the one place that reads them.
    struct Lexeme {
        std::int32_t class_, index;
    };
    std::vector<Lexeme> lexemes_;
    std::vector<std::string> names_;   // by identifier index, 0 unused
    std::vector<std::string> labels_;  // by literal index, 0 unused

    std::vector<Statement> statements_;
    std::vector<std::optional<std::int16_t>> start_;  // by identifier index
    StopKind refused_ = StopKind::kRunning;  // a program that cannot run
    std::string refusal_;
    bool afterEnd_ = false;
    bool usesProgramName_ = false;
};

// The property that proves phase 5: for the same starting values, the
// source interpreter and the executor of the assembler text leave the same
// variables, or stop alike (both on an unset selector; the executor on a
// text that cannot mean what the source means). Returns an empty text when
// they agree, else what differs; `finding` names a known divergence that
// was accepted (empty when none).
std::string CheckAgreement(const Tables& tables, const std::vector<std::string>& assembler,
                           const std::vector<std::optional<std::int16_t>>& start, std::string* finding);

}  // namespace minipas
