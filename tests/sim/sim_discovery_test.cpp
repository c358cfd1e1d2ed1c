// zarvo-sim's side of discovery: the options that make its identity, its
// reply to Discover, and several simulators on different loopback addresses
// answering one broadcast, as real processes.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "controller_simulator.h"
#include "link/discovery_message.h"
#include "link/message.h"
#include "link/protocol.h"
#include "platform/clock.h"
#include "platform/ipv4_text.h"
#include "platform/udp_socket.h"
#include "sim_options.h"
#include "sim_site.h"
#include "support/child_program.h"
#include "support/case_names.h"

namespace {

// The options, the reply and the running program are tested in turn. Parse puts a program name
// before the arguments and fills a SimOptions, which SiteControllerOptions turns into the options
// of one controller. A ControllerSimulator made from such options is handed datagrams directly
// through Handle, with no socket between. The last test starts real simulators and sends the same
// Discover request over loopback UDP. Parse writes into the object it is given, so each case that
// checks defaults or errors starts from a fresh one.
bool Parse(std::vector<const char*> arguments, SimOptions& options, std::string& error) {
    arguments.insert(arguments.begin(), "zarvo-sim");
    bool help = false;
    return ParseSimOptions(static_cast<int>(arguments.size()), arguments.data(), options, help, error);
}

Datagram Discover() {
    // The :: is needed: inside this function the plain name means the function itself, not the
    // protocol's command.
    return EncodeShortMessage({::Discover});
}

TEST(SimDiscoveryOptions, SetTheIdentityTheReplyGives) {
    SimOptions options;
    std::string error;
    ASSERT_TRUE(Parse({"--bind", "127.0.0.3", "--advertise", "10.1.2.3", "--hardware", "0x00050007", "--serial",
                       "4660", "--mac", "02:00:5e:10:ff:01"},
                      options, error))
        << error;
    EXPECT_EQ(options.bindAddress, "127.0.0.3");
    EXPECT_EQ(options.advertisedAddress, "10.1.2.3");
    EXPECT_EQ(options.hardwareWord, 0x00050007u);
    // Numbers may be given in decimal or hexadecimal: the serial comes as 4660, which is 0x1234,
    // and the hardware word with 0x.
    EXPECT_EQ(options.serialNumber, 4660u);
    EXPECT_EQ(options.mac, (std::array<std::uint8_t, 6>{0x02, 0x00, 0x5E, 0x10, 0xFF, 0x01}));
}

TEST(SimDiscoveryOptions, DefaultToTheDocumentedController) {
    SimOptions options;
    std::string error;
    ASSERT_TRUE(Parse({}, options, error));
    EXPECT_EQ(options.bindAddress, "0.0.0.0");
    // Empty means that no address is advertised, and the reply then falls back on the bound one.
    EXPECT_EQ(options.advertisedAddress, "");
    EXPECT_EQ(options.hardwareWord, 0x0102ABCDu);
    EXPECT_EQ(options.serialNumber, 0x0001E240u);
}

// Arguments without the program name, and the exact text of the error they must give.
struct BadOption {
    std::vector<const char*> arguments;
    const char* error;
};

// Lets PrintToString show the arguments, both in a failure's message and as the source of the
// case's name below.
std::ostream& operator<<(std::ostream& out, const BadOption& option) {
    for (const char* argument : option.arguments) out << argument << " ";
    return out;
}

class SimDiscoveryBadOption : public testing::TestWithParam<BadOption> {};

TEST_P(SimDiscoveryBadOption, IsRefusedWithAReason) {
    SimOptions options;
    std::string error;
    EXPECT_FALSE(Parse(GetParam().arguments, options, error));
    EXPECT_EQ(error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Options, SimDiscoveryBadOption,
    testing::Values(BadOption{{"--bind"}, "--bind needs a value"},
                    BadOption{{"--bind", "127.0.0"}, "--bind: not an IPv4 address: 127.0.0"},
                    BadOption{{"--advertise", "127.0.0.256"}, "--advertise: not an IPv4 address: 127.0.0.256"},
                    BadOption{{"--hardware", "0x100000000"}, "--hardware: not a 32-bit number: 0x100000000"},
                    BadOption{{"--serial", "12ab"}, "--serial: not a 32-bit number: 12ab"},
                    BadOption{{"--mac", "02:00:5e:10:ff"}, "--mac: not an Ethernet address: 02:00:5e:10:ff"},
                    BadOption{{"--colour", "red"}, "unknown option: --colour"},
                    BadOption{{"--bind", "127.1.0.1", "--controllers", "0"}, "--controllers: between 1 and 65536"},
                    BadOption{{"--bind", "127.1.0.1", "--controllers", "65537"}, "--controllers: between 1 and 65536"},
                    BadOption{{"--controllers", "2"}, "--controllers needs --bind with the first of as many addresses"},
                    BadOption{{"--bind", "255.255.255.251", "--controllers", "6"},
                              "--controllers needs --bind with the first of as many addresses"},
                    BadOption{{"--bind", "127.1.0.1", "--controllers", "2", "--advertise", "10.0.0.1"},
                              "--advertise names one controller's address, not a site's"}),
    [](const testing::TestParamInfo<BadOption>& info) { return CaseNameOf(testing::PrintToString(info.param)); });

// A site's controllers take consecutive addresses (over the end of an octet
// too), serial numbers and Ethernet addresses counting up, and flash files
// of their own; a lone controller keeps the options as given.
TEST(SimSiteOptions, EachControllerIsTheNextAddressAndSerialWithItsOwnFlashFile) {
    SimOptions site;
    std::string error;
    // The starting values are chosen to carry: .254 leaves its octet at the third controller, and
    // a MAC ending in ff does so at the second.
    ASSERT_TRUE(Parse({"--bind", "127.1.0.254", "--controllers", "3", "--serial", "0x1000", "--mac",
                       "02:00:00:00:00:ff", "--flash", "site.flash"},
                      site, error))
        << error;
    EXPECT_EQ(site.controllers, 3u);
    struct Expected {
        const char* address;
        std::uint32_t serial;
        std::array<std::uint8_t, 6> mac;
        const char* flash;
    };
    const Expected expected[] = {{"127.1.0.254", 0x1000, {2, 0, 0, 0, 0, 0xFF}, "site.flash.127.1.0.254"},
                                 {"127.1.0.255", 0x1001, {2, 0, 0, 0, 1, 0x00}, "site.flash.127.1.0.255"},
                                 {"127.1.1.0", 0x1002, {2, 0, 0, 0, 1, 0x01}, "site.flash.127.1.1.0"}};
    for (std::uint32_t index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        const SimOptions controller = SiteControllerOptions(site, index);
        EXPECT_EQ(controller.bindAddress, expected[index].address);
        EXPECT_EQ(controller.serialNumber, expected[index].serial);
        EXPECT_EQ(controller.mac, expected[index].mac);
        EXPECT_EQ(controller.flashPath, expected[index].flash);
        // The derived options describe a single controller, not a site again.
        EXPECT_EQ(controller.controllers, 1u);
    }
    SimOptions lone;
    ASSERT_TRUE(Parse({"--bind", "127.0.0.3", "--advertise", "10.1.2.3", "--flash", "one.flash"}, lone, error));
    // With one controller the advertised address is kept and the flash path gets no suffix.
    const SimOptions controller = SiteControllerOptions(lone, 0);
    EXPECT_EQ(controller.bindAddress, "127.0.0.3");
    EXPECT_EQ(controller.advertisedAddress, "10.1.2.3");
    EXPECT_EQ(controller.flashPath, "one.flash");
}

TEST(SimDiscoveryReply, CarriesAddressHardwareSerialAndMac) {
    SimOptions options;
    options.bindAddress = "127.0.0.3";
    options.hardwareWord = 0x00050007;
    // Four different bytes, so a wrong byte order in the reply cannot go unseen.
    options.serialNumber = 0x89ABCDEF;
    options.mac = {0x02, 0x00, 0x5E, 0x10, 0xFF, 0x01};
    ControllerSimulator simulator(options);
    const std::vector<Datagram> replies = simulator.Handle(Discover());
    ASSERT_EQ(replies.size(), 1u);
    // Numbers go out lowest byte first: 0x00050007 as 07 00 05 00 and the serial 0x89ABCDEF as EF
    // CD AB 89. The address alone is in network order. The fields add up to 8 + 4 + 4 + 4 + 4 + 6
    // + 2 = 32 bytes, the length the process test expects too.
    EXPECT_EQ(replies[0], (Datagram{0xBB, 0x21, 0x43, 0xAA, 0x91, 0x90, 0x00, 0x40,  // magic, Discover | AckFlag
                                    127,  0,    0,    3,                           // its address, first octet first
                                    0x07, 0x00, 0x05, 0x00,                        // hardware word
                                    0xEF, 0xCD, 0xAB, 0x89,                        // serial number
                                    0,    0,    0,    0,                           // reserved
                                    0x02, 0x00, 0x5E, 0x10, 0xFF, 0x01,            // MAC
                                    0,    0}));
}

// Every way of failing gives the text "no reply", so a test compares one string and a missing or
// malformed reply shows in the failure message.
std::string ReplyAddress(const std::string& bind, const std::string& advertise) {
    SimOptions options;
    options.bindAddress = bind;
    options.advertisedAddress = advertise;
    const std::vector<Datagram> replies = ControllerSimulator(options).Handle(Discover());
    if (replies.size() != 1 || replies[0].size() != DiscoverReplySize) return "no reply";
    const std::optional<DiscoverRecord> reply = DecodeDiscoverReply(replies[0].data(), replies[0].size());
    return reply ? platform::FormatIpv4(reply->address) : "no reply";
}

TEST(SimDiscoveryReply, NamesTheAdvertisedAddressElseTheBoundOneElseLoopback) {
    EXPECT_EQ(ReplyAddress("127.0.0.3", ""), "127.0.0.3");
    EXPECT_EQ(ReplyAddress("0.0.0.0", ""), "127.0.0.1");
    EXPECT_EQ(ReplyAddress("0.0.0.0", "10.77.3.2"), "10.77.3.2");
    EXPECT_EQ(ReplyAddress("127.0.0.3", "10.1.2.3"), "10.1.2.3");
}

TEST(SimDiscoveryReply, NoneToADatagramWithoutTheMagicOrTooShort) {
    ControllerSimulator simulator{SimOptions{}};
    Datagram foreign = Discover();
    // One byte is changed and the length kept, so the refusal comes from the content, not the
    // size.
    foreign[0] = 0;
    EXPECT_TRUE(simulator.Handle(foreign).empty());
    const Datagram request = Discover();
    // Eight of the request's twelve bytes: the beginning is intact and only the length is wrong.
    EXPECT_TRUE(simulator.Handle(Datagram(request.begin(), request.begin() + 8)).empty());
}

// Several zarvo-sim processes on loopback addresses of their own: each binds
// loopback's broadcast address too, so one Discover reaches them all, and
// each answers from and with its own address.
TEST(SimDiscoveryProcesses, SeveralOnDifferentAddressesAllAnswerOneBroadcast) {
    std::vector<std::unique_ptr<BackgroundProgram>> simulators;
    for (const char* address : {"127.0.0.2", "127.0.0.3", "127.0.0.4"}) {
        simulators.push_back(std::make_unique<BackgroundProgram>(
            std::vector<std::string>{ZARVO_BIN_DIR "/zarvo-sim", "--bind", address, "--serial", address + 8},
            "listening"));
        // The request is sent only once and UDP does not repeat it, so every simulator must be up
        // before the send below.
        ASSERT_EQ(simulators.back()->Problem(), "");
    }

    platform::UdpSocket workstation;
    // Without EnableBroadcast the system refuses to send to a broadcast address. Port 0 lets it
    // pick a free port, to which the answers come back.
    ASSERT_TRUE(workstation.Create() && workstation.EnableBroadcast() &&
                workstation.Bind(platform::ParseIpv4("127.0.0.1"), 0));
    const Datagram request = Discover();
    ASSERT_EQ(workstation.SendTo(request.data(), request.size(), platform::ParseIpv4("127.255.255.255"), DevicePort),
              12);

    std::vector<std::string> answers;
    // Three seconds in the counter's own ticks. If an answer is missing the loop ends here, and
    // the comparison at the end shows which one.
    const std::uint64_t deadline = platform::CounterNow() + 3 * platform::CounterFrequency();
    while (answers.size() < 3 && platform::CounterNow() < deadline) {
        if (!workstation.WaitReadable(10000)) continue;
        // Twice the expected size, so a reply somewhat too long is received with its real length
        // and fails the check for 32.
        Datagram reply(64);
        std::uint32_t sender = 0;
        const long length = workstation.Receive(reply.data(), reply.size(), &sender);
        ASSERT_EQ(length, 32);
        const std::optional<DiscoverRecord> named = DecodeDiscoverReply(reply.data(), static_cast<std::size_t>(length));
        ASSERT_TRUE(named);
        // Both values are in network order, so they compare without conversion.
        EXPECT_EQ(named->address, sender) << "a simulator answers from the address it names";
        answers.push_back(platform::FormatIpv4(named->address) + " serial " + std::to_string(named->serialNumber));
    }
    // The processes answer in any order; sorting makes the list comparable.
    std::sort(answers.begin(), answers.end());
    EXPECT_EQ(answers, (std::vector<std::string>{"127.0.0.2 serial 2", "127.0.0.3 serial 3", "127.0.0.4 serial 4"}));
}

}  // namespace
