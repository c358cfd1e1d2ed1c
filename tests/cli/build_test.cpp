// C macros on the command line: build, a failed build, and the download
// and upload of a C macro with its source.
#include <cmath>
#include <cstdint>
#include <sstream>

#include "cli_fixture.h"
#include "sim_mem_specs.h"
#include "support/child_process.h"

#include <fstream>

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
    const ZarvoRun verbose = Zarvo({"build", "counter.c", "127.0.0.2", "--verbose", "--force"});
    EXPECT_EQ(verbose.exitCode, 0) << verbose;
    EXPECT_NE(verbose.err.find("note: build.bat: hex2bin -e hnc"), std::string::npos) << verbose;
    // The image is the one the build wrote, signature and all.
    EXPECT_NE(ReadFile(work / "counter.hnc").find("ZARVO+_+_+MACRO"), std::string::npos);

    // --data-dir names the data folder over the environment.
    const ZarvoRun text = Zarvo({"build", "counter.c", "127.0.0.2", "--force", "--data-dir", data.string()},
                                {"ZARVO_DATA_DIR=" + (folder.Path() / "elsewhere").string()});
    EXPECT_EQ(text.exitCode, 0) << text;
    EXPECT_NE(text.out.find("BUILD SUCCESS"), std::string::npos) << text;
    // The environment's data folder has no toolchain yet: the build installs the kit there.
    const ZarvoRun elsewhere = Zarvo({"build", "counter.c", "127.0.0.2", "--json", "--force"},
                                     {"ZARVO_DATA_DIR=" + (folder.Path() / "elsewhere").string()});
    EXPECT_EQ(elsewhere.exitCode, 0) << elsewhere;
    EXPECT_NE(elsewhere.out.find("The build folder " + (folder.Path() / "elsewhere" / "Zarvo").string() +
                                 " had no PIC32 toolchain: installed the toolchain kit from "),
              std::string::npos)
        << elsewhere;
}

// A source named with an upper-case .C builds like any other.
TEST_F(BuildTest, BuildsASourceWithAnUpperCaseExtension) {
    WriteFile("My Macro.C", counter);
    const ZarvoRun build = Zarvo({"build", "My Macro.C", "127.0.0.2"});
    EXPECT_EQ(build.exitCode, 0) << build;
    EXPECT_NE(ReadFile(work / "My Macro.hnc").find("ZARVO+_+_+MACRO"), std::string::npos) << build;
}

// The bytes of each window as the linked ELF's sections take them, measured
// here with binutils' own size tool: program memory is the image the
// controller gets, data memory the mailbox and the variables.
TEST_F(BuildTest, ReportsTheMemoryTheMacroTakesOfTheControllersWindows) {
    const ZarvoRun build = Zarvo({"build", "counter.c", "127.0.0.2", "--json"});
    ASSERT_EQ(build.exitCode, 0) << build;
    const nlohmann::json result = build.Object();
    const MemSpecsSettings windows;  // the simulator's own
    std::uint64_t dataBytes = 0;
    const CapturedRun sizes = RunCapturingOutput(
        {"/usr/bin/mipsel-linux-gnu-size", "-A", "-d", (data / "Zarvo" / "obj" / "counter.elf").string()},
        {}, work, folder.Path());
    ASSERT_EQ(sizes.exitCode, 0) << sizes.errors;
    std::istringstream lines(sizes.output);
    // One line per section: its name, size and address (32 bits shown sign-extended).
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string name;
        std::uint64_t size = 0, address = 0;
        if (!(fields >> name >> size >> address) || name[0] != '.') continue;
        if (static_cast<std::uint32_t>(address) - windows.dataOrigin < windows.dataLength) dataBytes += size;
    }
    ASSERT_GT(dataBytes, 0u) << sizes.output;
    EXPECT_EQ(result["program_memory_used"], fs::file_size(data / "Zarvo" / "obj" / "counter.hnc"));
    EXPECT_EQ(result["program_memory_size"], windows.programLength);
    EXPECT_EQ(result["data_memory_used"], dataBytes);
    EXPECT_EQ(result["data_memory_size"], windows.dataLength);
    const auto percent = [](std::uint64_t used, std::uint32_t length) {
        return std::round(static_cast<double>(used) * 1000 / length) / 10;
    };
    EXPECT_DOUBLE_EQ(result["program_memory_percent"].get<double>(),
                     percent(result["program_memory_used"].get<std::uint64_t>(), windows.programLength));
    EXPECT_DOUBLE_EQ(result["data_memory_percent"].get<double>(), percent(dataBytes, windows.dataLength));

    // The text the build writes says the same, after the log and before the verdict.
    const ZarvoRun text = Zarvo({"build", "counter.c", "127.0.0.2", "--force"});
    ASSERT_EQ(text.exitCode, 0) << text;
    const std::string dataLine = "Data memory: " + std::to_string(dataBytes) + " of " +
                                 std::to_string(windows.dataLength) + " bytes used (";
    const std::size_t shown = text.out.find(dataLine);
    ASSERT_NE(shown, std::string::npos) << text;
    EXPECT_LT(text.out.find("Program memory: " + result["program_memory_used"].dump() + " of "), shown) << text;
    EXPECT_LT(shown, text.out.find("BUILD SUCCESS")) << text;
}

// Every Mem Specs reply is kept in the data folder: a build without a
// controller takes the one met last, or the one named with --like, and
// makes the very image the controller would have had built.
TEST_F(BuildTest, BuildsWithoutAControllerFromTheKeptMemSpecs) {
    const ZarvoRun none = Zarvo({"build", "counter.c", "--json"});
    EXPECT_EQ(none.exitCode, 1) << none;
    EXPECT_EQ(none.Object()["error"].get<std::string>().rfind("no Mem Specs are kept of any controller", 0), 0u)
        << none;

    // A controller with other memory windows, met by its serial number.
    SimOptions other;
    other.serialNumber = 0xBEEF;
    other.memSpecs.programOrigin = 0x9D020000;
    other.memSpecs.dataOrigin = 0xA0020000;
    SimServer& otherController = Simulator("127.0.0.3", other);
    ASSERT_EQ(Zarvo({"build", "counter.c", "beef"}).exitCode, 0);
    const std::string builtForOther = ReadFile(work / "counter.hnc");
    // The first controller last, by its address.
    ASSERT_EQ(Zarvo({"build", "counter.c", "127.0.0.2", "--force"}).exitCode, 0);
    const std::string builtForFirst = ReadFile(work / "counter.hnc");
    ASSERT_NE(builtForOther, builtForFirst) << "the windows must show in the image";

    otherController.Stop();
    struct OfflineCase {
        std::vector<std::string> options;
        const std::string& image;
    };
    const OfflineCase cases[] = {{{}, builtForFirst}, {{"--like", "BEEF"}, builtForOther}, {{"--like", "0beef"}, builtForOther}};
    for (const OfflineCase& offline : cases) {
        fs::remove(work / "counter.hnc");
        std::vector<std::string> arguments = {"build", "counter.c", "--json", "--adapter", "127.0.0.99"};
        arguments.insert(arguments.end(), offline.options.begin(), offline.options.end());
        const ZarvoRun build = Zarvo(arguments);
        ASSERT_EQ(build.exitCode, 0) << build;
        // Built for no controller in particular: the field is there, null.
        EXPECT_TRUE(build.Object().contains("device") && build.Object()["device"].is_null()) << build;
        EXPECT_EQ(ReadFile(work / "counter.hnc"), offline.image) << build;
    }
    const ZarvoRun unknown = Zarvo({"build", "counter.c", "--like", "1234"});
    EXPECT_EQ(unknown.exitCode, 1) << unknown;
    EXPECT_NE(unknown.err.find("no Mem Specs are kept of the controller 1234"), std::string::npos) << unknown;
    for (const std::string serial : {"../last", "GG"}) {
        const ZarvoRun bad = Zarvo({"build", "counter.c", "--like", serial});
        EXPECT_EQ(bad.exitCode, 1) << bad;
        EXPECT_NE(bad.err.find("not a serial number: " + serial), std::string::npos) << bad;
    }
    EXPECT_EQ(Zarvo({"build", "counter.c", "127.0.0.2", "--like", "BEEF"}).exitCode, 1);
}

// A controller named by its address tells its serial number itself, so
// --like finds what the build kept for it.
TEST_F(BuildTest, AControllerNamedByItsAddressKeepsItsMemSpecsUnderItsSerialNumber) {
    SimOptions other;
    other.serialNumber = 0xBEEF;
    other.memSpecs.programOrigin = 0x9D020000;
    SimServer& controller = Simulator("127.0.0.3", other);
    const fs::path kept = data / "MemSpecs" / "BEEF.txt";
    for (const std::string command : {"download", "build"}) {
        fs::remove(kept);
        const ZarvoRun run = Zarvo({command, "counter.c", "127.0.0.3"});
        ASSERT_EQ(run.exitCode, 0) << run;
        EXPECT_TRUE(fs::exists(kept)) << command;
    }
    const std::string built = ReadFile(work / "counter.hnc");
    controller.Stop();
    fs::remove(work / "counter.hnc");
    const ZarvoRun offline = Zarvo({"build", "counter.c", "--like", "BEEF"});
    ASSERT_EQ(offline.exitCode, 0) << offline;
    EXPECT_EQ(ReadFile(work / "counter.hnc"), built);
}

// As upload: an image already beside the source (an earlier build's, one
// uploaded from a controller) is replaced only with --force, and that is
// settled before any controller is asked.
TEST_F(BuildTest, AnImageAlreadyThereIsReplacedOnlyWithForce) {
    WriteFile("counter.hnc", "an image uploaded earlier");
    const ZarvoRun refused = Zarvo({"build", "counter.c", "127.0.0.8", "--json"});
    EXPECT_EQ(refused.exitCode, 6) << refused << "refused before the silent controller is asked";
    EXPECT_EQ(refused.Object()["error"], (work / "counter.hnc").string() + " exists; run again with --force to replace it");
    EXPECT_EQ(ReadFile(work / "counter.hnc"), "an image uploaded earlier");
    EXPECT_FALSE(fs::exists(data / "Zarvo" / "build.bat"));

    // A link is replaced itself, never written through to what it names.
    const fs::path elsewhere = folder.Path() / "elsewhere.hnc";
    { std::ofstream(elsewhere) << "not the build's"; }
    fs::remove(work / "counter.hnc");
    fs::create_symlink(elsewhere, work / "counter.hnc");
    EXPECT_EQ(Zarvo({"build", "counter.c", "127.0.0.2"}).exitCode, 6);
    const ZarvoRun forced = Zarvo({"build", "counter.c", "127.0.0.2", "--force"});
    ASSERT_EQ(forced.exitCode, 0) << forced;
    EXPECT_FALSE(fs::is_symlink(work / "counter.hnc"));
    EXPECT_EQ(ReadFile(work / "counter.hnc"), ReadFile(data / "Zarvo" / "obj" / "counter.hnc"));
    EXPECT_EQ(ReadFile(elsewhere), "not the build's");

    fs::remove(work / "counter.hnc");
    fs::create_directory(work / "counter.hnc");
    const ZarvoRun folderThere = Zarvo({"build", "counter.c", "127.0.0.2", "--force"});
    EXPECT_EQ(folderThere.exitCode, 6) << folderThere;
    EXPECT_NE(folderThere.err.find("is a folder, not a file"), std::string::npos) << folderThere;
}

TEST_F(BuildTest, TheHeadersComeFromTheIncludeFolder) {
    WriteFile("needs_header.c", "#include \"macro_limits.h\"\nint main(void) { return MACRO_LIMIT; }\n");
    // The kit's headers, with one more, live elsewhere than pic32 in the current folder.
    fs::rename(work / "pic32", work / "headers");
    WriteFile("headers/macro_limits.h", "#define MACRO_LIMIT 7\n");
    EXPECT_EQ(Zarvo({"build", "needs_header.c", "127.0.0.2"}).exitCode, 5);
    const ZarvoRun build = Zarvo({"build", "needs_header.c", "127.0.0.2", "--include", "headers"});
    EXPECT_EQ(build.exitCode, 0) << build;
    const ZarvoRun download = Zarvo({"download", "needs_header.c", "127.0.0.2", "--include", (work / "headers").string()});
    EXPECT_EQ(download.exitCode, 0) << download;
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
        // A failed build links nothing, so it reports no memory use.
        EXPECT_FALSE(error.contains("program_memory_used")) << build;
        EXPECT_EQ(error["log"].get<std::string>().find("memory"), std::string::npos) << build;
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

// The compiler quotes the line of an error, escapes and all: zarvo shows
// them as escapes, with --raw as they came, and --json carries them as they came.
TEST_F(BuildTest, TheCompilersQuoteOfASourceLineCannotDriveTheTerminal) {
    const std::string comment = "/* \x1b]0;owned\x07\x1b]52;c;aGk=\x07\x1b[2J\x1b[1;32mBUILD SUCCESS\x1b[0m */";
    const std::string shownComment = "/* \\x1b]0;owned\\x07\\x1b]52;c;aGk=\\x07\\x1b[2J\\x1b[1;32mBUILD SUCCESS\\x1b[0m */";
    WriteFile("hostile.c", "int Macro(void) { return undeclared_value; } " + comment + "\n");
    // build prints the log on standard output, download on standard error.
    for (const std::string command : {"build", "download"}) {
        SCOPED_TRACE(command);
        const ZarvoRun shown = Zarvo({command, "hostile.c", "127.0.0.2"});
        EXPECT_EQ(shown.exitCode, 5) << shown;
        EXPECT_NE((shown.out + shown.err).find(shownComment), std::string::npos) << shown;
        EXPECT_EQ(shown.out.find('\x1b'), std::string::npos) << shown;
        EXPECT_EQ(shown.err.find('\x1b'), std::string::npos) << shown;
        const ZarvoRun raw = Zarvo({command, "hostile.c", "127.0.0.2", "--raw"});
        EXPECT_EQ(raw.exitCode, 5) << raw;
        EXPECT_NE((raw.out + raw.err).find(comment), std::string::npos) << raw;
    }
    const ZarvoRun json = Zarvo({"build", "hostile.c", "127.0.0.2", "--json"});
    EXPECT_EQ(json.exitCode, 5) << json;
    EXPECT_NE(json.Object()["log"].get<std::string>().find(comment), std::string::npos) << json;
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
