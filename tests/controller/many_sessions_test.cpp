// Sixty-four controller sessions in one process at the same time, each on a
// thread of its own and reporting to a window of its own: every one
// downloads, verifies and reads back an image of its own from a controller
// of its own, and every controller, outcome, gauge and box afterwards is its
// own session's alone.
#include <algorithm>
#include <fstream>
#include <future>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "controller/zarvo.h"
#include "link/protocol.h"
#include "macro_build/build_folder.h"
#include "support/image_words.h"
#include "support/recording_window.h"
#include "support/started_simulator.h"
#include "support/system_traits.h"
#include "support/temporary_folder.h"
#include "transfer/macro_image.h"

namespace {

constexpr int SessionCount = 64;
constexpr std::size_t BlockBytes = 2 * BlockWords;
constexpr int ReadBackGaugeRange = 21000;
// A busy machine may leave an acknowledgement late: a download may start again, as a user would start it.
constexpr int GenerousAttempts = 10;

std::string Address(int session) { return "127.1.0." + std::to_string(session + 1); }

// A compiled macro that names its session, one block longer than the
// session's before it, so that each download's gauge has a range of its own.
std::string CompiledMacro(int session) {
    std::string bytes = "ZARVO+_+_+MACRO of session " + std::to_string(session) + ":";
    const std::size_t size = BlockBytes * static_cast<std::size_t>(session + 1) + 100;
    while (bytes.size() < size) bytes.push_back(static_cast<char>('A' + (bytes.size() * 7 + session) % 26));
    return bytes;
}

std::string FileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// One session with its controller, its files and its window, and what its run came to.
struct SessionRun {
    SessionRun(int index, const TemporaryFolder& folder)
        : index(index),
          macro(CompiledMacro(index)),
          file(folder.File("session-" + std::to_string(index) + ".hnc")),
          uploaded(folder.File("uploaded-" + std::to_string(index) + ".hnc")),
          unwritable(folder.File("missing-" + std::to_string(index) + "/uploaded.hnc")),
          simulator(StartSimulator(Address(index), 0x2000u + static_cast<std::uint32_t>(index))) {
        std::ofstream(file, std::ios::binary) << macro;
    }

    // On the session's own thread: every odd session also tries an upload
    // into a folder that does not exist, whose box only its window may show.
    void Run() {
        TransferOptions transfer;
        transfer.downloadAttempts = GenerousAttempts;
        Zarvo session(window, *image, transfer);
        connected = session.Connect(Address(index), "127.0.0.1");
        if (!connected) return;
        downloaded = session.Download(file);
        verified = session.Verify();
        readBack = session.Upload(wxFileName(uploaded));
        if (index % 2) unwritableReadBack = session.Upload(wxFileName(unwritable));
    }

    std::vector<std::uint16_t> Stored() {
        return simulator->Locked([](ControllerSimulator& sim) { return sim.Stored().words; });
    }
    // The gauge range of a download of this session's image.
    int DownloadRange() const { return static_cast<int>(image->length / 2 / BlockWords + 2); }

    const int index;
    const std::string macro;
    const std::string file;
    const std::string uploaded;
    const std::string unwritable;
    std::unique_ptr<SimServer> simulator;
    RecordingWindow window;
    std::unique_ptr<MacroImage> image = std::make_unique<MacroImage>();
    bool connected = false;
    Outcome downloaded, verified, readBack, unwritableReadBack;
};

TEST(ManySessions, SixtyFourAtOnceEachWithItsOwnControllerImageOutcomeAndWindow) {
    // Wine binds every loopback address to 0.0.0.0, on one port for all.
    if (RunningUnderWine()) GTEST_SKIP() << "each controller needs its own loopback address";
    TemporaryFolder folder;
    userDataDir = wxString(folder.Path().string());
    macroImageLength = 0;
    downloadedFilePath.clear();
    std::vector<std::unique_ptr<SessionRun>> sessions;
    for (int index = 0; index < SessionCount; ++index) sessions.push_back(std::make_unique<SessionRun>(index, folder));

    // All start together, once every thread is there.
    std::promise<void> go;
    const std::shared_future<void> started = go.get_future().share();
    std::vector<std::thread> threads;
    for (auto& session : sessions)
        threads.emplace_back([&session, started] {
            started.wait();
            session->Run();
        });
    go.set_value();
    for (std::thread& thread : threads) thread.join();

    std::set<int> downloadRanges;
    for (auto& session : sessions) {
        SCOPED_TRACE("session " + std::to_string(session->index) + " at " + Address(session->index));
        ASSERT_TRUE(session->connected);
        EXPECT_TRUE(session->downloaded.Done()) << session->downloaded.text;
        EXPECT_TRUE(session->verified.Done()) << session->verified.text;
        EXPECT_TRUE(session->readBack.Done()) << session->readBack.text;
        // The session's image is its own file, its controller holds it, and the read-back gives it again.
        const std::string loaded(session->image->bytes.begin(), session->image->bytes.begin() + session->macro.size());
        EXPECT_EQ(loaded, session->macro);
        EXPECT_EQ(session->Stored(), ImageWords(*session->image));
        EXPECT_EQ(FileText(session->uploaded), session->macro);

        // Its window saw its own load, its own download's blocks and its own boxes, nobody else's.
        const RecordingWindow& window = session->window;
        EXPECT_TRUE(window.programText.StartsWith(wxString::Format("session-%d.hnc\n\n%d Bytes\n", session->index,
                                                                   static_cast<int>(session->image->length))))
            << window.programText;
        ASSERT_GE(window.passes.size(), 4u);
        const std::size_t downloads = window.passes.size() - 3;
        for (std::size_t pass = 0; pass < downloads; ++pass) {
            EXPECT_EQ(window.passes[pass], ProgressPass::Download);
            EXPECT_EQ(window.gaugeRanges[pass], session->DownloadRange());
        }
        EXPECT_EQ(std::vector<ProgressPass>(window.passes.begin() + downloads, window.passes.end()),
                  (std::vector<ProgressPass>{ProgressPass::Verify, ProgressPass::Verify, ProgressPass::Upload}));
        EXPECT_EQ(std::vector<int>(window.gaugeRanges.begin() + downloads, window.gaugeRanges.end()),
                  std::vector<int>(3, ReadBackGaugeRange));
        EXPECT_NE(std::find(window.gaugeValues.begin(), window.gaugeValues.end(), session->DownloadRange()),
                  window.gaugeValues.end())
            << "the download's gauge ends at its own range";
        downloadRanges.insert(session->DownloadRange());
        if (session->index % 2) {
            EXPECT_EQ(session->unwritableReadBack.kind, OutcomeKind::FileError);
            EXPECT_EQ(session->unwritableReadBack.path, session->unwritable);
            ASSERT_EQ(window.messages.size(), 1u);
            EXPECT_EQ(window.messages.front().kind, OutcomeKind::FileError);
            EXPECT_EQ(window.messages.front().text, session->unwritableReadBack.text);
        } else {
            EXPECT_EQ(window.MessageTexts(), std::vector<wxString>());
        }
    }
    // Each download showed a range of its own, so a gauge that heard another session would show it.
    EXPECT_EQ(downloadRanges.size(), sessions.size());
    // The window's controller has loaded nothing.
    EXPECT_EQ(macroImageLength, 0u);
    EXPECT_EQ(downloadedFilePath, "");
}

}  // namespace
