#pragma once
// A block of lines that a watching command shows again and again: on a
// terminal it is drawn over itself in place, elsewhere each new version
// follows the last after a blank line.

#include <cstddef>
#include <string>

class RedrawnFrame {
public:
    // inPlace: standard output is a terminal that takes cursor movements.
    explicit RedrawnFrame(bool inPlace) : inPlace_(inPlace) {}

    // Shows the lines of text (no newline at the end); in place, an
    // unchanged text draws nothing.
    void Show(const std::string& text);

private:
    bool inPlace_;
    std::size_t lines_ = 0;  // rows drawn so far, 0 before the first
    std::string shown_;
};
