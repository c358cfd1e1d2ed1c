#pragma once
// A compiler's diagnostic line in the build log ("file:line:col: error: ...")
// and the editor command that opens its source at that line.

#include <optional>
#include <vector>

#include <wx/string.h>

struct CompilerDiagnostic {
    wxString file;
    long line = 0;
    bool error = false;  // an error, or else a warning
};

// The diagnostic a log line holds, if it holds one.
std::optional<CompilerDiagnostic> ParseCompilerDiagnostic(const wxString& logLine);

// The program and arguments of the editor command template (as ZARVO_EDITOR
// gives it, for example "code -g {file}:{line}"): split into words at blanks,
// double quotes keeping blanks inside a word, then {file} and {line}
// replaced inside each word. The file name never splits a word and no shell
// reads it. A template without {file} gets the file as its last argument.
std::vector<wxString> EditorCommand(const wxString& editorTemplate, const wxString& file, long line);
