// The simulator's answer to Mem Specs and the options that shape it.
#include <gtest/gtest.h>

#include "controller_simulator.h"
#include "link/mem_specs_message.h"
#include "link/protocol.h"

namespace {

std::vector<Datagram> AskMemSpecs(const SimOptions& options) {
    ControllerSimulator simulator(options);
    return simulator.Handle(EncodeMemSpecsRequest());
}

SimOptions Parsed(std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "zarvo-sim");
    SimOptions options;
    bool help = false;
    std::string error;
    EXPECT_TRUE(ParseSimOptions(static_cast<int>(arguments.size()), arguments.data(), options, help, error)) << error;
    return options;
}

}  // namespace

TEST(SimMemSpecs, AnswersWithTheDefaultWindowsAndLayout) {
    const std::vector<Datagram> replies = AskMemSpecs(SimOptions{});
    ASSERT_EQ(1u, replies.size());
    const Datagram& reply = replies[0];
    ASSERT_EQ(80u, reply.size());
    const MessageHead head = DecodeHead(reply.data(), reply.size()).value();
    EXPECT_TRUE(head.HasMagic());
    EXPECT_EQ(0x4000B18Cu, head.msgType);
    const MemSpecsRecord record = DecodeMemSpecsReply(reply.data(), reply.size()).value();
    EXPECT_TRUE(record.positive);
    EXPECT_EQ(0x9D014000u, record.programOrigin);
    EXPECT_EQ(0x6000u, record.programLength);
    EXPECT_EQ(0xA0010000u, record.dataOrigin);
    EXPECT_EQ(0x2000u, record.dataLength);
    EXPECT_EQ(26u, record.specVersion);
}

TEST(SimMemSpecs, TheOptionsSetTheWindowsTheVersionAndTheRefusal) {
    const SimOptions options =
        Parsed({"--program-origin", "0x9D020000", "--program-length", "0x8000", "--data-origin", "0xA0004000",
                "--data-length", "4096", "--spec-version", "25", "--refuse-mem-specs"});
    const Datagram reply = AskMemSpecs(options).at(0);
    EXPECT_EQ(0x6000B18Cu, DecodeHead(reply.data(), reply.size()).value().msgType);
    const MemSpecsRecord record = DecodeMemSpecsReply(reply.data(), reply.size()).value();
    EXPECT_FALSE(record.positive);
    EXPECT_EQ(0x9D020000u, record.programOrigin);
    EXPECT_EQ(0x8000u, record.programLength);
    EXPECT_EQ(0xA0004000u, record.dataOrigin);
    EXPECT_EQ(0x1000u, record.dataLength);
    EXPECT_EQ(25u, record.specVersion);
}

TEST(SimMemSpecs, RefusesBadValues) {
    for (std::vector<const char*> arguments : {std::vector<const char*>{"zarvo-sim", "--program-origin", "0x1FFFFFFFF"},
                                               std::vector<const char*>{"zarvo-sim", "--data-length", "many"},
                                               std::vector<const char*>{"zarvo-sim", "--spec-version"}}) {
        SimOptions options;
        bool help = false;
        std::string error;
        EXPECT_FALSE(ParseSimOptions(static_cast<int>(arguments.size()), arguments.data(), options, help, error));
        EXPECT_NE(std::string::npos, error.find(arguments[1])) << error;
    }
}
