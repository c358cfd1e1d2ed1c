/*
 * Shows progress on standard error, leaving standard output to the results. A terminal gets one
 * line rewritten in place, which stays open until Break ends it; elsewhere a line is printed only
 * when a further quarter is reached.
 */
#include "cli/progress_bar.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

constexpr int BarWidth = 30;

}  // namespace

// A value outside the range counts as its nearest end, and an empty range as 0. The product is
// taken in long long, as value * 100 can overflow an int.
int Percent(int value, int range) {
    if (range <= 0) return 0;
    const long long clamped = std::clamp<long long>(value, 0, range);
    return static_cast<int>(clamped * 100 / range);
}

std::string BarText(int value, int range) {
    const int percent = Percent(value, range);
    // Rounds down: 35% fills 10 of 30 cells, and the bar is full only at 100%.
    const int filled = percent * BarWidth / 100;
    char number[8];
    std::snprintf(number, sizeof(number), "%4d%%", percent);
    return "[" + std::string(filled, '#') + std::string(BarWidth - filled, '.') + "]" + number;
}

ProgressBar::ProgressBar(std::string label, bool onTerminal) : label_(std::move(label)), onTerminal_(onTerminal) {}

void ProgressBar::Show(const std::string& stage, int value, int range) {
    if (onTerminal_) {
        const std::string prefix = label_.empty() ? "" : label_ + " ";
        // The stage is padded to 8 characters so that "verify" fully covers an earlier "download".
        std::fprintf(stderr, "\r%s%-8s %s", prefix.c_str(), stage.c_str(), BarText(value, range).c_str());
        std::fflush(stderr);
        drawn_ = true;
        return;
    }
    // A new stage starts its quarters over, so its 0% line is printed too.
    if (stage != lastStage_) lastQuarter_ = -1;
    lastStage_ = stage;
    // A jump from 10% to 80% prints only 75%; the quarters between are skipped.
    const int quarter = Percent(value, range) / 25;
    if (quarter <= lastQuarter_) return;
    lastQuarter_ = quarter;
    const std::string prefix = label_.empty() ? "" : label_ + ": ";
    std::fprintf(stderr, "%s%s %d%%\n", prefix.c_str(), stage.c_str(), quarter * 25);
    std::fflush(stderr);
}

// Does nothing unless a bar is open, so it may be called before any other output.
void ProgressBar::Break() {
    if (!drawn_) return;
    std::fputc('\n', stderr);
    drawn_ = false;
}
