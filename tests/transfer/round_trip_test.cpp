// Download, verification and upload against the controller simulator, on
// loopback, with and without lost datagrams.
#include <cstdio>

#include <wx/file.h>
#include <wx/filename.h>

#include "controller/controller_build.h"
#include "controller/macro_load.h"
#include "controller/zarvo.h"
#include "platform/ipv4_text.h"
#include "sim_server.h"
#include "support/system_traits.h"
#include "transfer/macro_image.h"
#include "platform/path_text.h"
#include "transfer_fixture.h"

namespace {

class RoundTripTest : public TransferTest {
protected:
    // Starts the simulator on 127.0.0.1 with its flash in the test's folder.
    void StartSimulator(unsigned dropPercent = 0) {
        SimOptions options;
        options.bindAddress = "127.0.0.1";
        options.flashPath = folder.File("flash.bin");
        options.dropPercent = dropPercent;
        options.dropSeed = 7;
        simulator = std::make_unique<SimServer>(options);
        std::string error;
        ASSERT_TRUE(simulator->Start(error)) << error;
        Connect();
    }
    // A second controller on another loopback address.
    std::unique_ptr<SimServer> StartSimulatorOn(const std::string& address, const std::string& flash) {
        SimOptions options;
        options.bindAddress = address;
        options.flashPath = folder.File(flash);
        auto started = std::make_unique<SimServer>(options);
        std::string error;
        EXPECT_TRUE(started->Start(error)) << error;
        return started;
    }
    // Connects to the controller at the address, through the adapter 127.0.0.1.
    void ConnectTo(const std::string& address) {
        Connect();
        currentController->ipAddress = platform::ParseIpv4(address);
    }
    // Loads the file into the controller's image as a session loads it, a C
    // source taken as built into builtImage.
    bool Load(const std::string& path) {
        return LoadMacroInto(window, currentController->image, path,
                             [this](const wxFileName&) { return BuiltImage{builtImage, {}}; })
            .Done();
    }
    // Loads the file and sends it to the controller, verified.
    bool Download(const std::string& path) { return Load(path) && currentController->Send().Done(); }
    static std::vector<std::uint16_t> StoredWords(SimServer& server) {
        return server.Locked([](ControllerSimulator& sim) { return sim.Stored().words; });
    }
    static void Place(Bytes& bytes, std::size_t at, const std::string& text) {
        std::copy(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    }
    void RestartSimulator(unsigned dropPercent) {
        simulator.reset();
        StartSimulator(dropPercent);
    }
    wxString builtImage;

    void TearDown() override {
        simulator.reset();
        TransferTest::TearDown();
    }

    std::unique_ptr<SimServer> simulator;
};

struct RoundTripCase {
    const char* name;
    std::size_t compiledSize;  // the image file, or what the build makes of the source
    std::uint8_t lastByte;
    bool fromSource;           // downloaded as a C source the build turns into the image
    bool startMarkerInside;    // the compiled bytes hold the source block's start marker
};

// For any file downloaded, an upload gives it back byte for byte (a C
// source beside the compiled image), the uploaded file verifies against the
// same controller, and downloaded to another controller it is stored as the
// first controller stores it.
TEST_F(RoundTripTest, AnUploadGivesBackTheDownloadedFile) {
    const RoundTripCase cases[] = {
        {"odd length", 3001, 0x21, false, false},
        {"even length", 3000, 0x21, false, false},
        {"odd length ending in 0xFF", 2999, 0xFF, false, false},
        {"even length ending in 0xFF", 3000, 0xFF, false, false},
        {"from a source, odd", 1501, 0x21, true, false},
        {"from a source, even, ending in 0xFF", 1500, 0xFF, true, false},
        {"start marker in the compiled bytes", 2000, 0x21, false, true},
        {"start marker in the compiled bytes, from a source", 2000, 0x21, true, true},
        {"the largest file", MacroImageSize - 9, 0x21, false, false},
    };
    const Bytes source = TextBytes("#include \"zarvo_macro.h\"\r\n\r\nvoid Macro(void)\r\n{\r\n    Print(\"ramp\");\r\n}\r\n");
    StartSimulator();
    // Wine binds 127.0.0.2 to 0.0.0.0, beside the first controller's port:
    // there the second controller is left out.
    const std::unique_ptr<SimServer> elsewhere =
        RunningUnderWine() ? nullptr : StartSimulatorOn("127.0.0.2", "flash-elsewhere.bin");
    for (const RoundTripCase& trip : cases) {
        SCOPED_TRACE(trip.name);
        Bytes compiled(trip.compiledSize);
        for (std::size_t i = 0; i < compiled.size(); ++i) compiled[i] = static_cast<std::uint8_t>(i * 13 + 1);
        Place(compiled, 100, "ZARVO+_+_+MACRO");
        if (trip.startMarkerInside) Place(compiled, 300, "Z1pSt@Rt");
        compiled.back() = trip.lastByte;
        if (trip.compiledSize % 2 == 0) compiled[compiled.size() - 2] = trip.lastByte;
        // Every source is taken as built into these compiled bytes.
        WriteFile(folder.File("built.hnc"), compiled);
        builtImage = folder.File("built.hnc");
        const std::string downloaded = folder.File(trip.fromSource ? "macro.c" : "macro.hnc");
        WriteFile(downloaded, trip.fromSource ? source : compiled);
        for (const char* stale : {"back.hnc", "back.c"}) std::remove(folder.File(stale).c_str());
        window.messages.clear();

        ConnectTo("127.0.0.1");
        ASSERT_TRUE(Download(downloaded));
        ASSERT_TRUE(window.messages.empty()) << window.messages.front().text;
        ASSERT_TRUE(currentController->UploadMacro(wxFileName(folder.File("back.hnc"))));
        EXPECT_EQ(ReadFile(folder.File("back.hnc")), compiled);
        EXPECT_EQ(FileExists(folder.File("back.c")), trip.fromSource);
        const std::string uploaded = folder.File(trip.fromSource ? "back.c" : "back.hnc");
        EXPECT_EQ(ReadFile(uploaded), ReadFile(downloaded));

        ASSERT_TRUE(Load(uploaded));
        EXPECT_TRUE(currentController->VerifyMacro());
        if (!elsewhere) continue;
        ConnectTo("127.0.0.2");
        EXPECT_TRUE(Download(uploaded));
        EXPECT_TRUE(window.messages.empty()) << window.messages.front().text;
        EXPECT_EQ(StoredWords(*elsewhere), StoredWords(*simulator));
    }
}

TEST_F(RoundTripTest, LostDatagramsEndInTimeOutsAndRepeatSucceeds) {
    Bytes macro(20000, 0x33);
    const Bytes signature = TextBytes("ZARVO+_+_+MACRO");
    std::copy(signature.begin(), signature.end(), macro.begin());
    WriteFile(folder.File("macro.hnc"), macro);
    StartSimulator(0);
    currentController->DownloadMacro(folder.File("macro.hnc"));
    ASSERT_TRUE(window.messages.empty());

    // The same controller, its flash kept, now loses a third of the datagrams.
    RestartSimulator(35);
    currentController->DownloadMacro(folder.File("macro.hnc"));
    EXPECT_FALSE(currentController->VerifyMacro());
    EXPECT_FALSE(currentController->UploadMacro(wxFileName(folder.File("back.hnc"))));
    ASSERT_EQ(window.messages.size(), 3u);
    EXPECT_EQ(window.messages[0].caption, "Message") << "the acknowledgement wait's own box";
    for (const RecordedMessage& message : window.messages)
        EXPECT_EQ(message.text, "No Response from Device. Please try again");
    EXPECT_FALSE(FileExists(folder.File("back.hnc")));

    RestartSimulator(0);
    window.messages.clear();
    currentController->DownloadMacro(folder.File("macro.hnc"));
    EXPECT_TRUE(window.messages.empty());
    EXPECT_TRUE(currentController->UploadMacro(wxFileName(folder.File("back.hnc"))));
    EXPECT_EQ(ReadFile(folder.File("back.hnc")), macro);
}

}  // namespace

// A path the system's ANSI code page cannot hold (Cyrillic on a Western
// Windows) still opens: paths stay wide, or UTF-8 into the wide calls, from
// the dialog to the file. On POSIX they are UTF-8 whatever the locale; the
// tests run in the C locale.
TEST_F(RoundTripTest, FileNamesInAnotherScriptGoDownAndComeBack) {
    StartSimulator();
    const wxString chosen = wxString::FromUTF8(folder.File("")) + wxString::FromUTF8("макро.hnc");
    Bytes macro(1000, 0x5A);
    const Bytes signature = TextBytes("ZARVO+_+_+MACRO");
    std::copy(signature.begin(), signature.end(), macro.begin());
    wxFile written;
    ASSERT_TRUE(written.Create(chosen, true));
    ASSERT_TRUE(written.Write(macro.data(), macro.size()));
    written.Close();

    currentController->DownloadMacro(platform::NarrowPath(chosen));
    EXPECT_TRUE(window.messages.empty()) << window.messages.front().text;
    EXPECT_EQ(downloadedFilePath, platform::NarrowPath(chosen));

    const wxString back = wxString::FromUTF8(folder.File("")) + wxString::FromUTF8("назад.hnc");
    ASSERT_TRUE(currentController->UploadMacro(wxFileName(back)));
    wxFile uploaded;
    ASSERT_TRUE(uploaded.Open(back));
    EXPECT_EQ(static_cast<std::size_t>(uploaded.Length()), macro.size());
}
