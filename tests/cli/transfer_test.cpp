// download, verify and upload of images against simulated controllers:
// success, refusals, silence, a verification mismatch and file errors.
#include <algorithm>

#include "cli_fixture.h"

#include <regex>
#include <sstream>

#include "link/protocol.h"
#include "support/case_names.h"
#include "transfer/transfer_message.h"

namespace {

namespace fs = std::filesystem;

// The stored bytes an upload gives back for a downloaded file: the file,
// 0xFF, and a pad byte when the file's length is even.
class TransferTest : public CliTest {};

TEST_F(TransferTest, DownloadsAndVerifiesAnImage) {
    Simulator("127.0.0.2");
    const std::string file = WriteFile("macro.hnc", MacroBytes(3001, 2));
    const ZarvoRun download = Zarvo({"download", "macro.hnc", "127.0.0.2", "--json"});
    ASSERT_EQ(download.exitCode, 0) << download;
    const nlohmann::json result = download.Object();
    EXPECT_EQ(result["device"], "127.0.0.2");
    EXPECT_EQ(result["file"], file);
    EXPECT_EQ(result["bytes"], 3010);
    EXPECT_EQ(result["verified"], true);
    // An image without the C macro signature goes as a BASIC macro, with the window's warning.
    EXPECT_NE(download.err.find("\"level\":\"warning\",\"message\":\"Visual Basic not supported. Please write a C Macro\""),
              std::string::npos)
        << download;

    EXPECT_EQ(result["attempts"], 1);
    EXPECT_TRUE(result.contains("running") && result["running"].is_null()) << result;
    EXPECT_GT(result["seconds"].get<double>(), 0.0) << result;

    const ZarvoRun verify = Zarvo({"verify", "macro.hnc", "127.0.0.2", "--json"});
    EXPECT_EQ(verify.exitCode, 0) << verify;
    const nlohmann::json verified = verify.Object();
    EXPECT_EQ(verified["verified"], true);
    // Every field a download's result has, null where a verify has none; its time measured.
    for (const auto& [key, value] : result.items()) EXPECT_TRUE(verified.contains(key)) << key << verified;
    EXPECT_TRUE(verified["attempts"].is_null()) << verified;
    EXPECT_GT(verified["seconds"].get<double>(), 0.0) << verified;
    const ZarvoRun text = Zarvo({"download", "macro.hnc", "127.0.0.2"});
    EXPECT_EQ(text.out, "127.0.0.2: downloaded and verified, 3010 bytes\n") << text;
    // Not on a terminal, the progress comes as plain lines, pass by pass.
    for (const char* line : {"127.0.0.2: download 0%\n", "127.0.0.2: download 100%\n", "127.0.0.2: verify 50%\n",
                             "127.0.0.2: verify 100%\n"})
        EXPECT_NE(text.err.find(line), std::string::npos) << line << text;

    // --quiet: the result and nothing else; --verbose: each request's round trip too.
    const ZarvoRun quiet = Zarvo({"download", "macro.hnc", "127.0.0.2", "--quiet"});
    EXPECT_EQ(quiet.exitCode, 0) << quiet;
    EXPECT_EQ(quiet.out, text.out);
    EXPECT_EQ(quiet.err, "");
    const ZarvoRun verbose = Zarvo({"verify", "macro.hnc", "127.0.0.2", "--verbose"});
    EXPECT_EQ(verbose.exitCode, 0) << verbose;
    EXPECT_TRUE(std::regex_search(verbose.err, std::regex("note: request 0x[0-9A-F]+ to 127\\.0\\.0\\.2: reply "
                                                          "0x[0-9A-F]+ after [0-9]+\\.[0-9] ms\n")))
        << verbose;
}

TEST_F(TransferTest, VerificationMismatchIsExitCodeFour) {
    Simulator("127.0.0.2");
    ASSERT_EQ(Zarvo({"download", WriteFile("stored.hnc", MacroBytes(1000, 3)), "127.0.0.2"}).exitCode, 0);
    std::string other = MacroBytes(1000, 3);
    other[600] = static_cast<char>(other[600] ^ 0x40);
    const ZarvoRun verify = Zarvo({"verify", WriteFile("other.hnc", other), "127.0.0.2", "--json"});
    EXPECT_EQ(verify.exitCode, 4) << verify;
    const nlohmann::json error = verify.Object();
    EXPECT_EQ(error["code"], 4);
    EXPECT_EQ(error["error"].get<std::string>().rfind("ERROR: Verification Failed at 0x12C. (Got ", 0), 0u) << verify;
}

struct RefusalCase {
    std::string name;
    SimRefusal refusal;
    std::string command;
    std::string message;
    std::optional<std::uint32_t> resultCode;
};

class RefusalTest : public CliTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusalTest, IsExitCodeThreeWithTheControllersWords) {
    const RefusalCase& refused = GetParam();
    SimOptions options;
    options.refusal = refused.refusal;
    Simulator("127.0.0.2", options);
    const ZarvoRun run = Zarvo({refused.command, WriteFile("macro.hnc", MacroBytes(700, 4)), "127.0.0.2", "--json"});
    EXPECT_EQ(run.exitCode, 3) << run;
    const nlohmann::json error = run.Object();
    EXPECT_EQ(error["code"], 3);
    EXPECT_EQ(error["error"], refused.message);
    // Always there: null when the refusal carried no result code.
    ASSERT_TRUE(error.contains("result_code")) << run;
    if (refused.resultCode)
        EXPECT_EQ(error["result_code"], *refused.resultCode);
    else
        EXPECT_TRUE(error["result_code"].is_null()) << run;
}

INSTANTIATE_TEST_SUITE_P(
    Cli, RefusalTest,
    testing::Values(
        RefusalCase{"DownloadStart", {DownloadStart, 116}, "download", "Programming Checksum Error.\nPlease try again.",
                    116},
        // Once blocks have gone out, the controller's macro may be incomplete.
        RefusalCase{"DownloadBlock", {DownloadBlock, 111}, "download",
                    "Error Programming Flash.\nPlease try again." + std::string(IncompleteMacroNote), 111},
        RefusalCase{"DownloadEnd", {DownloadEnd, 0x1234}, "download",
                    "Device returned error code not recognized. (Code 0x1234)" + std::string(IncompleteMacroNote),
                    0x1234},
        RefusalCase{"ReadBlock", {ReadBlock, 112}, "verify", "Error Receiving Data. Please try again", std::nullopt}),
    NamedByField());

TEST_F(TransferTest, SilentControllerIsExitCodeTwo) {
    SimOptions lossy;
    lossy.dropPercent = 100;
    Simulator("127.0.0.3", lossy);
    for (const std::string device : {"127.0.0.2", "127.0.0.3"})
        for (const std::string command : {"download", "verify"}) {
            const ZarvoRun run = Zarvo({command, WriteFile("macro.hnc", "abc"), device, "--json"});
            EXPECT_EQ(run.exitCode, 2) << run;
            EXPECT_EQ(run.Object()["error"], "No Response from Device. Please try again");
        }
}

TEST_F(TransferTest, FileErrorsAreExitCodeSix) {
    Simulator("127.0.0.2");
    WriteFile("empty.hnc", "");
    WriteFile("huge.hnc", std::string(131122, 'x'));
    const std::pair<std::string, std::string> files[] = {
        {"missing.hnc", "no such file: missing.hnc"}, {"empty.hnc", "No Data Found"}, {"huge.hnc", "File Size too large"}};
    for (const auto& [file, message] : files) {
        const ZarvoRun run = Zarvo({"download", file, "127.0.0.2", "--json"});
        EXPECT_EQ(run.exitCode, 6) << run;
        EXPECT_EQ(run.Object()["error"], message) << run;
    }
}

// However a command on a file fails, its error object names the file it was
// given, and a download's or verify's the controller's serial number, null
// where none answered.
TEST_F(TransferTest, EveryFailureNamesItsFile) {
    Simulator("127.0.0.2");
    WriteFile("macro.hnc", "abc");
    WriteFile("taken.hnc", "keep me");
    WriteFile("taken.c", "int main(void) { return 0; }\n");
    fs::create_directory(work / "folder.hnc");
    struct FailureCase {
        std::vector<std::string> arguments;
        const char* file;
        bool withSerial;
    };
    const FailureCase cases[] = {
        {{"download", "macro.hnc", "127.0.0.3"}, "macro.hnc", true},
        {{"verify", "macro.hnc", "127.0.0.3"}, "macro.hnc", true},
        {{"download", "missing.hnc", "127.0.0.2"}, "missing.hnc", true},
        {{"verify", "folder.hnc", "127.0.0.2"}, "folder.hnc", true},
        {{"upload", "taken.hnc", "127.0.0.2"}, "taken.hnc", false},
        {{"build", "taken.c"}, "taken.c", false},
    };
    for (const FailureCase& each : cases) {
        std::vector<std::string> arguments = each.arguments;
        arguments.push_back("--json");
        const ZarvoRun run = Zarvo(arguments);
        SCOPED_TRACE(arguments[0] + " " + arguments[1]);
        EXPECT_NE(run.exitCode, 0) << run;
        const nlohmann::json error = run.Object();
        EXPECT_EQ(error["file"], (work / each.file).string()) << run;
        if (each.withSerial) {
            EXPECT_TRUE(error.contains("serial") && error["serial"].is_null()) << run;
        }
    }
}

TEST_F(TransferTest, UploadWritesWhatTheWindowWritesAndReplacesNothingWithoutForce) {
    Simulator("127.0.0.2");
    const std::string macro = MacroBytes(1200, 5);
    ASSERT_EQ(Zarvo({"download", WriteFile("macro.hnc", macro), "127.0.0.2"}).exitCode, 0);

    const ZarvoRun upload = Zarvo({"upload", "back.bas", "127.0.0.2", "--json"});
    ASSERT_EQ(upload.exitCode, 0) << upload;
    EXPECT_EQ(ReadFile(work / "back.bas"), macro);
    const nlohmann::json result = upload.Object();
    EXPECT_EQ(result["file"], (work / "back.bas").string());
    EXPECT_EQ(result["bytes"], macro.size());
    EXPECT_TRUE(result["source"].is_null());
    // Every field is there, null where there is none.
    ASSERT_TRUE(result.contains("source_bytes")) << upload;
    EXPECT_TRUE(result["source_bytes"].is_null());

    WriteFile("back.bas", "keep me");
    WriteFile("other.c", "keep me too");
    for (const std::string file : {"back.bas", "other.hnc"}) {
        const ZarvoRun refused = Zarvo({"upload", file, "127.0.0.2", "--json"});
        EXPECT_EQ(refused.exitCode, 6) << refused;
        EXPECT_NE(refused.Object()["error"].get<std::string>().find("exists; run again with --force"), std::string::npos);
    }
    EXPECT_EQ(ReadFile(work / "back.bas"), "keep me");
    EXPECT_EQ(ReadFile(work / "other.c"), "keep me too");
    EXPECT_FALSE(fs::exists(work / "other.hnc"));

    const ZarvoRun replaced = Zarvo({"upload", "back.bas", "127.0.0.2", "--force"});
    EXPECT_EQ(replaced.exitCode, 0) << replaced;
    EXPECT_EQ(ReadFile(work / "back.bas"), macro);
    // The upload's last block leaves the gauge short of full; its progress ends at 100 % all the same.
    EXPECT_NE(replaced.err.find("127.0.0.2: upload 100%\n"), std::string::npos) << replaced;
    // Nothing of the upload's own is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(work), fs::directory_iterator()), 3);
}

// Uploaded into a .c name, the file holds the carried source when there is
// one and the image otherwise, and the result says which.
TEST_F(TransferTest, AnUploadIntoTheCFileItselfSaysWhetherASourceCame) {
    InstallToolchain();
    Simulator("127.0.0.2");
    const std::string macro = MacroBytes(1200, 5);
    const std::string source = "int main(void) { return 3; }\n";
    struct UploadCase {
        std::string downloaded;
        std::string expected;  // what the .c holds afterwards
        bool withSource;
        std::string line;  // the text result, after the address
    };
    const std::string back = (work / "back.c").string();
    for (const UploadCase& each : {UploadCase{WriteFile("macro.hnc", macro), macro, false, "uploaded to " + back},
                                   UploadCase{WriteFile("probe.c", source), source, true,
                                              "uploaded the C source to " + back}}) {
        SCOPED_TRACE(each.downloaded);
        ASSERT_EQ(Zarvo({"download", each.downloaded, "127.0.0.2"}).exitCode, 0);
        const ZarvoRun upload = Zarvo({"upload", "back.c", "127.0.0.2", "--force", "--json"});
        ASSERT_EQ(upload.exitCode, 0) << upload;
        EXPECT_EQ(ReadFile(work / "back.c"), each.expected);
        const nlohmann::json result = upload.Object();
        EXPECT_EQ(result["bytes"], each.expected.size()) << upload;
        EXPECT_EQ(result["source"].is_null(), !each.withSource) << upload;
        EXPECT_EQ(result["source_bytes"].is_null(), !each.withSource) << upload;
        EXPECT_FALSE(fs::exists(work / "back.hnc"));
        const ZarvoRun text = Zarvo({"upload", "back.c", "127.0.0.2", "--force"});
        EXPECT_EQ(text.out, "127.0.0.2: " + each.line + "\n") << text;
    }
}

TEST_F(TransferTest, UploadIntoAnUnwritableFolderIsAFileError) {
    Simulator("127.0.0.2");
    ASSERT_EQ(Zarvo({"download", WriteFile("macro.hnc", "x"), "127.0.0.2"}).exitCode, 0);
    const ZarvoRun upload = Zarvo({"upload", "no/such/folder/back.bas", "127.0.0.2", "--json"});
    EXPECT_EQ(upload.exitCode, 6) << upload;
    EXPECT_EQ(upload.Object()["code"], 6);
}

// zarvo started from a shell that interrupts it by its PID once the line
// `until` waits for holds, and reports how it ended.
std::vector<std::string> InterruptedZarvo(const std::string& zarvo, const std::string& arguments,
                                          const std::string& signal, const std::string& until) {
    return {"/bin/sh", "-c",
            "'" + zarvo + "' " + arguments + " 2>errors & pid=$!\n"
            "i=0; until " + until + " || [ $i -gt 600 ]; do sleep 0.05; i=$((i+1)); done\n"
            "kill -" + signal + " $pid; wait $pid; code=$?; cat errors >&2; exit $code"};
}

TEST_F(TransferTest, AnInterruptedDownloadSaysWhatItLeavesOnTheController) {
    Simulator("127.0.0.2");
    WriteFile("macro.hnc", MacroBytes(131000, 3));
    // Text: the interruption comes once the download pass shows.
    const ZarvoRun text = Run(InterruptedZarvo(ZarvoProgram(), "download macro.hnc 127.0.0.2", "INT",
                                               "grep -q download errors"));
    EXPECT_EQ(text.exitCode, 130) << text;
    // On one line, the box's paragraphs read as sentences.
    EXPECT_NE(text.err.find("error: interrupted. The controller's macro may be incomplete."), std::string::npos)
        << text;
    // JSON: a second into the download's three seconds of pacing.
    const ZarvoRun json = Run(InterruptedZarvo(ZarvoProgram(), "download macro.hnc 127.0.0.2 --json", "TERM",
                                               "sleep 1"));
    EXPECT_EQ(json.exitCode, 130) << json;
    const nlohmann::json error = json.Object();
    EXPECT_EQ(error["code"], 130);
    EXPECT_NE(error["error"].get<std::string>().find("may be incomplete"), std::string::npos) << json;
    EXPECT_EQ(error["file"], (work / "macro.hnc").string()) << json;
    EXPECT_EQ(error["serial"], "1E240") << json;

    // Stopped in the verify: the controller has taken the whole macro. An
    // image of 256 full blocks shows a full gauge only once the controller
    // acknowledged the end.
    WriteFile("whole.hnc", MacroBytes(131063, 3));
    const ZarvoRun verifying = Run(InterruptedZarvo(ZarvoProgram(), "download whole.hnc 127.0.0.2", "TERM",
                                                    "grep -q 'download 100%' errors"));
    EXPECT_EQ(verifying.exitCode, 130) << verifying;
    EXPECT_NE(verifying.err.find("error: interrupted during the verify: the download itself was complete"),
              std::string::npos)
        << verifying;
    EXPECT_EQ(verifying.err.find("may be incomplete"), std::string::npos) << verifying;
}

// Two programs downloading to one controller at once: the second's start
// restarts the controller's count of blocks, so each program's next block is
// out of turn and the controller refuses both. Each says what the controller
// said, and that another program may be talking to it.
TEST_F(TransferTest, TwoDownloadsToOneControllerAtOnceSayAnotherProgramMayBeTalkingToIt) {
    Simulator("127.0.0.2");
    WriteFile("a.hnc", MacroBytes(131000, 7));
    WriteFile("b.hnc", MacroBytes(131000, 8));
    const std::string zarvo = "'" + ZarvoProgram() + "'";
    const ZarvoRun both = Run({"/bin/sh", "-c",
                               zarvo + " download a.hnc 127.0.0.2 2>a.err & a=$!\n" + zarvo +
                                   " download b.hnc 127.0.0.2 2>b.err & b=$!\n"
                                   "wait $a; echo $?; wait $b; echo $?"});
    ASSERT_EQ(both.exitCode, 0) << both;
    int refused = 0;
    std::istringstream codes(both.out);
    for (const char* errors : {"a.err", "b.err"}) {
        int code = -1;
        codes >> code;
        const std::string said = ReadFile(work / errors);
        SCOPED_TRACE(said);
        if (code == 0) continue;
        ++refused;
        EXPECT_EQ(code, 3);
        EXPECT_NE(said.find("Please try again."), std::string::npos);
        EXPECT_NE(said.find("note: another program may be talking to the same controller"), std::string::npos);
    }
    EXPECT_GE(refused, 1) << both;
}

// A refused start comes before any block was sent: no other program's
// download can have broken into it. A refused block may.
TEST_F(TransferTest, OnlyARefusalAfterBlocksWereSentSaysAnotherProgramMayBeTalking) {
    WriteFile("a.hnc", MacroBytes(9000, 7));
    const struct {
        std::string device;
        std::uint32_t step;
        bool noted;
    } cases[] = {{"127.0.0.2", DownloadStart, false}, {"127.0.0.3", DownloadBlock, true}};
    for (const auto& refused : cases) {
        SCOPED_TRACE(refused.device);
        SimOptions options;
        options.refusal = {refused.step, 116};
        Simulator(refused.device, options);
        const ZarvoRun download = Zarvo({"download", "a.hnc", refused.device});
        EXPECT_EQ(download.exitCode, 3) << download;
        EXPECT_EQ(download.err.find("another program may be talking") != std::string::npos, refused.noted)
            << download;
    }
}

// A controller that loses a quarter of the datagrams makes the upload wait
// and send again, so the interruption finds it at work.
TEST_F(TransferTest, AnInterruptedUploadLeavesTheFolderAsItWas) {
    SimOptions lossy;
    lossy.dropPercent = 25;
    Simulator("127.0.0.3", lossy).Locked([&](ControllerSimulator& controller) {
        StoredMacro macro;
        macro.words.assign(30000, 0x4242);  // no end marker: every block is read
        controller.Store(macro);
    });
    const auto before = [&] {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(work)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }();
    // Until one attempt connects through the losses and starts writing.
    for (int attempt = 0; attempt < 10; ++attempt) {
        const ZarvoRun upload = Run(InterruptedZarvo(ZarvoProgram(), "upload back.hnc 127.0.0.3", "TERM",
                                                     "ls -a | grep -q zarvo-upload || ! kill -0 $pid"));
        if (upload.exitCode == 2) continue;  // the connection itself was lost
        EXPECT_EQ(upload.exitCode, 130) << upload;
        EXPECT_NE(upload.err.find("interrupted; nothing was written"), std::string::npos) << upload;
        std::vector<std::string> after;
        for (const auto& entry : fs::directory_iterator(work))
            if (entry.path().filename() != "errors") after.push_back(entry.path().filename().string());
        std::sort(after.begin(), after.end());
        EXPECT_EQ(after, before);
        return;
    }
    FAIL() << "no upload got through the connection";
}

// File names are UTF-8 whatever the locale: the fixture's environment names
// none (the C locale), and a UTF-8 one changes nothing.
TEST_F(TransferTest, FileNamesOutsideAsciiGoDownAndComeBackUnderAnyLocale) {
    Simulator("127.0.0.2");
    const std::string macro = MacroBytes(1500, 6);
    WriteFile("n\xC3\xB6n-\xE6\x97\xA5\xE6\x9C\xAC.hnc", macro);
    for (const std::vector<std::string>& locale : {std::vector<std::string>{}, std::vector<std::string>{"LC_ALL=C.UTF-8"}}) {
        SCOPED_TRACE(locale.empty() ? "C" : locale[0]);
        const ZarvoRun download = Zarvo({"download", "n\xC3\xB6n-\xE6\x97\xA5\xE6\x9C\xAC.hnc", "127.0.0.2"}, locale);
        EXPECT_EQ(download.exitCode, 0) << download;
        const ZarvoRun upload = Zarvo({"upload", "up \xE6\x97\xA5\xE6\x9C\xAC.hnc", "127.0.0.2", "--force"}, locale);
        EXPECT_EQ(upload.exitCode, 0) << upload;
        EXPECT_EQ(ReadFile(work / "up \xE6\x97\xA5\xE6\x9C\xAC.hnc"), macro);
    }
}

TEST_F(TransferTest, UploadFromASilentControllerIsExitCodeTwo) {
    const ZarvoRun upload = Zarvo({"upload", "back.bas", "127.0.0.7", "--json"});
    EXPECT_EQ(upload.exitCode, 2) << upload;
    EXPECT_FALSE(fs::exists(work / "back.bas"));
}

// A ready image named by its address asks the controller for nothing but the
// transfer, as the window's download does; a result in JSON names the
// controller by its serial number, which one Discover of it tells.
TEST_F(TransferTest, OnlyAResultThatNamesTheSerialNumberAsksTheControllerForIt) {
    Simulator("127.0.0.2");
    WriteFile("macro.hnc", MacroBytes(1200, 4));
    const std::string discover = "request 0x9091 to 127.0.0.2";
    for (const char* command : {"download", "verify"}) {
        SCOPED_TRACE(command);
        const ZarvoRun text = Zarvo({command, "macro.hnc", "127.0.0.2", "--verbose"});
        EXPECT_EQ(text.exitCode, 0) << text;
        EXPECT_NE(text.err.find("request 0x"), std::string::npos) << text;
        EXPECT_EQ(text.err.find(discover), std::string::npos) << text;
        const ZarvoRun json = Zarvo({command, "macro.hnc", "127.0.0.2", "--json", "--verbose"});
        EXPECT_EQ(json.exitCode, 0) << json;
        EXPECT_NE(json.err.find(discover), std::string::npos) << json;
        EXPECT_EQ(json.Object()["serial"], "1E240") << json;
    }
}

}  // namespace
