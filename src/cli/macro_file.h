#pragma once
// The FILE operand of zarvo: made absolute, as the window's file dialog
// gives it, since the build script runs in another folder.

#include <string>

#include <wx/filename.h>

wxFileName AbsoluteFile(const std::string& operand);
