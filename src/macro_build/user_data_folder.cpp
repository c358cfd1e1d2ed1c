#include "macro_build/user_data_folder.h"

#include <cstdio>

#include <wx/filename.h>
#include <wx/stdpaths.h>

#include "platform/environment.h"
#include "platform/path_text.h"

namespace {

// The bytes as they can be shown: ASCII as it is, anything else as \xNN.
std::string Shown(const std::string& bytes) {
    std::string shown;
    for (const unsigned char byte : bytes) {
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
        shown += byte >= 0x20 && byte < 0x7F ? std::string(1, static_cast<char>(byte)) : std::string(escaped);
    }
    return shown;
}

}  // namespace

std::optional<DataFolderChoice> NamedDataFolder() {
    const std::optional<std::string> named = platform::EnvironmentValue(DataFolderVariable);
    if (!named || named->empty()) return std::nullopt;
    // File names are UTF-8 text (platform::UseUtf8FileNames); other bytes name no folder we could use.
    const wxString text = platform::WidePath(*named);
    if (text.empty()) return DataFolderChoice{{}, "the data folder's name is no UTF-8 text: " + Shown(*named)};
    wxFileName folder = wxFileName::DirName(text);
    folder.MakeAbsolute();
    const wxString path = folder.GetPath();
    if (wxFileName::Exists(path) && !wxFileName::DirExists(path))
        return DataFolderChoice{{}, "the data folder is a file: " + platform::NarrowPath(path)};
    return DataFolderChoice{path, {}};
}

DataFolderChoice ChooseUserDataDir() {
    if (std::optional<DataFolderChoice> named = NamedDataFolder()) return *named;
    return {wxStandardPaths::Get().GetUserDataDir(), {}};
}
