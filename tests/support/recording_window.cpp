#include "support/recording_window.h"

#include <wx/defs.h>

std::vector<wxString> RecordingWindow::MessageTexts() const {
    std::vector<wxString> texts;
    for (const RecordedMessage& message : messages) texts.push_back(message.text);
    return texts;
}

namespace {

int NextAnswer(std::vector<int>& answers) {
    if (answers.empty()) return wxOK;
    const int answer = answers.front();
    answers.erase(answers.begin());
    return answer;
}

}  // namespace

int RecordingWindow::ShowMessage(const Outcome& outcome, const wxString& caption, long style, bool parented) {
    messages.push_back({outcome.text, caption, style, parented, outcome.kind, outcome.resultCode});
    return NextAnswer(answers);
}

bool RecordingWindow::Ask(const Outcome& ifNo, const wxString& caption) {
    questions.push_back({ifNo.text, caption, ifNo.kind});
    return NextAnswer(answers) == wxYES;
}

void RecordingWindow::SetGaugeRange(int range, ProgressPass pass) {
    gaugeRanges.push_back(range);
    passes.push_back(pass);
}

void RecordingWindow::SetGaugeValue(int value) { gaugeValues.push_back(value); }

void RecordingWindow::WriteBuildVerdict(const wxString& text, Rgb colour) {
    buildPane += text;
    verdicts.emplace_back(text, colour);
}

void RecordingWindow::BeginBusyCursor() {
    ++busyDepth;
    ++busyCursorsShown;
}

void RecordingWindow::KeepAlive() {
    ++keepAliveCalls;
    if (keepAlive) keepAlive();
}
