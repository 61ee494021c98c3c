// Arbitrary bytes as a source file, translated by the run-all command: every
// phase completes, the panes agree with the tables, the error pane holds one
// of the seventeen messages, and the same source always gives the same bytes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check.h"
#include "codepage.h"
#include "texts.h"
#include "messages.h"
#include "panefile.h"
#include "pipeline.h"
#include "syntax.h"
#include "tables.h"
#include "textpane.h"

namespace minipas::fuzz {
namespace {

// A window that remembers what the controller asked of it.
class RecordingHost : public PhaseHost {
public:
    void SetPhaseEnabled(int position, bool enabled) override { enabled_[position] = enabled; }
    int ActivePage() const override { return page_; }
    void NextPage() override { page_ = (page_ + 1) % 5; }
    void ShowRunAllCancelled() override { ++cancelled_; }

    bool Enabled(int position) const { return enabled_[position]; }
    int Cancelled() const { return cancelled_; }

private:
    bool enabled_[5] = {true, false, false, false, false};
    int page_ = kTextPage;
    int cancelled_ = 0;
};

// Every code the saving window knows.
constexpr std::array<std::string_view, 6> kSaveCodes = {"1", "2", "3", "456", "7", "8"};

// One translation on fresh tables and panes.
struct Translation {
    Tables tables;
    MemoryPanes panes;
    RecordingHost host;
    PhaseController controller{tables, panes.View(), host};
    bool clean = false;

    explicit Translation(std::string_view source) {
        panes.memo[kMemo1].SetText(source);
        controller.SourceChanged();
        clean = controller.RunAll();
    }
    const MemoryPane& Memo(PaneId id) const { return panes.memo[id]; }
    std::array<std::string, kSaveCodes.size()> Saved() {
        std::array<std::string, kSaveCodes.size()> files;
        for (std::size_t i = 0; i < kSaveCodes.size(); ++i)
            files[i] = SaveBytes(kSaveCodes[i], panes.View()).value();
        return files;
    }
};

// Message 5, built around the name of a variable declared twice: a name
// that the identifier table holds and a word could hold.
bool IsRepeatedMessage(const std::string& line, const Tables& tables) {
    const std::string before = Cp1251FromUtf8(messages::kRepeatedBefore);
    const std::string after = Cp1251FromUtf8(messages::kRepeatedAfter);
    if (line.size() <= before.size() + after.size() || line.rfind(before, 0) != 0 ||
        line.compare(line.size() - after.size(), after.size(), after) != 0)
        return false;
    std::string name = line.substr(before.size(), line.size() - before.size() - after.size());
    return name.size() <= kShortStringLength && tables.IdentifierTable.Find(name) != 0;
}

bool IsSyntaxMessage(const std::string& line, const Tables& tables) {
    static const std::vector<std::string> kFixed = [] {
        std::vector<std::string> lines;
        for (int n = 1; n <= messages::kNoErrors; ++n)
            if (n != 5)  // the one message that is built around a name
                lines.push_back(SyntaxMessage(n));
        return lines;
    }();
    for (const std::string& fixed : kFixed)
        if (line == fixed)
            return true;
    return IsRepeatedMessage(line, tables);
}

// Phases 1 to 4 ran, and phase 5 ran exactly when the check passed.
void CheckPhasesCompleted(const Translation& t) {
    for (int position = 1; position <= 3; ++position)
        FUZZ_CHECK(t.controller.IsEnabled(position) && t.host.Enabled(position));
    FUZZ_CHECK(t.controller.IsEnabled(4) == t.clean && t.host.Enabled(4) == t.clean);
    FUZZ_CHECK(t.host.ActivePage() == (t.clean ? kResultPage : kErrorsPage));
    FUZZ_CHECK(t.host.Cancelled() == (t.clean ? 0 : 1));
}

// The check recording its tree gives the same verdict; its steps test the
// words from the first to the one it stopped on, each once; every node lies
// within its parent, and only the failing step's word is left out.
void CheckTree(const Tables& tables, const SyntaxVerdict& verdict) {
    SyntaxTrace trace;
    SyntaxVerdict traced = CheckSyntax(tables, &trace);
    FUZZ_CHECK(traced.line == verdict.line && traced.ok == verdict.ok && traced.word == verdict.word);
    FUZZ_CHECK(trace.ok == verdict.ok && trace.steps.size() == static_cast<std::size_t>(verdict.word));
    for (std::size_t s = 0; s < trace.steps.size(); ++s)
        FUZZ_CHECK(trace.steps[s].word == static_cast<std::int32_t>(s + 1));
    FUZZ_CHECK(!trace.nodes.empty() && trace.nodes[0].first <= 1);
    FUZZ_CHECK(trace.nodes[0].last == (verdict.ok ? verdict.word : verdict.word - 1));
    for (const SyntaxNode& node : trace.nodes)
        FUZZ_CHECK(node.parent < 0 || node.first == 0 ||
                   (trace.nodes[node.parent].first <= node.first && node.last <= trace.nodes[node.parent].last));
}

// One message line, the one that the check itself gives.
void CheckErrorPane(const Translation& t) {
    FUZZ_CHECK(t.Memo(kMemo7).Count() == 1);
    const std::string line = std::string(t.Memo(kMemo7).Line(0));
    FUZZ_CHECK(IsSyntaxMessage(line, t.tables));
    SyntaxVerdict verdict = CheckSyntax(t.tables);
    FUZZ_CHECK(verdict.line == line && verdict.ok == t.clean);
    FUZZ_CHECK(t.clean == (line == SyntaxMessage(messages::kNoErrors)));
    CheckTree(t.tables, verdict);
}

// Every word became one lexeme, every lexeme points at an entry of its
// table, and every pane of phases 2 and 3 lists its table whole.
void CheckTablesAndPanes(const Translation& t) {
    const Tables& tables = t.tables;
    FUZZ_CHECK(t.Memo(kMemo3).Count() == tables.WordTable.Count());
    FUZZ_CHECK(t.Memo(kMemo6).Count() == tables.LexemeList.Count());
    FUZZ_CHECK(tables.LexemeList.Count() == tables.WordTable.Count());
    FUZZ_CHECK(t.Memo(kMemo4).Count() == tables.IdentifierTable.Count());
    FUZZ_CHECK(t.Memo(kMemo5).Count() == tables.LiteralTable.Count());
    FUZZ_CHECK(tables.KeywordTable.Count() == 12);
    for (std::int32_t i = 1; i <= tables.LexemeList.Count(); ++i) {
        Lexeme l = tables.LexemeList[i];
        FUZZ_CHECK((l.class_ == kKeywordClass && tables.KeywordTable.Has(l.index)) ||
                   (l.class_ == kIdentifierClass && tables.IdentifierTable.Has(l.index)) ||
                   (l.class_ == kLiteralClass && tables.LiteralTable.Has(l.index)));
    }
    for (std::int32_t i = 1; i <= tables.WordTable.Count(); ++i)
        FUZZ_CHECK(!tables.WordTable[i].empty() && tables.WordTable[i].size() <= kShortStringLength);
}

// The assembler text exists exactly when the check passed, and then is a
// whole program.
void CheckResultPane(const Translation& t) {
    const MemoryPane& out = t.Memo(kMemo8);
    FUZZ_CHECK((out.Count() == 0) == !t.clean);
    if (t.clean)
        FUZZ_CHECK(out.Line(0) == "Data Segment" && out.Line(out.Count() - 1) == "END START");
}

}  // namespace
}  // namespace minipas::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace minipas::fuzz;
    std::string_view source(reinterpret_cast<const char*>(data), size);
    Translation first(source);
    CheckPhasesCompleted(first);
    CheckErrorPane(first);
    CheckTablesAndPanes(first);
    CheckResultPane(first);

    auto files = first.Saved();
    FUZZ_CHECK(files[0] == minipas::test::WithCrLf(source));  // the source pane saves what was loaded
    Translation second(source);
    FUZZ_CHECK(second.clean == first.clean && second.Saved() == files);
    // A second run-all on the tables and panes of the first starts afresh.
    FUZZ_CHECK(first.controller.RunAll() == first.clean && first.Saved() == files);
    return 0;
}
