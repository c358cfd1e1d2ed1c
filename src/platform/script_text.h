#pragma once
// The text of a batch script in the encoding its interpreter reads it in:
// cmd.exe reads a script in the console's OEM code page (not the ANSI one, so
// "wörk" written in ANSI would reach a compiler as "w÷rk"); zarvo-cmd on POSIX
// reads UTF-8, as file names are.

#include <string>

namespace platform {

// False when the encoding cannot hold every character of the text.
bool ToBatchScriptText(const std::wstring& text, std::string& narrow);

}  // namespace platform
