// DeviceSocket against a real peer on loopback: opening, the acknowledgement
// wait and the record wait, with the messages the user sees.
#include <gtest/gtest.h>
#include <wx/defs.h>

#include "link/byte_order.h"
#include "link/device_socket.h"
#include "link/protocol.h"
#include "support/peer_socket.h"
#include "support/recording_window.h"
#include "support/system_traits.h"

namespace {

// The wait that runs out and the wait on a socket that never bound are both held to this one text.
const char* const NoResponse = "No Response from Device. Please try again";

// Each test gets a fresh window, peer and socket. A failed open in SetUp is fatal, so the test's
// body does not run on an unbound socket.
class DeviceSocketTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(socket.Open("127.0.0.1")); }

    // The peer learns the socket's address from a request, then answers it.
    void Request(std::uint32_t msgType) {
        const Bytes request = Message(msgType);
        // A failed assertion leaves just this helper, not the test that called it: the test goes
        // on with the failure recorded.
        ASSERT_TRUE(socket.Send(request.data(), request.size(), "127.0.0.1"));
        ASSERT_EQ(peer.Receive(), request);
    }

    RecordingWindow window;
    PeerSocket peer;
    // Must stay below window: members are constructed in this order and destroyed in reverse, so
    // the window handed over here exists for as long as the socket does.
    DeviceSocket socket{window};
    // No reply in these tests carries this value, so a code that matches the expected one was
    // written by the wait.
    std::uint32_t code = 0xDEADBEEF;
};

TEST_F(DeviceSocketTest, OpenBindsTheAdapterAndFindsItsBroadcastAddress) {
    ZARVO_SKIP_WITHOUT_LOOPBACK_ADAPTER();
    EXPECT_TRUE(socket.handle.IsValid());
    EXPECT_NE(socket.handle.LocalPort(), 0);
    EXPECT_EQ(socket.adapterAddress, "127.0.0.1");
    // The loopback adapter's mask covers the first octet, so the three others become 255.
    EXPECT_EQ(socket.BroadcastAddress(), "127.255.255.255");

    DeviceSocket unlisted(window);  // bindable, but not an adapter of the table
    EXPECT_TRUE(unlisted.Open("127.0.0.2"));
    // Binding does not need an entry in the adapter table, but the broadcast address does; without
    // one it reads as all zeros.
    EXPECT_EQ(unlisted.BroadcastAddress(), "0.0.0.0");
    // Opened again on another adapter, it names that adapter's.
    EXPECT_TRUE(unlisted.Open("127.0.0.1"));
    EXPECT_EQ(unlisted.BroadcastAddress(), "127.255.255.255");
}

TEST_F(DeviceSocketTest, SendGoesToTheControllerPort) {
    const Bytes request = Message(StatusQuery);
    EXPECT_TRUE(socket.Send(request.data(), request.size(), "127.0.0.1"));
    EXPECT_EQ(peer.Receive(), request);
    EXPECT_EQ(peer.lastSenderPort, socket.handle.LocalPort());
}

TEST_F(DeviceSocketTest, WaitForAckTellsPositiveFromNegativeReplies) {
    struct Case {
        std::uint32_t flag;
        std::uint32_t value;
        int result;
    };
    // The outcome hangs on the flag and not on the value: all ones with AckFlag is still positive,
    // and 116 comes back unchanged beside the negative result.
    for (const Case& reply : {Case{AckFlag, 0, PositiveReply}, Case{NackFlag, 116, NegativeReply},
                              Case{AckFlag, 0xFFFFFFFF, PositiveReply}}) {
        Request(DownloadStart);
        peer.Reply(Message(DownloadStart | reply.flag, reply.value));
        EXPECT_EQ(socket.WaitForAck(DownloadStart, 1000, &code), reply.result);
        EXPECT_EQ(code, reply.value);
    }
    // A refusal is an answer too, so it is reported through the result and the code without a
    // message.
    EXPECT_TRUE(window.messages.empty());
}

TEST_F(DeviceSocketTest, WaitForAckDropsRepliesForOtherRequests) {
    // The replies are numbered 1 to 6, so a wrong code at the end tells which of them was taken by
    // mistake.
    Request(DownloadBlock);
    peer.Reply(Message(DownloadStart | AckFlag, 1));        // another code
    // NackFlag is 0x60000000, bits 30 and 29 together, so bit 29 means a refusal just when bit 30
    // is set with it.
    peer.Reply(Message(DownloadBlock | 0x20000000u, 2));    // bit 29 alone is no flag
    peer.Reply(Message(DownloadBlock, 3));                  // no flag at all
    peer.Reply(Message(DownloadBlock | AckFlag, 4, 13));    // longer than an acknowledgement
    peer.Reply(Message(DownloadBlock | NackFlag, 5, 8));    // shorter than one
    peer.Reply(Message(DownloadBlock | AckFlag, 6));
    EXPECT_EQ(socket.WaitForAck(DownloadBlock, 2000, &code), PositiveReply);
    EXPECT_EQ(code, 6u);
}

TEST_F(DeviceSocketTest, WaitForAckWithPollCountZeroTakesAWaitingReply) {
    Request(DownloadEnd);
    peer.Reply(Message(DownloadEnd | AckFlag, 7));
    peer.Receive(100);  // let the reply arrive before the single attempt
    // A count of zero still makes one attempt to receive, so a reply that is already there is not
    // missed.
    EXPECT_EQ(socket.WaitForAck(DownloadEnd, 0, &code), PositiveReply);
    EXPECT_EQ(code, 7u);
}

TEST_F(DeviceSocketTest, WaitForAckWithoutAReplyTellsTheUserOnce) {
    // No request went out, so neither wait can be answered. Two calls must give two messages,
    // whether they poll 0 or 20 times.
    EXPECT_EQ(socket.WaitForAck(DownloadEnd, 0, &code), NoReply);
    EXPECT_EQ(socket.WaitForAck(DownloadEnd, 20, &code), NoReply);
    ASSERT_EQ(window.messages.size(), 2u);
    for (const RecordedMessage& message : window.messages) {
        EXPECT_EQ(message.text, NoResponse);
        EXPECT_EQ(message.caption, "Message");
        EXPECT_EQ(message.style, wxOK | wxCENTRE);
        EXPECT_FALSE(message.parented);
    }
}

TEST(DeviceSocketOpen, AnAddressThatCannotBeBoundLeavesNoSocket) {
    if (RunningUnderWine()) GTEST_SKIP() << "Wine binds an address of no local adapter";
    RecordingWindow window;
    DeviceSocket socket{window};
    // The address comes from a range reserved for documentation, so binding to it is expected to
    // fail.
    EXPECT_FALSE(socket.Open("192.0.2.1"));  // no adapter of this machine has it
    EXPECT_FALSE(socket.handle.IsValid());
    // The address asked for is kept although the bind failed.
    EXPECT_EQ(socket.adapterAddress, "192.0.2.1");
    std::uint32_t code = 0;
    // Waiting without a valid handle ends like any unanswered wait, with NoReply and the usual
    // message.
    EXPECT_EQ(socket.WaitForAck(DownloadStart, 5, &code), NoReply);
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_EQ(window.messages[0].text, NoResponse);
    EXPECT_EQ(window.messages[0].caption, "Message");
}

TEST_F(DeviceSocketTest, GetResponseCopiesTheRecordOfAPositiveOrNegativeReply) {
    for (std::uint32_t flag : {AckFlag, NackFlag}) {
        Request(MemSpecs);
        Bytes reply = Message(MemSpecs | flag, 0x9D014000, 80);
        // Bytes 0 to 11 hold magic, type and code; from 12 on each byte holds its own index, so a
        // shifted or shortened copy shows. The record receives the whole datagram, head included.
        for (std::size_t i = 12; i < 80; ++i) reply[i] = static_cast<std::uint8_t>(i);
        peer.Reply(reply);
        std::uint8_t record[80] = {};
        EXPECT_EQ(socket.GetResponse(MemSpecs, &code, record, sizeof record),
                  flag == AckFlag ? PositiveReply : NegativeReply);
        EXPECT_EQ(code, 0x9D014000u);
        EXPECT_TRUE(std::equal(reply.begin(), reply.end(), record));
    }
    EXPECT_TRUE(window.messages.empty());
}

TEST_F(DeviceSocketTest, GetResponseWarnsOfAnOversizeReplyAndStillTakesIt) {
    Request(MemSpecs);
    Bytes reply = Message(MemSpecs | AckFlag, 0x1234, 100);
    reply[79] = 0x79;
    reply[80] = 0x80;
    peer.Reply(reply);
    // One byte longer than the size passed on, so the last element is a guard: the reply has 0x80
    // there, and copying 81 bytes would replace the zero.
    std::uint8_t record[81] = {};
    EXPECT_EQ(socket.GetResponse(MemSpecs, &code, record, 80), PositiveReply);
    EXPECT_EQ(code, 0x1234u);
    EXPECT_EQ(record[79], 0x79);
    EXPECT_EQ(record[80], 0) << "only the record's 80 bytes are copied";
    ASSERT_EQ(window.messages.size(), 1u);
    // The type shown is the reply's, 0xB18C with AckFlag 0x40000000 added; "result" is the
    // received length of 100, not an outcome.
    EXPECT_EQ(window.messages[0].text,
              "WARNING: GetResponse message size exceeds allocated buffer\n\tmsgType(0x)=4000B18C, result=100, size=80\n");
    EXPECT_EQ(window.messages[0].caption, "Message");
    EXPECT_EQ(window.messages[0].style, wxOK | wxCENTRE);
    EXPECT_FALSE(window.messages[0].parented);
}

TEST_F(DeviceSocketTest, GetResponseDrainsDatagramsWithAWrongMagic) {
    Request(MemSpecs);
    Bytes foreign = Message(MemSpecs | AckFlag, 1, 80);
    PutU32(&foreign[0], 0x12345678);
    // Type, flag and size are right, so the magic alone gives these away. Fifty of them ahead of
    // the good reply would defeat a wait that gave up after a few.
    for (int i = 0; i < 50; ++i) peer.Reply(foreign);
    peer.Reply(Message(MemSpecs | AckFlag, 2, 80));
    std::uint8_t record[80] = {};
    EXPECT_EQ(socket.GetResponse(MemSpecs, &code, record, sizeof record), PositiveReply);
    EXPECT_EQ(code, 2u);
}

TEST_F(DeviceSocketTest, GetResponseGivesUpSilentlyWhenNoReplyComes) {
    Request(MemSpecs);
    peer.Reply(Message(MemSpecs | AckFlag, 1, 2000));  // too long for any buffer: counts as nothing
    std::uint8_t record[80];
    std::fill(std::begin(record), std::end(record), 0xAB);
    EXPECT_EQ(socket.GetResponse(MemSpecs, &code, record, sizeof record), NoReply);
    // Without a reply the code is still written, as zero in place of the fixture's 0xDEADBEEF,
    // while the record keeps its fill.
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(record[0], 0xAB) << "the record is left untouched";
    EXPECT_TRUE(window.messages.empty());
}

}  // namespace
