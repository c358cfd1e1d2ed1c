// The command line itself: usage errors, --help, --version, and its JSON.
#include "cli_fixture.h"

#include <sstream>

#include "cli/command_help.h"
#include "cli/command_table.h"
#include "controller/json_object.h"
#include "cli/reporter.h"
#include "support/case_names.h"
#include "support/file_contents.h"
#include "support/manual_page.h"

namespace {

struct UsageCase {
    std::string name;
    std::vector<std::string> arguments;
    std::string errorPart;
};

class UsageTest : public CliTest, public testing::WithParamInterface<UsageCase> {};

TEST_P(UsageTest, FailsWithExitCodeOneAndSaysWhy) {
    const UsageCase& usage = GetParam();
    const ZarvoRun text = Zarvo(usage.arguments);
    EXPECT_EQ(text.exitCode, 1) << text;
    EXPECT_NE(text.err.find(usage.errorPart), std::string::npos) << text;
    EXPECT_EQ(text.out, "");

    std::vector<std::string> json = usage.arguments;
    json.push_back("--json");
    const ZarvoRun structured = Zarvo(json);
    EXPECT_EQ(structured.exitCode, 1) << structured;
    const nlohmann::json error = structured.Object();
    EXPECT_EQ(error["code"], 1);
    EXPECT_NE(error["error"].get<std::string>().find(usage.errorPart), std::string::npos) << structured;
}

INSTANTIATE_TEST_SUITE_P(
    Cli, UsageTest,
    testing::Values(UsageCase{"NoCommand", {}, "no command given"},
                    UsageCase{"UnknownCommand", {"flash"}, "unknown command: flash"},
                    UsageCase{"UnknownOption", {"list", "--fast"}, "unknown option: --fast"},
                    UsageCase{"MistypedCommand", {"staus", "127.0.0.2"}, "unknown command: staus (did you mean 'status'?)"},
                    UsageCase{"SwappedLetters", {"dwonload", "m.hnc", "127.0.0.2"}, "(did you mean 'download'?)"},
                    UsageCase{"MistypedOption", {"list", "--jsno"}, "unknown option: --jsno (did you mean '--json'?)"},
                    UsageCase{"OptionOfTheCommand", {"monitor", "127.0.0.2", "--valuse"}, "(did you mean '--values'?)"},
                    // The case of a letter, and a short form only one option begins with.
                    UsageCase{"UpperCaseOption", {"list", "--JSON"}, "unknown option: --JSON (did you mean '--json'?)"},
                    UsageCase{"UpperCaseCommand", {"STATUS", "127.0.0.2"}, "(did you mean 'status'?)"},
                    UsageCase{"ShortOption", {"list", "-q"}, "unknown option: -q (did you mean '--quiet'?)"},
                    UsageCase{"NoShell", {"completion", "tcsh"}, "completion needs bash, zsh or fish"},
                    UsageCase{"NoDevice", {"status"}, "status needs one or more DEVICEs, --devices-from FILE or --all"},
                    UsageCase{"DevicesAndAllToRun", {"run", "127.0.0.2", "--all"},
                              "run needs one or more DEVICEs, --devices-from FILE or --all"},
                    UsageCase{"AutorunToNobody", {"autorun", "on"},
                              "autorun needs on or off, then one or more DEVICEs, --devices-from FILE or --all"},
                    UsageCase{"NoSuchDevice", {"status", "not-a-device"}, "not an IPv4 address or a serial number"},
                    // Space about an address makes it no address, before or after alike.
                    UsageCase{"SpaceBeforeAddress", {"status", " 127.0.0.2"}, "not an IPv4 address or a serial number"},
                    UsageCase{"SpaceAfterAddress", {"status", "127.0.0.2 "}, "not an IPv4 address or a serial number"},
                    UsageCase{"FlagWithValue", {"status", "127.0.0.2", "--force=yes"}, "--force takes no value: --force=yes"},
                    UsageCase{"AutorunMaybe", {"autorun", "maybe", "127.0.0.2"}, "autorun needs on or off"},
                    UsageCase{"DownloadToNobody", {"download", "macro.hnc"}, "one or more DEVICEs, --devices-from FILE or --all"},
                    UsageCase{"DevicesAndAll", {"download", "macro.hnc", "127.0.0.2", "--all"},
                              "one or more DEVICEs, --devices-from FILE or --all"},
                    UsageCase{"BuildAnImage", {"build", "macro.hnc", "127.0.0.2"}, "build takes a C source"},
                    UsageCase{"ForSoon", {"monitor", "127.0.0.2", "--for", "soon"}, "--for: not a number of seconds"},
                    UsageCase{"UploadToNobody", {"upload", "out.hnc"}, "upload needs FILE and one DEVICE"}),
    NamedByField());

// An option the command has no use for, or a combination that says nothing,
// is refused before anything is sent, with a hint where the option belongs.
INSTANTIATE_TEST_SUITE_P(
    Misfits, UsageTest,
    testing::Values(
        UsageCase{"ListWatch", {"list", "--watch"}, "--watch does not apply to list: it is an option of status"},
        UsageCase{"VerifyRun", {"verify", "m.hnc", "127.0.0.2", "--run"},
                  "--run does not apply to verify: it is an option of download and watch"},
        UsageCase{"VerifyAttempts", {"verify", "m.hnc", "127.0.0.2", "--attempts", "2"},
                  "--attempts does not apply to verify: it is an option of download and watch"},
        UsageCase{"UploadAll", {"upload", "x.hnc", "127.0.0.2", "--all"},
                  "--all does not apply to upload: it is an option of every command but list, build, setup, upload, "
                  "test and completion"},
        UsageCase{"WatchOfMany", {"status", "127.0.0.2", "127.0.0.3", "--watch"},
                  "--watch shows one controller: status --watch takes one DEVICE"},
        UsageCase{"WatchOfAll", {"status", "--all", "--watch"}, "--watch and --all do not go together"},
        UsageCase{"ChecksumWatch", {"status", "127.0.0.2", "--checksum", "--watch"},
                  "--checksum and --watch do not go together"},
        UsageCase{"ExpectWithoutAll", {"stop", "127.0.0.2", "--expect", "2"},
                  "--expect applies to stop only together with --all"},
        UsageCase{"RunForce", {"run", "127.0.0.2", "--force"},
                  "--force does not apply to run: it is an option of build, setup and upload"},
        UsageCase{"MonitorWatch", {"monitor", "127.0.0.2", "--watch"}, "--watch does not apply to monitor"},
        UsageCase{"BuildReport", {"build", "m.c", "127.0.0.2", "--report", "r.jsonl"},
                  "--report does not apply to build: it is an option of every command but list, build, setup, "
                  "monitor, test and completion"},
        UsageCase{"TestRun", {"test", "m.c", "--run"}, "--run does not apply to test"},
        UsageCase{"SetupInclude", {"setup", "--include", "pic32"}, "--include does not apply to setup"},
        UsageCase{"ListAdapter", {"list", "--adapter", "127.0.0.1"}, "--adapter does not apply to list"},
        UsageCase{"CompletionQuiet", {"completion", "bash", "--quiet"}, "--quiet does not apply to completion"},
        UsageCase{"CommandVersion", {"list", "--version"}, "--version does not apply to list: it is an option of zarvo itself"},
        UsageCase{"StatusForWithoutWatch", {"status", "127.0.0.2", "--for", "1"},
                  "--for applies to status only together with --watch"},
        UsageCase{"CsvWithoutValues", {"monitor", "127.0.0.2", "--csv"},
                  "--csv applies to monitor only together with --values"},
        // Staging has nothing to stage for one controller alone.
        UsageCase{"JobsForOne", {"download", "m.hnc", "127.0.0.2", "--jobs", "2"},
                  "--jobs applies to download only for several controllers: one DEVICE has nothing to stage"},
        UsageCase{"CanaryForOne", {"verify", "m.hnc", "127.0.0.2", "--canary", "1"},
                  "--canary applies to verify only for several controllers"},
        UsageCase{"MaxFailuresForOne", {"watch", "m.hnc", "127.0.0.2", "--max-failures=1"},
                  "--max-failures applies to watch only for several controllers"},
        UsageCase{"AllAndAdapter", {"download", "m.hnc", "--all", "--adapter", "127.0.0.1"},
                  "--all and --adapter do not go together"},
        UsageCase{"QuietAndVerbose", {"list", "--verbose", "--quiet"}, "--quiet and --verbose do not go together"},
        UsageCase{"TwoDurations", {"monitor", "127.0.0.2", "--for", "1", "--for=5"},
                  "--for is given more than once; monitor takes one SECONDS"},
        // The hint: the command's help, which lists what it takes.
        UsageCase{"HintIsTheHelp", {"verify", "m.hnc", "127.0.0.2", "--run"}, "(see 'zarvo verify --help')"}),
    NamedByField());

TEST_F(CliTest, CsvAndJsonDoNotGoTogether) {
    const ZarvoRun run = Zarvo({"monitor", "127.0.0.2", "--values", "--csv", "--json"});
    EXPECT_EQ(run.exitCode, 1) << run;
    EXPECT_EQ(run.Object()["error"], "--csv and --json do not go together (see 'zarvo monitor --help')") << run;
}

// CSV rows carry no device: the values of several controllers would mingle.
TEST_F(CliTest, CsvOfSeveralControllersIsRefused) {
    const ZarvoRun run = Zarvo({"monitor", "127.0.0.2", "127.0.0.3", "--values", "--csv"});
    EXPECT_EQ(run.exitCode, 1) << run;
    EXPECT_NE(run.err.find("--csv takes one DEVICE: its rows tell no controller"), std::string::npos) << run;
}

TEST_F(CliTest, ARefusedOptionSendsNothing) {
    SimServer& simulator = Simulator("127.0.0.2");
    WriteFile("m.hnc", MacroBytes(600, 3));
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"download", "m.hnc", "127.0.0.2", "--values"}, {"autorun", "on", "127.0.0.2", "--all"},
          {"status", "127.0.0.2", "--for", "1"}}) {
        const ZarvoRun run = Zarvo(arguments);
        EXPECT_EQ(run.exitCode, 1) << run;
        EXPECT_EQ(run.out, "") << run;
    }
    EXPECT_TRUE(simulator.Locked([](ControllerSimulator& controller) {
        return controller.Stored().words.empty() && !controller.Stored().autorun;
    }));
}

TEST_F(CliTest, EachCommandsHelpListsExactlyTheOptionsItTakes) {
    for (const CommandSpec& command : Commands()) {
        std::vector<std::string> taken;
        for (const OptionSpec& option : OptionsOf(command)) taken.push_back(option.name);
        // The help's option lines are those that start with two blanks and a dash.
        std::vector<std::string> listed;
        std::istringstream lines(CommandHelp(command.name));
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("  --", 0) == 0) listed.push_back(line.substr(2, line.find(' ', 2) - 2));
        EXPECT_EQ(listed, taken) << command.name;
        // Its usage line names each option of its own.
        for (const OptionSpec& option : command.options)
            EXPECT_NE(command.usage.find(std::string(option.name) + (option.value ? " " : "")), std::string::npos)
                << command.name << " " << option.name;
    }
    const ZarvoRun verify = Zarvo({"verify", "--help"});
    EXPECT_EQ(verify.exitCode, 0) << verify;
    EXPECT_EQ(verify.out.find("--run"), std::string::npos) << verify;
    EXPECT_NE(verify.out.find("  --include DIR"), std::string::npos) << verify;
    // Help is shown whatever else was given.
    EXPECT_EQ(Zarvo({"verify", "--run", "--help"}).out, verify.out);
}

TEST(CommandHelp, TellsOfDevicesOnlyWhereTheCommandTakesOne) {
    const std::string deviceText = "DEVICE is an IPv4 address";
    for (const CommandSpec& command : Commands()) {
        const bool takesDevice = std::string(command.usage).find("DEVICE") != std::string::npos;
        EXPECT_EQ(CommandHelp(command.name).find(deviceText) != std::string::npos, takesDevice) << command.name;
    }
    EXPECT_NE(GeneralHelp().find(deviceText), std::string::npos);
}

TEST_F(CliTest, EveryCommandHasItsHelp) {
    for (const std::string command :
         {"list", "status", "run", "stop", "autorun", "build", "download", "verify", "upload", "monitor"}) {
        const ZarvoRun help = Zarvo({command, "--help"});
        EXPECT_EQ(help.exitCode, 0) << help;
        EXPECT_EQ(help.out.rfind("Usage: zarvo " + command, 0), 0u) << help;
        EXPECT_NE(help.out.find("6 file error"), std::string::npos) << help;
    }
    const ZarvoRun overview = Zarvo({"--help"});
    EXPECT_EQ(overview.exitCode, 0);
    EXPECT_NE(overview.out.find("zarvo download FILE (DEVICE... | --devices-from FILE | --all "), std::string::npos) << overview;
}

TEST(ZarvoManualPage, NamesEveryOptionOfTheHelpText) {
    EXPECT_EQ(OptionsMissingFromManualPage(GeneralHelp(), "zarvo"), std::vector<std::string>());
}

TEST(ZarvoManualPage, ListsEveryOptionOfEveryCommand) {
    const std::map<std::string, std::set<std::string>> synopsis = SynopsisOptions("zarvo");
    const std::set<std::string> entries = OptionEntries("zarvo");
    for (const CommandSpec& command : Commands()) {
        ASSERT_EQ(synopsis.count(command.name), 1u) << "no synopsis of " << command.name;
        const std::set<std::string>& named = synopsis.at(command.name);
        std::set<std::string> taken;
        for (const OptionSpec& option : OptionsOf(command)) {
            taken.insert(option.name);
            EXPECT_EQ(entries.count(option.name), 1u) << "no entry under OPTIONS for " << option.name;
        }
        for (const OptionSpec& option : command.options)
            EXPECT_EQ(named.count(option.name), 1u) << "the synopsis of " << command.name << " lacks " << option.name;
        for (const std::string& name : named)
            EXPECT_EQ(taken.count(name), 1u) << "the synopsis of " << command.name << " names " << name
                                             << ", which it does not take";
    }
    for (const OptionSpec& option : ProgramOptions()) EXPECT_EQ(entries.count(option.name), 1u) << option.name;
}

TEST(ZarvoManualPage, TellsEveryExitCodeTheHelpTells) {
    const std::string page = ReadFileContents(ZARVO_SOURCE_DIR "/resources/man/zarvo.1");
    for (const ExitCode code : {ExitCode::Done, ExitCode::Usage, ExitCode::NoResponse, ExitCode::Refused,
                                ExitCode::Mismatch, ExitCode::BuildFailed, ExitCode::FileError, ExitCode::Unmet,
                                ExitCode::TimedOut, ExitCode::Interrupted}) {
        const std::string number = std::to_string(ToInt(code));
        EXPECT_NE(GeneralHelp().find("  " + number + " "), std::string::npos) << number;
        EXPECT_NE(page.find(".TP\n.B " + number + "\n"), std::string::npos) << number;
    }
}

TEST_F(CliTest, TellsItsVersion) {
    const ZarvoRun version = Zarvo({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out.rfind("zarvo 2.51 (wxWidgets 3.", 0), 0u) << version;
}

TEST(MessageLine, SaysTheLevelOnceAndColoursItOnlyWhenAsked) {
    EXPECT_EQ(MessageLine("", MessageLevel::Error, "ERROR: Network Adapter could not be found", false),
              "zarvo: error: Network Adapter could not be found");
    EXPECT_EQ(MessageLine("127.0.0.2", MessageLevel::Warning, "WARNING: GetResponse message size\nexceeds", false),
              "zarvo: 127.0.0.2: warning: GetResponse message size exceeds");
    EXPECT_EQ(MessageLine("", MessageLevel::Info, "Upload Complete", true), "zarvo: \x1b[36mnote\x1b[0m: Upload Complete");
    EXPECT_EQ(MessageLine("", MessageLevel::Error, "No Response", true), "zarvo: \x1b[1;31merror\x1b[0m: No Response");
    // A box's paragraphs: the one without a stop of its own gets one.
    EXPECT_EQ(MessageLine("", MessageLevel::Error,
                          "No Response from Device. Please try again\n\nThe controller's macro may be incomplete.", false),
              "zarvo: error: No Response from Device. Please try again. The controller's macro may be incomplete.");
    EXPECT_EQ(MessageLine("", MessageLevel::Error, "Programming Checksum Error.\r\n\r\nPlease try again.", false),
              "zarvo: error: Programming Checksum Error. Please try again.");
    EXPECT_EQ(MessageLine("", MessageLevel::Error, "Device returned error code not recognized. (Code 0xC8)\n\nThe rest.", false),
              "zarvo: error: Device returned error code not recognized. (Code 0xC8). The rest.");
}

TEST(JsonObject, WritesValidJsonForAnyText) {
    const std::string awkward = "quote \" backslash \\ line\nfeed tab\t bell\x07 end";
    const std::string text = JsonObject()
                                 .Add("text", awkward)
                                 .Add("flag", true)
                                 .Add("count", -3)
                                 .Add("floats", std::vector<float>{0.1f, -2.5f, 1e30f})
                                 .AddNull("none")
                                 .Text();
    const nlohmann::json parsed = nlohmann::json::parse(text);
    EXPECT_EQ(parsed["text"], awkward);
    EXPECT_EQ(parsed["flag"], true);
    EXPECT_EQ(parsed["count"], -3);
    EXPECT_EQ(parsed["floats"][0].get<float>(), 0.1f);
    EXPECT_EQ(parsed["floats"][2].get<float>(), 1e30f);
    EXPECT_TRUE(parsed["none"].is_null());
    EXPECT_EQ(JsonFloat(0.1f), "0.1");
    // Whole numbers read as people write them, not in %g's exponent form.
    EXPECT_EQ(JsonNumber(20.0), "20");
    EXPECT_EQ(JsonFloat(-100.0f), "-100");
    EXPECT_EQ(JsonNumber(0.0), "0");
    EXPECT_EQ(JsonNumber(2.5), "2.5");
}

TEST(JsonObject, HoldsEachKeyOnce) {
    JsonObject object = JsonObject().AddNull("serial").Add("file", "a.hnc").Add("code", 2);
    object.Merge(JsonObject().Add("serial", "1E240").Add("log", "x")).Add("code", 5);
    EXPECT_EQ(object.Text(), R"({"serial":"1E240","file":"a.hnc","code":5,"log":"x"})");
    EXPECT_TRUE(object.Has("log"));
    EXPECT_FALSE(object.Has("a.hnc"));
}

}  // namespace
