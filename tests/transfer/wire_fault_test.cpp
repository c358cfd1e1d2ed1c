// Transfers and the status poll against zarvo-sim behind a relay that
// damages its replies: duplicated, late, lost, foreign and wrong-magic
// replies, and floods. For each fault: what the user sees, and that nothing
// false is written or claimed.
#include <chrono>
#include <memory>
#include <thread>

#include <wx/filename.h>

#include "controller/connect_controller.h"
#include "link/byte_order.h"
#include "link/flash_message.h"
#include "link/protocol.h"
#include "link/status_message.h"
#include "controller/zarvo.h"
#include "support/fault_proxy.h"
#include "support/started_simulator.h"
#include "transfer/macro_image.h"
#include "transfer_fixture.h"

namespace {

using std::chrono::milliseconds;

// The loader's adapter, the controller as the loader sees it (the relay),
// and the simulator behind it.
const char* const AdapterAddress = "127.0.0.1";
const char* const ControllerAddress = "127.0.0.2";
const char* const SimulatorAddress = "127.0.0.3";

const wxString NoResponse = "No Response from Device. Please try again";
const wxString Incomplete = "\n\nThe controller's macro may be incomplete. Please download the macro again.";

constexpr std::size_t ImageWords = 1100;  // five blocks, the last one short

enum class Operation { Download, Verify, Upload };

struct WireFaultCase {
    const char* name;
    Operation operation;
    std::uint32_t replyType;
    ReplyFault fault;
    int first;  // the first damaged reply of its type, 1 for the first
    int count;
    milliseconds delay;
    std::vector<wxString> messages;  // what the user sees
    bool succeeds;
};

class WireFaultTest : public TransferTest {
protected:
    void SetUp() override {
        TransferTest::SetUp();
        simulator = StartSimulator(SimulatorAddress);
        proxy = std::make_unique<FaultProxy>(ControllerAddress, SimulatorAddress);
        ASSERT_TRUE(ConnectController(window, ControllerAddress, AdapterAddress).Done());
        macroPath = folder.File("macro.hnc");
        Bytes bytes(ImageWords * 2 - 9);
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 13 + 5);
        const Bytes signature = TextBytes("ZARVO+_+_+MACRO");
        std::copy(signature.begin(), signature.end(), bytes.begin() + 2);
        WriteFile(macroPath, bytes);
    }
    void TearDown() override {
        currentController.reset();
        proxy.reset();
        simulator.reset();
        TransferTest::TearDown();
    }

    // Downloads the macro through the relay with nothing damaged.
    void StoreMacro() {
        currentController->DownloadMacro(macroPath);
        ASSERT_TRUE(window.messages.empty()) << window.messages.front().text;
        ASSERT_EQ(StoredWords().size(), ImageWords);
        window.messages.clear();
    }

    std::vector<std::uint16_t> StoredWords() {
        return simulator->Locked([](ControllerSimulator& controller) { return controller.Stored().words; });
    }

    // What the upload must write: the file that was downloaded.
    Bytes DownloadedFile() { return ReadFile(macroPath); }

    // Runs the operation; its result (a download's: no message shown).
    bool Run(Operation operation) {
        switch (operation) {
            case Operation::Download:
                currentController->DownloadMacro(macroPath);
                return window.messages.empty();
            case Operation::Verify:
                return currentController->VerifyMacro();
            case Operation::Upload:
                return currentController->UploadMacro(wxFileName(folder.File("uploaded.bas")));
        }
        return false;
    }

    std::unique_ptr<SimServer> simulator;
    std::unique_ptr<FaultProxy> proxy;
    std::string macroPath;
};

TEST_F(WireFaultTest, EveryDamagedReplyIsCaughtAndNothingFalseIsWrittenOrClaimed) {
    const std::uint32_t blockData = ReadBlock | AckFlag;
    const std::uint32_t blockAck = DownloadBlock | AckFlag;
    const milliseconds justPastBlockRead(650);   // the block read waits about 0.55 s
    const milliseconds justPastBlockAck(2400);   // a block's acknowledgement about 2.2 s
    const WireFaultCase cases[] = {
        {"duplicated block, upload", Operation::Upload, blockData, ReplyFault::Duplicate, 2, 1, {}, {}, true},
        {"duplicated block, verify", Operation::Verify, blockData, ReplyFault::Duplicate, 2, 1, {}, {}, true},
        {"duplicated acknowledgement, download", Operation::Download, blockAck, ReplyFault::Duplicate, 1, 2, {}, {},
         true},
        {"late block, upload", Operation::Upload, blockData, ReplyFault::Late, 2, 1, justPastBlockRead, {}, true},
        {"late block, verify", Operation::Verify, blockData, ReplyFault::Late, 2, 1, justPastBlockRead, {}, true},
        // The download starts again and the late acknowledgement answers nothing.
        {"late acknowledgement, download", Operation::Download, blockAck, ReplyFault::Late, 2, 1, justPastBlockAck,
         {}, true},
        {"lost acknowledgement, download", Operation::Download, blockAck, ReplyFault::Lose, 2, 1, {}, {}, true},
        {"acknowledgement lost in every attempt, download", Operation::Download, blockAck, ReplyFault::Lose, 2, 3, {},
         {NoResponse + Incomplete}, false},
        // Nothing was written when the start itself had no answer: no note of an incomplete macro.
        {"start never acknowledged, download", Operation::Download, DownloadStart | AckFlag, ReplyFault::Lose, 1, 1,
         {}, {NoResponse}, false},
        {"foreign block, upload", Operation::Upload, blockData, ReplyFault::ForeignSender, 1, 5, {}, {}, true},
        {"foreign block, verify", Operation::Verify, blockData, ReplyFault::ForeignSender, 1, 5, {}, {}, true},
        {"foreign refusal, download", Operation::Download, blockAck, ReplyFault::ForeignSender, 1, 5, {}, {}, true},
        // Another program on the controller's host is no controller either.
        {"block from another port, upload", Operation::Upload, blockData, ReplyFault::OtherPort, 1, 5, {}, {}, true},
        {"block from another port, verify", Operation::Verify, blockData, ReplyFault::OtherPort, 1, 5, {}, {}, true},
        {"refusal from another port, download", Operation::Download, blockAck, ReplyFault::OtherPort, 1, 5, {}, {},
         true},
        {"wrong magic, upload", Operation::Upload, blockData, ReplyFault::WrongMagic, 1, 5, {}, {}, true},
        {"wrong magic, verify", Operation::Verify, blockData, ReplyFault::WrongMagic, 1, 5, {}, {}, true},
        {"wrong magic refusal, download", Operation::Download, DownloadStart | AckFlag, ReplyFault::WrongMagic, 1, 1,
         {}, {}, true},
        {"lost block, upload", Operation::Upload, blockData, ReplyFault::Lose, 3, 1, {}, {}, true},
        {"lost block, verify", Operation::Verify, blockData, ReplyFault::Lose, 3, 1, {}, {}, true},
        {"block lost four times, upload", Operation::Upload, blockData, ReplyFault::Lose, 3, 4, {}, {NoResponse},
         false},
        {"block lost four times, verify", Operation::Verify, blockData, ReplyFault::Lose, 3, 4, {}, {NoResponse},
         false},
    };
    const std::string uploaded = folder.File("uploaded.bas");
    for (const WireFaultCase& fault : cases) {
        SCOPED_TRACE(fault.name);
        StoreMacro();
        WriteFile(uploaded, TextBytes("an older macro"));
        proxy->Damage(fault.replyType, fault.fault, fault.first, fault.count, fault.delay);
        EXPECT_EQ(Run(fault.operation), fault.succeeds);
        EXPECT_EQ(window.MessageTexts(), fault.messages);
        // What the controller holds is what was sent, whatever the relay did.
        const std::vector<std::uint16_t> stored = StoredWords();
        if (fault.succeeds || fault.operation != Operation::Download) {
            ASSERT_EQ(stored.size(), ImageWords);
            for (std::size_t word = 0; word < ImageWords; ++word)
                ASSERT_EQ(stored[word], GetU16(&macroImage.bytes[2 * word])) << "word " << word;
        }
        // An upload writes the whole image or nothing.
        EXPECT_EQ(ReadFile(uploaded),
                  fault.operation == Operation::Upload && fault.succeeds ? DownloadedFile()
                                                                         : TextBytes("an older macro"));
        // Late replies of this case must not reach the next one.
        std::this_thread::sleep_for(fault.delay);
        window.messages.clear();
    }
}

// The simulator names the offset each reply answers: a reading that needed
// a resend is certain all the same, and is not read again.
TEST_F(WireFaultTest, AnUploadThatNeededAResendReadsTheImageOnce) {
    StoreMacro();
    proxy->Damage(ReadBlock | AckFlag, ReplyFault::Lose, 2);
    const int before = proxy->RepliesSeen(ReadBlock | AckFlag);
    EXPECT_TRUE(Run(Operation::Upload));
    // Five blocks, one of them twice.
    EXPECT_EQ(proxy->RepliesSeen(ReadBlock | AckFlag) - before, 6);
    EXPECT_EQ(ReadFile(folder.File("uploaded.bas")), DownloadedFile());
}

// The relay holds the second block's reply past the wait, so the request is
// sent again, and holds the next reply a little, so the late one arrives
// first and is taken for the third block: the first reading is wrong, and
// only agreeing readings count.
TEST_F(WireFaultTest, ALateReplyTakenForTheNextBlockIsCaughtByAnotherReading) {
    const std::string uploaded = folder.File("uploaded.bas");
    for (Operation operation : {Operation::Upload, Operation::Verify}) {
        StoreMacro();
        WriteFile(uploaded, TextBytes("an older macro"));
        proxy->Damage(ReadBlock | AckFlag, ReplyFault::Late, 2, 1, milliseconds(650));
        proxy->Damage(ReadBlock | AckFlag, ReplyFault::Late, 4, 1, milliseconds(150));
        EXPECT_TRUE(Run(operation));
        EXPECT_TRUE(window.messages.empty());
        EXPECT_EQ(ReadFile(uploaded),
                  operation == Operation::Upload ? DownloadedFile() : TextBytes("an older macro"));
        std::this_thread::sleep_for(milliseconds(700));
    }
}

// A busy network: three replies in ten come late, by up to 0.4 s, and every
// reply comes twice, its copy 150 ms after it, so copies of one block's
// reply arrive while the next is awaited. Each run has a socket of its own,
// as each zarvo has.
TEST_F(WireFaultTest, OnABusyNetworkNoCopyOfAReplyStandsInForAnotherBlock) {
    const std::string small = folder.File("small.hnc");
    Bytes bytes(600 * 2 - 9);  // three blocks
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
    const Bytes signature = TextBytes("ZARVO+_+_+MACRO");
    std::copy(signature.begin(), signature.end(), bytes.begin() + 2);
    WriteFile(small, bytes);
    proxy->DelayAndDuplicate(0.3, milliseconds(400), milliseconds(150));
    const auto fresh = [this] { ASSERT_TRUE(ConnectController(window, ControllerAddress, AdapterAddress).Done()); };
    for (int run = 0; run < 20; ++run) {
        SCOPED_TRACE(run);
        fresh();
        currentController->DownloadMacro(small);
        EXPECT_EQ(window.MessageTexts(), std::vector<wxString>{});
        const std::vector<std::uint16_t> stored = StoredWords();
        ASSERT_EQ(stored.size(), macroImageLength / 2);
        for (std::size_t word = 0; word < stored.size(); ++word)
            ASSERT_EQ(stored[word], GetU16(&macroImage.bytes[2 * word])) << "word " << word;
        fresh();
        EXPECT_TRUE(currentController->VerifyMacro());
        EXPECT_EQ(window.MessageTexts(), std::vector<wxString>{});
        window.messages.clear();
    }
    // A word that really differs is still found, at its place.
    const std::uint16_t expected = GetU16(&macroImage.bytes[2 * 300]);
    simulator->Locked([](ControllerSimulator& controller) {
        StoredMacro damaged = controller.Stored();
        damaged.words[300] ^= 0x0400;
        controller.Store(damaged);
    });
    const wxString found = wxString::Format("ERROR: Verification Failed at 0x12C. (Got %X, Expected %X)",
                                            static_cast<unsigned>(expected ^ 0x0400), static_cast<unsigned>(expected));
    for (int run = 0; run < 5; ++run) {
        SCOPED_TRACE(run);
        fresh();
        EXPECT_FALSE(currentController->VerifyMacro());
        EXPECT_EQ(window.MessageTexts(), std::vector<wxString>{found});
        window.messages.clear();
    }
}

TEST_F(WireFaultTest, AFloodOfForeignDatagramsDuringATransferChangesNothing) {
    StoreMacro();
    ReadBlockReply foreign{0x5A5A5A5A, 0x5A5A5A5A, {}};
    foreign.words.fill(0x5A5A);
    const Bytes foreignBlock = EncodeReadBlockReply(foreign);
    const std::string uploaded = folder.File("uploaded.bas");
    for (Operation operation : {Operation::Upload, Operation::Verify}) {
        proxy->Flood(foreignBlock, 20000);
        EXPECT_TRUE(Run(operation));
        proxy->FinishFlood();
        EXPECT_TRUE(window.messages.empty());
    }
    EXPECT_EQ(ReadFile(uploaded), DownloadedFile());
}

TEST_F(WireFaultTest, AStatusTickTakesABoundedBatchAndNoForeignDatagram) {
    // Foreign status replies that would claim a running, enabled macro.
    StatusReport claimed;
    claimed.running = claimed.autorun = claimed.enabled = true;
    const Bytes foreignStatus = EncodeStatusReply(claimed);
    currentController->PollStatus();  // the relay learns where the loader listens
    std::this_thread::sleep_for(milliseconds(50));
    proxy->Flood(foreignStatus, 2000);
    proxy->FinishFlood();
    const platform::UdpSocket& socket = currentController->deviceSocket->handle;
    currentController->PollStatus();
    EXPECT_TRUE(socket.WaitReadable(0)) << "one tick leaves the rest of the flood for the next";
    // Ticks a timer's length apart, so the simulator's replies come in between.
    for (int tick = 0; tick < 40; ++tick) {
        std::this_thread::sleep_for(milliseconds(5));
        currentController->PollStatus();
    }
    // Only the simulator's own reply counted: no macro stored, nothing running.
    EXPECT_TRUE(currentController->online);
    EXPECT_FALSE(currentController->macroRunning);
    EXPECT_FALSE(currentController->macroEnabled);
    EXPECT_GT(currentController->statusReplies, 0u);
    EXPECT_EQ(currentController->macroWords, 0);
}

// A status reply that claims a running macro of 2038 and a device text,
// both from another port of the controller's host, while the controller
// itself answers: only the controller's own replies count.
TEST_F(WireFaultTest, StatusAndDeviceTextFromAnotherPortOfTheControllersHostAreNotTaken) {
    StatusReport forged;
    forged.macroTime = 0x84000000u;  // in 2040
    forged.macroWords = 0x1234;
    forged.running = forged.autorun = forged.enabled = true;
    const Bytes forgedStatus = EncodeStatusReply(forged);
    const Bytes forgedText = EncodeDeviceText("forged text");
    currentController->PollStatus();  // the relay learns where the loader listens
    for (int tick = 0; tick < 40; ++tick) {
        proxy->SendFromOtherPort(forgedStatus);
        proxy->SendFromOtherPort(forgedText);
        std::this_thread::sleep_for(milliseconds(5));
        currentController->PollStatus();
    }
    EXPECT_TRUE(currentController->online);
    EXPECT_GT(currentController->statusReplies, 0u);
    EXPECT_FALSE(currentController->macroRunning);
    EXPECT_FALSE(currentController->macroEnabled);
    EXPECT_EQ(currentController->macroWords, 0);
    EXPECT_EQ(currentController->macroTime, 0u);
    EXPECT_EQ(window.output.find("forged"), wxString::npos) << window.output;
}

}  // namespace
