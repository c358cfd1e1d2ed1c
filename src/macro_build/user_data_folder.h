#pragma once
// Which per-user data folder the programs use: the toolkit's user data
// directory, or another folder named by the user, so that tests, demos and
// engineers with several toolchains can keep their build folders apart.

#include <wx/string.h>

// Names another data folder; the loader's --data-dir option sets it too.
inline constexpr char DataFolderVariable[] = "ZARVO_DATA_DIR";

// The folder named by ZARVO_DATA_DIR when it is set and not empty, made
// absolute and without a trailing separator (the build script changes into
// the build folder, so a relative name would point elsewhere there);
// otherwise the toolkit's user data directory.
wxString ChosenUserDataDir();
