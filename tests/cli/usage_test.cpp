// The command line itself: usage errors, --help, --version, and its JSON.
#include "cli_fixture.h"

#include "cli/command_help.h"
#include "cli/json_object.h"
#include "cli/reporter.h"
#include "support/case_names.h"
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
                    UsageCase{"NoShell", {"completion", "tcsh"}, "completion needs bash, zsh or fish"},
                    UsageCase{"NoDevice", {"status"}, "status needs one DEVICE"},
                    UsageCase{"TwoDevices", {"status", "127.0.0.2", "127.0.0.3"}, "status needs one DEVICE"},
                    UsageCase{"NoSuchDevice", {"status", "not-a-device"}, "not an IPv4 address or a serial number"},
                    UsageCase{"AutorunMaybe", {"autorun", "maybe", "127.0.0.2"}, "autorun needs on or off"},
                    UsageCase{"DownloadToNobody", {"download", "macro.hnc"}, "one or more DEVICEs or --all"},
                    UsageCase{"DevicesAndAll", {"download", "macro.hnc", "127.0.0.2", "--all"},
                              "one or more DEVICEs or --all"},
                    UsageCase{"BuildAnImage", {"build", "macro.hnc", "127.0.0.2"}, "build takes a C source"},
                    UsageCase{"ForSoon", {"monitor", "127.0.0.2", "--for", "soon"}, "--for: not a number of seconds"},
                    UsageCase{"UploadToNobody", {"upload", "out.hnc"}, "upload needs FILE and one DEVICE"}),
    NamedByField());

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
    EXPECT_NE(overview.out.find("zarvo download FILE (DEVICE... | --all)"), std::string::npos) << overview;
}

TEST(ZarvoManualPage, NamesEveryOptionOfTheHelpText) {
    EXPECT_EQ(OptionsMissingFromManualPage(GeneralHelp(), "zarvo"), std::vector<std::string>());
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

}  // namespace
