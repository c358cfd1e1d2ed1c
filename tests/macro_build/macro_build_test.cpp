// A real C macro built with the stand-in PIC32 toolchain, linked at the
// windows the controller reports, through the loader's own build.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "controller/controller_build.h"
#include "controller/zarvo.h"
#include "transfer/macro_image.h"
#include "build_fixture.h"
#include "support/child_process.h"
#include "support/case_names.h"

namespace fs = std::filesystem;

namespace {

// Runs the loader's own compile against an installed toolchain and judges the result by the build
// pane, the linker map and the image file. SetUp installs the toolchain into the build folder and
// connects; each test then starts a controller before it builds, since the link needs the memory
// windows from its reply. The parameterised test repeats one good macro for two layouts, and the
// tests after it follow a macro that cannot compile, first through the compile step and then
// through a full load.
struct LayoutCase {
    const char* name;
    std::uint32_t programOrigin;
    std::uint32_t programLength;
};

class ToolchainBuild : public BuildFixture, public testing::WithParamInterface<LayoutCase> {
protected:
    void SetUp() override {
        // Googletest skips the test body after this but still calls TearDown, so the base
        // fixture's clean-up has to cope with a SetUp that never ran.
        if (!fs::exists("/usr/bin/mipsel-linux-gnu-gcc"))
            GTEST_SKIP() << "mipsel-linux-gnu-gcc is not installed (Debian package gcc-mipsel-linux-gnu)";
        BuildFixture::SetUp();
        const fs::path kit = fs::path(ZARVO_SOURCE_DIR) / "tools" / "pic32-toolchain";
        const int installed = RunChildProcess({{"/bin/sh", (kit / "install.sh").string(), BuildFolder().string(),
                                                (workingFolder / "pic32").string()},
                                               {"PATH=/usr/bin:/bin"},
                                               root,
                                               root / "install.log"});
        // A fatal failure here ends SetUp before Connect and keeps the test body from running,
        // with the install log as the message.
        ASSERT_EQ(0, installed) << Read(root / "install.log");
        Connect();
    }

    // Builds the source through the whole loader path and returns the result.
    int BuildMacro(const std::string& name, const std::string& source) {
        Write(root / "macros" / (name + ".c"), source);
        return CompileMacro(window, wxFileName((root / "macros" / (name + ".c")).string()));
    }
};

}  // namespace

TEST_P(ToolchainBuild, AMacroBecomesAnImageAtTheReportedProgramOrigin) {
    MemSpecsSettings memSpecs;
    memSpecs.programOrigin = GetParam().programOrigin;
    memSpecs.programLength = GetParam().programLength;
    StartController(memSpecs);
    const std::string counter = Read(fs::path(ZARVO_SOURCE_DIR) / "tools/pic32-toolchain/examples/counter.c");
    ASSERT_EQ(0, BuildMacro("counter", counter)) << window.buildPane;
    EXPECT_TRUE(window.buildPane.EndsWith("\nBUILD SUCCESS"));
    EXPECT_TRUE(window.messages.empty());

    // The entry comes first in program memory, so the image starts at the origin.
    char origin[16];
    // Lowercase digits match the map's addresses: 0x9D014000 becomes "0x9d014000", ten characters
    // and the terminator in a buffer of 16.
    std::snprintf(origin, sizeof(origin), "0x%08x", GetParam().programOrigin);
    const std::string map = Read(BuildFolder() / "CMacro.map");
    // The line feed right before .text picks the output section, since the map indents input
    // sections of that name.
    EXPECT_TRUE(std::regex_search(map, std::regex(std::string(R"(\n\.text\s+)") + origin + R"(\s)"))) << map;
    const std::string image = Read(BuildFolder() / "obj" / "counter.hnc");
    EXPECT_NE(std::string::npos, image.find("ZARVO+_+_+MACRO"));
    EXPECT_LE(image.size(), GetParam().programLength);
}

// The second layout changes both origin and length, so a link that ignored the reply and used
// fixed windows could not pass both cases.
INSTANTIATE_TEST_SUITE_P(Layouts, ToolchainBuild,
                         testing::Values(LayoutCase{"DefaultWindows", 0x9D014000, 0x6000},
                                         LayoutCase{"MovedWindows", 0x9D020000, 0x8000}),
                         NamedByField());

// Reuses the toolchain SetUp for TEST_F tests, which have no parameter: GetParam must not be
// called here.
class BrokenMacroBuild : public ToolchainBuild {};

TEST_F(BrokenMacroBuild, FailsWithTheCompilersMessageInThePane) {
    StartController();
    EXPECT_NE(0, BuildMacro("broken", "int main(void) { return missing_value }\n"));
    const wxString pane = window.buildPane;
    EXPECT_NE(wxNOT_FOUND, pane.Find("broken.c:1:")) << pane;
    EXPECT_NE(wxNOT_FOUND, pane.Find("error:")) << pane;
    EXPECT_TRUE(pane.EndsWith("\nBUILD FAILED"));
    EXPECT_FALSE(fs::exists(BuildFolder() / "obj" / "broken.hnc"));
}

TEST_F(BrokenMacroBuild, ALoadOfItSaysTheBuildsExitCodeAndLoadsNothing) {
    StartController();
    const fs::path source = root / "macros" / "broken.c";
    Write(source, "int main(void) { return missing_value }\n");
    EXPECT_FALSE(currentController->LoadMacroFile(source.string()));
    // Matches compares the whole pane: the first star takes the compiler's output, the last the
    // exit code, and the exit line must directly follow BUILD FAILED.
    EXPECT_TRUE(window.buildPane.Matches("*\nBUILD FAILED\nExited with error code *")) << window.buildPane;
    EXPECT_NE(downloadedFilePath, source.string());
}
