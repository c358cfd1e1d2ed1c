#pragma once
// A block of lines that a watching command shows again and again: on a
// terminal it is drawn over itself in place, elsewhere each new version
// follows the last after a blank line.

#include <cstddef>
#include <string>
#include <vector>

// Rows a terminal shows over themselves: each drawing goes back up to the
// first row of the one before and leaves no rest of it.
class RowsInPlace {
public:
    // The bytes that draw the rows of text (no newline at its end) in place
    // of the last ones, after the lasting lines: those are put where the last
    // rows began, and scroll up with the output, never drawn over again.
    // The same text again with no lasting lines draws nothing.
    std::string Draw(const std::string& text, const std::vector<std::string>& lasting = {});

private:
    bool drawn_ = false;
    std::string shown_;
    std::size_t rows_ = 0;  // drawn last, the cursor on the row below them
};

class RedrawnFrame {
public:
    // inPlace: standard output is a terminal that takes cursor movements.
    explicit RedrawnFrame(bool inPlace) : inPlace_(inPlace) {}

    // Shows the lines of text (no newline at the end); in place, an
    // unchanged text draws nothing.
    void Show(const std::string& text);

private:
    bool inPlace_;
    bool shownAny_ = false;
    RowsInPlace rows_;
};
