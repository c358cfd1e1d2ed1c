#pragma once
// The running program's own file, and text in the form the Windows calls take.

#include <string>
#include <vector>

namespace platform {

// The full path of the running program as narrow text (UTF-8 on Windows);
// empty when the system does not tell.
std::string ExecutablePath();

// The program of that name (without ".exe") in the running program's folder,
// where the package installs its companions; empty when the system does not
// tell the folder (a bare name would be taken from the current folder).
std::string ProgramBesideExecutable(const std::string& name);

// The program's arguments after its name, as narrow text: on Windows taken
// from the wide command line as UTF-8, so a file name in any script survives.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

#ifdef _WIN32
// Narrow text as wide text. The program keeps narrow text on Windows as
// UTF-8, which holds every path (the ANSI code page does not).
std::wstring Widened(const std::string& text);
// Wide text of the given length as narrow (UTF-8) text.
std::string Narrowed(const wchar_t* text, int length);
#endif

}  // namespace platform
