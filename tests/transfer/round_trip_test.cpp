// Download, verification and upload against the controller simulator, on
// loopback, with and without lost datagrams.
#include <wx/file.h>
#include <wx/filename.h>

#include "controller/zarvo.h"
#include "sim_server.h"
#include "support/scoped_character_locale.h"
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
    void RestartSimulator(unsigned dropPercent) {
        simulator.reset();
        StartSimulator(dropPercent);
    }
    void TearDown() override {
        simulator.reset();
        TransferTest::TearDown();
    }

    std::unique_ptr<SimServer> simulator;
};

TEST_F(RoundTripTest, ImageGoesDownAndComesBackAsItWas) {
    StartSimulator();
    Bytes macro(3000);
    for (std::size_t i = 0; i < macro.size(); ++i) macro[i] = static_cast<std::uint8_t>(i * 13);
    const Bytes signature = TextBytes("ZARVO+_+_+MACRO");
    std::copy(signature.begin(), signature.end(), macro.begin() + 100);
    WriteFile(folder.File("macro.hnc"), macro);

    currentController->DownloadMacro(folder.File("macro.hnc"));
    EXPECT_TRUE(window.messages.empty()) << window.messages.front().text;
    EXPECT_EQ(simulator->Locked([](ControllerSimulator& sim) { return sim.Stored().words.size(); }),
              macroImageLength / 2);
    EXPECT_TRUE(currentController->VerifyMacro());

    ASSERT_TRUE(currentController->UploadMacro(wxFileName(folder.File("back.hnc"))));
    const Bytes back = ReadFile(folder.File("back.hnc"));
    ASSERT_EQ(back.size(), macro.size() + 2) << "the file, 0xFF and a pad byte";
    EXPECT_EQ(Bytes(back.begin(), back.begin() + 3000), macro);
    EXPECT_EQ(back[3000], 0xFF);
}

TEST_F(RoundTripTest, CarriedSourceComesBackByteForByte) {
    StartSimulator();
    const Bytes source = TextBytes("#include \"zarvo_macro.h\"\r\n\r\nvoid Macro(void)\r\n{\r\n    Print(\"ramp\");\r\n}\r\n");
    WriteFile(folder.File("ramp.c"), source);
    window.compile = [this](const wxFileName&) {
        wxFileName::Mkdir(folder.File("Zarvo/obj"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        WriteFile(folder.File("Zarvo/obj/ramp.hnc"), TextBytes("\x27\xBD\xFF\xF8ZARVO+_+_+MACRO"));
        return 0;
    };
    currentController->DownloadMacro(folder.File("ramp.c"));
    EXPECT_TRUE(window.messages.empty()) << window.messages.front().text;

    ASSERT_TRUE(currentController->UploadMacro(wxFileName(folder.File("uploaded.bas"))));
    EXPECT_EQ(ReadFile(folder.File("uploaded.c")), source);
    EXPECT_EQ(ReadFile(folder.File("uploaded.bas")), Bytes{});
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
    EXPECT_EQ(ReadFile(folder.File("back.hnc")).size(), macro.size() + 2);
}

}  // namespace

// A path the system's ANSI code page cannot hold (Cyrillic on a Western
// Windows) still opens: paths stay wide, or UTF-8 into the wide calls, from
// the dialog to the file.
TEST_F(RoundTripTest, FileNamesInAnotherScriptGoDownAndComeBack) {
#ifndef _WIN32
    // POSIX file names are the locale's bytes.
    const ScopedCharacterLocale utf8("C.UTF-8");
    ASSERT_TRUE(utf8.Applied());
#endif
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
    EXPECT_EQ(static_cast<std::size_t>(uploaded.Length()), macro.size() + 2) << "the file, 0xFF and a pad byte";
}
