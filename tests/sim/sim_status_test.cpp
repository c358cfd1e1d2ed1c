// The simulated controller's program control, request by request: status
// replies, start, stop, autorun, and the macro that runs on with time.
#include <cmath>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "controller_simulator.h"
#include "link/byte_order.h"
#include "link/protocol.h"
#include "support/peer_socket.h"

namespace {

constexpr std::size_t StatusReplyLength = 79;

class SimStatusTest : public testing::Test {
protected:
    // The one reply to a request.
    Datagram Ask(const Datagram& request) {
        const std::vector<Datagram> replies = simulator.Handle(request);
        EXPECT_EQ(replies.size(), 1u);
        return replies.empty() ? Datagram{} : replies.front();
    }
    Datagram Status() {
        Datagram reply = Ask(Message(StatusQuery));
        EXPECT_EQ(reply.size(), StatusReplyLength);
        reply.resize(StatusReplyLength);
        return reply;
    }
    void StoreMacro(std::size_t words, std::uint32_t fileTime, bool autorun) {
        StoredMacro macro;
        macro.words.assign(words, 0x1234);
        macro.fileTime = fileTime;
        macro.autorun = autorun;
        simulator.Store(macro);
    }
    static Datagram AutorunRequest(std::uint8_t setting) {
        Datagram request = Message(SetAutorun, 0, 32);
        request[24] = setting;
        return request;
    }

    ControllerSimulator simulator{SimOptions{}};
};

float FloatAt(const Datagram& datagram, std::size_t offset) {
    const std::uint32_t bits = GetU32(&datagram[offset]);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::string TextOf(const Datagram& message) {
    EXPECT_GE(message.size(), 10u);
    EXPECT_EQ(GetU32(&message[4]), static_cast<std::uint32_t>(DeviceText));
    EXPECT_EQ(GetU16(&message[8]), message.size() - 10);
    return std::string(message.begin() + 10, message.end());
}

TEST_F(SimStatusTest, StatusReplyDescribesTheStoredMacro) {
    Datagram reply = Status();
    EXPECT_EQ(GetU32(&reply[0]), PacketMagic);
    EXPECT_EQ(GetU32(&reply[4]), StatusQuery | AckFlag);
    EXPECT_EQ(GetU32(&reply[72]), 0u);
    EXPECT_EQ(GetU16(&reply[76]), 0u);
    EXPECT_EQ(reply[78], 0x00) << "no macro: nothing enabled";

    StoreMacro(1200, 1700000000, true);
    reply = Status();
    EXPECT_EQ(GetU32(&reply[72]), 1700000000u);
    EXPECT_EQ(GetU16(&reply[76]), 1200u);
    EXPECT_EQ(reply[78], 0x06) << "enabled and autorun";

    Ask(Message(StartMacro));
    EXPECT_EQ(Status()[78], 0x07);
}

TEST_F(SimStatusTest, StatusReplyCarriesTheDebugValues) {
    for (int k = 0; k < 8; ++k) {
        simulator.Debug().registers[k] = -1 - k * 1000;
        simulator.Debug().floats[k] = 0.5f * static_cast<float>(k) - 1e-7f;
    }
    const Datagram reply = Status();
    for (std::size_t k = 0; k < 8; ++k) {
        EXPECT_EQ(static_cast<std::int32_t>(GetU32(&reply[8 + 4 * k])), simulator.Debug().registers[k]) << k;
        EXPECT_EQ(FloatAt(reply, 40 + 4 * k), simulator.Debug().floats[k]) << k;
    }
}

TEST_F(SimStatusTest, StartIsRefusedWithoutAStoredMacro) {
    EXPECT_EQ(Ask(Message(StartMacro)), Message(StartMacro | NackFlag));
    EXPECT_FALSE(simulator.Running());

    StoreMacro(16, 0, false);
    EXPECT_EQ(Ask(Message(StartMacro)), Message(StartMacro | AckFlag));
    EXPECT_TRUE(simulator.Running());
    EXPECT_EQ(Ask(Message(StopMacro)), Message(StopMacro | AckFlag));
    EXPECT_FALSE(simulator.Running());
}

TEST_F(SimStatusTest, AutorunIsKeptWithTheStoredMacro) {
    StoreMacro(16, 0, false);
    EXPECT_EQ(Ask(AutorunRequest(1)), Message(SetAutorun | AckFlag));
    EXPECT_TRUE(simulator.Stored().autorun);
    EXPECT_EQ(Status()[78], 0x06);
    Ask(AutorunRequest(0));
    EXPECT_FALSE(simulator.Stored().autorun);
    EXPECT_EQ(Status()[78], 0x04);

    // A request too short to hold the setting changes nothing.
    EXPECT_TRUE(simulator.Handle(Message(SetAutorun)).empty());
    EXPECT_FALSE(simulator.Stored().autorun);
}

TEST_F(SimStatusTest, RunningMacroMovesItsValuesAndTalksOnceASecond) {
    simulator.Debug().registers[0] = 77;
    EXPECT_TRUE(simulator.Advance(3000).empty()) << "a stopped macro says nothing";
    EXPECT_EQ(simulator.Debug().registers[0], 77);

    StoreMacro(16, 0, false);
    Ask(Message(StartMacro));
    const std::vector<Datagram> texts = simulator.Advance(2500);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(TextOf(texts[0]), "Macro running 1 s\n");
    EXPECT_EQ(TextOf(texts[1]), "Macro running 2 s\n");
    EXPECT_EQ(simulator.Debug().registers[0], 25) << "tenths of a second";
    EXPECT_NEAR(simulator.Debug().floats[0], 1.0f, 1e-6f) << "a quarter of the sine's ten seconds";
    EXPECT_EQ(static_cast<std::int32_t>(GetU32(&Status()[8])), 25);

    const std::vector<Datagram> more = simulator.Advance(500);
    ASSERT_EQ(more.size(), 1u);
    EXPECT_EQ(TextOf(more[0]), "Macro running 3 s\n");

    Ask(Message(StopMacro));
    EXPECT_TRUE(simulator.Advance(5000).empty());
    EXPECT_EQ(simulator.Debug().registers[0], 30) << "a stopped macro keeps its last values";
}

}  // namespace
