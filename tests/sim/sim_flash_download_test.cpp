// The simulated controller's flash: downloads checked step by step, reading
// back, refusals, the flash file across a restart, and the fault options.
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "controller_simulator.h"
#include "link/flash_message.h"
#include "link/message.h"
#include "link/protocol.h"
#include "link/status_message.h"
#include "support/peer_socket.h"
#include "support/temporary_folder.h"

namespace {

std::uint32_t Checksum(const std::vector<std::uint16_t>& words) {
    std::uint32_t sum = 0;
    for (std::uint16_t word : words) sum += 0xFFFFFFFFu - word;
    return ~sum;
}

Bytes Start(std::uint32_t wordCount, std::uint32_t checksum) {
    return EncodeDownloadStart({CMacroKind, wordCount, checksum, 1700000000});
}

// The block of count words from first on; it may state another count.
Bytes Block(std::uint32_t number, const std::vector<std::uint16_t>& words, std::size_t first, std::size_t count,
            std::uint32_t statedCount = 0) {
    DownloadBlockRequest block{number, statedCount != 0 ? statedCount : static_cast<std::uint32_t>(count), {}};
    std::copy(words.begin() + static_cast<long>(first), words.begin() + static_cast<long>(first + count),
              block.words.begin());
    return EncodeDownloadBlock(block);
}

Bytes ReadAt(std::uint32_t wordOffset) { return EncodeReadBlockRequest({wordOffset}); }

// The type and result code of the simulator's only reply.
std::pair<std::uint32_t, std::uint32_t> Answer(ControllerSimulator& simulator, const Bytes& request) {
    const std::vector<Datagram> replies = simulator.Handle(request);
    EXPECT_EQ(replies.size(), 1u);
    const std::optional<ShortMessage> reply =
        replies.empty() ? std::nullopt : DecodeShortMessage(replies[0].data(), replies[0].size());
    if (!reply) return {0, 0};
    return {reply->msgType, reply->value};
}

std::vector<std::uint16_t> Words(std::size_t count) {
    std::vector<std::uint16_t> words(count);
    for (std::size_t i = 0; i < count; ++i) words[i] = static_cast<std::uint16_t>(i * 2654435761u >> 7);
    return words;
}

class SimFlashTest : public testing::Test {
protected:
    SimFlashTest() { options.flashPath = folder.File("flash.bin"); }

    // Downloads the words block by block; every step is to be taken.
    void Download(ControllerSimulator& simulator, const std::vector<std::uint16_t>& words) {
        EXPECT_EQ(Answer(simulator, Start(static_cast<std::uint32_t>(words.size()), Checksum(words))),
                  std::make_pair(DownloadStart | AckFlag, 0u));
        std::uint32_t number = 1;
        for (std::size_t first = 0; first < words.size(); first += 256, ++number)
            EXPECT_EQ(Answer(simulator, Block(number, words, first, std::min<std::size_t>(256, words.size() - first))),
                      std::make_pair(DownloadBlock | AckFlag, 0u));
        EXPECT_EQ(Answer(simulator, Message(DownloadEnd)), std::make_pair(DownloadEnd | AckFlag, 0u));
    }

    TemporaryFolder folder{"zarvo-sim-flash"};
    SimOptions options;
};

TEST_F(SimFlashTest, StoresDownloadAndReadsItBack) {
    ControllerSimulator simulator(options);
    EXPECT_EQ(Answer(simulator, ReadAt(0)).first, ReadBlock | NackFlag) << "nothing stored yet";
    const std::vector<std::uint16_t> words = Words(600);
    Download(simulator, words);
    EXPECT_EQ(simulator.Stored().words, words);
    EXPECT_EQ(simulator.Stored().kind, CMacroKind);
    EXPECT_EQ(simulator.Stored().fileTime, 1700000000u);

    const std::vector<Datagram> replies = simulator.Handle(ReadAt(512));
    ASSERT_EQ(replies.size(), 1u);
    const Datagram& reply = replies[0];
    const std::optional<ReadBlockReply> block = DecodeReadBlockReply(reply.data(), reply.size());
    ASSERT_TRUE(block) << reply.size() << " bytes";
    EXPECT_EQ(block->wordOffset, 512u);
    EXPECT_EQ(block->storedWords, 600u);
    for (std::size_t k = 0; k < 256; ++k)
        EXPECT_EQ(block->words[k], 512 + k < 600 ? words[512 + k] : 0) << "word " << 512 + k;
}

struct RefusalCase {
    const char* name;
    std::vector<Bytes> steps;  // all but the last are taken
    std::uint32_t code;
};

TEST_F(SimFlashTest, RefusesBrokenDownloadsWithTheirCodes) {
    const std::vector<std::uint16_t> words = Words(300);
    const std::uint32_t checksum = Checksum(words);
    Bytes shortBlock = Block(1, words, 0, 256);
    shortBlock.resize(300);
    const Bytes oversizedBlock = Block(1, words, 0, 256, 257);
    const RefusalCase cases[] = {
        {"block before start", {Block(1, words, 0, 256)}, 112},
        {"end before start", {Message(DownloadEnd)}, 112},
        {"block out of order", {Start(300, checksum), Block(2, words, 0, 256)}, 113},
        {"short datagram", {Start(300, checksum), shortBlock}, 114},
        {"too many words in a block", {Start(300, checksum), oversizedBlock}, 114},
        {"empty macro", {Start(0, 0)}, 114},
        {"more than flash holds", {Start(65562, 0)}, 114},
        {"checksum", {Start(300, checksum + 1), Block(1, words, 0, 256), Block(2, words, 256, 44), Message(DownloadEnd)}, 116},
        {"more words than announced", {Start(200, checksum), Block(1, words, 0, 256)}, 117},
        {"end before all words", {Start(300, checksum), Block(1, words, 0, 256), Message(DownloadEnd)}, 118},
    };
    for (const RefusalCase& refusal : cases) {
        SCOPED_TRACE(refusal.name);
        ControllerSimulator simulator(options);
        for (std::size_t step = 0; step + 1 < refusal.steps.size(); ++step)
            EXPECT_EQ(Answer(simulator, refusal.steps[step]).second, 0u);
        const Bytes& last = refusal.steps.back();
        EXPECT_EQ(Answer(simulator, last),
                  std::make_pair(DecodeHead(last.data(), last.size())->msgType | NackFlag, refusal.code));
        EXPECT_TRUE(simulator.Stored().words.empty());
        // After a refusal the download starts over.
        EXPECT_EQ(Answer(simulator, Block(1, words, 0, 256)).second, 112u);
    }
}

TEST_F(SimFlashTest, FlashFileSurvivesRestart) {
    const std::vector<std::uint16_t> first = Words(700);
    {
        ControllerSimulator simulator(options);
        Download(simulator, first);
    }
    ControllerSimulator restarted(options);
    EXPECT_EQ(restarted.Stored().words, first);
    EXPECT_EQ(restarted.Stored().fileTime, 1700000000u);

    // A refused download leaves the stored macro as it was, in the file too.
    EXPECT_EQ(Answer(restarted, Start(5, 0)).second, 0u);
    EXPECT_EQ(Answer(restarted, Message(DownloadEnd)).second, 118u);
    EXPECT_EQ(ControllerSimulator(options).Stored().words, first);

    const std::vector<std::uint16_t> second = Words(10);
    Download(restarted, second);
    EXPECT_EQ(ControllerSimulator(options).Stored().words, second);

    SimOptions memoryOnly;
    EXPECT_TRUE(ControllerSimulator(memoryOnly).Stored().words.empty());
}

TEST_F(SimFlashTest, AutorunIsKeptInTheFlashFileAndStartsTheMacroAtPowerUp) {
    {
        ControllerSimulator simulator(options);
        Download(simulator, Words(40));
        EXPECT_EQ(Answer(simulator, EncodeSetAutorun(true)).first, SetAutorun | AckFlag);
    }
    ControllerSimulator restarted(options);
    EXPECT_TRUE(restarted.Stored().autorun);
    EXPECT_FALSE(restarted.Running()) << "not before it powers up";
    restarted.PowerUp();
    EXPECT_TRUE(restarted.Running());

    // Autorun off: a restart leaves the macro stopped.
    Answer(restarted, EncodeSetAutorun(false));
    ControllerSimulator again(options);
    again.PowerUp();
    EXPECT_FALSE(again.Stored().autorun);
    EXPECT_FALSE(again.Running());
}

TEST_F(SimFlashTest, RefusesChosenStepWithChosenCode) {
    options.refusal = {DownloadStart, 116};
    ControllerSimulator simulator(options);
    EXPECT_EQ(Answer(simulator, Start(1, 0)), std::make_pair(DownloadStart | NackFlag, 116u));
}

TEST(SimFlashOptions, ParsesFlashAndFaults) {
    const char* argv[] = {"zarvo-sim", "--flash", "/tmp/f.bin", "--drop-percent", "25", "--seed", "9",
                          "--refuse", "download-block:113"};
    SimOptions options;
    bool help = false;
    std::string error;
    ASSERT_TRUE(ParseSimOptions(9, argv, options, help, error)) << error;
    EXPECT_EQ(options.flashPath, "/tmp/f.bin");
    EXPECT_EQ(options.dropPercent, 25u);
    EXPECT_EQ(options.dropSeed, 9u);
    EXPECT_EQ(options.refusal.msgType, static_cast<std::uint32_t>(DownloadBlock));
    EXPECT_EQ(options.refusal.code, 113u);

    const std::vector<std::vector<const char*>> bad = {
        {"zarvo-sim", "--drop-percent", "101"},
        {"zarvo-sim", "--refuse", "upload:3"},
        {"zarvo-sim", "--refuse", "download-end"},
        {"zarvo-sim", "--flash"},
    };
    for (const std::vector<const char*>& line : bad) {
        SimOptions ignored;
        error.clear();
        EXPECT_FALSE(ParseSimOptions(static_cast<int>(line.size()), line.data(), ignored, help, error)) << line[1];
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
