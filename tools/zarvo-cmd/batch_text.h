#pragma once
// Text rules of the batch language that several parts of zarvo-cmd share:
// blanks, case-insensitive words, Windows-style argument quoting, and the
// backslash paths of a script turned into POSIX ones.

#include <cstddef>
#include <string>
#include <vector>

namespace zarvo_cmd {

bool IsBlank(char c);
std::string ToUpper(std::string text);
bool EqualsIgnoringCase(const std::string& a, const std::string& b);
std::string TrimLeadingBlanks(const std::string& text);
std::string TrimBlanks(const std::string& text);
// Every backslash becomes '/': the script's Windows paths name POSIX files.
std::string ToForwardSlashes(std::string text);

// Reads the next argument at pos the way a Windows program splits its command
// line: blanks separate arguments, double quotes group blanks and are removed.
// False when only blanks are left. quoted, when given, tells whether the
// argument held a quote: such a one is never a switch.
bool ReadArgument(const std::string& text, std::size_t& pos, std::string& argument, bool* quoted = nullptr);
std::vector<std::string> SplitArguments(const std::string& text);
// A whole decimal number with an optional sign; false for anything else.
bool ParseInteger(const std::string& text, long& value);

// Splits at blanks only, keeping quotes (the operands of IF).
std::vector<std::string> SplitAtBlanks(const std::string& text);

// Whether a path, or a program's argument that holds paths, climbs out of
// the folder it starts from: a ".." part between '/', ',', '=' or the ends,
// or right after an option's letters ("-o../x").
bool ClimbsOut(const std::string& text);

// The offset of the first pipe, redirection, chaining or escape character
// (| & < > ^) outside double quotes, or npos.
std::size_t FindSpecialCharacter(const std::string& text);

}  // namespace zarvo_cmd
