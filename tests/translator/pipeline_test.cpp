#include "pipeline.h"

#include <gtest/gtest.h>

#include "helpers.h"

namespace minipas::test {
namespace {

// A window without a window: records what the controller asks of it.
class RecordingHost : public PhaseHost {
public:
    void SetPhaseEnabled(int position, bool enabled) override {
        log += (enabled ? "+" : "-") + std::to_string(position) + " ";
    }
    int ActivePage() const override { return page; }
    void NextPage() override {
        page = (page + 1) % 5;
        log += "p" + std::to_string(page) + " ";
    }
    void ShowRunAllCancelled() override { log += "box "; }

    int page = 4;  // the result page is active at start
    std::string log;
};

struct Window : TranslationWith<RecordingHost> {
    explicit Window(const std::vector<std::string>& source = DefaultSource()) : TranslationWith(source) {
        controller.SourceChanged();  // as the window does when it is created
        host.log.clear();
    }
    std::string Enabled() const {
        std::string out;
        for (int position = 0; position <= 4; ++position)
            out += controller.IsEnabled(position) ? '1' : '0';
        return out;
    }
};

TEST(PhasesTest, PhasesInOrderEnableTheirSuccessorsAndShowTheirPages) {
    Window w;
    EXPECT_EQ("10000", w.Enabled());
    for (int k = 2; k <= 5; ++k)
        EXPECT_FALSE(w.controller.RunPhase(k)) << k;  // unavailable: nothing happens
    EXPECT_EQ("", w.host.log);
    const struct {
        int phase;
        std::string enabled;
        std::string log;
    } steps[] = {
        {1, "11000", "+1 p0 "},
        {2, "11100", "+2 p1 "},
        {3, "11110", "+3 p2 "},
        {4, "11111", "+4 p3 "},
        {5, "11111", "p4 "},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.phase);
        w.host.log.clear();
        EXPECT_TRUE(w.controller.RunPhase(s.phase));
        EXPECT_EQ(s.enabled, w.Enabled());
        EXPECT_EQ(s.log, w.host.log);
    }
}

TEST(PhasesTest, SourceChangeDisablesTwoToFiveAndNothingElseDoes) {
    Window w;
    w.controller.RunAll();
    w.host.log.clear();
    w.controller.RunPhase(1);  // re-running an earlier phase disables nothing
    EXPECT_EQ("11111", w.Enabled());
    w.controller.SourceChanged();
    EXPECT_EQ("10000", w.Enabled());
    EXPECT_EQ("+1 p0 -1 -2 -3 -4 ", w.host.log);
    EXPECT_EQ(12, w.panes.memo[kMemo2].Count());  // the panes keep their text
}

TEST(PhasesTest, RunAll) {
    Window clean;
    EXPECT_TRUE(clean.controller.RunAll());
    EXPECT_EQ(4, clean.host.page);
    EXPECT_EQ(49, clean.panes.memo[kMemo8].Count());
    EXPECT_EQ(std::string::npos, clean.host.log.find("box"));

    Window faulty({"begin end"});
    EXPECT_FALSE(faulty.controller.RunAll());
    EXPECT_EQ("+1 p0 +2 p1 +3 p2 p3 box ", faulty.host.log);
    EXPECT_EQ("не найдено PROGRAM", ToUtf8(faulty.panes.memo[kMemo7].Line(0)));
    EXPECT_EQ("11110", faulty.Enabled());
    EXPECT_EQ(0, faulty.panes.memo[kMemo8].Count());
}

TEST(PhasesTest, EditedResultPaneAndALaterFailureLeavePhaseFiveAvailable) {
    Window w;
    w.controller.RunAll();
    w.panes.memo[kMemo2] = MemoryPane({"PROGRAM"});
    w.controller.RunPhase(2);
    w.controller.RunPhase(4);
    EXPECT_EQ("Не найдено имя программы", ToUtf8(w.panes.memo[kMemo7].Line(0)));
    EXPECT_EQ("11111", w.Enabled());
}

// The commands a face offers after each step, "12345RTS" with "-" for each
// one unavailable (phases 1 to 5, the run, the tree, the flowchart). Steps: a phase "1"
// to "5", "F10", "edit" (a change of the source), "new" (a new source: a
// file loaded, or the pane emptied).
TEST(PhasesTest, AvailableCommands) {
    const struct {
        std::string source, steps, expected;
    } cases[] = {
        {"example", "", "1-------"},
        {"example", "1 2 3", "1234----"},
        {"example", "1 2 3 4", "12345-TS"},
        {"example", "F10", "12345RTS"},
        {"example", "F10 3", "12345R--"},  // the check's tables made anew
        {"example", "F10 3 4", "12345RTS"},
        {"example", "F10 5", "12345RTS"},
        {"example", "F10 edit", "1----R--"},  // typing leaves the results as they were
        {"example", "F10 new", "1-------"},
        {"example", "F10 new 5", "1-------"},
        {"example", "F10 new 1 2 3 4", "12345-TS"},
        {"faulty", "F10", "1234--T-"},  // a failed check has its tree too
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source + ": " + c.steps);
        Window w(c.source == "faulty" ? std::vector<std::string>{"begin end"} : DefaultSource());
        for (const std::string& step : Words(c.steps)) {
            if (step == "F10")
                w.controller.RunAll();
            else if (step == "edit")
                w.controller.SourceChanged();
            else if (step == "new")
                w.controller.NewSource();
            else
                w.controller.RunPhase(step[0] - '0');
        }
        const std::bitset<kCommandCount> available = AvailableCommands(w.controller, w.panes.memo[kMemo8]);
        std::string shown;
        for (int command = 0; command < kCommandCount; ++command)
            shown += available[command] ? "12345RTS"[command] : '-';
        EXPECT_EQ(c.expected, shown);
    }
}

// A new source empties every result pane and the tables; the source stays.
TEST(PhasesTest, NewSourceLeavesNoResults) {
    Window w;
    w.controller.RunAll();
    w.controller.NewSource();
    for (const PaneId id : kAllPanes)
        EXPECT_EQ(id == kMemo1 ? 12 : 0, w.panes.memo[id].Count()) << id;
    EXPECT_EQ(0, w.tables.WordTable.Count());
    EXPECT_EQ(0, w.tables.LexemeList.Count());
}

// A cancelled F10 or F1 gives back the tables, the commands' availability
// and the page as they were: the panes, the face's part, hold what the
// tables were made from, so a later phase command reads them as before.
TEST(PhasesTest, ACancelledCommandLeavesEverythingAsItWas) {
    EXPECT_TRUE(PhaseController::CanCancel(0) && PhaseController::CanCancel(1));
    EXPECT_FALSE(PhaseController::CanCancel(2) || PhaseController::CanCancel(5));
    Window w;
    w.controller.RunPhase(1);
    w.controller.RunPhase(2);
    w.controller.RunPhase(3);  // phase 4 available, the words and lexemes of the example in the tables
    const std::int32_t lexemes = w.tables.LexemeList.Count();
    const MemoryPanes before = w.panes;
    w.host.log.clear();
    w.controller.SetAside();
    EXPECT_EQ(0, w.tables.LexemeList.Count());  // the command starts from empty tables
    w.Type(kMemo1, {"program q; var x:integer begin x:=x end"});
    w.controller.RunAll();
    w.panes = before;  // what the face keeps of the panes
    w.host.log.clear();
    w.controller.Cancel();
    EXPECT_EQ("+1 +2 +3 -4 p0 p1 p2 ", w.host.log);
    EXPECT_EQ("11110", w.Enabled());
    EXPECT_FALSE(w.controller.Checked());
    EXPECT_EQ(2, w.host.page);
    EXPECT_EQ(lexemes, w.tables.LexemeList.Count());
    EXPECT_EQ("LUM", ToUtf8(w.tables.IdentifierTable[1].name));
    EXPECT_TRUE(w.controller.RunPhase(4));  // the check reads the tables as phase 3 left them
    EXPECT_EQ("Ошибок нет.", ToUtf8(w.panes.memo[kMemo7].Line(0)));

    w.controller.SetAside();  // kept: what was set aside goes, nothing comes back
    w.controller.RunAll();
    w.controller.Keep();
    w.host.log.clear();
    w.controller.Cancel();
    EXPECT_EQ("", w.host.log);
    EXPECT_EQ("11111", w.Enabled());
}

TEST(PhasesTest, ShowPageMovesForwardAndWraps) {
    Window w;
    w.controller.ShowPage(4);  // already there: nothing moves
    w.controller.ShowPage(1);
    w.controller.ShowPage(0);
    w.controller.ShowPage(7);  // no such page
    EXPECT_EQ("p0 p1 p2 p3 p4 p0 ", w.host.log);
}

}  // namespace
}  // namespace minipas::test
