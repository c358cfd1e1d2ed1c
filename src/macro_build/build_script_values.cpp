#include "macro_build/build_script_values.h"

#include <filesystem>

#include "platform/script_text.h"

namespace fs = std::filesystem;

namespace {

// What a value is to the script decides what else it must not hold.
// The working directory is the include folder's start when --include names none.
enum class Role { SourceFolder, SourceName, BuildFolder, IncludeFolder, WorkingDirectory };

const char* RoleName(Role role) {
    switch (role) {
        case Role::SourceFolder:
            return "the source's folder";
        case Role::SourceName:
            return "the source's name";
        case Role::BuildFolder:
            return "the build folder";
        case Role::IncludeFolder:
            return "the include folder";
        case Role::WorkingDirectory:
            return "the working directory";
    }
    return "";
}

bool IsControlCharacter(wxUniChar c) {
    const auto code = c.GetValue();
    return code < 0x20 || (code >= 0x7F && code <= 0x9F);
}

// Where a part of a path, or of a program's option list, begins or ends.
bool IsPartBoundary(const wxString& value, std::size_t at) {
    if (at >= value.length()) return true;
    const wxUniChar c = value[at];
    return platform::IsPathSeparator(static_cast<wchar_t>(c.GetValue())) || c == ',' || c == '=';
}

// Whether the value has ".." as a part of its own: the script would name
// the folder above. Either end of the value counts as a boundary, so no
// text around it in the script can make one.
bool ClimbsOut(const wxString& value) {
    for (std::size_t at = value.find(".."); at != wxString::npos; at = value.find("..", at + 1))
        if ((at == 0 || IsPartBoundary(value, at - 1)) && IsPartBoundary(value, at + 2)) return true;
    return false;
}

wxString Shown(wxUniChar c) { return wxString::Format("'%s'", wxString(c)); }

// Why the value cannot stand in the script in its role; empty when it can.
wxString ValueProblem(const wxString& value, Role role) {
    for (const wxUniChar c : value) {
        const auto character = static_cast<wchar_t>(c.GetValue());
        if (c == '"') return "a double quote, which would end the script's quoted path";
        if (IsControlCharacter(c)) return "a line break or another control character, which no batch script can carry";
        if (const char* meaning = platform::ScriptMeaningOf(character)) return Shown(c) + ", " + meaning;
        if (role == Role::BuildFolder && platform::SplitsSearchPath(character))
            return Shown(c) + ", which would split the toolchain's search path";
        // The link step hands the build folder's files to the linker in one
        // comma-separated option, whose map file name takes '%' for the output's name.
        if (role == Role::BuildFolder && c == ',') return Shown(c) + ", which would split the linker's options";
        if (role == Role::BuildFolder && c == '%')
            return Shown(c) + ", which the linker replaces in the map file's name";
    }
    if (ClimbsOut(value)) return "\"..\", which would name the folder above";
    if (!value.empty() && (role == Role::BuildFolder || role == Role::IncludeFolder)) {
        const wxUniChar last = value.Last();
        if (const char* problem = platform::ScriptPathEndProblem(static_cast<wchar_t>(last.GetValue())))
            return "a last " + Shown(last) + ", " + problem;
    }
    return "";
}

// Converts one value, or explains in problem why it cannot go into the
// script: the role, and the folder when it is not part of the source's path.
bool ToScriptText(const wxString& value, Role role, std::string& narrow, wxString& problem) {
    wxString reason = ValueProblem(value, role);
    if (reason.empty() && !platform::ToBatchScriptText(value.ToStdWstring(), narrow))
        reason = "characters that the system's code page cannot hold";
    if (reason.empty()) return true;
    const bool inSourcePath = role == Role::SourceFolder || role == Role::SourceName;
    problem = wxString(RoleName(role)) + (inSourcePath ? wxString() : " \"" + value + "\"") + " holds " + reason;
    return false;
}

// "C" for a source NAME.C that NAME.c does not name too (a file system that
// tells the spellings apart); else "c", as the script has always named it.
std::string SourceExtension(const wxFileName& source) {
    if (source.GetExt() != "C") return "c";
    wxFileName lower = source;
    lower.SetExt("c");
    const fs::path path = fs::u8path(source.GetFullPath().utf8_string());
    std::error_code error;
    const bool sameFile = fs::equivalent(path, fs::u8path(lower.GetFullPath().utf8_string()), error);
    return fs::exists(path, error) && !sameFile ? "C" : "c";
}

}  // namespace

bool ComposeBuildScriptValues(const wxFileName& source, const wxString& buildFolder, const wxString& includeFolder,
                              const wxString& workingDirectory, BuildScriptValues& values, wxString& problem) {
    values.sourceExtension = SourceExtension(source);
    if (!ToScriptText(source.GetPath(wxPATH_GET_VOLUME), Role::SourceFolder, values.macroPath, problem) ||
        !ToScriptText(source.GetName(), Role::SourceName, values.macroName, problem) ||
        !ToScriptText(buildFolder, Role::BuildFolder, values.appDataPath, problem))
        return false;
    if (!includeFolder.empty())
        return ToScriptText(includeFolder, Role::IncludeFolder, values.currentDirectory, problem);
    // The default include folder is named the script's way, with a backslash
    // that the interpreter reads as the platform's separator.
    std::string workingFolder;
    if (!ToScriptText(workingDirectory, Role::WorkingDirectory, workingFolder, problem)) return false;
    values.currentDirectory = workingFolder + "\\pic32";
    return true;
}
