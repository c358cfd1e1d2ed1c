#pragma once
// Which per-user data folder the programs use: the toolkit's user data
// directory, or another folder named by the user, so that tests, demos and
// engineers with several toolchains can keep their build folders apart.

#include <optional>
#include <string>

#include <wx/string.h>

// Names another data folder; the loader's --data-dir option sets it too.
inline constexpr char DataFolderVariable[] = "ZARVO_DATA_DIR";

// The data folder, or why the one named cannot be used: no other folder is
// ever taken in its place.
struct DataFolderChoice {
    wxString folder;
    std::string problem;  // empty when the folder can be used
};

// The folder named by ZARVO_DATA_DIR when it is set and not empty, made
// absolute and without a trailing separator (the build script changes into
// the build folder, so a relative name would point elsewhere there), any
// Unicode name under any locale. A problem when its name is no text (not
// UTF-8) or a file stands there. Nothing when no folder is named.
std::optional<DataFolderChoice> NamedDataFolder();

// The named folder, otherwise the toolkit's user data directory (for the
// program's name: once the toolkit runs).
DataFolderChoice ChooseUserDataDir();
