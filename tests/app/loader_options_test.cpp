// The loader's command line: what it accepts and refuses, and the real
// program answering --help and --version without a display.
#include <gtest/gtest.h>

#include "app/loader_options.h"
#include "support/child_process.h"
#include "support/file_contents.h"
#include "support/manual_page.h"
#include "support/temporary_folder.h"

namespace {

using Action = LoaderOptions::Action;

TEST(LoaderOptions, AcceptedCommandLines) {
    const struct {
        std::vector<std::string> arguments;
        Action action;
        std::optional<std::string> dataFolder;
    } cases[] = {
        {{}, Action::Run, std::nullopt},
        {{"--data-dir", "/srv/zarvo"}, Action::Run, "/srv/zarvo"},
        {{"--data-dir=/srv/R&D data"}, Action::Run, "/srv/R&D data"},
        {{"--data-dir", "/a", "--data-dir", "/b"}, Action::Run, "/b"},
        {{"--help"}, Action::ShowHelp, std::nullopt},
        {{"-h", "--bogus"}, Action::ShowHelp, std::nullopt},
        {{"--data-dir", "/srv/zarvo", "--version"}, Action::ShowVersion, std::nullopt},
    };
    for (const auto& row : cases) {
        const LoaderOptions options = ParseLoaderOptions(row.arguments);
        const std::string line = testing::PrintToString(row.arguments);
        EXPECT_EQ(options.action, row.action) << line;
        if (row.action == Action::Run) {
            EXPECT_EQ(options.dataFolder, row.dataFolder) << line;
        }
        EXPECT_EQ(options.error, "") << line;
    }
}

TEST(LoaderOptions, RefusedCommandLinesSayWhy) {
    const struct {
        std::vector<std::string> arguments;
        const char* error;
    } cases[] = {
        {{"--data-dir"}, "--data-dir needs a folder"},
        {{"--data-dir="}, "--data-dir needs a folder"},
        {{"--data-dir", ""}, "--data-dir needs a folder"},
        {{"--colour"}, "unknown option: --colour"},
        {{"--data-dirt=/x"}, "unknown option: --data-dirt=/x"},
        {{"macro.c"}, "unexpected argument: macro.c"},
        {{"--bogus", "--help"}, "unknown option: --bogus"},
    };
    for (const auto& row : cases) {
        const LoaderOptions options = ParseLoaderOptions(row.arguments);
        EXPECT_EQ(options.action, Action::Refuse) << testing::PrintToString(row.arguments);
        EXPECT_EQ(options.error, row.error);
    }
}

struct ProgramRun {
    int exitCode;
    std::string output;
    std::string errors;
};

// The program with neither a display nor a home folder in its environment:
// only the command line can be at work.
ProgramRun RunLoader(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {}) {
    TemporaryFolder folder;
    std::vector<std::string> argv{ZARVO_BIN_DIR "/ZarvoMacroLoader"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<std::string> variables{"ASAN_OPTIONS=detect_leaks=0"};
    variables.insert(variables.end(), environment.begin(), environment.end());
    const int exitCode = RunChildProcess({argv, variables, folder.Path(), folder.File("err"), folder.File("out")});
    return {exitCode, ReadFileContents(folder.File("out")), ReadFileContents(folder.File("err"))};
}

TEST(LoaderProgram, AnswersHelpAndVersionWithoutADisplay) {
    for (const char* help : {"--help", "-h"}) {
        const ProgramRun run = RunLoader({help});
        EXPECT_EQ(run.exitCode, 0) << help;
        EXPECT_EQ(run.output, LoaderHelpText());
        EXPECT_EQ(run.errors, "");
    }
    const ProgramRun version = RunLoader({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.output, "ZarvoMacroLoader 2.51\n");
}

TEST(LoaderProgram, RefusesABadCommandLineWithTheReasonAndTheUsage) {
    const ProgramRun run = RunLoader({"--data-dir"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors, "ZarvoMacroLoader: --data-dir needs a folder\n\n" + LoaderHelpText());
}

// Before any window: a folder named that cannot be used is never swapped for the user's own.
TEST(LoaderProgram, RefusesADataFolderThatCannotBeUsedByName) {
    TemporaryFolder folder;
    WriteFileContents(folder.File("afile"), "not a folder");
    const ProgramRun file = RunLoader({"--data-dir", folder.File("afile")});
    EXPECT_EQ(file.exitCode, 1);
    EXPECT_EQ(file.errors, "ZarvoMacroLoader: the data folder is a file: " + folder.File("afile") + "\n");
    const ProgramRun noText = RunLoader({}, {"ZARVO_DATA_DIR=/srv/d\xFC"});
    EXPECT_EQ(noText.exitCode, 1);
    EXPECT_EQ(noText.errors, "ZarvoMacroLoader: the data folder's name is no UTF-8 text: /srv/d\\xFC\n");
}

// Both folders a C build takes headers from, as its manual page names them.
TEST(LoaderProgram, ItsHelpNamesEveryFolderOfHeaders) {
    for (const char* folder : {"\"pic32\" in the folder the\nprogram is started from", "\"pic32\" beside the macro"})
        EXPECT_NE(LoaderHelpText().find(folder), std::string::npos) << folder;
}

TEST(LoaderProgram, ItsManualPageNamesEveryOption) {
    EXPECT_EQ(OptionsMissingFromManualPage(LoaderHelpText(), "ZarvoMacroLoader"), std::vector<std::string>());
}

}  // namespace
