#pragma once
// The text of a batch script in the encoding its interpreter reads it in:
// cmd.exe reads a script in the console's OEM code page (not the ANSI one, so
// "wörk" written in ANSI would reach a compiler as "w÷rk"); zarvo-cmd on POSIX
// reads UTF-8, as file names are. And what of a path the interpreter of this
// platform reads as something else than a character of that path.

#include <string>

namespace platform {

// False when the encoding cannot hold every character of the text.
bool ToBatchScriptText(const std::wstring& text, std::string& narrow);

// Why the interpreter reads the character as more than a character of a
// path (a folder separator of its own, a variable's mark: '!' and '%' on
// Windows); nullptr when it
// does not. Double quotes and control characters are no path's on any side.
const char* ScriptMeaningOf(wchar_t character);

// Why a path handed to a program in quotes must not end with the character
// (Windows drops a last blank or dot, and a last backslash escapes the
// closing quote); nullptr when it may.
const char* ScriptPathEndProblem(wchar_t last);

// Whether the character separates the folders of a path here.
bool IsPathSeparator(wchar_t character);

// Whether the search path splits at the character: ';' in the script, and on
// POSIX also ':', where the programs the script runs get it as PATH.
bool SplitsSearchPath(wchar_t character);

}  // namespace platform
