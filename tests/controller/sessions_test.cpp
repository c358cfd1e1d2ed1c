// Two controller sessions in one process, each with its own image, its own
// transfer options and its own build inputs: what one loads, sends and
// hears never reaches the other, nor the window's connected controller.
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controller/zarvo.h"
#include "link/protocol.h"
#include "macro_build/build_folder.h"
#include "sim_server.h"
#include "support/recording_window.h"
#include "support/system_traits.h"
#include "support/temporary_folder.h"
#include "transfer/macro_image.h"

namespace {

constexpr std::uint32_t RefusedBlockCode = 0x17;

// A compiled macro whose bytes tell the session it was built for.
std::string CompiledMacro(char fill) { return "ZARVO+_+_+MACRO" + std::string(3000, fill); }

void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::vector<std::uint16_t> ImageWords(const MacroImage& image) {
    std::vector<std::uint16_t> words(image.length / 2);
    for (std::size_t i = 0; i < words.size(); ++i)
        words[i] = static_cast<std::uint16_t>(image.bytes[2 * i] | image.bytes[2 * i + 1] << 8);
    return words;
}

// One session: its simulator, its image, and the round trips its trace heard.
struct Session {
    Session(const std::string& address, const wxString& builtImage, int attempts, SimRefusal refusal = {}) {
        SimOptions options;
        options.bindAddress = address;
        options.refusal = refusal;
        simulator = std::make_unique<SimServer>(options);
        std::string error;
        EXPECT_TRUE(simulator->Start(error)) << error;
        TransferOptions transfer;
        transfer.downloadAttempts = attempts;
        transfer.roundTripTrace = [this](const RoundTrip& trip) { heard.push_back(trip.device); };
        BuildInputs build;
        build.builtImage = builtImage;
        controller = std::make_unique<Zarvo>(*image, transfer, build);
        EXPECT_TRUE(controller->Connect(address, "127.0.0.1"));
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

    Session first("127.0.0.1", folder.File("first.hnc"), 1);
    Session second("127.0.0.2", folder.File("second.hnc"), 3, SimRefusal{DownloadBlock, RefusedBlockCode});
    const Outcome firstSent = first.controller->Download(source);
    const Outcome secondSent = second.controller->Download(source);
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

}  // namespace
