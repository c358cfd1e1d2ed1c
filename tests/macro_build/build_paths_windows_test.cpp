// Real builds through Wine's cmd.exe with the stand-in toolchain, from folders
// a user really has: the data folder on another drive than the loader's start
// folder, and an "&" and a letter outside ASCII in every folder. The test run
// maps the other drive and stages the toolchain (ZARVO_TEST_OTHER_DRIVE,
// ZARVO_TEST_TOOLCHAIN: the build folder's files, and pic32 for the include
// folder).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "controller/connect_controller.h"
#include "controller/zarvo.h"
#include "macro_build/build_folder.h"
#include "controller/controller_build.h"
#include "support/recording_window.h"
#include "support/started_simulator.h"
#include "support/temporary_folder.h"

namespace fs = std::filesystem;

namespace {

fs::path FromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value ? fs::path(value) : fs::path();
}

class WindowsBuild : public testing::Test {
protected:
    void SetUp() override {
        const fs::path otherDrive = FromEnvironment("ZARVO_TEST_OTHER_DRIVE");
        toolchain = FromEnvironment("ZARVO_TEST_TOOLCHAIN");
        ASSERT_FALSE(otherDrive.empty() || toolchain.empty()) << "run by scripts/windows-test";

        // "wörk": in the console's code page 850 and 437 alike, not only in ANSI.
        const std::wstring odd = L" & w\u00f6rk";
        userData = otherDrive / (L"data" + odd);
        startFolder = folder.Path() / (L"start" + odd);
        sourceFolder = folder.Path() / (L"src" + odd);
        fs::remove_all(userData);
        fs::create_directories(userData / "Zarvo");
        fs::copy(toolchain / "Zarvo", userData / "Zarvo", fs::copy_options::recursive);
        fs::create_directories(startFolder);
        fs::copy(toolchain / "pic32", startFolder / "pic32", fs::copy_options::recursive);
        fs::create_directories(sourceFolder);

        previousFolder = fs::current_path();
        fs::current_path(startFolder);
        userDataDir = userData.wstring();
        appDataPath.clear();

        controller = StartSimulator("127.0.0.1");
        ASSERT_TRUE(ConnectController(window, "127.0.0.1", "127.0.0.1").Done());
    }

    void TearDown() override {
        currentController.reset();
        controller.reset();
        if (!previousFolder.empty()) fs::current_path(previousFolder);
        userDataDir.clear();
        appDataPath.clear();
        fs::remove_all(userData);
    }

    fs::path WriteSource(const std::wstring& name, const std::string& text) const {
        const fs::path path = sourceFolder / name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    static std::string Whole(const fs::path& path) {
        std::ifstream file(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    }

    std::string Verdict() const { return window.verdicts.empty() ? "" : window.verdicts.back().first.utf8_string(); }

    TemporaryFolder folder{"zarvo-windows-build"};
    fs::path toolchain, userData, startFolder, sourceFolder, previousFolder;
    RecordingWindow window;
    std::unique_ptr<SimServer> controller;
};

TEST_F(WindowsBuild, BuildsFromAnotherDriveAndFoldersWithAmpersandAndUmlaut) {
    const std::string text = Whole(fs::path(ZARVO_SOURCE_DIR) / "tools/pic32-toolchain/examples/counter.c");
    ASSERT_FALSE(text.empty());
    const fs::path source = WriteSource(L"counter.c", text);

    EXPECT_EQ(0, CompileMacro(window, wxFileName(source.wstring())));
    EXPECT_EQ("\nBUILD SUCCESS", Verdict()) << window.buildPane.utf8_string();
    EXPECT_GT(fs::file_size(userData / "Zarvo" / "obj" / "counter.hnc"), 0u) << window.buildPane.utf8_string();
}

// Windows tells no NAME.C from NAME.c: the script names NAME.c, as it always has.
TEST_F(WindowsBuild, BuildsAnUpperCaseSourceUnderTheScriptsOwnName) {
    const std::string text = Whole(fs::path(ZARVO_SOURCE_DIR) / "tools/pic32-toolchain/examples/counter.c");
    const fs::path source = WriteSource(L"My Macro.C", text);

    EXPECT_EQ(0, CompileMacro(window, wxFileName(source.wstring())));
    EXPECT_EQ("\nBUILD SUCCESS", Verdict()) << window.buildPane.utf8_string();
    const std::string written = Whole(userData / "Zarvo" / "build.bat");
    EXPECT_NE(std::string::npos, written.find("\"%macroPath%\\%macroName%.c\" -o")) << written;
}

TEST_F(WindowsBuild, AFailingCompilerFailsTheBuildWithItsMessages) {
    const fs::path source = WriteSource(L"broken.c", "void Macro(void) { this is not C; }\n");

    EXPECT_NE(0, CompileMacro(window, wxFileName(source.wstring())));
    EXPECT_EQ("\nBUILD FAILED", Verdict());
    // The compiler's own message, naming the source where the first blank letter is.
    EXPECT_NE(std::string::npos, window.buildPane.utf8_string().find("broken.c:1:")) << window.buildPane.utf8_string();
    EXPECT_FALSE(fs::exists(userData / "Zarvo" / "obj" / "broken.hnc"));
}

// The interpreter reads a caret, the operators and the brackets of a name
// inside the script's quotes as letters of the path.
TEST_F(WindowsBuild, BuildsANameWithCaretsOperatorsAndBrackets) {
    const std::string text = Whole(fs::path(ZARVO_SOURCE_DIR) / "tools/pic32-toolchain/examples/counter.c");
    const fs::path source = WriteSource(L"^x & y  (1) = 2.c", text);

    EXPECT_EQ(0, CompileMacro(window, wxFileName(source.wstring())));
    EXPECT_EQ("\nBUILD SUCCESS", Verdict()) << window.buildPane.utf8_string();
    EXPECT_GT(fs::file_size(userData / "Zarvo" / "obj" / L"^x & y  (1) = 2.hnc"), 0u);
}

// What Windows or its interpreter would read as more than a letter of the
// path is refused before the script is written.
TEST_F(WindowsBuild, NamesTheInterpreterWouldMisreadAreRefused) {
    const fs::path source = WriteSource(L"probe.c", "int main(void) { return 0; }\n");
    struct Misread {
        std::wstring sourceName, includeFolder, userData;
    };
    const std::wstring plainData = userData.wstring();
    const std::wstring include = (startFolder / "pic32").wstring();
    const Misread cases[] = {{L"wow!.c", L"", plainData},
                             {L"50% %path%.c", L"", plainData},
                             {L"probe.c", include + L"\\", plainData},
                             {L"probe.c", include + L" ", plainData},
                             {L"probe.c", include + L".", plainData},
                             {L"probe.c", L"", plainData + L";x"},
                             {L"probe.c", L"", plainData + L",x"}};
    for (const Misread& misread : cases) {
        SCOPED_TRACE(wxString(misread.sourceName + L" | " + misread.includeFolder + L" | " + misread.userData).utf8_string());
        window.buildPane.clear();
        fs::remove(userData / "Zarvo" / "build.bat");
        currentController->buildInputs.includeFolder = misread.includeFolder;
        userDataDir = misread.userData;
        const fs::path chosen = misread.sourceName == L"probe.c" ? source : WriteSource(misread.sourceName, "");
        EXPECT_EQ(-1, CompileMacro(window, wxFileName(chosen.wstring())));
        EXPECT_EQ(0u, window.buildPane.utf8_string().find("--------Compiling"));
        EXPECT_NE(std::string::npos, window.buildPane.utf8_string().find("ERROR: Cannot build \""))
            << window.buildPane.utf8_string();
        EXPECT_FALSE(fs::exists(userData / "Zarvo" / "build.bat"));
    }
    currentController->buildInputs.includeFolder.clear();
    userDataDir = plainData;
}

}  // namespace
