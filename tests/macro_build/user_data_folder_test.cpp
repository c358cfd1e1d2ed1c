// The data folder the programs use: the toolkit's folder for the program, or
// the one ZARVO_DATA_DIR names, always as an absolute path.
#include <gtest/gtest.h>
#include <wx/stdpaths.h>

#include <filesystem>
#include <optional>

#include "macro_build/user_data_folder.h"
#include "support/scoped_environment.h"
#include "platform/path_text.h"

namespace {

namespace fs = std::filesystem;

// Checks which data folder is chosen when the environment variable is absent, empty or names a
// folder. ChosenWith sets the variable, or removes it for nullopt, for a single call; the scoped
// object puts the old state back on return, so the cases do not affect one another.
wxString ChosenWith(const std::optional<std::string>& named) {
    ScopedEnvironment variable(DataFolderVariable, named);
    return ChosenUserDataDir();
}

TEST(UserDataFolder, WithoutANamedFolderIsTheToolkitsFolder) {
    const wxString toolkitFolder = wxStandardPaths::Get().GetUserDataDir();
    EXPECT_EQ(ChosenWith(std::nullopt), toolkitFolder);
    EXPECT_EQ(ChosenWith(""), toolkitFolder) << "an empty variable names no folder";
}

TEST(UserDataFolder, ANamedFolderIsTakenAbsoluteWithoutATrailingSeparator) {
    // Relative names are resolved against the working directory, so their expected paths are put
    // together at run time. "R&D 100%" is such a name too, and its ampersand, blank and percent
    // sign must come through unchanged.
    const std::string here = fs::current_path().string();
    const struct {
        std::string named;
        std::string expected;
    } cases[] = {
#ifdef _WIN32
        {"C:\\srv\\zarvo data", "C:\\srv\\zarvo data"},
        {"C:\\srv\\zarvo\\", "C:\\srv\\zarvo"},
        {"relative\\data", here + "\\relative\\data"},
        {"R&D 100%", here + "\\R&D 100%"},
        // UTF-8, as the programs take their arguments on Windows.
        {"C:\\d\xC3\xA4t\xC3\xA4 \xD0\xB4\xD0\xB0\xD0\xBD\xD0\xBD\xD1\x8B\xD0\xB5",
         "C:\\d\xC3\xA4t\xC3\xA4 \xD0\xB4\xD0\xB0\xD0\xBD\xD0\xBD\xD1\x8B\xD0\xB5"},
#else
        {"/srv/zarvo data", "/srv/zarvo data"},
        {"/srv/zarvo/", "/srv/zarvo"},
        {"relative/data", here + "/relative/data"},
        {"R&D 100%", here + "/R&D 100%"},
#endif
    };
    // The expected UTF-8 text is converted the way the platform layer does it, so names beyond
    // ASCII compare correctly.
    for (const auto& row : cases) EXPECT_EQ(ChosenWith(row.named), platform::WidePath(row.expected)) << row.named;
}

}  // namespace
