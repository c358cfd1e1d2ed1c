// The second half of a build: the build folder and "build.bat".
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "controller/controller_build.h"
#include "macro_build/build_folder.h"
#include "build_fixture.h"
#include "support/shell_program.h"
#include "controller/zarvo.h"
#include "support/peer_socket.h"
#include "support/scoped_character_locale.h"
#include "support/case_names.h"

namespace fs = std::filesystem;

namespace {

// The script with its four SET lines as given; every other line is fixed.
std::string ExpectedScript(const std::string& setLines) {
    // SET replaces the search path as a whole, so the tools are looked up in the build folder, and
    // CD makes the relative obj paths and startup.S resolve there. After each tool an IF jumps to
    // the failed label, whose EXIT /B hands on that tool's exit code. A change to the generated
    // script has to be repeated here letter for letter.
    return "ECHO OFF\n\n" + setLines + R"(SET "path=%appDataPath%"
CD /D "%appDataPath%"
RD /S /Q "%appDataPath%\obj"
mkdir "%appDataPath%\obj"
pic32-gcc.exe -mprocessor=32MX675F512L -I "%currentDirectory%" -I "%macroPath%\pic32" -I "%appDataPath%" -x c -c "%macroPath%\%macroName%.c" -o"%appDataPath%\obj\%macroName%.o" -MMD -MF"%appDataPath%\obj\%macroName%.d" -D__DEBUG -g -G 0 -O1 -fno-forward-propagate
IF %ERRORLEVEL% NEQ 0 GOTO failed
pic32-gcc.exe -mprocessor=32MX675F512L -I "%currentDirectory%" -I "%macroPath%\pic32" -c -MMD -MF"%appDataPath%\obj\startup.d" -D__DEBUG "startup.S" -o"%appDataPath%\obj\startup.o" -Wa,--defsym=__DEBUG=1
IF %ERRORLEVEL% NEQ 0 GOTO failed
pic32-gcc.exe -mprocessor=32MX675F512L -I "%currentDirectory%" -I "%macroPath%\pic32" -I "%appDataPath%" -x c -c "%appDataPath%\CMacro.c" -o"%appDataPath%\obj\CMacro.o" -MMD -MF"%appDataPath%\obj\CMacro.d" -D__DEBUG -g -G 0 -O1 -fno-forward-propagate
IF %ERRORLEVEL% NEQ 0 GOTO failed
pic32-gcc.exe -mprocessor=32MX675F512L -I "%currentDirectory%" -I "%macroPath%\pic32" "%appDataPath%\obj\%macroName%.o" "%appDataPath%\obj\startup.o" "%appDataPath%\obj\CMacro.o" -o"%appDataPath%\obj\%macroName%.elf" -nostdlib -mno-float "libm.a" -G 0 -Wl,--script="%appDataPath%\elf32pic32mx.x.ld",--defsym=__MPLAB_BUILD=1,--defsym=__MPLAB_DEBUG=1,-Map="%appDataPath%\CMacro.map"
IF %ERRORLEVEL% NEQ 0 GOTO failed
pic32-bin2hex.exe "obj\%macroName%.elf"
IF %ERRORLEVEL% NEQ 0 GOTO failed
hex2bin -e hnc "obj\%macroName%.hex"
IF %ERRORLEVEL% NEQ 0 GOTO failed
EXIT /B 0
:failed
EXIT /B %ERRORLEVEL%)";
}

class BuildScript : public BuildFixture {
protected:
    void SetUp() override {
        BuildFixture::SetUp();
        StartController();
        Connect();
    }

    std::string Script() const { return Read(BuildFolder() / "build.bat"); }
    // The four SET lines for a source in the folder "<root>/<folder>".
    std::string SetLines(const std::string& folder, const std::string& macroName) const {
        // The folder and the name go in as the script spells them, so callers double percent signs
        // themselves. The include folder ends in "\pic32" with a backslash on every system.
        return "SET \"macroPath=" + (root / folder).string() + "\"\n" + "SET \"macroName=" + macroName + "\"\n" +
               "SET \"appDataPath=" + BuildFolder().string() + "\"\n" + "SET \"currentDirectory=" +
               workingFolder.string() + "\\pic32\"\n";
    }
};

struct ScriptCase {
    const char* name;
    const char* source;     // below the test's root folder
    const char* folder;     // what the script names as the macro's folder
    const char* macroName;  // and as its name, percent signs doubled
};

class BuildScriptForSource : public BuildScript, public testing::WithParamInterface<ScriptCase> {};

}  // namespace

TEST_P(BuildScriptForSource, HoldsTheSourcesFolderAndNameSafelyQuoted) {
    const ScriptCase& source = GetParam();
    // The old file is far longer than the new script, so a write that did not truncate it would
    // leave a tail of x behind and fail the comparison.
    Write(BuildFolder() / "build.bat", std::string(20000, 'x'));
    ASSERT_TRUE(currentController->BuildMacro(wxFileName((root / source.source).string())));
    // SetUp cleared appDataPath, so the value found here was set by BuildMacro.
    EXPECT_EQ(BuildFolder().string(), appDataPath);

    const std::string script = Script();
    EXPECT_EQ(ExpectedScript(SetLines(source.folder, source.macroName)), script);
    EXPECT_EQ(24, std::count(script.begin(), script.end(), '\n')) << "25 lines, no final line feed";
    // Lines end in a bare line feed, on Windows too, which means the script must be written
    // without newline translation.
    EXPECT_EQ(std::string::npos, script.find('\r'));
}

// The sources are not created, so PROBE.C is expected with the script's usual ".c". The operators
// & | < > ^ stay as they are because the quotes in the SET lines make them plain letters. A
// percent sign would start a variable even there, so "50% %path%" becomes "50%% %%path%%", which
// the interpreter reads back as single signs.
INSTANTIATE_TEST_SUITE_P(
    Sources, BuildScriptForSource,
    testing::Values(ScriptCase{"BlankInName", "Macros/Probe Cycle.c", "Macros", "Probe Cycle"},
                    ScriptCase{"UppercaseExtension", "Macros/PROBE.C", "Macros", "PROBE"},
                    ScriptCase{"BatchOperators", "R&D|<x>^/R&D.c", "R&D|<x>^", "R&D"},
                    ScriptCase{"PercentSigns", "100% sure/50% %path%.c", "100%% sure", "50%% %%path%%"}),
    NamedByField());

// Here the file system tells NAME.C from NAME.c: the script compiles the
// file there is. Where NAME.c is there too, the script still names NAME.C.
TEST_F(BuildScript, AnUpperCaseSourceIsNamedAsTheFileIs) {
    std::string expected = ExpectedScript(SetLines("Macros", "My Macro"));
    const std::string lower = "%macroName%.c\"";
    // The text with its closing quote occurs once in the script, in the macro's compile step, so
    // the object, list and ELF names keep their form.
    expected.replace(expected.find(lower), lower.size(), "%macroName%.C\"");
    Write(root / "Macros" / "My Macro.C", "int main(void) { return 0; }\n");
    // The second round adds the lower-case twin while the upper-case file stays, so a lookup that
    // tried ".c" first would pick the wrong source and show in the script.
    for (const bool lowerThereToo : {false, true}) {
        SCOPED_TRACE(lowerThereToo);
        if (lowerThereToo) Write(root / "Macros" / "My Macro.c", "int main(void) { return 1; }\n");
        ASSERT_TRUE(currentController->BuildMacro(wxFileName((root / "Macros" / "My Macro.C").string())));
        EXPECT_EQ(expected, Script());
    }
}

TEST_F(BuildScript, AMissingUserDataFolderIsMadeWithTheBuildFolder) {
    // Neither SetUp nor Connect may create the folder, or the test would prove nothing about
    // BuildMacro.
    ASSERT_FALSE(fs::exists(userData));
    EXPECT_TRUE(currentController->BuildMacro(wxFileName((root / "probe.c").string())));
    EXPECT_TRUE(fs::is_regular_file(BuildFolder() / "build.bat"));
}

TEST_F(BuildScript, FailsWhenTheScriptCannotBeOpened) {
    // A folder in the script's place makes opening it for writing fail whatever rights the tests
    // run with.
    fs::create_directories(BuildFolder() / "build.bat");
    EXPECT_FALSE(currentController->BuildMacro(wxFileName((root / "probe.c").string())));
}

namespace {

// One of the two paths is bad in each case and the other is harmless, so a refusal can only come
// from the one the case is named after.
struct UnsafeCase {
    const char* name;
    std::string source;        // below the test's root folder
    std::string userDataName;  // the user data folder below it
};

class UnsafePath : public BuildScript, public testing::WithParamInterface<UnsafeCase> {};

}  // namespace

TEST_P(UnsafePath, IsRefusedBeforeAnythingIsAskedWrittenOrStarted) {
    // Replaces the folder chosen by the fixture, so BuildFolder() does not apply in this test and
    // buildFolder below takes its place.
    userDataDir = (root / GetParam().userDataName).string();
    const fs::path buildFolder = root / GetParam().userDataName / "Zarvo";
    // An interpreter that leaves a mark if it is ever started.
    const fs::path mark = root / "interpreter ran";
    WriteShellProgram(root / "interpreter", ": > \"" + mark.string() + "\"\n");
    ScopedEnvironment comSpec("ComSpec", (root / "interpreter").string());
    PeerSocket silentController;

    std::string buildLog;
    EXPECT_EQ(-1, BuildResultOf(RunBatchBuild(buildLog, BuildFilesFor(window, currentController.get(), wxFileName((root / GetParam().source).string())))));
    // The returned log has only the general message; the reason, with the refused path, goes to
    // the window's pane.
    EXPECT_EQ("ERROR: Could not generate batch build", buildLog);
    EXPECT_EQ(0u, window.buildPane.find("ERROR: Cannot build \"")) << window.buildPane;
    EXPECT_TRUE(window.messages.empty());
    EXPECT_FALSE(fs::exists(buildFolder / "build.bat"));
    EXPECT_FALSE(fs::exists(buildFolder / "pic32procdefs.ld"));
    // Together with the missing build.bat this shows that the refusal comes before the first write
    // and before the interpreter is started.
    EXPECT_FALSE(fs::exists(mark));
    EXPECT_TRUE(silentController.Receive(100).empty()) << "no Mem Specs request";
}

// Quotes would end the quoted path early, and control characters such as a line feed would break
// the SET line in two or vanish from view. "...c" is the name ".." with the extension "c". Percent
// signs are refused in the user data folder although the source's folder and name may hold them,
// doubled. The last cases differ by system, because a colon or a backslash is an ordinary letter
// in file names outside Windows.
INSTANTIATE_TEST_SUITE_P(Paths, UnsafePath,
                         testing::Values(UnsafeCase{"QuoteInName", "say \"hi\".c", "user data"},
                                         UnsafeCase{"LineBreakInName", "two\nlines.c", "user data"},
                                         UnsafeCase{"CarriageReturnInFolder", "a\rb/probe.c", "user data"},
                                         UnsafeCase{"TabInName", "tab\there.c", "user data"},
                                         UnsafeCase{"EscapeInName", "esc\x1b[0m.c", "user data"},
                                         UnsafeCase{"DeleteInName", "del\x7f.c", "user data"},
                                         UnsafeCase{"QuoteInUserData", "probe.c", "user \"data\""},
                                         // Each would split the build folder in the search path, in the
                                         // linker's option list, or in its map file's name.
                                         UnsafeCase{"SemicolonInUserData", "probe.c", "user;data"},
                                         UnsafeCase{"CommaInUserData", "probe.c", "user,--data"},
                                         UnsafeCase{"PercentInUserData", "probe.c", "100% data"},
                                         UnsafeCase{"TwoDotsAsName", "...c", "user data"},
#ifdef _WIN32
                                         UnsafeCase{"ExclamationMarkInName", "wow!.c", "user data"}
#else
                                         UnsafeCase{"ColonInUserData", "probe.c", "user:data"},
                                         UnsafeCase{"BackslashInName", "..\\victim\\probe.c", "user data"}
#endif
                                         ),
                         NamedByField());

// The include folder is checked apart from the source and the user data folder. A step upwards is
// refused in the middle of the path as well as at its end, so "inc/../victim" fares no better than
// "inc/..".
TEST_F(BuildScript, AnIncludeFolderTheScriptWouldMisreadIsRefused) {
    const std::string inside = (root / "inc").string();
    std::vector<std::string> folders = {inside + "/../victim", inside + "/.."};
#ifdef _WIN32
    // Windows drops a last blank or dot, and a last backslash escapes the quote after it.
    for (const char* end : {"\\", " ", "."}) folders.push_back(inside + end);
#else
    // Outside Windows this is a single odd folder name to the file system, but in the script the
    // backslashes separate folders and ".." would climb out of "inc".
    folders.push_back(inside + "\\..\\victim");
#endif
    for (const std::string& folder : folders) {
        SCOPED_TRACE(folder);
        // The pane gathers text from round to round; without this the message of an earlier folder
        // could satisfy the check for a later one.
        window.buildPane.clear();
        currentController->buildInputs.includeFolder = wxString::FromUTF8(folder);
        EXPECT_FALSE(currentController->BuildMacro(wxFileName((root / "probe.c").string())));
        EXPECT_NE(wxNOT_FOUND, window.buildPane.Find(": the include folder \"")) << window.buildPane;
        EXPECT_FALSE(fs::exists(BuildFolder() / "build.bat"));
    }
    currentController->buildInputs.includeFolder.clear();
    // The same source builds once the include folder is empty again, which shows that the folder
    // alone caused the refusals.
    EXPECT_TRUE(currentController->BuildMacro(wxFileName((root / "probe.c").string())));
}

#ifdef _WIN32
TEST_F(BuildScript, ANameWithoutFormInTheNarrowCodePageIsRefused) {
    ScopedCharacterLocale ascii("C");
    ASSERT_TRUE(ascii.Applied());
    // The literal is split before "e.c" because "e" is a hex digit and would be read as part of
    // the escape \x9F. The C locale has no narrow form for the two letters outside ASCII, so the
    // name cannot be written into the script.
    EXPECT_FALSE(currentController->BuildMacro(wxFileName(root.string() + wxString::FromUTF8("/Gr\xC3\xB6\xC3\x9F" "e.c"))));
    EXPECT_EQ(0u, window.buildPane.find("ERROR: Cannot build \"")) << window.buildPane;
    EXPECT_FALSE(fs::exists(BuildFolder() / "build.bat"));
}
#else
// File names are UTF-8 whatever the locale, and so is the script zarvo-cmd
// runs: the C locale of a program that sets none included.
TEST_F(BuildScript, ANameIsWrittenInUtf8WhateverTheLocale) {
    for (const char* locale : {"C", "C.UTF-8"}) {
        SCOPED_TRACE(locale);
        ScopedCharacterLocale characters(locale);
        // A system without this locale skips the round instead of failing the test.
        if (!characters.Applied()) continue;
        ASSERT_TRUE(currentController->BuildMacro(wxFileName(root.string() + wxString::FromUTF8("/Gr\xC3\xB6\xC3\x9F" "e.c"))));
        // The bytes of both letters must arrive unchanged. Each round writes the script anew, so
        // the text read here belongs to the current locale.
        EXPECT_NE(std::string::npos, Script().find("SET \"macroName=Gr\xC3\xB6\xC3\x9F" "e\"\n"));
    }
}
#endif
