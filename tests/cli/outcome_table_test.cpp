// From a core operation to what each front-end makes of it: the operation
// gives an outcome kind with its text, the window shows the text in its box,
// and zarvo turns the kind (never the text) into its exit code and JSON code.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <wx/defs.h>

#include "cli/message_outcome.h"
#include "cli/reporter.h"
#include "controller/connect_controller.h"
#include "controller/zarvo.h"
#include "link/protocol.h"
#include "sim_server.h"
#include "support/recording_window.h"
#include "support/temporary_folder.h"
#include "transfer/macro_image.h"

namespace fs = std::filesystem;

namespace {

// A row is run once against a fresh RecordingWindow. Its kind, text and resultCode are held
// against both the outcome and the box, style against the box, and code against zarvo's verdict. A
// Notice row is compared with its box alone.
struct OutcomeCase {
    const char* name;
    std::function<Outcome(WindowSeam&, const TemporaryFolder&)> operation;  // gives back what it came to
    OutcomeKind kind;
    wxString text;
    long style;
    ExitCode code;
    // Empty means that neither the outcome nor the box may carry a code.
    std::optional<std::uint32_t> resultCode;
};

// Binary mode keeps "\n" one byte on Windows too. The stream is a temporary, so the file is
// flushed and closed before the caller's next statement reads it.
void WriteBytes(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// A controller on loopback that refuses every download block with the code.
std::unique_ptr<SimServer> RefusingController(std::uint32_t code) {
    SimOptions options;
    options.bindAddress = "127.0.0.1";
    // The code goes with download blocks, so a start refused by the same simulator comes back
    // without it.
    options.refusal = {DownloadBlock, code};
    auto server = std::make_unique<SimServer>(options);
    std::string error;
    // EXPECT and not ASSERT, since gtest's ASSERT macros return without a value and cannot stand
    // in a function that returns one.
    EXPECT_TRUE(server->Start(error)) << error;
    return server;
}

const char* const NoController = "IP Address not available.\nPlease Click on 'Connect' to find IP address";
const char* const Incomplete = "\n\nThe controller's macro may be incomplete. Please download the macro again.";

class OutcomeTableTest : public testing::Test {
protected:
    // Both are globals that outlive the fixture, so without this the next test would begin with a
    // controller connected and an image loaded. It runs before the folder member is destroyed.
    void TearDown() override {
        currentController.reset();
        macroImageLength = 0;
    }
    TemporaryFolder folder{"zarvo-outcomes"};
};

// zarvo's exit code, and the JSON error object it prints, for an outcome the core gave back with this text.
std::pair<ExitCode, std::string> ZarvoVerdict(Outcome outcome, const wxString& text) {
    // The outcome came by value, so the new text goes into a copy and the caller can pass the same
    // outcome again with other words.
    outcome.text = text;
    Reporter reporter(OutputMode::Json);
    // gtest allows one capture per stream at a time. Both are ended below, stderr's text thrown
    // away, because this function runs twice for a row.
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    const ExitCode code = reporter.Fail(Failure(outcome));
    const std::string printed = testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    return {code, printed};
}

TEST_F(OutcomeTableTest, EachKindIsTheSameBoxAndTheSameExitCodeWhateverItsText) {
    // macroImageLength is cleared in TearDown and not between rows, so the row that expects no
    // file loaded stands ahead of those that load one.
    const OutcomeCase cases[] = {
        {"VerifyWithoutImage", [](WindowSeam& window, const TemporaryFolder&) { return Zarvo(window).Verify(); }, OutcomeKind::FileError,
         "No File Loaded yet!!", wxOK | wxICON_ERROR, ExitCode::FileError, {}},
        {"DownloadWithoutController",
         [](WindowSeam& window, const TemporaryFolder& folder) { return Zarvo(window).Download(folder.File("macro.hnc")); },
         OutcomeKind::NoResponse, NoController, wxOK | wxICON_ERROR, ExitCode::NoResponse, {}},
        {"MissingFile", [](WindowSeam& window, const TemporaryFolder& folder) { return Zarvo(window).Load(folder.File("missing.hnc")); },
         OutcomeKind::FileError, "Error opening file", wxOK | wxICON_ERROR, ExitCode::FileError, {}},
        {"EmptyFile",
         [](WindowSeam& window, const TemporaryFolder& folder) {
             // The file exists but holds nothing, which separates "No Data Found" from the "Error
             // opening file" of the row above.
             WriteBytes(folder.File("empty.hnc"), "");
             return Zarvo(window).Load(folder.File("empty.hnc"));
         },
         OutcomeKind::FileError, "No Data Found", wxOK | wxICON_ERROR, ExitCode::FileError, {}},
        {"BasicMacroNotice",
         [](WindowSeam& window, const TemporaryFolder& folder) {
             WriteBytes(folder.File("macro.bas"), "PRINT 1\n");
             // The simulator is a local, and the return expression is evaluated before locals are
             // destroyed, so it is still there while Download runs.
             const auto controller = RefusingController(116);
             EXPECT_TRUE(ConnectController(window, "127.0.0.1", "127.0.0.1").Done());
             return currentController->Download(folder.File("macro.bas"));
         },
         OutcomeKind::Notice, "Visual Basic not supported. Please write a C Macro", wxOK | wxICON_ERROR,
         ExitCode::Done, {}},
        {"RefusedBlock",
         [](WindowSeam& window, const TemporaryFolder& folder) {
             // The 15 characters of the header and 600 more make 615 bytes, so there is macro data
             // for the controller to refuse.
             WriteBytes(folder.File("macro.hnc"), "ZARVO+_+_+MACRO" + std::string(600, 'x'));
             const auto controller = RefusingController(116);
             EXPECT_TRUE(ConnectController(window, "127.0.0.1", "127.0.0.1").Done());
             return currentController->Download(folder.File("macro.hnc"));
         },
         OutcomeKind::Refused, wxString("Programming Checksum Error.\nPlease try again.") + Incomplete,
         wxOK | wxICON_ERROR, ExitCode::Refused, 116},
        {"SilentController",
         [](WindowSeam& window, const TemporaryFolder& folder) {
             WriteBytes(folder.File("macro.hnc"), "ZARVO+_+_+MACRO");
             // No simulator was started, yet connecting is expected to end as Done. The silence
             // comes out at the download.
             EXPECT_TRUE(ConnectController(window, "127.0.0.1", "127.0.0.1").Done());
             return currentController->Download(folder.File("macro.hnc"));
         },
         OutcomeKind::NoResponse, "No Response from Device. Please try again", wxOK | wxCENTRE, ExitCode::NoResponse,
         {}},
        {"StartRefused",
         [](WindowSeam& window, const TemporaryFolder&) {
             const auto controller = RefusingController(116);  // nor does it hold a macro to start
             EXPECT_TRUE(ConnectController(window, "127.0.0.1", "127.0.0.1").Done());
             EXPECT_TRUE(currentController->AwaitStatus().Done());
             // The 116 above belongs to download blocks, so this refusal has an empty resultCode.
             return currentController->SetRunning(true);
         },
         OutcomeKind::Refused, "Error Starting Program.", wxOK | wxICON_ERROR, ExitCode::Refused, {}},
    };
    for (const OutcomeCase& row : cases) {
        SCOPED_TRACE(row.name);
        RecordingWindow window;
        const Outcome outcome = row.operation(window, folder);
        // The row connected through a window that lives for this pass of the loop, and the next
        // row must not inherit its connection.
        currentController.reset();
        // The operation ends with the box it showed last, and says it was shown; a notice is not an end.
        if (row.kind != OutcomeKind::Notice) {
            EXPECT_EQ(outcome.kind, row.kind);
            EXPECT_EQ(outcome.text, row.text);
            EXPECT_EQ(outcome.resultCode, row.resultCode);
            EXPECT_TRUE(outcome.shown);
        }
        // Searched by text because an operation can show more than one box: after the Basic notice
        // the download goes on and may show others.
        const auto shown = std::find_if(window.messages.begin(), window.messages.end(),
                                        [&](const RecordedMessage& message) { return message.text == row.text; });
        // ASSERT, as the next line would otherwise dereference end(). It leaves the whole test, so
        // later rows are not run.
        ASSERT_NE(shown, window.messages.end()) << "the box was not shown";
        const RecordedMessage& box = *shown;
        EXPECT_EQ(box.kind, row.kind);
        // The silent controller's row expects wxCENTRE where the others expect wxICON_ERROR.
        EXPECT_EQ(box.style, row.style);
        EXPECT_EQ(box.resultCode, row.resultCode);

        // zarvo decides by the outcome given back; the operation a notice came from goes on.
        if (row.kind == OutcomeKind::Notice) continue;
        // The second pass changes nothing but the words. The same exit code and JSON code both
        // times show that the verdict does not rest on the text.
        for (const wxString& text : {row.text, wxString("a reworded message")}) {
            SCOPED_TRACE(text);
            const auto [code, printed] = ZarvoVerdict(outcome, text);
            EXPECT_EQ(code, row.code);
            EXPECT_EQ(code, ExitCodeOf(row.kind));
            // The object's fields as JsonObject writes them; the Windows build has no JSON parser.
            EXPECT_NE(printed.find("\"code\":" + std::to_string(ToInt(row.code)) + ","), std::string::npos) << printed;
            if (row.resultCode) {
                EXPECT_NE(printed.find("\"result_code\":" + std::to_string(*row.resultCode)), std::string::npos)
                    << printed;
            }
        }
    }
}

TEST_F(OutcomeTableTest, AMismatchCarriesTheWordAndBothValues) {
    RecordingWindow window;
    WriteBytes(folder.File("macro.hnc"), "ZARVO+_+_+MACRO" + std::string(600, 'x'));
    SimOptions options;
    options.bindAddress = "127.0.0.1";
    SimServer controller(options);
    std::string error;
    ASSERT_TRUE(controller.Start(error)) << error;
    ASSERT_TRUE(ConnectController(window, "127.0.0.1", "127.0.0.1").Done());
    // This leaves the same macro in macroImage and in the controller, so the one bit changed next
    // is the sole difference Verify can meet.
    ASSERT_TRUE(currentController->Download(folder.File("macro.hnc")).Done());

    macroImage.bytes[40] ^= 0x01;  // in word 20, where the controller holds "xx"
    const Outcome outcome = currentController->Verify();
    ASSERT_EQ(outcome.kind, OutcomeKind::Mismatch);
    // ASSERT, because the lines below dereference the optional.
    ASSERT_TRUE(outcome.mismatch.has_value());
    // Byte 40 lies in word 40 / 2 = 20, which the text gives in hex as 0x14. The controller's word
    // is two 'x', 0x7878. The flipped bit makes one of them 0x79 in the image, and the expected
    // value is only required to differ.
    EXPECT_EQ(outcome.mismatch->word, 20u);
    EXPECT_EQ(outcome.mismatch->got, 0x7878);
    EXPECT_NE(outcome.mismatch->expected, outcome.mismatch->got);
    EXPECT_TRUE(outcome.text.StartsWith("ERROR: Verification Failed at 0x14.")) << outcome.text;
}

// Every kind has its exit code; no two failure kinds but the build's share one.
TEST(OutcomeKinds, MapToTheDocumentedExitCodes) {
    // Notice goes with Done because the operation it came from carries on. BuildCancelled shares
    // the code of BuildFailed.
    const std::pair<OutcomeKind, ExitCode> table[] = {
        {OutcomeKind::Done, ExitCode::Done},
        {OutcomeKind::Notice, ExitCode::Done},
        {OutcomeKind::NoResponse, ExitCode::NoResponse},
        {OutcomeKind::Refused, ExitCode::Refused},
        {OutcomeKind::Mismatch, ExitCode::Mismatch},
        {OutcomeKind::BuildFailed, ExitCode::BuildFailed},
        {OutcomeKind::BuildCancelled, ExitCode::BuildFailed},
        {OutcomeKind::FileError, ExitCode::FileError},
    };
    for (const auto& [kind, code] : table) {
        EXPECT_EQ(ExitCodeOf(kind), code) << static_cast<int>(kind);
        // The level is Error exactly when the exit code is not Done. A Notice is therefore below
        // Error, though the Basic macro's box has the error icon.
        EXPECT_EQ(LevelOf(kind) == MessageLevel::Error, code != ExitCode::Done) << static_cast<int>(kind);
    }
}

}  // namespace
