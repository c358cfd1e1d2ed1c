// Uploading the stored macro from a controller played on a real peer socket.
#include <filesystem>
#include <memory>
#include <optional>

#include <wx/filename.h>

#include "link/byte_order.h"
#include "link/flash_message.h"
#include "link/protocol.h"
#include "controller/zarvo.h"
#include "transfer/macro_image.h"
#include "transfer_fixture.h"

namespace {

// A controller serving its stored bytes to ReadBlock requests.
struct PeerStore {
    Bytes stored;
    long storedWords = -1;  // the length it reports; -1: the real one
    enum class Answer { Data, Refusal, Silence, ShortReply } answer = Answer::Data;
    bool namesOffset = false;  // fills the reply's offset word in
    // In this many readings, the first reply for offset 256 comes late: only
    // with the reply to the request after its resend, and before that reply.
    int lateReadings = 0;

    std::vector<Bytes> Respond(const Bytes& request) {
        if (TypeOf(request) != ReadBlock) return {};
        const std::uint32_t offset = DecodeReadBlockRequest(request.data(), request.size()).value().wordOffset;
        if (offset == 0) heldBackInReading = false;
        if (offset == 256 && !heldBackInReading && lateReadings > 0) {
            heldBackInReading = true;
            --lateReadings;
            repliesUntilLate = 2;
            return {};
        }
        std::vector<Bytes> replies;
        if (repliesUntilLate > 0 && --repliesUntilLate == 0) replies.push_back(BlockAt(256));
        for (Bytes& reply : Replies(offset)) replies.push_back(std::move(reply));
        return replies;
    }

    std::vector<Bytes> Replies(std::uint32_t offset) {
        switch (answer) {
            case Answer::Refusal:
                return {EncodeAcknowledgement({ReadBlock, false, 112})};
            case Answer::Silence:
                return {};
            case Answer::ShortReply:
                return {Message(ReadBlock | AckFlag, 0, 100)};
            case Answer::Data:
                break;
        }
        return {BlockAt(offset)};
    }

    Bytes BlockAt(std::uint32_t offset) const {
        ReadBlockReply reply;
        reply.wordOffset = namesOffset ? offset : 0;
        reply.storedWords = storedWords >= 0 ? static_cast<std::uint32_t>(storedWords)
                                             : static_cast<std::uint32_t>((stored.size() + 1) / 2);
        // The stored bytes as words, little-endian; a byte past the end reads as zero.
        const auto byteAt = [this](std::size_t at) -> unsigned { return at < stored.size() ? stored[at] : 0; };
        for (std::size_t k = 0; k < BlockWords; ++k) {
            const std::size_t at = 2 * (std::size_t{offset} + k);
            reply.words[k] = static_cast<std::uint16_t>(byteAt(at) | byteAt(at + 1) << 8);
        }
        return EncodeReadBlockReply(reply);
    }

    bool heldBackInReading = false;
    int repliesUntilLate = 0;
};

Bytes Image(const Bytes& compiled, const Bytes& sourceBlock = {}) {
    Bytes image = compiled;
    image.push_back(0xFF);
    if (image.size() % 2) image.push_back(0x00);
    image.insert(image.end(), sourceBlock.begin(), sourceBlock.end());
    const Bytes end = TextBytes("M@Cr0EnD");
    image.insert(image.end(), end.begin(), end.end());
    if (image.size() % 2) image.push_back(0x00);
    return image;
}

Bytes SourceBlock(const Bytes& stream, std::uint32_t statedLength) {
    Bytes block = TextBytes("Z1pSt@Rt");
    block.resize(12);
    PutU32(&block[8], statedLength);
    block.insert(block.end(), stream.begin(), stream.end());
    return block;
}

Bytes Compressed(const Bytes& source) {
    Bytes stream;
    EXPECT_TRUE(CompressSource(source.data(), source.size(), stream));
    return stream;
}

class UploadTest : public TransferTest {
protected:
    void SetUp() override {
        TransferTest::SetUp();
        controller = std::make_unique<PeerController>([this](const Bytes& request) { return store.Respond(request); });
        Connect();
        chosen = folder.File("macro.bas");
        beside = folder.File("macro.c");
    }
    void TearDown() override {
        controller.reset();
        TransferTest::TearDown();
    }

    bool Upload() { return currentController->UploadMacro(wxFileName(chosen)); }

    std::vector<std::uint32_t> RequestedOffsets() {
        std::vector<std::uint32_t> offsets;
        for (const Bytes& request : controller->RequestsOfType(ReadBlock))
            offsets.push_back(DecodeReadBlockRequest(request.data(), request.size()).value().wordOffset);
        return offsets;
    }

    PeerStore store;
    std::unique_ptr<PeerController> controller;
    std::string chosen;
    std::string beside;
};

TEST_F(UploadTest, WritesImageUpToEndMarkerSplitAcrossBlocks) {
    const Bytes compiled(507, 0x3C);  // 0xFF at 507: the end marker spans bytes 508 to 515
    store.stored = Image(compiled);
    WriteFile(chosen, TextBytes("an older macro"));
    EXPECT_TRUE(Upload());
    EXPECT_EQ(ReadFile(chosen), compiled) << "the file as downloaded, without the loader's 0xFF";
    EXPECT_FALSE(FileExists(beside));
    EXPECT_EQ(RequestedOffsets(), (std::vector<std::uint32_t>{0, 256}));
    EXPECT_EQ(window.gaugeRanges, std::vector<int>{21000});
    EXPECT_EQ(window.passes, std::vector<ProgressPass>{ProgressPass::Upload});
    EXPECT_EQ(window.gaugeValues, (std::vector<int>{0, 256 * 21000 / 258, 256 * 21000 / 258}));
    EXPECT_TRUE(window.messages.empty());
}

TEST_F(UploadTest, WritesCarriedSourceBesideAndTheCompiledImageIntoTheChosenFile) {
    const Bytes source = TextBytes("#include \"zarvo_macro.h\"\nvoid Macro(void) { Print(\"hi\"); }\n");
    const Bytes stream = Compressed(source);
    store.stored = Image(Bytes(1500, 0x42), SourceBlock(stream, static_cast<std::uint32_t>(stream.size())));
    WriteFile(chosen, TextBytes("an older macro"));
    EXPECT_TRUE(Upload());
    EXPECT_EQ(ReadFile(chosen), Bytes(1500, 0x42));
    EXPECT_EQ(ReadFile(beside), source);
    // The first two blocks read the same, and this controller names no
    // offsets: the second block's reply could be a copy of the first's, so
    // it is asked again, and the reading that needed it is read once more.
    EXPECT_EQ(RequestedOffsets(), (std::vector<std::uint32_t>{0, 256, 256, 512, 768, 0, 256, 512, 768}));
    EXPECT_TRUE(window.messages.empty());
}

struct ExistingSourceCase {
    const char* name;
    const char* existing;    // the .c beside the chosen file before the upload
    std::vector<int> answers;
    bool asked;
    bool replaced;
};

TEST_F(UploadTest, AnExistingSourceThatDiffersIsReplacedOnlyWhenTheUserSaysSo) {
    const Bytes source = TextBytes("void Macro(void) { Print(\"new\"); }\n");
    const Bytes stream = Compressed(source);
    store.stored = Image(Bytes(700, 0x42), SourceBlock(stream, static_cast<std::uint32_t>(stream.size())));
    const ExistingSourceCase cases[] = {
        {"differs, yes", "a newer local source", {wxYES}, true, true},
        {"differs, no", "a newer local source", {wxNO}, true, false},
        {"the same", "void Macro(void) { Print(\"new\"); }\n", {}, false, true},
    };
    for (const ExistingSourceCase& existing : cases) {
        SCOPED_TRACE(existing.name);
        window.messages.clear();
        window.questions.clear();
        window.answers = existing.answers;
        WriteFile(chosen, TextBytes("an older macro"));
        WriteFile(beside, TextBytes(existing.existing));
        EXPECT_EQ(Upload(), existing.replaced);
        // A question of its own, never a box: the window shows it as its Yes/No box.
        EXPECT_TRUE(window.messages.empty());
        if (existing.asked) {
            ASSERT_EQ(window.questions.size(), 1u);
            EXPECT_EQ(window.questions[0].text, "\"macro.c\" already exists and differs from the source stored with "
                                                "the macro.\nDo you want to replace it?");
            EXPECT_EQ(window.questions[0].caption, "");
            EXPECT_EQ(window.questions[0].kind, OutcomeKind::FileError);
        } else {
            EXPECT_TRUE(window.questions.empty());
        }
        // No keeps both files as they were: the upload writes nothing.
        EXPECT_EQ(ReadFile(beside), existing.replaced ? source : TextBytes(existing.existing));
        EXPECT_EQ(ReadFile(chosen), existing.replaced ? Bytes(700, 0x42) : TextBytes("an older macro"));
    }
}

TEST_F(UploadTest, ChoosingTheSourceFileItselfAsksNothingMore) {
    const Bytes source = TextBytes("int counter;\n");
    const Bytes stream = Compressed(source);
    store.stored = Image(Bytes(30, 0x42), SourceBlock(stream, static_cast<std::uint32_t>(stream.size())));
    chosen = beside;
    WriteFile(chosen, TextBytes("an older source"));
    EXPECT_TRUE(Upload());
    EXPECT_EQ(ReadFile(beside), source);
    EXPECT_TRUE(window.messages.empty());
}

struct ImageSizeCase {
    const char* name;
    std::optional<std::uint16_t> statusWords;  // from the last status reply; nothing: none seen
    long storedWords;                          // in the block replies; -1: the real length
    int sizeChange;                            // words by which the reported size differs from the image
    bool complete;
};

// The end marker's bytes inside the compiled code are data: the image ends
// where the controller's size says, and a size that does not fit the image
// read back means a damaged or cut-short image, never a complete upload.
TEST_F(UploadTest, TheImageEndsWhereTheControllersSizeSays) {
    Bytes compiled(1200, 0x3C);
    const Bytes marker = TextBytes("M@Cr0EnD");
    std::copy(marker.begin(), marker.end(), compiled.begin() + 600);
    store.stored = Image(compiled);
    const auto words = static_cast<std::uint16_t>(store.stored.size() / 2);
    const ImageSizeCase cases[] = {
        {"status size", words, 0, 0, true},
        {"block replies' size", std::nullopt, -1, 0, true},
        {"status size at the cap: the block replies' size", 0xFFFF, -1, 0, true},
        {"status size larger", words, -1, 300, false},
        {"status size smaller", words, -1, -100, false},
        {"block replies' size larger", std::nullopt, -1, 1, false},
    };
    const Bytes& expected = compiled;
    for (const ImageSizeCase& size : cases) {
        SCOPED_TRACE(size.name);
        window.messages.clear();
        WriteFile(chosen, TextBytes("an older macro"));
        store.storedWords = size.storedWords < 0 && !size.statusWords ? words + size.sizeChange : size.storedWords;
        // As the status poll leaves them.
        currentController->statusReplies = size.statusWords ? 1 : 0;
        currentController->macroWords = size.statusWords.value_or(0);
        if (size.statusWords && *size.statusWords != 0xFFFF)
            currentController->macroWords = static_cast<std::uint16_t>(words + size.sizeChange);
        EXPECT_EQ(Upload(), size.complete);
        if (size.complete) {
            EXPECT_TRUE(window.messages.empty());
            EXPECT_EQ(ReadFile(chosen), expected);
        } else {
            EXPECT_EQ(window.MessageTexts(),
                      std::vector<wxString>{"The macro read back does not end where the controller's macro size says.\n"
                                            "It is damaged or cut short; nothing was written."});
            EXPECT_EQ(ReadFile(chosen), TextBytes("an older macro"));
        }
    }
}

struct LateReplyCase {
    const char* name;
    bool namesOffset;
    int lateReadings;
    bool succeeds;
    std::size_t requests;
};

// A late reply taken for the next block shifts the image. Readings that the
// same fault shifts the same way agree on wrong data, so agreement proves
// nothing: a reading counts when nothing doubtful happened in it, or when
// every reply named the offset asked for.
TEST_F(UploadTest, ALateReplyNeverLeadsToWrongDataWritten) {
    Bytes compiled(1800);
    // No two blocks alike, so that no reply is the copy of another.
    for (std::size_t i = 0; i < compiled.size(); ++i) compiled[i] = static_cast<std::uint8_t>(i * 7 + 3 + i / 512);
    store.stored = Image(compiled);  // four blocks
    const LateReplyCase cases[] = {
        {"late in the first reading only", false, 1, true, 5 + 4},
        {"late in every reading", false, 3, false, 3 * 5},
        {"late in every reading, replies naming their offset", true, 3, true, 5},
    };
    for (const LateReplyCase& late : cases) {
        SCOPED_TRACE(late.name);
        controller.reset();
        store.namesOffset = late.namesOffset;
        store.lateReadings = late.lateReadings;
        controller = std::make_unique<PeerController>([this](const Bytes& request) { return store.Respond(request); });
        window.messages.clear();
        WriteFile(chosen, TextBytes("an older macro"));
        EXPECT_EQ(Upload(), late.succeeds);
        EXPECT_EQ(ReadFile(chosen), late.succeeds ? compiled : TextBytes("an older macro"));
        EXPECT_EQ(window.MessageTexts(),
                  late.succeeds ? std::vector<wxString>{}
                                : std::vector<wxString>{"The macro read back came back different each time.\n"
                                                        "Nothing was written; please try again."});
        EXPECT_EQ(RequestedOffsets().size(), late.requests);
    }
}

TEST_F(UploadTest, ImageStartingWithEndMarkerGivesEmptyFile) {
    store.stored = TextBytes("M@Cr0EnD");
    WriteFile(chosen, TextBytes("an older macro"));
    EXPECT_TRUE(Upload());
    EXPECT_TRUE(FileExists(chosen));
    EXPECT_EQ(ReadFile(chosen), Bytes{});
    EXPECT_EQ(window.gaugeValues, (std::vector<int>{0, 0}));
}

TEST_F(UploadTest, StoredLengthOfZeroLeavesGaugeAlone) {
    store.stored = Image(Bytes(1000, 0x11));
    store.storedWords = 0;
    EXPECT_TRUE(Upload());
    EXPECT_EQ(ReadFile(chosen), Bytes(1000, 0x11));
    EXPECT_EQ(window.gaugeValues, std::vector<int>{0});
}

struct FailureCase {
    const char* name;
    PeerStore::Answer answer;
    const char* text;
    long icon;
};

TEST_F(UploadTest, FailedReadLeavesExistingFileAsItWas) {
    const FailureCase cases[] = {
        {"refusal", PeerStore::Answer::Refusal, "Error Receiving Data. Please try again", wxICON_ERROR},
        {"silence", PeerStore::Answer::Silence, "No Response from Device. Please try again", wxICON_WARNING},
        // A positive reply without a whole block is no data: the wait runs out.
        {"short reply", PeerStore::Answer::ShortReply, "No Response from Device. Please try again", wxICON_WARNING},
    };
    store.stored = Image(Bytes(100, 0x11));
    for (const FailureCase& failure : cases) {
        SCOPED_TRACE(failure.name);
        store.answer = failure.answer;
        window.messages.clear();
        WriteFile(chosen, TextBytes("an older macro"));
        EXPECT_FALSE(Upload());
        ASSERT_EQ(window.MessageTexts(), std::vector<wxString>{failure.text});
        EXPECT_EQ(window.messages[0].style, wxOK | failure.icon);
        EXPECT_EQ(window.messages[0].caption, "");
        EXPECT_TRUE(window.messages[0].parented);
        EXPECT_EQ(ReadFile(chosen), TextBytes("an older macro"));
    }
    // Nothing is left behind but the file itself.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST_F(UploadTest, DamagedImagesWriteNothing) {
    const Bytes stream = Compressed(TextBytes("int counter;\n"));
    const auto length = static_cast<std::uint32_t>(stream.size());
    const Bytes damagedImages[] = {
        Image(Bytes(10, 1), SourceBlock(stream, length + 100)),            // runs past the end marker
        Image(Bytes(10, 1), SourceBlock(Bytes(stream.size(), 7), length)),  // does not inflate
    };
    for (const Bytes& image : damagedImages) {
        store.stored = image;
        window.messages.clear();
        WriteFile(chosen, TextBytes("an older macro"));
        EXPECT_FALSE(Upload());
        ASSERT_EQ(window.messages.size(), 1u);
        EXPECT_EQ(window.messages[0].text, "The source stored with the macro is damaged.\nNothing was written.");
        EXPECT_EQ(ReadFile(chosen), TextBytes("an older macro"));
        EXPECT_FALSE(FileExists(beside));
    }
}

TEST_F(UploadTest, MissingEndMarkerStopsAtBufferEnd) {
    store.stored = Bytes(200000, 0x5A);
    EXPECT_FALSE(Upload());
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_TRUE(window.messages[0].text.StartsWith("No end of macro found"));
    // 256 whole blocks and the one that fills the last 50 bytes. Every block
    // reads the same and this controller names no offsets: the second block
    // is asked again, and the reading that needed it is read once more.
    EXPECT_EQ(RequestedOffsets().size(), 257u + 1u + 257u);
    EXPECT_EQ(RequestedOffsets().back(), 256u * 256u);
    EXPECT_FALSE(FileExists(chosen));
}

TEST_F(UploadTest, FindsEndMarkerInTheBuffersLastBytes) {
    // The largest image there is: the marker ends at the buffer's last byte.
    store.stored = Image(Bytes(MacroImageSize - 9, 0x21));
    ASSERT_EQ(store.stored.size(), MacroImageSize);
    EXPECT_TRUE(Upload());
    EXPECT_EQ(ReadFile(chosen), Bytes(MacroImageSize - 9, 0x21));
    EXPECT_EQ(window.gaugeValues.back(), 21000 * 65536 / 65561);
}

TEST_F(UploadTest, RefusesFileThatCannotBeWritten) {
    chosen = folder.File("no such folder/macro.bas");
    EXPECT_FALSE(Upload());
    EXPECT_EQ(window.MessageTexts(), std::vector<wxString>{"Error opening file to write"});
    EXPECT_TRUE(controller->Requests().empty());
}

}  // namespace
