// Downloading an image to a controller played on a real peer socket, and
// verifying the controller's copy.
#include <memory>
#include <optional>

#include "link/byte_order.h"
#include "link/flash_message.h"
#include "link/protocol.h"
#include "controller/zarvo.h"
#include "transfer/download.h"
#include "transfer/image_checksum.h"
#include "transfer/macro_image.h"
#include "transfer_fixture.h"

namespace {

// A controller that takes every block into its flash and reads it back;
// it can refuse one step and misreport one stored word.
struct PeerFlash {
    std::uint32_t refusedType = 0;
    std::uint32_t refusalCode = 0;
    std::uint32_t refusedBlock = 0;   // with refusedType DownloadBlock: which block; 0 any
    long tamperedWord = -1;           // index of a word read back wrong
    bool shortReadReplies = false;    // answers ReadBlock with 12 bytes only
    std::uint32_t silentBlock = 0;    // a block left unanswered ...
    int silences = 0;                 // ... this many times
    std::vector<std::uint16_t> flash;

    std::vector<Bytes> Respond(const Bytes& request) {
        const std::uint32_t type = TypeOf(request);
        if (type == StopMacro) return {};
        const std::optional<DownloadBlockRequest> block = DecodeDownloadBlock(request.data(), request.size());
        const std::uint32_t blockNumber = block ? block->blockNumber : 0;
        if (type == DownloadBlock && blockNumber == silentBlock && silences > 0) {
            --silences;
            return {};
        }
        if (type == refusedType && (refusedBlock == 0 || blockNumber == refusedBlock))
            return {EncodeAcknowledgement({type, false, refusalCode})};
        if (type == DownloadStart) flash.clear();
        if (block) flash.insert(flash.end(), block->words.begin(), block->words.begin() + std::min<std::uint32_t>(block->wordCount, BlockWords));
        if (type != ReadBlock) return {EncodeAcknowledgement({type, true, 0})};
        if (shortReadReplies) return {EncodeAcknowledgement({ReadBlock, true, 0})};
        const std::uint32_t offset = DecodeReadBlockRequest(request.data(), request.size()).value().wordOffset;
        ReadBlockReply reply;
        reply.storedWords = static_cast<std::uint32_t>(flash.size());
        for (std::uint32_t k = 0; k < 256 && offset + k < flash.size(); ++k) {
            const std::uint16_t word = flash[offset + k];
            reply.words[k] = static_cast<long>(offset + k) == tamperedWord ? word ^ 0x0101 : word;
        }
        return {EncodeReadBlockReply(reply)};
    }
};

class DownloadTest : public TransferTest {
protected:
    void SetUp() override {
        TransferTest::SetUp();
        controller = std::make_unique<PeerController>([this](const Bytes& request) { return flash.Respond(request); });
        Connect();
    }
    void TearDown() override {
        controller.reset();
        TransferTest::TearDown();
    }

    // A macro file whose image is words * 2 bytes long; a C macro unless told.
    std::string MacroFile(std::size_t words, const char* name = "macro.hnc", bool cMacro = true) {
        Bytes bytes(words * 2 - 9);
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 31 + 7);
        if (cMacro) {
            const Bytes signature = TextBytes("ZARVO+_+_+MACRO");
            std::copy(signature.begin(), signature.end(), bytes.begin() + 4);
        }
        WriteFile(folder.File(name), bytes);
        return folder.File(name);
    }

    // One field of every request of the type the loader sent, as the codec reads it.
    template <typename Request>
    std::vector<std::uint32_t> Field(std::uint32_t msgType,
                                     std::optional<Request> (*decode)(const std::uint8_t*, std::size_t),
                                     std::uint32_t Request::*field) {
        std::vector<std::uint32_t> values;
        for (const Bytes& request : controller->RequestsOfType(msgType)) {
            const std::optional<Request> decoded = decode(request.data(), request.size());
            EXPECT_TRUE(decoded) << "a request of " << request.size() << " bytes";
            if (decoded) values.push_back((*decoded).*field);
        }
        return values;
    }
    std::vector<std::uint32_t> Field(std::uint32_t DownloadStartRequest::*field) {
        return Field(DownloadStart, DecodeDownloadStart, field);
    }
    std::vector<std::uint32_t> Field(std::uint32_t DownloadBlockRequest::*field) {
        return Field(DownloadBlock, DecodeDownloadBlock, field);
    }
    std::vector<std::uint32_t> Field(std::uint32_t ReadBlockRequest::*field) {
        return Field(ReadBlock, DecodeReadBlockRequest, field);
    }

    PeerFlash flash;
    std::unique_ptr<PeerController> controller;
};

TEST_F(DownloadTest, SendsImageInNumberedBlocksAndVerifiesIt) {
    currentController->DownloadMacro(MacroFile(600));
    ASSERT_EQ(macroImageLength, 1200u);
    EXPECT_TRUE(window.messages.empty()) << window.messages.front().text;

    const std::vector<Bytes> starts = controller->RequestsOfType(DownloadStart);
    ASSERT_EQ(starts.size(), 1u);
    ASSERT_EQ(starts[0].size(), 32u);
    const DownloadStartRequest start = DecodeDownloadStart(starts[0].data(), starts[0].size()).value();
    EXPECT_EQ(start.kind, CMacroKind);
    EXPECT_EQ(start.wordCount, 600u);
    EXPECT_EQ(start.checksum, ImageChecksum(macroImage, 600));
    EXPECT_EQ(start.fileTime, static_cast<std::uint32_t>(downloadedFileTime.GetTicks()));
    // Nothing else: the request is these fields and zeros.
    EXPECT_EQ(starts[0], EncodeDownloadStart(start));

    for (const Bytes& block : controller->RequestsOfType(DownloadBlock)) EXPECT_EQ(block.size(), 528u);
    EXPECT_EQ(Field(&DownloadBlockRequest::blockNumber), (std::vector<std::uint32_t>{1, 2, 3}));
    EXPECT_EQ(Field(&DownloadBlockRequest::wordCount), (std::vector<std::uint32_t>{256, 256, 88}));
    EXPECT_EQ(flash.flash.size(), 600u);
    for (std::size_t word = 0; word < flash.flash.size(); ++word)
        ASSERT_EQ(flash.flash[word], GetU16(&macroImage.bytes[2 * word])) << "word " << word;
    EXPECT_EQ(controller->RequestsOfType(DownloadEnd).size(), 1u);
    EXPECT_EQ(Field(&ReadBlockRequest::wordOffset), (std::vector<std::uint32_t>{0, 256, 512}));
    EXPECT_EQ(Field(&ReadBlockRequest::wordCount), (std::vector<std::uint32_t>{256, 256, 256}));

    // The load, the download's four blocks and its end, then the verification.
    EXPECT_EQ(window.gaugeRanges, (std::vector<int>{4, 21000}));
    EXPECT_EQ(window.passes, (std::vector<ProgressPass>{ProgressPass::Download, ProgressPass::Verify}));
    EXPECT_EQ(window.gaugeValues, (std::vector<int>{0, 1, 2, 3, 4, 4, 0, 8960, 17920, 21000}));

    const std::vector<Bytes> requests = controller->Requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(TypeOf(requests[0]), StopMacro);
}

TEST_F(DownloadTest, VerifiesWholeBlocksFromTheirOffsets) {
    currentController->DownloadMacro(MacroFile(512));
    EXPECT_EQ(Field(&DownloadBlockRequest::wordCount), (std::vector<std::uint32_t>{256, 256}));
    EXPECT_EQ(Field(&ReadBlockRequest::wordOffset), (std::vector<std::uint32_t>{0, 256}));
    EXPECT_TRUE(currentController->VerifyMacro());
    EXPECT_TRUE(window.messages.empty());
}

TEST_F(DownloadTest, SendsBasicMacroAfterSayingSo) {
    currentController->DownloadMacro(MacroFile(20, "macro.bas", false));
    ASSERT_EQ(window.MessageTexts(), std::vector<wxString>{"Visual Basic not supported. Please write a C Macro"});
    EXPECT_EQ(window.messages[0].style, wxOK | wxICON_ERROR);
    EXPECT_EQ(window.messages[0].caption, "");
    EXPECT_EQ(Field(&DownloadStartRequest::kind), std::vector<std::uint32_t>{BasicMacroKind});
    EXPECT_EQ(Field(&DownloadBlockRequest::wordCount), std::vector<std::uint32_t>{20});
}

TEST_F(DownloadTest, StopsRunningMacroFirst) {
    currentController->macroRunning = true;
    currentController->DownloadMacro(MacroFile(20));
    const std::vector<Bytes> requests = controller->Requests();
    ASSERT_GE(requests.size(), 3u);
    EXPECT_EQ(TypeOf(requests[0]), StopMacro);
    EXPECT_EQ(TypeOf(requests[1]), StopMacro);
    EXPECT_EQ(TypeOf(requests[2]), DownloadStart);
}

struct RefusalCase {
    std::uint32_t step;
    std::uint32_t block;
    std::uint32_t code;
    const char* text;
    std::size_t blocksSent;
    bool endSent;
};

TEST_F(DownloadTest, StopsAtRefusalWithItsText) {
    const RefusalCase cases[] = {
        {DownloadStart, 0, 116, "Programming Checksum Error.\nPlease try again.", 0, false},
        // Once blocks have gone out, the controller's macro may be incomplete.
        {DownloadBlock, 2, 113,
         "Programming sequence Error.\nPlease try again.\n\nThe controller's macro may be incomplete. Please download "
         "the macro again.",
         2, false},
        {DownloadEnd, 0, 118,
         "Download Incomplete Error.\nPlease try again.\n\nThe controller's macro may be incomplete. Please download "
         "the macro again.",
         3, true},
        {DownloadEnd, 0, 0x1234,
         "Device returned error code not recognized. (Code 0x1234)\n\nThe controller's macro may be incomplete. Please "
         "download the macro again.",
         3, true},
    };
    std::size_t requestsBefore = 0;
    for (const RefusalCase& refusal : cases) {
        SCOPED_TRACE(refusal.text);
        flash.refusedType = refusal.step;
        flash.refusedBlock = refusal.block;
        flash.refusalCode = refusal.code;
        window.messages.clear();
        currentController->DownloadMacro(MacroFile(600));
        const std::vector<Bytes> all = controller->Requests();
        const std::vector<Bytes> requests(all.begin() + static_cast<long>(requestsBefore), all.end());
        requestsBefore = all.size();
        ASSERT_EQ(window.MessageTexts(), std::vector<wxString>{refusal.text});
        EXPECT_EQ(window.messages[0].style, wxOK | wxICON_ERROR);
        EXPECT_TRUE(window.messages[0].parented);
        std::size_t starts = 0, blocks = 0, ends = 0, reads = 0;
        for (const Bytes& request : requests) {
            starts += TypeOf(request) == DownloadStart;
            blocks += TypeOf(request) == DownloadBlock;
            ends += TypeOf(request) == DownloadEnd;
            reads += TypeOf(request) == ReadBlock;
        }
        EXPECT_EQ(starts, 1u) << "a refusal would come again: the download never starts again";
        EXPECT_EQ(blocks, refusal.blocksSent);
        EXPECT_EQ(ends, refusal.endSent ? 1u : 0u);
        EXPECT_EQ(reads, 0u) << "a refused download is not verified";
    }
    // A refused end still fills the gauge.
    EXPECT_EQ(window.gaugeValues.back(), 4);
}

struct SilenceCase {
    const char* name;
    int attempts;        // the download's attempts
    int silences;        // how often the second block goes unanswered
    bool stored;         // the download ends verified
    wxString programText;  // what the program box gained
};

// A block's acknowledgement that never comes starts the whole download
// again, as a user repeating the command would: the same DownloadStart, all
// blocks from the first; the last attempt's silence is what the user sees.
TEST_F(DownloadTest, AnUnansweredBlockStartsTheDownloadAgain) {
    const wxString noResponse = "No Response from Device. Please try again";
    const wxString incomplete = "\n\nThe controller's macro may be incomplete. Please download the macro again.";
    const SilenceCase cases[] = {
        {"one silence, three attempts", 3, 1, true, "\nattempt 2 of 3"},
        {"two silences, three attempts", 3, 2, true, "\nattempt 2 of 3\nattempt 3 of 3"},
        {"three silences, three attempts", 3, 3, false, "\nattempt 2 of 3\nattempt 3 of 3"},
        {"one silence, one attempt", 1, 1, false, ""},
    };
    const std::string macro = MacroFile(600);
    for (const SilenceCase& silence : cases) {
        SCOPED_TRACE(silence.name);
        const std::size_t requestsBefore = controller->Requests().size();
        currentController->transferOptions.downloadAttempts = silence.attempts;
        flash.silentBlock = 2;
        flash.silences = silence.silences;
        window.messages.clear();
        window.programText.clear();
        currentController->DownloadMacro(macro);

        EXPECT_EQ(window.MessageTexts(),
                  silence.stored ? std::vector<wxString>{} : std::vector<wxString>{noResponse + incomplete});
        EXPECT_TRUE(window.programText.EndsWith(silence.programText)) << window.programText;
        std::vector<Bytes> starts;
        std::vector<std::uint32_t> blockNumbers;
        const std::vector<Bytes> all = controller->Requests();
        for (std::size_t i = requestsBefore; i < all.size(); ++i) {
            if (TypeOf(all[i]) == DownloadStart) starts.push_back(all[i]);
            const std::optional<DownloadBlockRequest> block = DecodeDownloadBlock(all[i].data(), all[i].size());
            if (block) blockNumbers.push_back(block->blockNumber);
        }
        const int attemptsMade = std::min(silence.attempts, silence.silences + 1);
        ASSERT_EQ(starts.size(), static_cast<std::size_t>(attemptsMade));
        for (const Bytes& start : starts) EXPECT_EQ(start, starts.front());
        std::vector<std::uint32_t> expectedBlocks;
        for (int attempt = 1; attempt <= attemptsMade; ++attempt) {
            const bool silent = attempt <= silence.silences;
            for (std::uint32_t block : {1u, 2u, 3u})
                if (!silent || block <= 2) expectedBlocks.push_back(block);
        }
        EXPECT_EQ(blockNumbers, expectedBlocks);
        if (silence.stored) {
            EXPECT_EQ(flash.flash.size(), 600u);
        }
    }
}

TEST_F(DownloadTest, ReportsFirstDifferingWordButNotTheLast) {
    flash.tamperedWord = 599;
    currentController->DownloadMacro(MacroFile(600));
    EXPECT_TRUE(window.messages.empty());
    EXPECT_TRUE(currentController->VerifyMacro());

    flash.tamperedWord = 300;
    EXPECT_FALSE(currentController->VerifyMacro());
    const std::uint16_t expected = GetU16(&macroImage.bytes[600]);
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_EQ(window.messages[0].text, wxString::Format("ERROR: Verification Failed at 0x12C. (Got %X, Expected %X)",
                                                        expected ^ 0x0101u, static_cast<unsigned>(expected)));
    EXPECT_EQ(window.messages[0].style, wxOK | wxICON_WARNING);
}

TEST_F(DownloadTest, VerifyFailsOnRefusalSilenceAndShortReplies) {
    currentController->DownloadMacro(MacroFile(20));
    ASSERT_TRUE(window.messages.empty());

    flash.refusedType = ReadBlock;
    EXPECT_FALSE(currentController->VerifyMacro());
    flash.refusedType = 0;
    // A positive reply too short to hold a block is no data: the wait runs out.
    flash.shortReadReplies = true;
    EXPECT_FALSE(currentController->VerifyMacro());
    EXPECT_EQ(window.MessageTexts(), (std::vector<wxString>{"Error Receiving Data. Please try again",
                                                            "No Response from Device. Please try again"}));
    for (const RecordedMessage& message : window.messages) {
        EXPECT_EQ(message.style, wxOK | wxICON_ERROR);
        EXPECT_EQ(message.caption, "");
    }
}

TEST_F(TransferTest, RefusesWithoutImageOrController) {
    Zarvo detached(window);
    EXPECT_FALSE(detached.VerifyMacro());
    WriteFile(folder.File("macro.hnc"), {1, 2, 3});
    detached.DownloadMacro(folder.File("macro.hnc"));
    EXPECT_EQ(macroImageLength, 0u) << "nothing is loaded without a controller";
    ASSERT_TRUE(detached.LoadMacroFile(folder.File("macro.hnc")));
    EXPECT_FALSE(detached.VerifyMacro());
    const wxString noController = "IP Address not available.\nPlease Click on 'Connect' to find IP address";
    EXPECT_EQ(window.MessageTexts(), (std::vector<wxString>{"No File Loaded yet!!", noController, noController}));
}

TEST(ImageChecksum, FollowsTheControllersSum) {
    macroImageLength = 0;
    const std::uint8_t image[] = {0x41, 0xFF, 'M', '@', 'C', 'r', '0', 'E', 'n', 'D'};
    std::copy(std::begin(image), std::end(image), macroImage.bytes.begin());
    EXPECT_EQ(ImageChecksum(macroImage, 5), 0x00023B73u);
    EXPECT_EQ(ImageChecksum(macroImage, 1), 0xFF41u);
    EXPECT_EQ(ImageChecksum(macroImage, 0), 0u);
}

}  // namespace
