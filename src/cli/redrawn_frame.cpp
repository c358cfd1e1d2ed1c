#include "cli/redrawn_frame.h"

#include <cstdio>

void RedrawnFrame::Show(const std::string& text) {
    if (!inPlace_) {
        std::printf("%s%s\n", lines_ == 0 ? "" : "\n", text.c_str());
        std::fflush(stdout);
        lines_ = 1;
        return;
    }
    if (lines_ != 0 && text == shown_) return;
    // Back to the frame's first row, then every row written and its old rest cleared.
    std::string out = lines_ == 0 ? std::string() : "\x1b[" + std::to_string(lines_) + "A";
    std::size_t rows = 0;
    for (std::size_t start = 0; start <= text.size(); ++rows) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        out += "\r" + text.substr(start, end - start) + "\x1b[K\n";
        start = end + 1;
    }
    // A shorter frame clears the rows the last one left below it.
    for (std::size_t row = rows; row < lines_; ++row) out += "\x1b[K\n";
    if (lines_ > rows) out += "\x1b[" + std::to_string(lines_ - rows) + "A";
    std::fputs(out.c_str(), stdout);
    std::fflush(stdout);
    lines_ = rows;
    shown_ = text;
}
