// The first half of a build: the controller's memory windows asked for over
// UDP and written into pic32procdefs.ld.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include <wx/defs.h>

#include "macro_build/mem_specs.h"
#include "build_fixture.h"
#include "link/mem_specs_message.h"
#include "link/protocol.h"
#include "controller/zarvo.h"
#include "support/peer_socket.h"

namespace fs = std::filesystem;

namespace {

// Checks what the loader makes of the controller's reply: the complete linker script, the error
// boxes in order, and the outcome handed back to the caller. Most tests fill in MemSpecsSettings,
// start a controller with them, build, and compare the script with ExpectedLinkerScript. The
// settings must be complete before StartController, and the controller must run before the build
// asks. A refusal, another layout version or silence produces notices but does not stop the build,
// so the script is checked in those cases too. The last test covers the hex formatting alone.
const wxString kDownloadError = "Error Downloading Controller Mem Specs. Please update Firmware to a newer version.";
const wxString kVersionError =
    "Mem Specs version mismatch. Please update Firmware and ArdelMacroLoader to a newer version.";

// The processor definitions with the two regions the controller reports.
std::string ExpectedLinkerScript(const std::string& programOrigin, const std::string& programLength,
                                 const std::string& dataOrigin, const std::string& dataLength) {
    // Spaces and line breaks inside the raw string are part of the comparison, including the line
    // of two blanks after the program region, so it must not be reformatted. The 0x prefixes stand
    // in the literal, so callers pass bare digits.
    return R"(/*************************************************************************
* Processor - specific object file.Contains SFR definitions.
*************************************************************************/
INPUT("processor.c32")
startup = 0x9D013000;
/*************************************************************************
* Memory Regions
*
* Memory regions without attributes cannot be used for orphaned sections.
* Only sections specifically assigned to these regions can be allocated
* into these regions.
*************************************************************************/
MEMORY
{
  exception_mem           : ORIGIN = 0x9D012000, LENGTH = 0x1000
  kseg0_boot_mem          : ORIGIN = 0x9D013000, LENGTH = 0x300
  kseg0_program_mem (rx)  : ORIGIN = 0x)" +
           programOrigin + ", LENGTH = 0x" + programLength + R"(
  
  kseg1_boot_mem          : ORIGIN = 0xBFC00000, LENGTH = 0x490
  debug_exec_mem          : ORIGIN = 0xBFC02000, LENGTH = 0xFF0
  config3                 : ORIGIN = 0xBFC02FF0, LENGTH = 0x4
  config2                 : ORIGIN = 0xBFC02FF4, LENGTH = 0x4
  config1                 : ORIGIN = 0xBFC02FF8, LENGTH = 0x4
  config0                 : ORIGIN = 0xBFC02FFC, LENGTH = 0x4
  kseg1_data_mem    (w!x) : ORIGIN = 0x)" +
           dataOrigin + ", LENGTH = 0x" + dataLength + R"(
  sfrs                    : ORIGIN = 0xBF800000, LENGTH = 0x100000
  configsfrs              : ORIGIN = 0xBFC02FF0, LENGTH = 0x10
}
/*************************************************************************
* Configuration-word sections
*************************************************************************/
SECTIONS
{
  .config_BFC02FF0 : {
    KEEP(*(.config_BFC02FF0))
   } > config3
   .config_BFC02FF4 : {
    KEEP(*(.config_BFC02FF4))
   } > config2
   .config_BFC02FF8 : {
    KEEP(*(.config_BFC02FF8))
   } > config1
   .config_BFC02FFC : {
    KEEP(*(.config_BFC02FFC))
   } > config0
})";
}

class MemSpecsBuild : public BuildFixture {
protected:
    void SetUp() override {
        BuildFixture::SetUp();
        // Made here so that a test can plant an old script before it builds.
        fs::create_directories(BuildFolder());
        Connect();
    }

    bool Build() { return currentController->BuildMacro(wxFileName((root / "macros" / "probe.c").string())); }
    std::string LinkerScript() const { return Read(BuildFolder() / "pic32procdefs.ld"); }

    // Compares the full list in order, so an empty list means no box at all may have appeared. The
    // loop then holds each recorded box to the same form: no caption, an OK button with the error
    // icon, and a parent window.
    void ExpectErrorBoxes(const std::vector<wxString>& texts) const {
        EXPECT_EQ(texts, window.MessageTexts());
        for (const RecordedMessage& message : window.messages) {
            EXPECT_EQ("", message.caption);
            EXPECT_EQ(wxOK | wxICON_ERROR, message.style);
            EXPECT_TRUE(message.parented);
        }
    }
};

}  // namespace

TEST_F(MemSpecsBuild, TheReportedWindowsReplaceAnOldScriptByteForByte) {
    // The old content is longer than the new script, so a write that did not truncate the file
    // would leave a tail of # characters.
    Write(BuildFolder() / "pic32procdefs.ld", std::string(5000, '#'));
    StartController();
    EXPECT_TRUE(Build());
    ExpectErrorBoxes({});

    const std::string script = LinkerScript();
    EXPECT_EQ(ExpectedLinkerScript("9D014000", "6000", "A0010000", "2000"), script);
    // This and the checks below look at the script itself, so they still hold the format if the
    // expected literal is changed by accident, for example by an editor that trims trailing
    // blanks.
    EXPECT_EQ(45, std::count(script.begin(), script.end(), '\n')) << "46 lines, no final line feed";
    EXPECT_EQ(std::string::npos, script.find('\r'));
    // Skips the six characters of "0x6000", the program length, and takes the next four: line
    // feed, two blanks, line feed.
    EXPECT_EQ("\n  \n", script.substr(script.find("0x6000") + 6, 4)) << "line 18 is two blanks";
    EXPECT_EQ('}', script.back());
}

TEST_F(MemSpecsBuild, ValuesAreWrittenInUppercaseHexWithoutLeadingZeros) {
    MemSpecsSettings memSpecs;
    memSpecs.programOrigin = 0x9d0abcde;
    // Zero must still give one digit, "0", while 0x00001000 loses its leading zeros and becomes
    // "1000".
    memSpecs.programLength = 0;
    memSpecs.dataOrigin = 0x00001000;
    memSpecs.dataLength = 0xffffffff;
    StartController(memSpecs);
    Build();
    ExpectErrorBoxes({});
    EXPECT_EQ(ExpectedLinkerScript("9D0ABCDE", "0", "1000", "FFFFFFFF"), LinkerScript());
}

TEST_F(MemSpecsBuild, AnotherLayoutVersionIsReportedAndTheScriptStillWritten) {
    MemSpecsSettings memSpecs;
    // The cases below show 26 as the accepted version. With 25 the user gets the version notice
    // alone, and the reported windows are used all the same.
    memSpecs.specVersion = 25;
    StartController(memSpecs);
    EXPECT_TRUE(Build());
    ExpectErrorBoxes({kVersionError});
    EXPECT_EQ(ExpectedLinkerScript("9D014000", "6000", "A0010000", "2000"), LinkerScript());
}

struct RefusalCase {
    std::uint32_t version;
    std::vector<wxString> messages;
};

class MemSpecsRefusal : public MemSpecsBuild, public testing::WithParamInterface<RefusalCase> {};

// The four windows differ from the defaults, so the expected script can only come from the record
// inside the refusal.
TEST_P(MemSpecsRefusal, IsReportedAndItsRecordStillGivesTheWindows) {
    MemSpecsSettings memSpecs;
    memSpecs.refuse = true;
    memSpecs.programOrigin = 0x9D020000;
    memSpecs.programLength = 0x8000;
    memSpecs.dataOrigin = 0xA0004000;
    memSpecs.dataLength = 0x1000;
    memSpecs.specVersion = GetParam().version;
    StartController(memSpecs);
    EXPECT_TRUE(Build());
    ExpectErrorBoxes(GetParam().messages);
    EXPECT_EQ(ExpectedLinkerScript("9D020000", "8000", "A0004000", "1000"), LinkerScript());
}

// Version 26 gives the download error alone; 25 adds the version error after it, so both the order
// and the number of boxes are fixed.
INSTANTIATE_TEST_SUITE_P(Versions, MemSpecsRefusal,
                         testing::Values(RefusalCase{26, {kDownloadError}},
                                         RefusalCase{25, {kDownloadError, kVersionError}}),
                         [](const testing::TestParamInfo<RefusalCase>& info) {
                             // Googletest needs a unique name of letters, digits and underscores
                             // for each case, here "Version26" and "Version25".
                             return "Version" + std::to_string(info.param.version);
                         });

TEST_F(MemSpecsBuild, WithNoReplyTheRegionsAreEmptyAndBothErrorsShow) {
    // Takes the controller's place but never answers. It has to be open before the build so that
    // the request is still waiting to be read afterwards.
    PeerSocket silentController;
    EXPECT_TRUE(Build());
    // Silence counts as a failed download and as a version mismatch, and all four values are
    // written as 0.
    ExpectErrorBoxes({kDownloadError, kVersionError});
    EXPECT_EQ(ExpectedLinkerScript("0", "0", "0", "0"), LinkerScript());

    const Bytes request = silentController.Receive();
    EXPECT_EQ(EncodeMemSpecsRequest(), request);
}

// What the reply gives back besides the windows: done, or the first notice
// the user was shown, whatever else followed it.
struct ReplyOutcomeCase {
    const char* name;
    std::optional<MemSpecsSettings> controller;  // none: nothing answers
    OutcomeKind kind;
    wxString text;
};

// Sets only the refusal and the version; the windows keep their defaults, as the outcome does not
// depend on them in these cases.
MemSpecsSettings Answering(bool refuse, std::uint32_t version) {
    MemSpecsSettings memSpecs;
    memSpecs.refuse = refuse;
    memSpecs.specVersion = version;
    return memSpecs;
}

class MemSpecsReplyOutcome : public MemSpecsBuild, public testing::WithParamInterface<ReplyOutcomeCase> {};

TEST_P(MemSpecsReplyOutcome, IsDoneOrTheFirstNoticeShown) {
    // Declared outside the branch so that the socket stays open while the request is sent, and
    // left empty when a real controller answers.
    std::optional<PeerSocket> silentController;
    if (GetParam().controller)
        StartController(*GetParam().controller);
    else
        silentController.emplace();
    // Calls the request step directly, without a build, because BuildMacro's bool does not show
    // which notice came first.
    const MemSpecsReply reply = RequestMemSpecs(window, currentController->deviceSocket.get(), "127.0.0.1");
    EXPECT_EQ(reply.outcome.kind, GetParam().kind);
    EXPECT_EQ(reply.outcome.text, GetParam().text);
    EXPECT_EQ(reply.Accepted(), GetParam().kind == OutcomeKind::Done);
}

// RefusedInAnotherLayout and Silent each have two faults, yet the outcome keeps the download
// error, the first one shown. Only the Done case has an empty text.
INSTANTIATE_TEST_SUITE_P(
    Replies, MemSpecsReplyOutcome,
    testing::Values(ReplyOutcomeCase{"Accepted", Answering(false, 26), OutcomeKind::Done, ""},
                    ReplyOutcomeCase{"AnotherLayout", Answering(false, 25), OutcomeKind::Notice, kVersionError},
                    ReplyOutcomeCase{"Refused", Answering(true, 26), OutcomeKind::Notice, kDownloadError},
                    ReplyOutcomeCase{"RefusedInAnotherLayout", Answering(true, 25), OutcomeKind::Notice, kDownloadError},
                    ReplyOutcomeCase{"Silent", std::nullopt, OutcomeKind::Notice, kDownloadError}),
    [](const testing::TestParamInfo<ReplyOutcomeCase>& info) { return std::string(info.param.name); });

// On a fresh machine the first build has every file it needs: the folder,
// with the "obj" the script deletes first, is made before the linker script.
TEST_F(MemSpecsBuild, AMissingBuildFolderIsMadeBeforeTheLinkerScript) {
    // SetUp has already made the build folder, so it is removed again to start from a missing one.
    fs::remove_all(userData);
    StartController();
    EXPECT_TRUE(Build());
    ExpectErrorBoxes({});
    EXPECT_TRUE(fs::is_directory(BuildFolder() / "obj"));
    EXPECT_TRUE(fs::exists(BuildFolder() / "pic32procdefs.ld"));
    EXPECT_TRUE(fs::exists(BuildFolder() / "build.bat"));
}

TEST(MemSpecsText, HexTextIsUppercaseWithoutPrefixOrLeadingZeros) {
    // Covers zero, a value with leading zeros, letters given in lowercase, and the largest 32-bit
    // value, which a signed conversion would turn into a negative number.
    const std::pair<std::uint32_t, const char*> cases[] = {
        {0, "0"}, {0x00001000, "1000"}, {0x9D014000, "9D014000"}, {0xabcdef, "ABCDEF"}, {0xFFFFFFFF, "FFFFFFFF"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(text, HexText(value)) << value;
}
