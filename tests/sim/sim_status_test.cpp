// The simulated controller's program control, request by request: status
// replies, start, stop, autorun, and the macro that runs on with time.
#include <cmath>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "controller_simulator.h"
#include "link/message.h"
#include "link/protocol.h"
#include "link/status_message.h"
#include "support/peer_socket.h"

namespace {

class SimStatusTest : public testing::Test {
protected:
    // The one reply to a request.
    Datagram Ask(const Datagram& request) {
        const std::vector<Datagram> replies = simulator.Handle(request);
        EXPECT_EQ(replies.size(), 1u);
        return replies.empty() ? Datagram{} : replies.front();
    }
    // The status reply, which is a positive answer of 79 bytes, as the codec reads it.
    StatusReport Status() {
        const Datagram reply = Ask(Message(StatusQuery));
        EXPECT_EQ(reply.size(), StatusReplySize);
        const std::optional<MessageHead> head = DecodeHead(reply.data(), reply.size());
        EXPECT_TRUE(head && head->HasMagic() && head->msgType == (StatusQuery | AckFlag));
        return DecodeStatusReply(reply.data(), reply.size()).value_or(StatusReport{});
    }
    void StoreMacro(std::size_t words, std::uint32_t fileTime, bool autorun) {
        StoredMacro macro;
        macro.words.assign(words, 0x1234);
        macro.fileTime = fileTime;
        macro.autorun = autorun;
        simulator.Store(macro);
    }
    ControllerSimulator simulator{SimOptions{}};
};

// The text of a DeviceText message, which states exactly the bytes it holds.
std::string TextOf(const Datagram& message) {
    const std::optional<MessageHead> head = DecodeHead(message.data(), message.size());
    EXPECT_TRUE(head && head->msgType == DeviceText);
    const std::optional<std::string> text = DecodeDeviceText(message.data(), message.size());
    EXPECT_TRUE(text);
    EXPECT_EQ(EncodeDeviceText(text.value_or("")), message);
    return text.value_or("");
}

// Running, autorun, enabled.
std::tuple<bool, bool, bool> Flags(const StatusReport& report) {
    return {report.running, report.autorun, report.enabled};
}

TEST_F(SimStatusTest, StatusReplyDescribesTheStoredMacro) {
    StatusReport report = Status();
    EXPECT_EQ(report.macroTime, 0u);
    EXPECT_EQ(report.macroWords, 0u);
    EXPECT_EQ(Flags(report), std::make_tuple(false, false, false)) << "no macro: nothing enabled";

    StoreMacro(1200, 1700000000, true);
    report = Status();
    EXPECT_EQ(report.macroTime, 1700000000u);
    EXPECT_EQ(report.macroWords, 1200u);
    EXPECT_EQ(Flags(report), std::make_tuple(false, true, true)) << "enabled and autorun";

    Ask(Message(StartMacro));
    EXPECT_EQ(Flags(Status()), std::make_tuple(true, true, true));
}

TEST_F(SimStatusTest, StatusReplyCarriesTheDebugValues) {
    for (int k = 0; k < 8; ++k) {
        simulator.Debug().registers[k] = -1 - k * 1000;
        simulator.Debug().floats[k] = 0.5f * static_cast<float>(k) - 1e-7f;
    }
    const StatusReport report = Status();
    for (std::size_t k = 0; k < 8; ++k) {
        EXPECT_EQ(report.debugRegisters[k], simulator.Debug().registers[k]) << k;
        EXPECT_EQ(report.debugFloats[k], simulator.Debug().floats[k]) << k;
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
    EXPECT_EQ(Ask(EncodeSetAutorun(true)), Message(SetAutorun | AckFlag));
    EXPECT_TRUE(simulator.Stored().autorun);
    EXPECT_EQ(Flags(Status()), std::make_tuple(false, true, true));
    Ask(EncodeSetAutorun(false));
    EXPECT_FALSE(simulator.Stored().autorun);
    EXPECT_EQ(Flags(Status()), std::make_tuple(false, false, true));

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
    EXPECT_EQ(Status().debugRegisters[0], 25);

    const std::vector<Datagram> more = simulator.Advance(500);
    ASSERT_EQ(more.size(), 1u);
    EXPECT_EQ(TextOf(more[0]), "Macro running 3 s\n");

    Ask(Message(StopMacro));
    EXPECT_TRUE(simulator.Advance(5000).empty());
    EXPECT_EQ(simulator.Debug().registers[0], 30) << "a stopped macro keeps its last values";
}

}  // namespace
