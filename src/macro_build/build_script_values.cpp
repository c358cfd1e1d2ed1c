#include "macro_build/build_script_values.h"

#include "platform/script_text.h"

namespace {

bool IsControlCharacter(wxUniChar c) {
    const auto code = c.GetValue();
    return code < 0x20 || (code >= 0x7F && code <= 0x9F);
}

// Converts one value, or explains in problem why it cannot go into the script.
bool ToScriptText(const wxString& value, const wxString& shownPath, std::string& narrow, wxString& problem) {
    for (const wxUniChar c : value) {
        if (c == '"' || IsControlCharacter(c)) {
            problem = wxString::Format(
                "ERROR: Cannot build \"%s\": a batch script cannot carry a path with a double quote, "
                "a line break or another control character\n",
                shownPath);
            return false;
        }
    }
    if (!platform::ToBatchScriptText(value.ToStdWstring(), narrow)) {
        problem = wxString::Format(
            "ERROR: Cannot build \"%s\": the path has characters that the system's code page cannot hold\n",
            shownPath);
        return false;
    }
    return true;
}

}  // namespace

bool ComposeBuildScriptValues(const wxFileName& source, const wxString& buildFolder, const wxString& includeFolder,
                              BuildScriptValues& values, wxString& problem) {
    return ToScriptText(source.GetPath(wxPATH_GET_VOLUME), source.GetFullPath(), values.macroPath, problem) &&
           ToScriptText(source.GetName(), source.GetFullPath(), values.macroName, problem) &&
           ToScriptText(buildFolder, buildFolder, values.appDataPath, problem) &&
           ToScriptText(includeFolder, includeFolder, values.currentDirectory, problem);
}
