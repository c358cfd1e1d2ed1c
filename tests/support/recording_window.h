#pragma once
// A window for core tests: records every call the core makes, answers each
// message box and question from a queue (wxOK, and No to a question, when
// the queue is empty). A test hands it to the sessions and functions it runs.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "seam/window_seam.h"

struct RecordedMessage {
    wxString text;
    wxString caption;
    long style;
    bool parented;
    OutcomeKind kind;
    std::optional<std::uint32_t> resultCode;
};

struct RecordedQuestion {
    wxString text;
    wxString caption;
    OutcomeKind kind;  // of the outcome a No leads to
};

class RecordingWindow : public WindowSeam {
public:
    std::vector<RecordedMessage> messages;
    std::vector<RecordedQuestion> questions;
    std::vector<int> answers;          // answered in order, then wxOK; wxYES says Yes to a question
    std::vector<int> gaugeValues;      // every value set, in order
    std::vector<int> gaugeRanges;      // every range set, in order
    std::vector<ProgressPass> passes;  // the pass of each range
    wxString output;                   // the Output pane's text
    wxString programText;              // the program box's text
    wxString buildPane;                // plain text of the Build pane
    std::vector<std::pair<wxString, Rgb>> verdicts;
    int buildPageSelections = 0;
    int busyDepth = 0;                 // the busy cursor's nesting now
    int busyCursorsShown = 0;
    std::vector<wxFileName> buildsStarted;
    std::vector<int> buildsEnded;  // each build's result
    std::function<void()> keepAlive;  // what the window does with the time long work hands it
    int keepAliveCalls = 0;
    bool cancelBuild = false;         // the user's answer to CancelBuildRequested

    std::vector<wxString> MessageTexts() const;

    int ShowMessage(const Outcome& outcome, const wxString& caption, long style, bool parented) override;
    bool Ask(const Outcome& ifNo, const wxString& caption) override;
    void SetGaugeRange(int range, ProgressPass pass) override;
    int GaugeRange() const override { return gaugeRanges.empty() ? 100 : gaugeRanges.back(); }
    void SetGaugeValue(int value) override;
    void AppendOutput(const wxString& text) override { output += text; }
    void SetProgramText(const wxString& text) override { programText = text; }
    void AppendProgramText(const wxString& text) override { programText += text; }
    void SelectBuildPage() override { ++buildPageSelections; }
    void ClearBuildPane() override { buildPane.clear(); }
    void WriteBuildText(const wxString& text) override { buildPane += text; }
    void WriteBuildVerdict(const wxString& text, Rgb colour) override;
    void BeginBusyCursor() override;
    void EndBusyCursor() override { --busyDepth; }
    void BuildStarted(const wxFileName& source) override { buildsStarted.push_back(source); }
    void BuildEnded(int result) override { buildsEnded.push_back(result); }
    void KeepAlive() override;
    bool CancelBuildRequested() override { return cancelBuild; }
};
