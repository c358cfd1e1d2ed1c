// The data folder the programs use: the toolkit's folder for the program, or
// the one ZARVO_DATA_DIR names, always as an absolute path.
#include <gtest/gtest.h>
#include <wx/stdpaths.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <utility>
#include <vector>

#include "macro_build/user_data_folder.h"
#include "support/scoped_character_locale.h"
#include "support/scoped_environment.h"
#include "support/temporary_folder.h"
#include "platform/path_text.h"

namespace {

namespace fs = std::filesystem;

wxString ChosenWith(const std::optional<std::string>& named) {
    ScopedEnvironment variable(DataFolderVariable, named);
    const DataFolderChoice chosen = ChooseUserDataDir();
    EXPECT_EQ(chosen.problem, "") << named.value_or("(none)");
    return chosen.folder;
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

// Names outside ASCII are taken as given whatever the locale, the C locale
// (ASCII only) of a program that never sets one included.
TEST(UserDataFolder, AUnicodeNameIsTakenAsGivenUnderAnyLocale) {
    TemporaryFolder root;
    ScopedCharacterLocale ascii("C");
    ASSERT_TRUE(ascii.Applied());
    for (const char* name : {"d\xC3\xBC", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E \xE3\x83\x87\xE3\x83\xBC\xE3\x82\xBF",
                             "\xD0\xB4\xD0\xB0\xD0\xBD\xD0\xBD\xD1\x8B\xD0\xB5 \xF0\x9F\x93\x81"}) {
        const std::string named = root.Path().u8string() + static_cast<char>(fs::path::preferred_separator) + name;
        EXPECT_EQ(ChosenWith(named), platform::WidePath(named)) << name;
    }
}

TEST(UserDataFolder, AFolderThatCannotBeUsedIsAProblemNamingItNeverAnotherFolder) {
    TemporaryFolder root;
    const std::string file = root.Path().u8string() + static_cast<char>(fs::path::preferred_separator) + "afile";
    std::ofstream(fs::u8path(file)) << "not a folder";
    std::vector<std::pair<std::string, std::string>> cases{{file, "the data folder is a file: " + file}};
#ifndef _WIN32
    // Bytes that are no UTF-8: no name the programs' file calls could take.
    cases.emplace_back("/srv/d\xFC", "the data folder's name is no UTF-8 text: /srv/d\\xFC");
#endif
    for (const auto& [named, problem] : cases) {
        ScopedEnvironment variable(DataFolderVariable, named);
        const DataFolderChoice chosen = ChooseUserDataDir();
        EXPECT_EQ(chosen.problem, problem);
        EXPECT_EQ(chosen.folder, wxString());
    }
}

}  // namespace
