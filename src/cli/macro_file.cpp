/*
 * Makes a file operand absolute, tells whether a path is occupied, and refuses a C source that
 * cannot be built before the build starts.
 */
#include "cli/macro_file.h"

#include <wx/filefn.h>

#include "cli/terminal_window.h"
#include "macro_build/build_script.h"
#include "platform/path_text.h"

wxFileName AbsoluteFile(const std::string& operand) {
    wxFileName file(platform::WidePath(operand));
    file.MakeAbsolute();
    return file;
}

bool Taken(const wxFileName& file) {
    return wxFileName::Exists(file.GetFullPath(), wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW);
}

std::optional<Failure> BuildRefusal(const wxFileName& file, const wxString& includeFolder) {
    // Compared in upper case, so "main.c" and "MAIN.C" both count as C sources. An empty include
    // folder skips the folder test but still goes to the script's own check.
    if (file.GetExt().Upper() != "C") return std::nullopt;
    if (!includeFolder.empty() && !wxDirExists(includeFolder))
        return Failure(ExitCode::FileError, "--include: no such folder: " + Utf8(includeFolder));
    BuildScriptValues values;
    const wxString problem = BuildScriptRefusal(file, includeFolder, values);
    if (problem.empty()) return std::nullopt;
    return Failure(ExitCode::BuildFailed, "cannot build " + Utf8(file.GetFullPath()) + ": " + Utf8(problem));
}
