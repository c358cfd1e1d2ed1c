// The toolchain kit: a data folder without a toolchain gets it with its
// first build, or with zarvo setup; with no kit to be found, the error says
// where the program looked and how to install one. Headers also come from
// pic32 beside the macro, whatever the current folder.
#include <fstream>

#include "cli_fixture.h"
#include "support/shell_program.h"

namespace {

namespace fs = std::filesystem;

// Where the build tree links the source tree's kit, as the package puts it beside bin.
const std::string BuildTreeKit =
    (fs::path(ZARVO_BIN_DIR).parent_path() / "share" / "zarvo-macro-loader" / "pic32-toolchain").string();

class ToolchainKitTest : public CliTest {
protected:
    void SetUp() override {
        const fs::path examples = fs::path(ZARVO_SOURCE_DIR) / "tools" / "pic32-toolchain" / "examples";
        fs::create_directories(macros);
        fs::copy_file(examples / "counter.c", macros / "counter.c");
        Simulator("127.0.0.2");
    }

    // A copy of zarvo in a folder of its own: no kit lies where it looks.
    std::string LoneZarvo() const {
        fs::create_directories(lone / "bin");
        fs::copy_file(ZarvoProgram(), lone / "bin" / "zarvo");
        return (lone / "bin" / "zarvo").string();
    }
    // A build, replacing the image an earlier one left beside the source.
    ZarvoRun Build(const std::string& program, const std::string& source) const {
        return Run({program, "build", source, "127.0.0.2", "--json", "--force"});
    }
    static std::string LogOf(const ZarvoRun& run) { return run.Object().value("log", std::string()); }

    const fs::path macros = folder.Path() / "macros";  // never the working folder
    const fs::path lone = folder.Path() / "lone";
    const fs::path buildFolder = data / "Zarvo";
    const std::string counter = (macros / "counter.c").string();
};

TEST_F(ToolchainKitTest, TheFirstBuildOfAFreshDataFolderInstallsTheKitAndSucceeds) {
    ASSERT_FALSE(fs::exists(data));
    const ZarvoRun first = Build(ZarvoProgram(), counter);
    ASSERT_EQ(first.exitCode, 0) << first;
    const std::string log = LogOf(first);
    EXPECT_NE(log.find("The build folder " + buildFolder.string() +
                       " had no PIC32 toolchain: installed the toolchain kit from " + BuildTreeKit + ".\n"),
              std::string::npos)
        << log;
    EXPECT_TRUE(fs::exists(macros / "counter.hnc"));
    for (const char* file : {"pic32-gcc.exe", "hex2bin", "CMacro.c", "libm.a", "processor.c32", "zarvo_macro.h"})
        EXPECT_TRUE(fs::exists(buildFolder / file)) << file;
    EXPECT_FALSE(fs::exists(buildFolder / "kit-install")) << "the installer's own folder is gone";

    // Installed once: the next build says nothing of it. Neither build's
    // log has the interpreter's word for a folder it could not delete.
    const ZarvoRun second = Build(ZarvoProgram(), counter);
    EXPECT_EQ(second.exitCode, 0) << second;
    EXPECT_EQ(LogOf(second).find("had no PIC32 toolchain"), std::string::npos) << second;
    for (const std::string& each : {log, LogOf(second), ReadFile(buildFolder / "build.log")})
        EXPECT_EQ(each.find("cannot find the file"), std::string::npos) << each;
}

TEST_F(ToolchainKitTest, HeadersComeFromPic32BesideTheMacroFromAnyFolder) {
    fs::create_directories(macros / "pic32");
    std::ofstream(macros / "pic32" / "limits_beside.h") << "#define LIMIT_BESIDE 7\n";
    std::ofstream(macros / "uses_header.c") << "#include \"zarvo_macro.h\"\n#include <limits_beside.h>\n"
                                               "int main(void) { return LIMIT_BESIDE; }\n";
    ASSERT_FALSE(fs::exists(work / "pic32"));
    const ZarvoRun build = Build(ZarvoProgram(), (macros / "uses_header.c").string());
    EXPECT_EQ(build.exitCode, 0) << build;
    EXPECT_TRUE(fs::exists(macros / "uses_header.hnc"));
}

TEST_F(ToolchainKitTest, WithNoKitAnywhereTheBuildAndSetupSayWhereTheyLookedAndHowToInstall) {
    const std::string zarvo = LoneZarvo();
    const std::string missing = "no PIC32 toolchain in " + buildFolder.string() +
                                " (no pic32-gcc.exe there), and no toolchain kit to install one from: looked in " +
                                (lone / "share" / "zarvo-macro-loader" / "pic32-toolchain").string() + " and " +
                                (lone / "bin" / "pic32-toolchain").string() + ".\nTo install one: run " +
                                "tools/pic32-toolchain/install.sh \"" + buildFolder.string() + "\" \"" +
                                buildFolder.string() + "\" from the source tree;";
    const ZarvoRun build = Build(zarvo, counter);
    EXPECT_EQ(build.exitCode, 5) << build;
    const std::string log = LogOf(build);
    EXPECT_NE(log.find("ERROR: " + missing), std::string::npos) << log;
    for (const char* batchWords : {"is not recognized", "Error opening", "cannot find the file"})
        EXPECT_EQ(log.find(batchWords), std::string::npos) << log;

    const ZarvoRun setup = Run({zarvo, "setup", "--json"});
    EXPECT_EQ(setup.exitCode, 6) << setup;
    EXPECT_EQ(setup.Object().value("error", std::string()).rfind(missing, 0), 0u) << setup;
}

TEST_F(ToolchainKitTest, AKitWhoseInstallerFailsLeavesNoToolchainAndSaysWhy) {
    const std::string zarvo = LoneZarvo();
    // It gets as far as the compiler driver, then finds no cross compiler.
    WriteShellProgram(lone / "bin" / "pic32-toolchain" / "install.sh",
                      ": > \"$1/pic32-gcc.exe\"\n: > \"$1/CMacro.c\"\n"
                      "echo 'install.sh: mipsel-linux-gnu-gcc not found' >&2\nexit 3\n");
    const ZarvoRun build = Build(zarvo, counter);
    EXPECT_EQ(build.exitCode, 5) << build;
    EXPECT_NE(LogOf(build).find("ERROR: installing the PIC32 toolchain kit from " +
                                (lone / "bin" / "pic32-toolchain").string() + " into " + buildFolder.string() +
                                " failed: its installer ended with exit code 3\n"
                                "install.sh: mipsel-linux-gnu-gcc not found\n"),
              std::string::npos)
        << build;
    for (const char* left : {"pic32-gcc.exe", "CMacro.c", "kit-install"})
        EXPECT_FALSE(fs::exists(buildFolder / left)) << left;
}

TEST_F(ToolchainKitTest, SetupInstallsTheKitAndReplacesAToolchainOnlyWithForce) {
    const ZarvoRun setup = Zarvo({"setup"});
    EXPECT_EQ(setup.exitCode, 0) << setup;
    EXPECT_EQ(setup.out,
              "installed the PIC32 toolchain kit from " + BuildTreeKit + " into " + buildFolder.string() + "\n");
    EXPECT_TRUE(fs::exists(buildFolder / "libm.a"));

    // A toolchain of the user's own stays.
    std::ofstream(buildFolder / "pic32-gcc.exe", std::ios::trunc) << "#!/bin/sh\n# our own\n";
    const ZarvoRun again = Zarvo({"setup", "--json"});
    EXPECT_EQ(again.exitCode, 0) << again;
    EXPECT_EQ(again.Object()["installed"], false) << again;
    // Every field is there: no kit was taken.
    EXPECT_TRUE(again.Object().contains("kit") && again.Object()["kit"].is_null()) << again;
    EXPECT_EQ(ReadFile(buildFolder / "pic32-gcc.exe"), "#!/bin/sh\n# our own\n");

    const ZarvoRun forced = Zarvo({"setup", "--force", "--json"});
    EXPECT_EQ(forced.exitCode, 0) << forced;
    EXPECT_EQ(forced.Object()["installed"], true) << forced;
    EXPECT_EQ(forced.Object()["kit"], BuildTreeKit) << forced;
    EXPECT_NE(ReadFile(buildFolder / "pic32-gcc.exe"), "#!/bin/sh\n# our own\n");
    // The kit's header is in the build folder: its examples build from any folder.
    EXPECT_EQ(Build(ZarvoProgram(), counter).exitCode, 0);

    EXPECT_EQ(Zarvo({"setup", "extra"}).exitCode, 1);
}

}  // namespace
