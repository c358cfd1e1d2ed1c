#include "cli/redrawn_frame.h"

#include <cstdio>

std::string RowsInPlace::Draw(const std::string& text, const std::vector<std::string>& lasting) {
    if (drawn_ && text == shown_ && lasting.empty()) return {};
    // Back to the first row, then every row written and its old rest cleared.
    std::string out = rows_ == 0 ? std::string() : "\x1b[" + std::to_string(rows_) + "A";
    for (const std::string& line : lasting) out += "\r" + line + "\x1b[K\n";
    std::size_t rows = 0;
    for (std::size_t start = 0; start <= text.size(); ++rows) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        out += "\r" + text.substr(start, end - start) + "\x1b[K\n";
        start = end + 1;
    }
    // Fewer rows than last time clear those the last ones left below them.
    const std::size_t written = lasting.size() + rows;
    for (std::size_t row = written; row < rows_; ++row) out += "\x1b[K\n";
    if (rows_ > written) out += "\x1b[" + std::to_string(rows_ - written) + "A";
    rows_ = rows;
    drawn_ = true;
    shown_ = text;
    return out;
}

void RedrawnFrame::Show(const std::string& text) {
    if (!inPlace_) {
        std::printf("%s%s\n", shownAny_ ? "\n" : "", text.c_str());
    } else {
        std::fputs(rows_.Draw(text).c_str(), stdout);
    }
    std::fflush(stdout);
    shownAny_ = true;
}
