// The codec against bytes written out by hand from the controller's datagram
// layouts: each message's encoding must give exactly these bytes, and these
// bytes must decode into the fields they were written from. A misreading of
// a layout shared by the loader and the simulator shows here.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>

#include "link/discovery_message.h"
#include "link/flash_message.h"
#include "link/mem_specs_message.h"
#include "link/message.h"
#include "link/status_message.h"
#include "platform/ipv4_text.h"

namespace {

// The bytes given, then zeros up to the size: a datagram's table as its layout reads.
Datagram Table(std::initializer_list<std::uint8_t> bytes, std::size_t size) {
    Datagram datagram(bytes);
    // The size must not be below the number of bytes given, since resize would then cut the table
    // short without a word. An empty list gives a datagram of zeros.
    datagram.resize(size, 0);
    return datagram;
}

// The same bytes with one written at an offset further on.
Datagram With(Datagram datagram, std::size_t at, std::initializer_list<std::uint8_t> bytes) {
    // The checked access throws when an offset lies past the end, so a wrong offset fails the test
    // instead of growing the datagram. The datagram is taken by value, which leaves the caller's
    // table as it was and lets calls nest.
    for (std::uint8_t byte : bytes) datagram.at(at++) = byte;
    return datagram;
}

}  // namespace

TEST(MessageCodec, ShortRequestsAreMagicTypeAndAZeroValue) {
    struct Case {
        std::uint32_t msgType;
        Datagram bytes;
    };
    // Fields are little-endian: BB 21 43 AA is the magic 0xAA4321BB, and 91 90 00 00 is the type
    // 0x9091.
    const Case cases[] = {
        {Discover, {0xBB, 0x21, 0x43, 0xAA, 0x91, 0x90, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {StatusQuery, {0xBB, 0x21, 0x43, 0xAA, 0xD4, 0x70, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {StartMacro, {0xBB, 0x21, 0x43, 0xAA, 0xCA, 0x70, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {StopMacro, {0xBB, 0x21, 0x43, 0xAA, 0xB6, 0x70, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {DownloadEnd, {0xBB, 0x21, 0x43, 0xAA, 0x99, 0x90, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.msgType);
        EXPECT_EQ(c.bytes, EncodeShortMessage({c.msgType}));
        const auto decoded = DecodeShortMessage(c.bytes.data(), c.bytes.size());
        ASSERT_TRUE(decoded);
        EXPECT_EQ(c.msgType, decoded->msgType);
        EXPECT_EQ(0u, decoded->value);
        const auto head = DecodeHead(c.bytes.data(), c.bytes.size());
        ASSERT_TRUE(head);
        // DecodeHead takes any bytes that are long enough, as the last test shows with 0xFF
        // throughout, so the magic has to be asked for separately.
        EXPECT_TRUE(head->HasMagic());
    }
}

TEST(MessageCodec, AcknowledgementsCarryTheFlagAndTheResultCode) {
    struct Case {
        Acknowledgement fields;
        Datagram bytes;
    };
    // The flag goes into the top byte of the type: StartMacro, 0x70CA, becomes 0x400070CA when
    // accepted and 0x600070CA when refused. The second case is a refusal with code 0, so the code
    // cannot stand in for the flag. The code 0x01020374 has four different bytes, which shows any
    // that are lost or swapped.
    const Case cases[] = {
        {{StartMacro, true, 0}, {0xBB, 0x21, 0x43, 0xAA, 0xCA, 0x70, 0x00, 0x40, 0x00, 0x00, 0x00, 0x00}},
        {{StartMacro, false, 0}, {0xBB, 0x21, 0x43, 0xAA, 0xCA, 0x70, 0x00, 0x60, 0x00, 0x00, 0x00, 0x00}},
        {{StopMacro, true, 0}, {0xBB, 0x21, 0x43, 0xAA, 0xB6, 0x70, 0x00, 0x40, 0x00, 0x00, 0x00, 0x00}},
        {{SetAutorun, true, 0}, {0xBB, 0x21, 0x43, 0xAA, 0xA2, 0x70, 0x00, 0x40, 0x00, 0x00, 0x00, 0x00}},
        {{DownloadStart, true, 0}, {0xBB, 0x21, 0x43, 0xAA, 0x95, 0x90, 0x00, 0x40, 0x00, 0x00, 0x00, 0x00}},
        {{DownloadBlock, false, 112}, {0xBB, 0x21, 0x43, 0xAA, 0x97, 0x90, 0x00, 0x60, 0x70, 0x00, 0x00, 0x00}},
        {{DownloadEnd, false, 0x01020374}, {0xBB, 0x21, 0x43, 0xAA, 0x99, 0x90, 0x00, 0x60, 0x74, 0x03, 0x02, 0x01}},
        {{ReadBlock, false, 113}, {0xBB, 0x21, 0x43, 0xAA, 0x9C, 0x90, 0x00, 0x60, 0x71, 0x00, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields.requestType);
        EXPECT_EQ(c.bytes, EncodeAcknowledgement(c.fields));
        const auto decoded = DecodeAcknowledgement(c.bytes.data(), c.bytes.size(), c.fields.requestType);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(c.fields.positive, decoded->positive);
        EXPECT_EQ(c.fields.resultCode, decoded->resultCode);
        // The answer to another request, or one of another length, is no acknowledgement of this one.
        EXPECT_FALSE(DecodeAcknowledgement(c.bytes.data(), c.bytes.size(), c.fields.requestType ^ 0x1));
        // One byte too many is enough to refuse it. This keeps a ReadBlock reply, whose 528 bytes
        // open with the same type and flag as a positive acknowledgement, from being taken for
        // one.
        Datagram longer = c.bytes;
        longer.push_back(0);
        EXPECT_FALSE(DecodeAcknowledgement(longer.data(), longer.size(), c.fields.requestType));
    }
    // A request's own type is no answer to it.
    const Datagram request = EncodeShortMessage({DownloadEnd});
    // Length and type both fit here; what is missing is the flag in the top byte, which is still
    // zero.
    EXPECT_FALSE(DecodeAcknowledgement(request.data(), request.size(), DownloadEnd));
}

TEST(MessageCodec, DiscoverReplyNamesAddressHardwareSerialAndMac) {
    // Two byte orders meet in this record: the address and the MAC stand in the order they are
    // written, while the hardware word and the serial number are little-endian. The list holds 30
    // bytes, and the padding to 32 supplies the last two.
    const Datagram bytes = Table({0xBB, 0x21, 0x43, 0xAA, 0x91, 0x90, 0x00, 0x40,  // magic, Discover | AckFlag
                                  0x0A, 0x01, 0x02, 0x03,                          // 10.1.2.3, first octet first
                                  0x07, 0x00, 0x05, 0x00,                          // hardware word 0x00050007
                                  0x78, 0x56, 0x34, 0x12,                          // serial 0x12345678
                                  0x00, 0x00, 0x00, 0x00,                          // reserved
                                  0x02, 0x00, 0x5E, 0x10, 0xFF, 0x01},             // MAC, then two reserved
                                 32);
    DiscoverRecord fields;
    fields.address = platform::ParseIpv4("10.1.2.3");
    fields.hardwareWord = 0x00050007;
    fields.serialNumber = 0x12345678;
    fields.mac = {0x02, 0x00, 0x5E, 0x10, 0xFF, 0x01};
    EXPECT_EQ(bytes, EncodeDiscoverReply(fields));

    const auto decoded = DecodeDiscoverReply(bytes.data(), bytes.size());
    ASSERT_TRUE(decoded);
    // Compared as text, so the check does not depend on how the address is laid out inside its
    // integer.
    EXPECT_EQ("10.1.2.3", platform::FormatIpv4(decoded->address));
    EXPECT_EQ(0x00050007u, decoded->hardwareWord);
    EXPECT_EQ(0x12345678u, decoded->serialNumber);
    EXPECT_EQ(fields.mac, decoded->mac);

    // Cut short, without the magic, or not a positive reply: no reply at all.
    EXPECT_FALSE(DecodeDiscoverReply(bytes.data(), 31));
    // The altered copy is a temporary that lives to the end of the full expression, so its data
    // stays valid during the call.
    EXPECT_FALSE(DecodeDiscoverReply(With(bytes, 0, {0xBC}).data(), 32));
    // Byte 7 is the top byte of the type, so 0x60 turns AckFlag into NackFlag and leaves the rest
    // of the record intact.
    EXPECT_FALSE(DecodeDiscoverReply(With(bytes, 7, {0x60}).data(), 32));
    // The bare request fails twice over: it carries no flag and has 12 bytes instead of 32.
    EXPECT_FALSE(DecodeDiscoverReply(EncodeShortMessage({Discover}).data(), ShortMessageSize));
}

TEST(MessageCodec, StatusReplyHoldsValuesMacroAndFlags) {
    // Registers start at byte 8 and take four bytes each, so register 7 lies at 8 + 4 * 7 = 36 and
    // the floats follow at 40. The time fills bytes 72 to 75, the word count has just two bytes,
    // 76 and 77, and the flags are byte 78, the last of 79.
    const Datagram bytes = With(With(With(With(Table({0xBB, 0x21, 0x43, 0xAA, 0xD4, 0x70, 0x00, 0x40,  // StatusQuery | AckFlag
                                                      0x01, 0x00, 0x00, 0x00,                          // register 0: 1
                                                      0xFE, 0xFF, 0xFF, 0xFF},                         // register 1: -2
                                                     79),
                                               36, {0x78, 0x56, 0x34, 0x12}),  // register 7: 0x12345678
                                          40, {0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x20, 0xC0}),  // 1.0, -2.5
                                     72, {0x00, 0x10, 0x5E, 0x5F, 0x34, 0x12}),  // time 0x5F5E1000, 0x1234 words
                                78, {0x05});                                     // running and enabled
    // What is not set below has to start as zero or false, because the bytes it is compared with
    // are zero there.
    StatusReport report;
    report.debugRegisters[0] = 1;
    report.debugRegisters[1] = -2;
    report.debugRegisters[7] = 0x12345678;
    // Both numbers are exact in binary, 1.0 as 0x3F800000 and -2.5 as 0xC0200000, so plain
    // equality holds after decoding.
    report.debugFloats[0] = 1.0f;
    report.debugFloats[1] = -2.5f;
    report.macroTime = 0x5F5E1000;
    report.macroWords = 0x1234;
    // Running is bit 0, autorun bit 1 and enabled bit 2; with autorun left false the byte is 1 + 4
    // = 0x05.
    report.running = true;
    report.enabled = true;
    EXPECT_EQ(bytes, EncodeStatusReply(report));

    const auto decoded = DecodeStatusReply(bytes.data(), bytes.size());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(report.debugRegisters, decoded->debugRegisters);
    EXPECT_EQ(report.debugFloats, decoded->debugFloats);
    EXPECT_EQ(0x5F5E1000u, decoded->macroTime);
    EXPECT_EQ(0x1234u, decoded->macroWords);
    EXPECT_TRUE(decoded->running);
    EXPECT_FALSE(decoded->autorun);
    EXPECT_TRUE(decoded->enabled);

    // Only the three low bits of the flag byte count.
    const auto autorunOnly = DecodeStatusReply(With(bytes, 78, {0xFA}).data(), 79);
    ASSERT_TRUE(autorunOnly);
    // 0xFA is 1111 1010 in binary: of the low three bits just bit 1 is set, and the five above it
    // must not disturb the result.
    EXPECT_FALSE(autorunOnly->running);
    EXPECT_TRUE(autorunOnly->autorun);
    EXPECT_FALSE(autorunOnly->enabled);
    // Without the flag byte nothing can be trusted.
    EXPECT_FALSE(DecodeStatusReply(bytes.data(), 78));
    // A null pointer with length zero has to be turned down by its length, before a byte is read.
    EXPECT_FALSE(DecodeStatusReply(nullptr, 0));
}

TEST(MessageCodec, DeviceTextIsItsLengthThenTheText) {
    // The length is a 16-bit field at bytes 8 and 9 and the text starts at byte 10, with no
    // terminating zero: 10 + 3 = 13 bytes.
    const Datagram bytes = {0xBB, 0x21, 0x43, 0xAA, 0xDE, 0x70, 0x00, 0x00, 0x03, 0x00, 'H', 'i', '\n'};
    EXPECT_EQ(bytes, EncodeDeviceText("Hi\n"));
    EXPECT_EQ(std::string("Hi\n"), DecodeDeviceText(bytes.data(), bytes.size()).value());

    // A stated length beyond the datagram gives what arrived; one short of it gives as many as stated.
    const Datagram overstated = With(bytes, 8, {0x2C, 0x01});
    // 2C 01 states 300 characters while 3 have arrived, so the smaller number decides.
    EXPECT_EQ(std::string("Hi\n"), DecodeDeviceText(overstated.data(), overstated.size()).value());
    const Datagram understated = With(bytes, 8, {0x01, 0x00});
    EXPECT_EQ(std::string("H"), DecodeDeviceText(understated.data(), understated.size()).value());
    // An empty text is still a message and decodes to an empty string. The nine bytes below cut
    // the length field in half and give no value at all.
    const Datagram empty = {0xBB, 0x21, 0x43, 0xAA, 0xDE, 0x70, 0x00, 0x00, 0x00, 0x00};
    EXPECT_EQ(empty, EncodeDeviceText(""));
    EXPECT_EQ(std::string(), DecodeDeviceText(empty.data(), empty.size()).value());
    EXPECT_FALSE(DecodeDeviceText(bytes.data(), 9));
}

TEST(MessageCodec, SetAutorunCarriesItsSettingInByte24) {
    // Bytes 8 to 23 stay zero in both requests, so the two differ in byte 24 alone.
    const Datagram on = With(Table({0xBB, 0x21, 0x43, 0xAA, 0xA2, 0x70, 0x00, 0x00}, 32), 24, {0x01});
    const Datagram off = Table({0xBB, 0x21, 0x43, 0xAA, 0xA2, 0x70, 0x00, 0x00}, 32);
    EXPECT_EQ(on, EncodeSetAutorun(true));
    EXPECT_EQ(off, EncodeSetAutorun(false));
    // The decoder returns an optional, so comparing it with true or false also demands that a
    // value is there. A plain EXPECT_FALSE would take a decoded false and a failed decoding for
    // the same thing.
    EXPECT_EQ(true, DecodeSetAutorun(on.data(), on.size()));
    EXPECT_EQ(false, DecodeSetAutorun(off.data(), off.size()));
    // The setting is the last byte needed: with 25 bytes index 24 exists and the rest of the
    // record may be missing, while with 24 it is just out of reach.
    EXPECT_EQ(true, DecodeSetAutorun(on.data(), 25));
    EXPECT_FALSE(DecodeSetAutorun(on.data(), 24));
}

TEST(MessageCodec, MemSpecsAsksWithNothingAndIsAnsweredWithTheWindows) {
    // The request is filled up to 32 bytes although it says nothing beyond its type, 0xB18C.
    EXPECT_EQ(Table({0xBB, 0x21, 0x43, 0xAA, 0x8C, 0xB1, 0x00, 0x00}, 32), EncodeMemSpecsRequest());

    // Five 32-bit fields follow the head from byte 8 and end at byte 28; the remaining 52 bytes
    // are zero. The origins and lengths are all different, so swapped windows would show.
    const Datagram bytes = Table({0xBB, 0x21, 0x43, 0xAA, 0x8C, 0xB1, 0x00, 0x40,  // MemSpecs | AckFlag
                                  0x00, 0x40, 0x01, 0x9D,                          // program origin 0x9D014000
                                  0x00, 0x60, 0x00, 0x00,                          // program length 0x6000
                                  0x00, 0x00, 0x01, 0xA0,                          // data origin 0xA0010000
                                  0x00, 0x20, 0x00, 0x00,                          // data length 0x2000
                                  0x1A, 0x00, 0x00, 0x00},                         // layout version 26
                                 80);
    const MemSpecsRecord record{true, 0x9D014000, 0x6000, 0xA0010000, 0x2000, 26};
    EXPECT_EQ(bytes, EncodeMemSpecsReply(record));
    const auto decoded = DecodeMemSpecsReply(bytes.data(), bytes.size());
    ASSERT_TRUE(decoded);
    EXPECT_TRUE(decoded->positive);
    EXPECT_EQ(0x9D014000u, decoded->programOrigin);
    EXPECT_EQ(0x6000u, decoded->programLength);
    EXPECT_EQ(0xA0010000u, decoded->dataOrigin);
    EXPECT_EQ(0x2000u, decoded->dataLength);
    EXPECT_EQ(26u, decoded->specVersion);

    // A refusal differs from a grant in byte 7 alone and keeps the windows. Here the decoder
    // returns a record with positive false, where the discovery and block decoders return nothing,
    // so callers have to look at the field and not just at whether a value came.
    const Datagram refused = With(bytes, 7, {0x60});
    MemSpecsRecord refusal = record;
    refusal.positive = false;
    EXPECT_EQ(refused, EncodeMemSpecsReply(refusal));
    EXPECT_FALSE(DecodeMemSpecsReply(refused.data(), refused.size())->positive);
    EXPECT_FALSE(DecodeMemSpecsReply(bytes.data(), 79));
}

TEST(MessageCodec, DownloadStartAnnouncesKindWordsChecksumAndTime) {
    const Datagram bytes = Table({0xBB, 0x21, 0x43, 0xAA, 0x95, 0x90, 0x00, 0x00,  // DownloadStart
                                  0x0A, 0x20, 0x24, 0x04,                          // C macro kind 0x0424200A
                                  0x02, 0x01, 0x00, 0x00,                          // 0x102 words
                                  0xEF, 0xBE, 0xAD, 0xDE,                          // checksum 0xDEADBEEF
                                  0xFF, 0xFF, 0xFF, 0xFF},                         // no file time
                                 32);
    // The four values are all different and follow the order of the datagram, so two fields
    // exchanged on the way would show in the bytes.
    EXPECT_EQ(bytes, EncodeDownloadStart({CMacroKind, 0x102, 0xDEADBEEF, 0xFFFFFFFF}));
    const auto decoded = DecodeDownloadStart(bytes.data(), bytes.size());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(CMacroKind, decoded->kind);
    EXPECT_EQ(0x102u, decoded->wordCount);
    EXPECT_EQ(0xDEADBEEFu, decoded->checksum);
    EXPECT_EQ(0xFFFFFFFFu, decoded->fileTime);

    // The two kinds differ in their lowest byte: 0x09 in place of 0x0A makes 0x0424200A into
    // 0x04242009.
    const Datagram basic = With(bytes, 8, {0x09});
    EXPECT_EQ(basic, EncodeDownloadStart({BasicMacroKind, 0x102, 0xDEADBEEF, 0xFFFFFFFF}));
    EXPECT_FALSE(DecodeDownloadStart(bytes.data(), 31));
}

TEST(MessageCodec, DownloadBlockIsNumberCountAndTheWordsLittleEndian) {
    // The words start at byte 16, after head, number and count, so 256 of them end at 16 + 2 * 256
    // = 528. A block with two words is just as long, its unused words being zero.
    const Datagram bytes = Table({0xBB, 0x21, 0x43, 0xAA, 0x97, 0x90, 0x00, 0x00,  // DownloadBlock
                                  0x01, 0x00, 0x00, 0x00,                          // block 1
                                  0x02, 0x00, 0x00, 0x00,                          // two words
                                  0xB2, 0xA1, 0xD4, 0xC3},                         // 0xA1B2, 0xC3D4
                                 528);
    DownloadBlockRequest block;
    block.blockNumber = 1;
    block.wordCount = 2;
    block.words[0] = 0xA1B2;
    block.words[1] = 0xC3D4;
    EXPECT_EQ(bytes, EncodeDownloadBlock(block));

    // Word 255 lies at 16 + 2 * 255 = 526, the last two bytes of the block.
    const Datagram last = With(With(bytes, 8, {0x81}), 526, {0x34, 0x12});  // block 0x81, last word 0x1234
    const auto decoded = DecodeDownloadBlock(last.data(), last.size());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(0x81u, decoded->blockNumber);
    EXPECT_EQ(2u, decoded->wordCount);
    EXPECT_EQ(0xA1B2u, decoded->words[0]);
    EXPECT_EQ(0xC3D4u, decoded->words[1]);
    // The count says two, yet all the words are decoded; it is for the reader of the block to stop
    // at wordCount.
    EXPECT_EQ(0x1234u, decoded->words[255]);
    // A block is all of its 528 bytes.
    EXPECT_FALSE(DecodeDownloadBlock(bytes.data(), 527));
    // Zeros are enough here, since this decoder goes by length: the last test has it accept 528
    // bytes of 0xFF.
    const Datagram longer = Table({}, 529);
    EXPECT_FALSE(DecodeDownloadBlock(longer.data(), longer.size()));
}

TEST(MessageCodec, ReadBlockAsksForAnOffsetAndIsAnsweredWithTheWords) {
    const Datagram request = Table({0xBB, 0x21, 0x43, 0xAA, 0x9C, 0x90, 0x00, 0x00,  // ReadBlock
                                    0x00, 0x01, 0x00, 0x00,                          // from word 0x100
                                    0x00, 0x01, 0x00, 0x00},                         // 256 words
                                   32);
    // The caller gives just the offset, and the count of 256 is filled in without being asked for.
    // The offset counts words, not bytes, so 0x100 is the start of the second block.
    EXPECT_EQ(request, EncodeReadBlockRequest({0x100}));
    const auto asked = DecodeReadBlockRequest(request.data(), request.size());
    ASSERT_TRUE(asked);
    EXPECT_EQ(0x100u, asked->wordOffset);
    EXPECT_EQ(256u, asked->wordCount);
    EXPECT_FALSE(DecodeReadBlockRequest(request.data(), 31));

    // The field after the offset differs from the request's: it tells how many words are stored in
    // all, 0x300 or three blocks, and not how many this reply brings. The words again start at
    // byte 16.
    const Datagram reply = With(Table({0xBB, 0x21, 0x43, 0xAA, 0x9C, 0x90, 0x00, 0x40,  // ReadBlock | AckFlag
                                       0x00, 0x01, 0x00, 0x00,                          // word 0x100
                                       0x00, 0x03, 0x00, 0x00,                          // 0x300 words stored
                                       0x5A, 0x4D},                                     // 0x4D5A
                                      528),
                                526, {0xFF, 0xEE});  // word 255: 0xEEFF
    ReadBlockReply fields;
    fields.wordOffset = 0x100;
    fields.storedWords = 0x300;
    fields.words[0] = 0x4D5A;
    fields.words[255] = 0xEEFF;
    EXPECT_EQ(reply, EncodeReadBlockReply(fields));
    const auto decoded = DecodeReadBlockReply(reply.data(), reply.size());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(0x100u, decoded->wordOffset);
    EXPECT_EQ(0x300u, decoded->storedWords);
    EXPECT_EQ(fields.words, decoded->words);

    // Short, long or refused: no block. A refusal is an acknowledgement.
    EXPECT_FALSE(DecodeReadBlockReply(reply.data(), 527));
    // Magic, type and flag are right this time, so the one byte beyond 528 is the reason for the
    // refusal.
    const Datagram longer = With(Table({}, 529), 0, {0xBB, 0x21, 0x43, 0xAA, 0x9C, 0x90, 0x00, 0x40});
    EXPECT_FALSE(DecodeReadBlockReply(longer.data(), longer.size()));
    const Datagram refusal = {0xBB, 0x21, 0x43, 0xAA, 0x9C, 0x90, 0x00, 0x60, 0x70, 0x00, 0x00, 0x00};
    EXPECT_FALSE(DecodeReadBlockReply(refusal.data(), refusal.size()));
    // The same twelve bytes that are no block are a valid acknowledgement, so reading a reply in
    // full takes both decoders: the second yields the code 0x70, which is 112.
    const auto refused = DecodeAcknowledgement(refusal.data(), refusal.size(), ReadBlock);
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->positive);
    EXPECT_EQ(112u, refused->resultCode);
}

// With all bits set the type is 0xFFFFFFFF and the magic is wrong. Decoders that look at either
// must refuse at each length, and those that go by length alone must start to accept exactly at
// their minimum, which pins both kinds down in one sweep.
TEST(MessageCodec, DecodersTakeAnyDatagramWithoutReadingPastIt) {
    // Every length up to a block and one more, each buffer exactly that long
    // (AddressSanitizer sees a read past it), all bytes set.
    for (std::size_t length = 0; length <= BlockMessageSize + 1; ++length) {
        // At length zero the vector is empty and its data pointer may be null, so that round also
        // covers a decoder that reads before it checks.
        const Datagram datagram(length, 0xFF);
        const std::uint8_t* bytes = datagram.data();
        EXPECT_EQ(length >= MessageHeadSize, DecodeHead(bytes, length).has_value());
        EXPECT_EQ(length >= ShortMessageSize, DecodeShortMessage(bytes, length).has_value());
        // Length 12 would fit, but the type with its flags does not match ReadBlock.
        EXPECT_FALSE(DecodeAcknowledgement(bytes, length, ReadBlock));
        EXPECT_FALSE(DecodeDiscoverReply(bytes, length));
        EXPECT_EQ(length >= StatusReplySize, DecodeStatusReply(bytes, length).has_value());
        // Ten is the head's 8 bytes and the 2 of the length field. That field reads 0xFFFF, so the
        // decoder is told of 65535 characters and has to stop at those that are there.
        EXPECT_EQ(length >= 10, DecodeDeviceText(bytes, length).has_value());
        EXPECT_EQ(length > 24, DecodeSetAutorun(bytes, length).has_value());
        EXPECT_EQ(length >= MemSpecsReplySize, DecodeMemSpecsReply(bytes, length).has_value());
        EXPECT_EQ(length >= RequestRecordSize, DecodeDownloadStart(bytes, length).has_value());
        // A block must have its exact length, while the request records around it accept trailing
        // bytes: at 529 this one refuses and they still decode.
        EXPECT_EQ(length == BlockMessageSize, DecodeDownloadBlock(bytes, length).has_value());
        EXPECT_EQ(length >= RequestRecordSize, DecodeReadBlockRequest(bytes, length).has_value());
        // At 528 bytes the length is right, so there the refusal rests on the contents of the
        // head.
        EXPECT_FALSE(DecodeReadBlockReply(bytes, length));
    }
}
