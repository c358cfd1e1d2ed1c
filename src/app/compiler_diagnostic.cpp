#include "app/compiler_diagnostic.h"

#include <wx/regex.h>

std::optional<CompilerDiagnostic> ParseCompilerDiagnostic(const wxString& logLine) {
    // The file name may hold colons (a Windows drive), so the last
    // "line:col: kind:" in the line decides.
    static const wxRegEx diagnostic("^(.+):([0-9]+):([0-9]+): (fatal error|error|warning): ");
    if (!diagnostic.Matches(logLine)) return std::nullopt;
    CompilerDiagnostic found;
    found.file = diagnostic.GetMatch(logLine, 1);
    if (!diagnostic.GetMatch(logLine, 2).ToLong(&found.line)) return std::nullopt;
    found.error = diagnostic.GetMatch(logLine, 4) != "warning";
    return found;
}

std::vector<wxString> EditorCommand(const wxString& editorTemplate, const wxString& file, long line) {
    std::vector<wxString> words;
    wxString word;
    bool inWord = false, quoted = false;
    for (const wxUniChar c : editorTemplate) {
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(word);
    bool namesFile = false;
    for (wxString& each : words) {
        namesFile = namesFile || each.Contains("{file}");
        // One pass each, so a file name that holds "{line}" stays as it is.
        each.Replace("{line}", wxString::Format("%ld", line));
        each.Replace("{file}", file);
    }
    if (!words.empty() && !namesFile) words.push_back(file);
    return words;
}
