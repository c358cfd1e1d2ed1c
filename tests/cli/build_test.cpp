// C macros on the command line: build, a failed build, and the download
// and upload of a C macro with its source.
#include "cli_fixture.h"

namespace {

namespace fs = std::filesystem;

const char* const BrokenMacro = "int Macro(void) { return undeclared_value; }\n";

class BuildTest : public CliTest {
protected:
    void SetUp() override {
        InstallToolchain();
        const fs::path examples = fs::path(ZARVO_SOURCE_DIR) / "tools" / "pic32-toolchain" / "examples";
        counter = ReadFile(examples / "counter.c");
        WriteFile("counter.c", counter);
        Simulator("127.0.0.2");
    }

    std::string counter;
};

TEST_F(BuildTest, BuildsAndLeavesTheImageBesideTheSource) {
    const ZarvoRun build = Zarvo({"build", "counter.c", "127.0.0.2", "--json"});
    ASSERT_EQ(build.exitCode, 0) << build;
    const nlohmann::json result = build.Object();
    EXPECT_EQ(result["image"], (work / "counter.hnc").string());
    EXPECT_EQ(result["build_exit_code"], 0);
    EXPECT_EQ(result["bytes"], fs::file_size(work / "counter.hnc"));
    EXPECT_GT(result["bytes"].get<int>(), 0);
    EXPECT_NE(result["log"].get<std::string>().find("--------Compiling [counter.c] ("), std::string::npos);
    EXPECT_NE(result["log"].get<std::string>().find("\nBUILD SUCCESS"), std::string::npos);
    // --verbose shows the commands the build ran.
    const ZarvoRun verbose = Zarvo({"build", "counter.c", "127.0.0.2", "--verbose"});
    EXPECT_EQ(verbose.exitCode, 0) << verbose;
    EXPECT_NE(verbose.err.find("note: build.bat: hex2bin -e hnc"), std::string::npos) << verbose;
    // The image is the one the build wrote, signature and all.
    EXPECT_NE(ReadFile(work / "counter.hnc").find("ZARVO+_+_+MACRO"), std::string::npos);

    // --data-dir names the data folder over the environment.
    const ZarvoRun text = Zarvo({"build", "counter.c", "127.0.0.2", "--data-dir", data.string()},
                                {"ZARVO_DATA_DIR=" + (folder.Path() / "elsewhere").string()});
    EXPECT_EQ(text.exitCode, 0) << text;
    EXPECT_NE(text.out.find("BUILD SUCCESS"), std::string::npos) << text;
    const ZarvoRun elsewhere = Zarvo({"build", "counter.c", "127.0.0.2", "--json"},
                                     {"ZARVO_DATA_DIR=" + (folder.Path() / "elsewhere").string()});
    EXPECT_EQ(elsewhere.exitCode, 5) << elsewhere;
}

TEST_F(BuildTest, FailedBuildIsExitCodeFiveWithTheLog) {
    WriteFile("broken.c", BrokenMacro);
    for (const std::string command : {"build", "download"}) {
        const ZarvoRun build = Zarvo({command, "broken.c", "127.0.0.2", "--json"});
        EXPECT_EQ(build.exitCode, 5) << build;
        const nlohmann::json error = build.Object();
        EXPECT_EQ(error["code"], 5);
        EXPECT_EQ(error["error"].get<std::string>().rfind("BUILD FAILED (exit code ", 0), 0u) << build;
        EXPECT_NE(error["log"].get<std::string>().find("undeclared_value"), std::string::npos) << build;
    }
    EXPECT_FALSE(fs::exists(work / "broken.hnc"));
    const ZarvoRun text = Zarvo({"build", "broken.c", "127.0.0.2"});
    EXPECT_EQ(text.exitCode, 5);
    EXPECT_NE(text.out.find("BUILD FAILED"), std::string::npos) << text;
    // The log's last line ends before the error's line starts.
    const ZarvoRun download = Zarvo({"download", "broken.c", "127.0.0.2"});
    EXPECT_EQ(download.exitCode, 5);
    const std::size_t error = download.err.find("zarvo: 127.0.0.2: error: BUILD FAILED");
    ASSERT_NE(error, std::string::npos) << download;
    EXPECT_TRUE(error == 0 || download.err[error - 1] == '\n') << download;
}

TEST_F(BuildTest, BuildNeedsAnAnsweringController) {
    const ZarvoRun build = Zarvo({"build", "counter.c", "127.0.0.8", "--json"});
    EXPECT_EQ(build.exitCode, 2) << build;
    EXPECT_FALSE(fs::exists(work / "counter.hnc"));
}

TEST_F(BuildTest, CMacroGoesDownWithItsSourceAndComesBackUnchanged) {
    const ZarvoRun download = Zarvo({"download", "counter.c", "127.0.0.2", "--json"});
    ASSERT_EQ(download.exitCode, 0) << download;
    EXPECT_EQ(download.Object()["verified"], true);
    // A C macro is no BASIC macro: no warning.
    EXPECT_EQ(download.err.find("Visual Basic"), std::string::npos) << download;

    fs::create_directories(work / "back");
    const ZarvoRun upload = Zarvo({"upload", "back/macro.hnc", "127.0.0.2", "--json"});
    ASSERT_EQ(upload.exitCode, 0) << upload;
    EXPECT_EQ(ReadFile(work / "back" / "macro.c"), counter);
    // Beside the source, the compiled image the download built.
    const std::string built = ReadFile(data / "Zarvo" / "obj" / "counter.hnc");
    EXPECT_EQ(ReadFile(work / "back" / "macro.hnc"), built);
    const nlohmann::json result = upload.Object();
    EXPECT_EQ(result["source"], (work / "back" / "macro.c").string());
    EXPECT_EQ(result["source_bytes"], counter.size());
    EXPECT_EQ(result["bytes"], built.size());
    // Both verify against the controller: the image as it is, the source built again.
    EXPECT_EQ(Zarvo({"verify", "back/macro.c", "127.0.0.2"}).exitCode, 0);
}

}  // namespace
