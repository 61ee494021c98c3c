// The translator's phases one by one and the whole run-all command, on the
// example program and on generated programs of 1 MB and 10 MB.
//
//   translator_bench [--benchmark_filter=REGEX] ...
//
// Each phase is timed on the state that the phases before it leave; the
// byte rate is that of the source text.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>

#include "asmgen.h"
#include "format.h"
#include "generator.h"
#include "lexer.h"
#include "panefile.h"
#include "pipeline.h"
#include "syntax.h"
#include "tables.h"
#include "textpane.h"
#include "words.h"

namespace {

using namespace minipas;

enum SourceId { kExample, kOneMb, kTenMb };

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The source texts, made once on first use.
const std::string& Source(int id) {
    static std::map<int, std::string> cache;
    auto it = cache.find(id);
    if (it != cache.end())
        return it->second;
    bench::ProgramShape shape;
    shape.targetBytes = id == kOneMb ? 1000000 : 10000000;
    std::string text = id == kExample ? ReadFile(MINIPAS_EXAMPLES "/lum.pas") : bench::GenerateProgram(shape);
    return cache.emplace(id, std::move(text)).first->second;
}

// One translation: tables, panes and the controller, the source loaded.
struct Translation {
    Tables tables;
    MemoryPanes panes;
    NullHost host;
    PhaseController controller{tables, panes.View(), host};

    explicit Translation(const std::string& source) { panes.memo[minipas::kMemo1].SetText(source); }
    void Through(int k) {
        for (int i = 1; i <= k; ++i)
            controller.RunPhase(i);
    }
};

void Label(benchmark::State& state, const std::string& source) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * source.size()));
}

void BM_Phase1Format(benchmark::State& state, int id) {
    const std::string& source = Source(id);
    Translation t(source);
    for (auto _ : state)
        FormatText(t.tables, t.panes.View());
    Label(state, source);
}

void BM_Phase2Words(benchmark::State& state, int id) {
    const std::string& source = Source(id);
    Translation t(source);
    t.Through(1);
    for (auto _ : state)
        SplitWords(t.tables, t.panes.View());
    Label(state, source);
}

// Phase 3 appends to the identifier and literal tables, which phase 1
// empties; each run starts from them empty, as after phase 2.
void BM_Phase3Lexemes(benchmark::State& state, int id) {
    const std::string& source = Source(id);
    Translation t(source);
    t.Through(2);
    for (auto _ : state) {
        state.PauseTiming();
        t.tables.IdentifierTable.Reset();
        t.tables.LiteralTable.Reset();
        t.tables.LexemeList.Reset();
        state.ResumeTiming();
        LexicalAnalysis(t.tables, t.panes.View());
    }
    Label(state, source);
}

void BM_Phase4Syntax(benchmark::State& state, int id) {
    const std::string& source = Source(id);
    Translation t(source);
    t.Through(3);
    for (auto _ : state)
        benchmark::DoNotOptimize(SyntaxAnalysis(t.tables, t.panes.View()));
    Label(state, source);
}

// The check recording its tree and steps, as the window "Разбор" and
// minipas-batch --tree ask it to.
void BM_Phase4SyntaxTree(benchmark::State& state, int id) {
    const std::string& source = Source(id);
    Translation t(source);
    t.Through(3);
    SyntaxTrace trace;
    for (auto _ : state)
        benchmark::DoNotOptimize(CheckSyntax(t.tables, &trace));
    Label(state, source);
}

void BM_Phase5Assembler(benchmark::State& state, int id) {
    const std::string& source = Source(id);
    Translation t(source);
    t.Through(4);
    for (auto _ : state)
        GenerateAssembler(t.tables, t.panes.View());
    Label(state, source);
}

// F10: phases 1 to 5 through the controller, the source already loaded.
void BM_RunAll(benchmark::State& state, int id) {
    const std::string& source = Source(id);
    Translation t(source);
    for (auto _ : state)
        benchmark::DoNotOptimize(t.controller.RunAll());
    Label(state, source);
}

// What minipas-batch does between reading the file and writing: load the
// source pane, run all, and make the bytes of the assembler pane.
void BM_BatchInMemory(benchmark::State& state, int id) {
    const std::string& source = Source(id);
    for (auto _ : state) {
        Translation t(source);
        t.controller.RunAll();
        benchmark::DoNotOptimize(SaveBytes("8", t.panes.View()));
    }
    Label(state, source);
}

}  // namespace

// Names such as "Phase3Lexemes/10MB", so that a filter picks a phase or a size.
int main(int argc, char** argv) {
    using Body = void (*)(benchmark::State&, int);
    const std::pair<const char*, Body> phases[] = {
        {"Phase1Format", BM_Phase1Format},   {"Phase2Words", BM_Phase2Words},
        {"Phase3Lexemes", BM_Phase3Lexemes}, {"Phase4Syntax", BM_Phase4Syntax},
        {"Phase4SyntaxTree", BM_Phase4SyntaxTree},
        {"Phase5Assembler", BM_Phase5Assembler}, {"RunAll", BM_RunAll},
        {"BatchInMemory", BM_BatchInMemory},
    };
    const std::pair<const char*, int> sources[] = {{"example", kExample}, {"1MB", kOneMb}, {"10MB", kTenMb}};
    for (const auto& [phase, body] : phases)
        for (const auto& [name, id] : sources)
            benchmark::RegisterBenchmark((std::string(phase) + "/" + name).c_str(), body, id)
                ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
