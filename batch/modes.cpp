#include "modes.h"

#include <malloc.h>

#include <cstdint>
#include <iostream>
#include <optional>
#include <string>

#include "codepage.h"
#include "executor.h"
#include "panefile.h"
#include "panes.h"
#include "pictures.h"
#include "pipeline.h"
#include "provenance.h"
#include "source.h"
#include "tables.h"
#include "textpane.h"
#include "tree.h"

namespace minipas::batch {

namespace {

// Translates a source as F10 does: phases 1 to 4, then phase 5 after a
// clean check, into these panes with the source pane given. Returns
// whether the check was clean.
bool RunAll(Tables& tables, Panes view, SourcePane& source) {
    NullHost host;
    view.Memo1 = &source;
    PhaseController controller(tables, view, host);
    return controller.RunAll();
}

// --set NAME=VALUE: NAME read as a source is (UTF-8 or Windows-1251) and
// upper-cased; VALUE a signed decimal INTEGER or "?". Returns -1 when all
// are good.
int SetStartingValues(const Options& options, Executor& executor) {
    for (const std::string& set : options.sets) {
        std::size_t eq = set.find('=');
        std::string name = set.substr(0, eq == std::string::npos ? 0 : eq);
        std::string value = eq == std::string::npos ? "" : set.substr(eq + 1);
        std::optional<std::int16_t> start;
        if (!ParseStartValue(value, start))
            return UsageError("--set needs NAME=VALUE with VALUE from -32768 to 32767 or ?: '" + set + "'");
        std::string upper = name;
        SourceProblem problem;
        if (!DecodeSource(upper, SourceEncoding::kAuto, problem) ||
            !executor.SetStart(UpperCase(upper), start))
            return UsageError("no variable '" + name + "' in the data segment");
    }
    return -1;
}

}  // namespace

// --check: one line for each faulty file, FILE:LINE:COL: error: MESSAGE,
// LINE and COL from 1, the column in bytes; FILE: ok for a clean one when
// verbose. Returns the exit status.
int CheckFiles(const Options& options, Output& out) {
    int status = kExitClean;
    for (const std::string& file : options.files) {
        std::string source;
        if (!ReadOrSay(file, options.encoding, source)) {
            status = kExitUsage;
            continue;
        }
        Tables tables;
        tables.RecordWordSpans = false;  // the error's word is found again, the others never asked for
        MemoryPanes panes;  // the formatted text, the words and the error
        CountingPane unkept;
        Panes view = panes.View();
        view.Memo4 = view.Memo5 = view.Memo6 = view.Memo8 = &unkept;
        SourcePane sourcePane(std::move(source));
        PanePlace place;
        if (RunAll(tables, view, sourcePane) || !ErrorPlaceByScan(tables, *view.Memo2, place)) {
            if (options.verbose)
                out.Write(file + ": ok\n");
            continue;
        }
        out.Write(file + ':' + std::to_string(place.line + 1) + ':' + std::to_string(place.column + 1) +
                  ": error: " + ToUtf8(panes.memo[kMemo7].Line(0)) + '\n');
        if (status == kExitClean)
            status = kExitSyntax;
    }
    return status;
}

// One file, one pane written to standard output.
int WritePane(const Options& options, Output& output) {
    const std::string& file = options.files.front();
    std::string source;
    if (!ReadOrSay(file, options.encoding, source))
        return kExitUsage;

    Tables tables;
    tables.RecordOrigins = false;  // no links are asked for
    MemoryPanes panes;
    SourcePane sourcePane(std::move(source));
    PaneWriter out(options.Utf8Output(), output);
    StreamedPane streamed(out);
    CountingPane unkept;
    LexemePane lexemes(tables);
    const SaveCode& code = *FindSaveCode(options.pane);  // checked with the options
    const bool report = code.first == kMemo4, assembler = code.first == kMemo8;
    Panes view = panes.View();
    if (!report)
        view.Memo4 = view.Memo5 = &unkept;
    view.Memo6 = report ? static_cast<TextPane*>(&lexemes) : &unkept;
    view.Memo8 = assembler ? static_cast<TextPane*>(&streamed) : &unkept;
    bool clean = RunAll(tables, view, sourcePane);

    view.Memo1 = &sourcePane;
    if (!assembler)  // the assembler text is out already
        ForEachSavedPiece(options.pane, view, [&out](std::string_view piece) { out.Put(piece); });
    out.Flush();
    if (!clean)
        std::cerr << ToUtf8(panes.memo[kMemo7].Line(0)) << "\n";
    return clean ? kExitClean : kExitSyntax;
}

// --run: one file translated; after a clean check its assembler text is
// run and the variables written, or the message of a run that stopped.
int RunProgram(const Options& options, Output& out) {
    // Large blocks straight from the system and back to it when freed, so
    // that what the phases let go is gone before phase 5 writes its text
    // (without this the 10 MB program's run peaked half as high again).
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    std::string source;
    if (!ReadOrSay(options.files.front(), options.encoding, source))
        return kExitUsage;
    MemoryPane assembler;
    const std::size_t sourceBytes = source.size();
    {  // F10's phases one by one, each pane let go once the next phase has read it
        Tables tables;
        tables.RecordOrigins = false;  // no links are asked for
        MemoryPanes panes;
        SourcePane sourcePane(std::move(source));
        CountingPane unkept;  // no phase reads the tables' panes back
        Panes view = panes.View();
        view.Memo1 = &sourcePane;
        view.Memo4 = view.Memo5 = view.Memo6 = &unkept;
        view.Memo8 = &assembler;
        NullHost host;
        PhaseController controller(tables, view, host);
        for (int k = 1; k <= 4; ++k) {
            controller.RunPhase(k);
            if (k <= 2)
                (k == 1 ? static_cast<TextPane&>(sourcePane) : panes.memo[kMemo2]).Clear();
        }
        // Room for phase 5's text, taken only as written: it grows without
        // copies up to 8 bytes and half a line a source byte (twice what a
        // generated program needs), so the run's peak stays the phases'.
        assembler.Reserve(8 * sourceBytes, sourceBytes / 2);
        if (!controller.RunPhase(5)) {  // only after a clean check
            std::cerr << ToUtf8(panes.memo[kMemo7].Line(0)) << "\n";
            return kExitSyntax;
        }
    }
    Executor executor(assembler.Lines());
    if (int status = SetStartingValues(options, executor); status >= 0)
        return status;
    executor.Restart();
    executor.Run();
    if (executor.Kind() != StopKind::kEnded) {
        std::cerr << "minipas-batch: " << executor.Message() << "\n";
        return kExitRunStopped;
    }
    const std::string text = VariablesText(executor.Variables());
    if (options.Utf8Output()) {
        out.Write(ToUtf8(text));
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
int WriteTree(const Options& options, Output& out) {
    std::string source;
    if (!ReadOrSay(options.files.front(), options.encoding, source))
        return kExitUsage;
    return WriteTree(options.files.front(), std::move(source), options.Utf8Output(), out);
}

// --flowchart: one file's flowchart.
int WriteFlowchart(const Options& options, Output& out) {
    std::string source;
    if (!ReadOrSay(options.files.front(), options.encoding, source))
        return kExitUsage;
    return WriteFlowchart(std::move(source), out);
}

}  // namespace minipas::batch
