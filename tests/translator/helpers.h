// Small helpers of the translator's tests: run phases over lines written in
// UTF-8, and read panes back as one string per case.
#pragma once

#include <string>
#include <vector>

#include "codepage.h"
#include "defaultsource.h"
#include "pipeline.h"
#include "tables.h"
#include "textpane.h"

namespace minipas::test {

// Lines written in UTF-8 in the test, as Windows-1251 pane lines.
inline std::vector<std::string> Cp1251Lines(const std::vector<std::string>& utf8) {
    std::vector<std::string> lines;
    for (const std::string& line : utf8)
        lines.push_back(Cp1251FromUtf8(line));
    return lines;
}

// A pane's lines in UTF-8, joined by "|", so a case reads as one string.
inline std::string Joined(const TextPane& pane, const char* separator = "|") {
    std::string out;
    for (int i = 0; i < pane.Count(); ++i)
        out += (i ? separator : "") + ToUtf8(pane.Line(i));
    return out;
}

// The tables, the eight panes and the controller of one translation, with
// the host the test stands in for the window with.
template <class Host>
struct TranslationWith {
    Tables tables;
    MemoryPanes panes;
    Host host;
    PhaseController controller{tables, panes.View(), host};

    explicit TranslationWith(const std::vector<std::string>& sourceUtf8 = DefaultSource()) {
        panes.memo[kMemo1] = MemoryPane(Cp1251Lines(sourceUtf8));
    }
    TextPane& Memo(PaneId id) { return panes.memo[id]; }
    void RunAll() { controller.RunAll(); }  // F10
    // Runs phases 1 to k through their commands.
    void Through(int k) {
        for (int i = 1; i <= k; ++i)
            controller.RunPhase(i);
    }
    // Puts lines straight into a pane, as a user typing there would.
    void Type(PaneId id, const std::vector<std::string>& utf8) {
        panes.memo[id] = MemoryPane(Cp1251Lines(utf8));
    }
};
using Translation = TranslationWith<NullHost>;

// Splits "A B C" at single spaces; the form the edge-case tables use.
inline std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == ' ') {
            if (i > start)
                out.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    return out;
}

}  // namespace minipas::test
