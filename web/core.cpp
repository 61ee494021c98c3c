// The page's way into the translator: one session of the main window (its
// eight panes, its tables, its phase control) and the run of its assembler
// text, with the window's texts. Every rule stays in the translator; this
// file only turns its answers into JavaScript values. Pane texts cross as
// UTF-8 strings with "\n" line breaks, files and saves as bytes.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "AboutStrings.h"
#include "RunStrings.h"
#include "Strings.h"
#include "TipTexts.h"
#include "SaveStrings.h"
#include "codepage.h"
#include "fillin.h"
#include "defaultsource.h"
#include "diagrams.h"
#include "executor.h"
#include "flowchart.h"
#include "links.h"
#include "messages.h"
#include "panefile.h"
#include "pipeline.h"
#include "provenance.h"
#include "sourcetext.h"
#include "statements.h"
#include "syntax.h"
#include "tables.h"
#include "textpane.h"

using emscripten::val;

namespace {

using minipas::kMaxSourceBytes;  // the largest file loaded, as in the window
// A node of the check's tree shows its first words only.
constexpr std::int32_t kTreeWordsShown = 100;
// The flowchart of a program of up to kSchemeWholeUpTo statements is drawn
// whole; of a larger one, kSchemeRadius statements either side of the one
// marked (as the window «Схема» draws it).
constexpr std::int32_t kSchemeWholeUpTo = 200;
constexpr std::int32_t kSchemeRadius = 40;

// The pane a memo number (1 to 8, as data-pane gives it) names.
std::optional<minipas::PaneId> PaneOfMemo(int memo) {
    if (memo < 1 || memo > minipas::kPaneCount)
        return std::nullopt;
    return minipas::PaneId(memo - 1);
}

// Large texts cross with the browser's own coders and one block copy each
// way: embind's std::string would walk them byte by byte in JavaScript.
std::string BytesOf(const val& array) {
    std::string bytes(array["length"].as<std::size_t>(), '\0');
    val(emscripten::typed_memory_view(bytes.size(), bytes.data())).call<void>("set", array);
    return bytes;
}
std::string Utf8Of(const val& text) {
    return BytesOf(val::global("TextEncoder").new_().call<val>("encode", text));
}
val StringOf(const std::string& utf8) {
    return val::global("TextDecoder").new_().call<val>("decode", val(emscripten::typed_memory_view(utf8.size(), utf8.data())));
}

val Range(const minipas::Links::Range& range) {
    val result = val::array();
    result.call<void>("push", range.first);
    result.call<void>("push", range.second);
    return result;
}

val Place(const minipas::PanePlace& place);

val Span(const minipas::WordSpan& span) {
    val result = val::object();
    result.set("first", Place(span.first));
    result.set("last", Place(span.last));
    return result;
}

val Place(const minipas::PanePlace& place) {
    val result = val::object();
    result.set("line", place.line);
    result.set("column", place.column);
    return result;
}

// What the phase control needs of the page: the page remembers the active
// result page and the cancelled run; which commands are available is the
// controller's to say.
class PageHost : public minipas::PhaseHost {
public:
    void SetPhaseEnabled(int, bool) override {}
    int ActivePage() const override { return page_; }
    void NextPage() override { page_ = (page_ + 1) % 5; }
    void ShowRunAllCancelled() override { cancelled_ = true; }

    void SetPage(int page) { page_ = page >= 0 && page < 5 ? page : page_; }
    bool TakeCancelled() { return std::exchange(cancelled_, false); }

private:
    int page_ = 0;
    bool cancelled_ = false;
};

class Session {
public:
    Session() : controller_(tables_, panes_.View(), host_), links_(tables_) {
        controller_.SourceChanged();
        tables_.ResetTables();
    }

    // The example program shown at start, its text ending with a line break.
    std::string ExampleSource() const {
        std::string text;
        for (const std::string& line : minipas::DefaultSource())
            text += minipas::ToUtf8(line) + "\n";
        return text;
    }

    // Memo1 to Memo8 (1 to 8), as the page's editor holds it; a character
    // that the code page lacks becomes "?", as in the window.
    void SetPane(int memo, const val& text) {
        if (const std::optional<minipas::PaneId> id = PaneOfMemo(memo))
            panes_.memo[*id].SetText(minipas::Cp1251FromUtf8(Utf8Of(text)));
    }
    // The pane's text, each line turned into UTF-8 as it is appended, so a
    // pane of many megabytes is never held twice in Windows-1251.
    val PaneText(int memo) const {
        const std::optional<minipas::PaneId> id = PaneOfMemo(memo);
        return StringOf(id ? PaneUtf8(*id) : std::string());
    }
    std::string PaneUtf8(minipas::PaneId id) const {
        const minipas::MemoryPane& pane = panes_.memo[id];
        std::size_t size = 0;
        for (int i = 0; i < pane.Count(); ++i)
            size += pane.Line(i).size() + 1;
        std::string text;
        text.reserve(size);  // grown again only by letters past ASCII
        for (int i = 0; i < pane.Count(); ++i) {
            if (i > 0)
                text += '\n';
            minipas::AppendUtf8(text, pane.Line(i));
        }
        if (pane.EndsWithLineBreak())
            text += '\n';
        return text;
    }

    void SourceChanged() { controller_.SourceChanged(); }
    bool RunPhase(int k) {
        links_.RunStarting();
        const bool ran = controller_.RunPhase(k);
        links_.PhasesRan(k, ran ? k : 0);
        return ran;
    }
    // F10 a step at a time, so that the page can name the phase at work
    // and draw between them: steps 1 to 4 run phases 1 to 4; step 5 does
    // what F10 does after them (phase 5 after a clean check, else the
    // cancelled box) and returns whether phase 5 ran.
    bool RunAllStep(int k) {
        if (k == 1)
            links_.RunStarting();
        const bool ran = controller_.RunAllStep(k);
        if (k == 5)
            links_.PhasesRan(1, ran ? 5 : 4);
        return ran;
    }
    bool RunAll() {
        links_.RunStarting();
        const bool ranLast = controller_.RunAll();
        links_.PhasesRan(1, ranLast ? 5 : 4);
        return ranLast;
    }
    // Whether each command is available, in the order of minipas::Command.
    val Available() const {
        const std::bitset<minipas::kCommandCount> available =
            minipas::AvailableCommands(controller_, panes_.memo[minipas::kMemo8]);
        val list = val::array();
        for (int command = 0; command < minipas::kCommandCount; ++command)
            list.call<void>("push", bool(available[command]));
        return list;
    }
    int Page() const { return host_.ActivePage(); }
    void SetPage(int page) { host_.SetPage(page); }
    bool TakeCancelled() { return host_.TakeCancelled(); }

    // A new program in the source pane, as the page holds it: the old
    // one's results and links go, and the commands that needed them.
    void NewSource() {
        controller_.NewSource();
        links_.Reset();
    }

    // The links (see links.h): panes are 0 to 7 here, as there.
    void Edited(int pane) {
        if (pane >= minipas::kMemo1 && pane < minipas::kPaneCount)
            links_.Edited(minipas::PaneId(pane));
    }

    // The counterparts of the item at a place of a pane: {lines, spans},
    // lines by pane as [first, last] ranges, spans in Memo1 and Memo2.
    val MarksAt(int pane, int line, int column) const {
        if (links_.Busy() || pane < minipas::kMemo1 || pane >= minipas::kPaneCount)
            return val::null();
        return MarksValue(links_.MarksOf(links_.FocusAt(minipas::PaneId(pane), line, column)));
    }
    // Words first to last (from 1) marked in every pane, or null while
    // the words are not linked.
    val WordMarks(int first, int last) const {
        if (links_.Busy())
            return val::null();
        const minipas::Links::Focus focus = links_.FocusOfWords(first, last);
        return focus.words.empty() ? val::null() : MarksValue(links_.MarksOf(focus));
    }
    // The words of the item at a place of a pane, as [first, last], or null.
    val WordsAt(int pane, int line, int column) const {
        if (links_.Busy() || pane < minipas::kMemo1 || pane >= minipas::kPaneCount)
            return val::null();
        const minipas::Links::Focus focus = links_.FocusAt(minipas::PaneId(pane), line, column);
        if (focus.words.empty())
            return val::null();
        return Range({focus.words.front().first, focus.words.back().second});
    }

    static val MarksValue(const minipas::Links::Marks& marks) {
        val lines = val::array(), spans = val::array();
        for (const auto& ranges : marks.lines) {
            val list = val::array();
            for (std::size_t i = 0; i < ranges.size() && i < minipas::Links::kMaxMarks; ++i)
                list.call<void>("push", Range(ranges[i]));
            lines.call<void>("push", list);
        }
        for (const auto& pieces : marks.spans) {
            val list = val::array();
            for (std::size_t i = 0; i < pieces.size() && i < minipas::Links::kMaxMarks; ++i)
                list.call<void>("push", Span(pieces[i]));
            spans.call<void>("push", list);
        }
        val result = val::object();
        result.set("lines", lines);
        result.set("spans", spans);
        return result;
    }

    // The check's tree ("Разбор"): the check run again with a trace on the
    // tables as phase 4 left them; {ok, lastStep, open}: the last step
    // shown (past the last word after a clean check, the failing word
    // after a failed one) and the step it opens on.
    val StartTree() {
        message_ = minipas::CheckSyntax(tables_, &trace_).line;
        const auto count = static_cast<std::int32_t>(trace_.steps.size());
        const std::int32_t last = trace_.ok ? count : std::max(count - 1, 0);
        val result = val::object();
        result.set("ok", trace_.ok);
        result.set("lastStep", last);
        result.set("open", trace_.ok ? 0 : last);
        return result;
    }

    // The nodes entered as of the step, in the order they were entered:
    // {node, parent, depth, rule, text}, text the node's line without its
    // indent, its words as of the step.
    val TreeNodes(int step) const {
        val list = val::array();
        for (std::int32_t node = 0; node < static_cast<std::int32_t>(trace_.nodes.size()); ++node) {
            if (minipas::NodeVisible(trace_, node, step))
                list.call<void>("push", NodeValue(node, step));
        }
        return list;
    }
    // The same for the nodes one step changed, from step - 1: those it
    // entered and those around the newest node and around the node that
    // took the step's word (a node takes words only while it is open).
    val TreeNodesChanged(int step) const {
        std::vector<std::int32_t> changed;
        auto around = [&](std::int32_t node) {
            for (; node >= 0; node = trace_.nodes[node].parent)
                changed.push_back(node);
        };
        std::int32_t newest = -1;
        for (std::int32_t node = 0; node < static_cast<std::int32_t>(trace_.nodes.size()) && trace_.nodes[node].firstStep <= step; ++node) {
            if (trace_.nodes[node].firstStep == step && minipas::NodeVisible(trace_, node, step))
                changed.push_back(node);
            newest = node;
        }
        around(newest);
        if (step >= 1 && step <= static_cast<int>(trace_.steps.size()))
            around(trace_.steps[step - 1].node);
        std::sort(changed.begin(), changed.end());  // a parent before its children
        changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
        val list = val::array();
        for (std::int32_t node : changed)
            list.call<void>("push", NodeValue(node, step));
        return list;
    }

    // The check as of the step: the node looking at the word, the word to
    // mark (the one looked at, or the last taken at the end; 0 for none)
    // and the line saying what the check expects there or why it stopped.
    val TreeMoment(int step) const {
        if (trace_.nodes.empty())
            return val::null();
        val result = val::object();
        const minipas::SyntaxMoment moment = minipas::MomentAt(trace_, step);
        const std::int32_t word = moment.word ? moment.word : moment.takenUpTo;
        result.set("node", moment.node);
        result.set("word", word >= 1 && word <= tables_.WordTable.Count() ? word : 0);
        result.set("text", ExpectationLine(moment, step));
        return result;
    }

    // A node's words as of the step as [first, last], or null for none yet.
    val NodeRange(int node, int step) const {
        if (node < 0 || node >= static_cast<int>(trace_.nodes.size()))
            return val::null();
        std::int32_t first, last;
        minipas::NodeRangeAt(trace_, node, step, first, last);
        return first <= last ? Range({first, last}) : val::null();
    }
    int DeepestNode(int first, int last) const { return minipas::DeepestNodeOf(trace_, first, last); }
    int TreeParent(int node) const {
        return node >= 0 && node < static_cast<int>(trace_.nodes.size()) ? trace_.nodes[node].parent : -1;
    }

    // The diagram of the rule where the step stands, the boxes its test
    // accepts marked (in red for the failing word); past the last word
    // the program's diagram, nothing marked. SVG text.
    val TreeDiagram(int step) const {
        if (step >= 0 && step < static_cast<int>(trace_.steps.size()))
            return StringOf(minipas::StepDiagramSvg(trace_, step));
        return StringOf(minipas::RuleDiagramSvg(minipas::SyntaxRule::kProgram));
    }

    // The flowchart («Схема») of the program the check accepted, anew,
    // nothing marked; its statements' count.
    int StartScheme() {
        const std::int32_t count = minipas::StatementCount(tables_);
        schemeMarks_ = {};
        schemeRunAt_ = 0;
        schemeRange_ = count <= kSchemeWholeUpTo ? minipas::StatementRange{} : minipas::AroundStatement(1, kSchemeRadius);
        schemeShapes_ = minipas::FlowShapes(tables_, schemeRange_);
        return count;
    }
    // The chart as it stands, its marks drawn: SVG text.
    val SchemeSvg() const { return StringOf(minipas::FlowchartSvg(tables_, schemeRange_, schemeMarks_)); }
    // The statement whose shape to mark (0 for none); a statement the
    // chart does not draw moves its window there. True when the chart
    // changed and is to be drawn again.
    bool MarkStatement(int statement) {
        const bool moved = statement > 0 && !minipas::ShapeOfStatement(schemeShapes_, statement);
        if (moved) {
            schemeRange_ = minipas::AroundStatement(statement, kSchemeRadius);
            schemeShapes_ = minipas::FlowShapes(tables_, schemeRange_);
        }
        const bool changed = moved || statement != schemeMarks_.current;
        schemeMarks_.current = statement;
        return changed;
    }
    // The statement holding a word (the deepest), 0 for none.
    int StatementOfWord(int word) const { return minipas::StatementOfWord(tables_, word); }
    // A statement the chart draws: its words as [first, last], or null.
    val StatementWords(int statement) const {
        const minipas::FlowShape* shape = minipas::ShapeOfStatement(schemeShapes_, statement);
        return shape ? Range({shape->firstWord, shape->lastWord}) : val::null();
    }
    // The run is about to run Memo8's line (-1 for none): the statement it
    // stands for marked and, for a CASE, the branch the values take out of
    // it drawn thicker; the branch is read as the run comes to the CASE,
    // its selector staying as it was while its comparisons run. True when
    // the chart is to be drawn again.
    bool SchemeRunAt(int line, const std::vector<minipas::RunVariable>& variables) {
        const std::int32_t statement = StatementOfLine(line);
        const bool came = statement != schemeRunAt_;
        if (came) {
            schemeRunAt_ = statement;
            schemeMarks_.taken = minipas::BranchOfRun(tables_, statement, [&variables](std::string_view name) {
                for (const minipas::RunVariable& variable : variables)
                    if (variable.name == name && variable.value)
                        return std::optional<std::int64_t>(*variable.value);
                return std::optional<std::int64_t>();
            });
        }
        return MarkStatement(statement) || came;
    }
    // The run gone: no branch drawn.
    void SchemeRunEnded() {
        schemeRunAt_ = 0;
        schemeMarks_.taken = {};
    }

    // Where the failing word of the last check shows, or null.
    val ErrorMarks() const {
        const std::optional<minipas::Links::ErrorMarks> error = links_.Error();
        if (!error)
            return val::null();
        val result = val::object();
        result.set("wordLine", error->wordLine);
        result.set("lexemeLine", error->lexemeLine);
        result.set("at", error->at ? Place(*error->at) : val::null());
        result.set("last", error->last ? Place(*error->last) : val::null());
        return result;
    }

    // The statements and their assembler lines, for the colour bands.
    val Bands() const {
        val list = val::array();
        for (const minipas::Links::Band& band : links_.Bands()) {
            val item = val::object();
            item.set("asmLines", Range(band.asmLines));
            item.set("source", band.source ? Span(*band.source) : val::null());
            list.call<void>("push", item);
        }
        return list;
    }

    // The tooltips of a Memo6 line (its word and its table entry) and of
    // a Memo8 line (the statement it comes from).
    std::string LexemeTip(int line) const { return links_.LexemeTip(line, MainText::kTipTexts); }
    std::string StatementTip(int line) const { return links_.StatementTip(line, MainText::kTipTexts); }

    // What the save button with this code writes, or null.
    val SaveBytes(const std::string& code) const {
        auto panes = const_cast<minipas::MemoryPanes&>(panes_).View();
        const std::optional<std::string> bytes = minipas::SaveBytes(code, panes);
        if (!bytes)
            return val::null();
        return val::global("Uint8Array").new_(emscripten::typed_memory_view(bytes->size(), bytes->data()));
    }

    // A file's bytes decoded as the window decodes them: {text} to show
    // (Memo1 takes it here too), {utf8: true} when the file's own bytes
    // are that text in UTF-8 (the page's decoder is the quicker way back
    // then), or {message} that refuses it, with {offer} when the page is to
    // offer the bytes as Windows-1251 instead (asWindows1251 takes them so).
    val LoadFile(const std::string& name, const val& file, bool asWindows1251) {
        std::string bytes = BytesOf(file);
        val result = val::object();
        minipas::SourceProblem problem;
        const minipas::SourceEncoding encoding =
            asWindows1251 ? minipas::SourceEncoding::kWindows1251 : minipas::DetectSourceEncoding(bytes.data(), bytes.size());
        const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        const bool taken = asWindows1251 && bytes.size() <= kMaxSourceBytes
                               ? minipas::DecodeSource(bytes, encoding, problem)  // the bytes as they are, as the window takes them
                               : minipas::TakeSource(bytes, encoding, problem);
        if (taken) {
            panes_.memo[minipas::kMemo1].SetText(bytes);
            if (ascii || encoding == minipas::SourceEncoding::kUtf8)
                result.set("utf8", true);
            else
                result.set("text", StringOf(PaneUtf8(minipas::kMemo1)));
            return result;
        }
        const std::string line = std::to_string(problem.line), column = std::to_string(problem.column);
        std::string message;
        switch (problem.kind) {
        case minipas::SourceProblem::kTooLarge:
            message = minipas::FillIn(MainText::kLoadFailed,
                                      {name, minipas::FillIn(ReasonText::kTooLarge, {std::to_string(kMaxSourceBytes >> 20)})});
            break;
        case minipas::SourceProblem::kUtf16Mark: message = minipas::FillIn(MainText::kUtf16Mark, {name}); break;
        case minipas::SourceProblem::kUtf16Nuls: message = minipas::FillIn(MainText::kUtf16Nuls, {name}); break;
        case minipas::SourceProblem::kInvalidUtf8: message = minipas::FillIn(MainText::kInvalidUtf8, {name, line, column}); break;
        default:
            message = minipas::FillIn(MainText::kNotInCodePage, {name, line, column, minipas::ProblemCharacter(problem),
                                                                 minipas::ProblemCode(problem)});
        }
        result.set("message", message);
        if (problem.kind != minipas::SourceProblem::kTooLarge)
            result.set("offer", true);
        return result;
    }

    std::vector<std::string> AssemblerLines() const {
        const minipas::MemoryPane& pane = panes_.memo[minipas::kMemo8];
        std::vector<std::string> lines;
        for (int i = 0; i < pane.Count(); ++i)
            lines.emplace_back(pane.Line(i));
        return lines;
    }

private:
    // The statement of the first word a Memo8 line stands for; 0 for none.
    std::int32_t StatementOfLine(int line) const {
        if (line < 0 || links_.Busy())
            return 0;
        const minipas::Links::Focus focus = links_.FocusAt(minipas::kMemo8, line, 0);
        return focus.words.empty() ? 0 : minipas::StatementOfWord(tables_, focus.words.front().first);
    }

    val NodeValue(std::int32_t node, std::int32_t step) const {
        const minipas::SyntaxNode& n = trace_.nodes[node];
        const std::string line = minipas::SyntaxNodeLine(tables_, trace_, node, step, kTreeWordsShown);
        val item = val::object();
        item.set("node", node);
        item.set("parent", n.parent);
        item.set("depth", n.depth);
        item.set("rule", int(n.rule));
        item.set("text", minipas::ToUtf8(std::string_view(line).substr(2 * n.depth)));
        return item;
    }

    std::string ExpectationLine(const minipas::SyntaxMoment& moment, std::int32_t step) const {
        if (!moment.word)
            return TreeText::kDone;
        const std::string expected(minipas::ExpectationText(trace_.steps[step].expected));
        const bool pastEnd = moment.word > tables_.WordTable.Count();
        const std::string word = pastEnd ? "" : minipas::ToUtf8(tables_.WordTable[moment.word]);
        const std::string number = std::to_string(moment.word), message = minipas::ToUtf8(message_);
        if (moment.failing)
            return minipas::FillIn(pastEnd ? TreeText::kFailedPastEnd : TreeText::kFailed, {number, word, expected, message});
        return minipas::FillIn(pastEnd ? TreeText::kExpectingPastEnd : TreeText::kExpecting, {number, word, expected});
    }

    minipas::Tables tables_;
    minipas::MemoryPanes panes_;
    PageHost host_;
    minipas::PhaseController controller_;
    minipas::Links links_;
    minipas::SyntaxTrace trace_;  // the check's tree, once asked for
    std::string message_;         // the check's line then (Windows-1251)
    minipas::StatementRange schemeRange_;           // the statements the flowchart draws
    std::vector<minipas::FlowShape> schemeShapes_;  // where it puts them
    minipas::FlowMarks schemeMarks_;                // the statement marked, the branch a run takes
    std::int32_t schemeRunAt_ = 0;                  // the run's statement about to run
};

// 19456 as 4C00h, -1 as 0FFFFh: four digits, a leading 0 before a letter,
// as the run window writes a value beside its decimal.
std::string HexText(const std::optional<std::int16_t>& value) {
    return value ? minipas::HexText(*value) : std::string(RunText::kUnset);
}

std::string ValueText(const std::optional<std::int16_t>& value) {
    return value ? std::to_string(*value) : std::string(RunText::kUnset);
}

// The run of Memo8's text, as the run window shows it.
class Run {
public:
    explicit Run(const Session& session) : lines_(session.AssemblerLines()), executor_(lines_) {}

    // The starting value of the variable (ParseStartValue); false for any
    // other text or an unknown name.
    bool SetStart(const std::string& name, const std::string& text) {
        std::optional<std::int16_t> value;
        if (!minipas::ParseStartValue(text, value))
            return false;
        return executor_.SetStart(minipas::Cp1251FromUtf8(name), value);
    }
    void Restart() {
        lastLine_ = -1;
        executor_.Restart();
    }
    bool Step() {
        lastLine_ = executor_.CurrentLine();
        return executor_.Step();
    }
    // Step by step, so that the line a stopped run stopped on is known;
    // the executor ends a run that never stops by its step limit.
    void RunToEnd() {
        while (Running())
            Step();
    }

    bool Running() const { return executor_.Kind() == minipas::StopKind::kRunning; }
    bool Ended() const { return executor_.Kind() == minipas::StopKind::kEnded; }
    std::string Message() const { return executor_.Message(); }
    int CurrentLine() const { return executor_.CurrentLine(); }
    // The line a run stopped on without ending (the last one it ran), or -1.
    int StopLine() const {
        if (Running() || Ended())
            return -1;
        return lastLine_ >= 0 && lastLine_ < static_cast<int>(lines_.size()) ? lastLine_ : -1;
    }
    // The line under the state: where and on what the run stopped, or the
    // line about to run; then that line's note.
    std::string NextLineText() const {
        const int stopped = StopLine(), line = CurrentLine();
        if (stopped >= 0)
            return minipas::FillIn(RunText::kStoppedAt, {std::to_string(stopped + 1), minipas::ToUtf8(lines_[std::size_t(stopped)])});
        return line < 0 ? std::string(RunText::kNoNextLine) : minipas::FillIn(RunText::kNextLine, {std::to_string(line + 1)});
    }
    std::string NextLineNote() const {
        const int stopped = StopLine(), line = CurrentLine();
        return stopped >= 0 ? executor_.Note(stopped) : line < 0 ? std::string() : executor_.Note(line);
    }
    // AX in decimal with its hexadecimal form, "?" or a segment's name.
    std::string AxText() const {
        const std::string text = minipas::ToUtf8(executor_.AxText());
        const std::optional<std::int16_t> ax = executor_.Ax();
        return ax ? text + " (" + HexText(ax) + ")" : text;
    }
    // -1 before the first comparison (unknown), else 0 or 1.
    int ZeroFlag() const {
        const std::optional<bool> flag = executor_.ZeroFlag();
        return flag ? int(*flag) : -1;
    }
    double Steps() const { return double(executor_.Steps()); }
    std::string Note(int line) const { return executor_.Note(line); }
    const std::vector<minipas::RunVariable>& RawVariables() const { return executor_.Variables(); }
    // The variables as the lines minipas-batch --run writes, in UTF-8.
    std::string VariablesText() const { return minipas::ToUtf8(minipas::VariablesText(executor_.Variables())); }
    // {name, value, hex} a variable, in the data segment's order.
    val Variables() const {
        val list = val::array();
        for (const minipas::RunVariable& variable : executor_.Variables()) {
            val item = val::object();
            item.set("name", minipas::ToUtf8(variable.name));
            item.set("value", ValueText(variable.value));
            item.set("hex", HexText(variable.value));
            list.call<void>("push", item);
        }
        return list;
    }
    val LastChanges() const {
        val list = val::array();
        for (const std::string& name : executor_.LastChanges())
            list.call<void>("push", minipas::ToUtf8(name));
        return list;
    }

private:
    std::vector<std::string> lines_;
    minipas::Executor executor_;
    int lastLine_ = -1;  // the line the last step ran
};

// The flowchart follows the run: its line about to run (see SchemeRunAt).
bool SchemeRunAt(Session& session, const Run& run) {
    return session.SchemeRunAt(run.Running() ? run.CurrentLine() : -1, run.RawVariables());
}

// The window's texts, by name, for the page to show.
val Texts() {
    val texts = val::object();
    auto list = [](const auto& items) {
        val array = val::array();
        for (const char* item : items)
            array.call<void>("push", std::string(item));
        return array;
    };
    texts.set("caption", std::string(MainText::kCaption));
    texts.set("sourceHeading", std::string(MainText::kSourceHeading));
    texts.set("pageCaptions", list(MainText::kPageCaptions));
    const char* headings[] = {MainText::kTextHeading,     MainText::kWordsHeading,  MainText::kIdentifiersHeading,
                              MainText::kLiteralsHeading, MainText::kLexemesHeading, MainText::kErrorsHeading,
                              MainText::kResultHeading};
    texts.set("headings", list(headings));
    texts.set("sourceMenu", std::string(MainText::kSourceMenu));
    texts.set("newSource", std::string(MainText::kNewSource));
    texts.set("loadSource", std::string(MainText::kLoadSource));
    texts.set("saveSource", std::string(MainText::kSaveSource));
    texts.set("exit", std::string(MainText::kExit));
    texts.set("optionsMenu", std::string(MainText::kOptionsMenu));
    texts.set("font", std::string(MainText::kFont));
    texts.set("statementBands", std::string(MainText::kStatementBands));
    texts.set("phasesMenu", std::string(MainText::kPhasesMenu));
    texts.set("phases", list(MainText::kPhases));
    texts.set("runAll", std::string(MainText::kRunAll));
    texts.set("runMenuItem", std::string(RunText::kMenuItem));
    texts.set("about", std::string(MainText::kAbout));
    texts.set("buttonHelps", list(MainText::kButtonHelps));
    texts.set("paneNames", list(MainText::kPaneNames));
    texts.set("fileErrorCaption", std::string(MainText::kFileErrorCaption));
    texts.set("readAsWindows1251", std::string(MainText::kReadAsWindows1251));
    texts.set("cancel", std::string(MainText::kCancel));
    texts.set("phaseSteps", list(MainText::kPhaseSteps));
    texts.set("showing", std::string(MainText::kShowing));
    const char* editItems[] = {MainText::kUndo, MainText::kRedo, MainText::kCut, MainText::kCopy,
                               MainText::kPaste, MainText::kDelete, MainText::kSelectAll};
    texts.set("editItems", list(editItems));
    texts.set("textCut", std::string(MainText::kTextCut));
    texts.set("noMemoryCaption", std::string(MainText::kNoMemoryCaption));
    texts.set("noMemory", std::string(MainText::kNoMemory));
    texts.set("runAllCancelledCaption", std::string(minipas::messages::kRunAllCancelledCaption));
    texts.set("runAllCancelledText", std::string(minipas::messages::kRunAllCancelledText));
    texts.set("saveName", std::string(SaveText::kDefaultName));
    val saveCodes = val::array();  // in the order of the save buttons
    for (const minipas::SaveCode& code : minipas::kSaveCodes)
        saveCodes.call<void>("push", std::string(code.code));
    texts.set("saveCodes", saveCodes);
    texts.set("runCaption", std::string(RunText::kCaption));
    texts.set("runColumns", list(RunText::kColumns));
    texts.set("runHexColumn", std::string(RunText::kHexColumn));
    texts.set("runAx", std::string(RunText::kAx));
    texts.set("runZeroFlag", std::string(RunText::kZeroFlag));
    texts.set("runStep", std::string(RunText::kStep));
    texts.set("runToEnd", std::string(RunText::kRun));
    texts.set("runRestart", std::string(RunText::kRestart));
    texts.set("runClose", std::string(RunText::kClose));
    texts.set("runSteps", std::string(RunText::kSteps));
    texts.set("runBadStart", std::string(RunText::kBadStart));
    texts.set("treeCaption", std::string(TreeText::kCaption));
    texts.set("treeMenuItem", std::string(TreeText::kMenuItem));
    texts.set("treeHeading", std::string(TreeText::kTreeHeading));
    texts.set("grammarHeading", std::string(TreeText::kGrammarHeading));
    texts.set("treeStep", std::string(TreeText::kStep));
    texts.set("treeToEnd", std::string(TreeText::kRun));
    texts.set("treeRestart", std::string(TreeText::kRestart));
    texts.set("treeClose", std::string(TreeText::kClose));
    val grammar = val::array();
    for (int rule = 0; rule < minipas::kSyntaxRuleCount; ++rule)
        grammar.call<void>("push", std::string(minipas::GrammarLine(static_cast<minipas::SyntaxRule>(rule))));
    texts.set("grammar", grammar);
    texts.set("schemeCaption", std::string(SchemeText::kCaption));
    texts.set("schemeMenuItem", std::string(SchemeText::kMenuItem));
    texts.set("schemeSave", std::string(SchemeText::kSave));
    texts.set("schemeClose", std::string(SchemeText::kClose));
    texts.set("schemeName", std::string(SchemeText::kPictureName));
    texts.set("fromStatement", std::string(MainText::kFromStatement));
    texts.set("aboutCaption", std::string(AboutText::kCaption));
    texts.set("aboutYears", std::string(AboutText::kYears));
    texts.set("aboutAuthorHeading", std::string(AboutText::kAuthorHeading));
    texts.set("aboutAuthor", std::string(AboutText::kAuthor));
    texts.set("aboutMailLink", std::string(AboutText::kMailLink));
    texts.set("aboutWebLink", std::string(AboutText::kWebLink));
    texts.set("aboutOk", std::string(AboutText::kOk));
    return texts;
}

}  // namespace

EMSCRIPTEN_BINDINGS(minipas) {
    using emscripten::class_;
    using emscripten::function;
    class_<Session>("Session")
        .constructor<>()
        .function("exampleSource", &Session::ExampleSource)
        .function("setPane", &Session::SetPane)
        .function("paneText", &Session::PaneText)
        .function("sourceChanged", &Session::SourceChanged)
        .function("runPhase", &Session::RunPhase)
        .function("runAll", &Session::RunAll)
        .function("runAllStep", &Session::RunAllStep)
        .function("available", &Session::Available)
        .function("page", &Session::Page)
        .function("setPage", &Session::SetPage)
        .function("takeCancelled", &Session::TakeCancelled)
        .function("newSource", &Session::NewSource)
        .function("saveBytes", &Session::SaveBytes)
        .function("loadFile", &Session::LoadFile)
        .function("edited", &Session::Edited)
        .function("marksAt", &Session::MarksAt)
        .function("wordMarks", &Session::WordMarks)
        .function("wordsAt", &Session::WordsAt)
        .function("startTree", &Session::StartTree)
        .function("treeNodes", &Session::TreeNodes)
        .function("treeNodesChanged", &Session::TreeNodesChanged)
        .function("treeMoment", &Session::TreeMoment)
        .function("nodeRange", &Session::NodeRange)
        .function("deepestNode", &Session::DeepestNode)
        .function("treeParent", &Session::TreeParent)
        .function("treeDiagram", &Session::TreeDiagram)
        .function("startScheme", &Session::StartScheme)
        .function("schemeSvg", &Session::SchemeSvg)
        .function("markStatement", &Session::MarkStatement)
        .function("statementOfWord", &Session::StatementOfWord)
        .function("statementWords", &Session::StatementWords)
        .function("schemeRunAt", &SchemeRunAt)
        .function("schemeRunEnded", &Session::SchemeRunEnded)
        .function("errorMarks", &Session::ErrorMarks)
        .function("bands", &Session::Bands)
        .function("lexemeTip", &Session::LexemeTip)
        .function("statementTip", &Session::StatementTip);
    class_<Run>("Run")
        .constructor<const Session&>()
        .function("setStart", &Run::SetStart)
        .function("restart", &Run::Restart)
        .function("step", &Run::Step)
        .function("runToEnd", &Run::RunToEnd)
        .function("running", &Run::Running)
        .function("ended", &Run::Ended)
        .function("message", &Run::Message)
        .function("currentLine", &Run::CurrentLine)
        .function("stopLine", &Run::StopLine)
        .function("nextLineText", &Run::NextLineText)
        .function("nextLineNote", &Run::NextLineNote)
        .function("axText", &Run::AxText)
        .function("zeroFlag", &Run::ZeroFlag)
        .function("steps", &Run::Steps)
        .function("note", &Run::Note)
        .function("variablesText", &Run::VariablesText)
        .function("variables", &Run::Variables)
        .function("lastChanges", &Run::LastChanges);
    function("texts", &Texts);
}
