#pragma once
// Colour for verdicts, warnings and errors: on a terminal only, and never
// when NO_COLOR is set to anything.

#include <string>

enum class Colour { Red, Yellow, Green, Cyan };

// Whether standard output / standard error take colour.
bool StandardOutputColoured();
bool StandardErrorColoured();

// The text in the colour when on, else the text as it is.
std::string Paint(const std::string& text, Colour colour, bool on);
