#pragma once
// Text a program shows in answer to --help, --version or a wrong option.
// A console program just prints it; a window program on Windows has no
// console of its own, so the text goes to the console it was started from,
// or into a message box when there is none.

#include <string>

namespace platform {

// text is UTF-8; toError picks standard error instead of standard output.
void ShowProgramText(const std::string& text, const std::string& title, bool toError);

}  // namespace platform
