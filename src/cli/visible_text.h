#pragma once
// Text that came from outside (a controller's messages, the compiler's
// output, file names) as a terminal may show it: nothing in it can set the
// window's title, clear the screen, reach the clipboard, move the cursor or
// forge a line of zarvo's own.

#include <string>

// Kept as they are: printable UTF-8, line feeds, tabs, and a carriage
// return right before a line feed. Every other control character (C0 and
// DEL) and every byte that is not part of valid UTF-8 becomes "\xHH"; C1
// controls (U+0080 to U+009F) and the marks that reorder text (U+202A to
// U+202E, U+2066 to U+2069) become "\uHHHH". A run of backslashes that
// would make the text read as such an escape is doubled, so that the shown
// text reads back into exactly the text that came: distinct texts stay distinct.
std::string VisibleText(const std::string& text);
