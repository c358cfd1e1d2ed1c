// Two controller sessions in one process, each with its own image, its own
// transfer options and its own window: what one loads, sends, hears and
// shows never reaches the other, nor the window's connected controller, also
// while both run at once on threads of their own.
#include <algorithm>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "controller/macro_load.h"
#include "controller/zarvo.h"
#include "link/protocol.h"
#include "macro_build/build_folder.h"
#include "sim_server.h"
#include "support/image_words.h"
#include "support/recording_window.h"
#include "support/system_traits.h"
#include "support/temporary_folder.h"
#include "transfer/macro_image.h"

namespace {

constexpr std::uint32_t RefusedBlockCode = 0x17;

// A compiled macro whose bytes tell the session it was built for.
std::string CompiledMacro(char fill, std::size_t size = 3000) { return "ZARVO+_+_+MACRO" + std::string(size, fill); }

void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// One session: its simulator, its image, and the round trips its trace heard.
struct Session {
    Session(WindowSeam& window, const std::string& address, int attempts, SimRefusal refusal = {}) {
        SimOptions options;
        options.bindAddress = address;
        options.refusal = refusal;
        simulator = std::make_unique<SimServer>(options);
        std::string error;
        EXPECT_TRUE(simulator->Start(error)) << error;
        TransferOptions transfer;
        transfer.downloadAttempts = attempts;
        transfer.roundTripTrace = [this](const RoundTrip& trip) { heard.push_back(trip.device); };
        controller = std::make_unique<Zarvo>(window, *image, transfer);
        EXPECT_TRUE(controller->Connect(address, "127.0.0.1"));
    }
    // Loads the file into the session's image as its own load does, a C
    // source taken as built into built, and sends it.
    Outcome Download(const std::string& path, const wxString& built) {
        const Outcome loaded = LoadMacroInto(controller->window, *image, path,
                                             [&built](const wxFileName&) { return BuiltImage{built, {}}; });
        return loaded.Done() ? controller->Send() : loaded;
    }
    std::vector<std::uint16_t> Stored() {
        return simulator->Locked([](ControllerSimulator& sim) { return sim.Stored().words; });
    }

    std::unique_ptr<SimServer> simulator;
    std::unique_ptr<MacroImage> image = std::make_unique<MacroImage>();
    std::vector<std::string> heard;
    std::unique_ptr<Zarvo> controller;
};

TEST(Sessions, EachKeepsItsOwnImageOptionsAndOutcome) {
    // Wine binds 127.0.0.2 to 0.0.0.0, on the port of the first controller.
    if (RunningUnderWine()) GTEST_SKIP() << "a second loopback controller needs its own address";
    RecordingWindow window;
    TemporaryFolder folder;
    userDataDir = wxString(folder.Path().string());
    macroImageLength = 0;
    downloadedFilePath.clear();
    // One C source, taken by each session as built into an image of its own.
    const std::string source = folder.File("macro.c");
    WriteText(source, "int main(void) { return 0; }\n");
    WriteText(folder.File("first.hnc"), CompiledMacro('a'));
    WriteText(folder.File("second.hnc"), CompiledMacro('b'));

    Session first(window, "127.0.0.1", 1);
    Session second(window, "127.0.0.2", 3, SimRefusal{DownloadBlock, RefusedBlockCode});
    const Outcome firstSent = first.Download(source, folder.File("first.hnc"));
    const Outcome secondSent = second.Download(source, folder.File("second.hnc"));
    // Verified without a new load: the first image must have outlived the second load.
    const Outcome firstVerified = first.controller->Verify();

    EXPECT_TRUE(firstSent.Done()) << firstSent.text;
    EXPECT_TRUE(firstVerified.Done()) << firstVerified.text;
    EXPECT_EQ(secondSent.kind, OutcomeKind::Refused) << secondSent.text;
    EXPECT_EQ(secondSent.resultCode, RefusedBlockCode);
    EXPECT_EQ(first.Stored(), ImageWords(*first.image));
    EXPECT_TRUE(second.Stored().empty());
    // Each image holds its own build, with the source behind it.
    EXPECT_EQ(first.image->bytes[20], 'a');
    EXPECT_EQ(second.image->bytes[20], 'b');
    EXPECT_EQ(first.image->length, second.image->length);
    EXPECT_EQ(first.image->filePath, source);
    EXPECT_EQ(second.image->filePath, source);
    // Each trace heard its own controller alone.
    EXPECT_FALSE(first.heard.empty());
    EXPECT_FALSE(second.heard.empty());
    EXPECT_TRUE(std::all_of(first.heard.begin(), first.heard.end(), [](auto& d) { return d == "127.0.0.1"; }));
    EXPECT_TRUE(std::all_of(second.heard.begin(), second.heard.end(), [](auto& d) { return d == "127.0.0.2"; }));
    // The window's controller has loaded nothing.
    EXPECT_EQ(macroImageLength, 0u);
    EXPECT_EQ(downloadedFilePath, "");
}

// Each session reports to its own window from the thread that runs it: the
// gauge, the program box and the boxes of one never show in the other's.
TEST(Sessions, OnTwoThreadsAtOnceEachReportsToItsOwnWindow) {
    if (RunningUnderWine()) GTEST_SKIP() << "a second loopback controller needs its own address";
    TemporaryFolder folder;
    userDataDir = wxString(folder.Path().string());
    macroImageLength = 0;
    // Images of different lengths: their download passes have gauges of different ranges.
    WriteText(folder.File("first.hnc"), CompiledMacro('a', 20000));
    WriteText(folder.File("second.hnc"), CompiledMacro('b', 40000));
    RecordingWindow firstWindow;
    RecordingWindow secondWindow;
    Session first(firstWindow, "127.0.0.1", 1);
    Session second(secondWindow, "127.0.0.2", 1);

    // Both start together; the first then verifies an image that no longer
    // matches its controller's, so that its window alone shows a box.
    std::promise<void> go;
    const std::shared_future<void> started = go.get_future().share();
    Outcome firstSent, firstVerified, secondSent;
    std::vector<std::uint16_t> firstDownloaded;
    std::thread firstThread([&] {
        started.wait();
        firstSent = first.controller->Download(folder.File("first.hnc"));
        firstDownloaded = ImageWords(*first.image);
        first.image->bytes[100] ^= 0x01;
        firstVerified = first.controller->Verify();
    });
    std::thread secondThread([&] {
        started.wait();
        secondSent = second.controller->Download(folder.File("second.hnc"));
    });
    go.set_value();
    firstThread.join();
    secondThread.join();

    EXPECT_TRUE(firstSent.Done()) << firstSent.text;
    EXPECT_TRUE(secondSent.Done()) << secondSent.text;
    EXPECT_EQ(firstVerified.kind, OutcomeKind::Mismatch) << firstVerified.text;
    // Each controller ends with its own image.
    EXPECT_EQ(first.Stored(), firstDownloaded);
    EXPECT_EQ(second.Stored(), ImageWords(*second.image));
    EXPECT_NE(first.Stored(), second.Stored());
    // Each window saw its own session's passes: download, verify; and the first's verify after its mismatch.
    const auto downloadRange = [](const MacroImage& image) { return static_cast<int>(image.length / 2 / 256 + 2); };
    EXPECT_NE(downloadRange(*first.image), downloadRange(*second.image));
    EXPECT_EQ(firstWindow.passes, (std::vector<ProgressPass>{ProgressPass::Download, ProgressPass::Verify,
                                                             ProgressPass::Verify}));
    EXPECT_EQ(secondWindow.passes, (std::vector<ProgressPass>{ProgressPass::Download, ProgressPass::Verify}));
    EXPECT_EQ(firstWindow.gaugeRanges.front(), downloadRange(*first.image));
    EXPECT_EQ(secondWindow.gaugeRanges.front(), downloadRange(*second.image));
    EXPECT_TRUE(firstWindow.programText.StartsWith("first.hnc")) << firstWindow.programText;
    EXPECT_TRUE(secondWindow.programText.StartsWith("second.hnc")) << secondWindow.programText;
    // The mismatch's box in the first's window alone.
    ASSERT_EQ(firstWindow.messages.size(), 1u);
    EXPECT_EQ(firstWindow.messages[0].kind, OutcomeKind::Mismatch);
    EXPECT_TRUE(secondWindow.messages.empty()) << secondWindow.messages[0].text;
    // Both windows were kept alive while their own transfers waited.
    EXPECT_GT(firstWindow.keepAliveCalls, 0);
    EXPECT_GT(secondWindow.keepAliveCalls, 0);
    EXPECT_EQ(macroImageLength, 0u);
}

}  // namespace
