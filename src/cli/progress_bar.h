#pragma once
// Progress of one transfer as the terminal shows it: a bar redrawn in place
// on a terminal, a plain line at every quarter otherwise.

#include <string>

// "[#######.............]  35%" for the value within the range.
std::string BarText(int value, int range);
// The whole percent of the value within the range, 0 to 100.
int Percent(int value, int range);

class ProgressBar {
public:
    // label leads every line ("127.0.0.2"); onTerminal: redraw in place.
    ProgressBar(std::string label, bool onTerminal);

    // stage names the pass: "download", "verify", "upload".
    void Show(const std::string& stage, int value, int range);
    // Ends the bar's line, so that other text starts on a line of its own.
    void Break();

private:
    std::string label_;
    bool onTerminal_;
    bool drawn_ = false;
    int lastQuarter_ = -1;
    std::string lastStage_;
};
