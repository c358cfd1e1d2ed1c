// The status poll against a real peer socket: what each kind of datagram does
// to the controller object and the window, and when the controller counts as online.
#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/defs.h>

#include "link/byte_order.h"
#include "link/protocol.h"
#include "program_control_fixture.h"
#include "support/scoped_character_locale.h"
#include "support/scoped_environment.h"

namespace {

using StatusPollTest = ProgramControlFixture;

Bytes DeviceTextDatagram(std::uint16_t statedLength, const std::string& bytes) {
    Bytes message = Message(DeviceText, 0, 10 + bytes.size());
    PutU16(&message[8], statedLength);
    std::copy(bytes.begin(), bytes.end(), message.begin() + 10);
    return message;
}

// Sets the local time zone for one test.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) : zone_(std::in_place, "TZ", std::string(zone)) { tzset(); }
    ~ScopedTimeZone() {
        zone_.reset();
        tzset();
    }

private:
    std::optional<ScopedEnvironment> zone_;
};

struct FlagCase {
    std::uint8_t flags;
    bool running, autorun, enabled;
};

TEST_F(StatusPollTest, FlagByteSetsAndClearsTheThreeFlags) {
    const FlagCase cases[] = {
        {0x05, true, false, true},
        {0x02, false, true, false},
        {0x07, true, true, true},
        {0xF8, false, false, false},  // only the low three bits count
    };
    for (const FlagCase& flagCase : cases) {
        SCOPED_TRACE(testing::Message() << "flags 0x" << std::hex << int{flagCase.flags});
        // Start from the opposite state, so a flag left alone shows.
        controller->macroRunning = !flagCase.running;
        controller->macroAutorun = !flagCase.autorun;
        controller->macroEnabled = !flagCase.enabled;
        StatusFields fields;
        fields.flags = flagCase.flags;
        Deliver(StatusReplyDatagram(fields));
        Poll();
        EXPECT_EQ(controller->macroRunning, flagCase.running);
        EXPECT_EQ(controller->macroAutorun, flagCase.autorun);
        EXPECT_EQ(controller->macroEnabled, flagCase.enabled);
    }
}

TEST_F(StatusPollTest, DebugValuesComeFromTheReply) {
    StatusFields fields;
    const std::int32_t registers[8] = {-1, 0, 1, 2147483647, -2147483647 - 1, 12345, -54321, 7};
    const float floats[8] = {0.5f, 3.14159265f, -1e-20f, 1e30f, 0.0f, -2.25f, 100.0f, 6.5e-3f};
    std::copy(std::begin(registers), std::end(registers), fields.registers);
    std::copy(std::begin(floats), std::end(floats), fields.floats);
    Deliver(StatusReplyDatagram(fields));
    Poll();
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(controller->debugRegisters[k], registers[k]) << "register " << k;
        EXPECT_EQ(controller->debugFloats[k], floats[k]) << "float " << k;
    }
}

struct MacroTextCase {
    const char* zone;
    std::uint32_t macroTime;
    std::uint16_t macroWords;
    const char* text;
};

TEST_F(StatusPollTest, MacroTextGivesTheSizeInBytesAndTheLocalTimeStamp) {
    ASSERT_STREQ(std::setlocale(LC_TIME, nullptr), "C");
    // The C locale's date and time: the C library's own form on each system.
    const MacroTextCase cases[] = {
#ifdef _WIN32
        {"UTC0", 0, 1200, "Device Macro:\n2400 Bytes\n01/01/70 00:00:00"},
        {"EST5", 0, 1200, "Device Macro:\n2400 Bytes\n12/31/69 19:00:00"},
        {"UTC0", 1700000000, 0, "Device Macro:\n0 Bytes\n11/14/23 22:13:20"},
        // The toolkit writes 2106 there as "6": a flaw of its own, left alone.
#else
        {"UTC0", 0, 1200, "Device Macro:\n2400 Bytes\nThu Jan  1 00:00:00 1970"},
        // Five hours west of Greenwich, the first second of 1970 is still 1969.
        {"EST5", 0, 1200, "Device Macro:\n2400 Bytes\nWed Dec 31 19:00:00 1969"},
        {"UTC0", 1700000000, 0, "Device Macro:\n0 Bytes\nTue Nov 14 22:13:20 2023"},
        {"UTC0", 4294967295u, 65535, "Device Macro:\n131070 Bytes\nSun Feb  7 06:28:15 2106"},
#endif
    };
    for (const MacroTextCase& textCase : cases) {
        SCOPED_TRACE(textCase.text);
        ScopedTimeZone zone(textCase.zone);
        controller->deviceMacroText.clear();  // as the window asks for a fresh description
        StatusFields fields;
        fields.macroTime = textCase.macroTime;
        fields.macroWords = textCase.macroWords;
        Deliver(StatusReplyDatagram(fields));
        Poll();
        EXPECT_EQ(controller->deviceMacroText.utf8_string(), textCase.text);
    }
}

TEST_F(StatusPollTest, MacroTextIsMadeAnewWhenTheMacroChangesOrTheWindowAsksForIt) {
    ASSERT_STREQ(std::setlocale(LC_TIME, nullptr), "C");
    StatusFields fields;
    fields.macroWords = 1200;
    const auto replyIn = [&](const char* zone) {
        ScopedTimeZone inZone(zone);
        Deliver(StatusReplyDatagram(fields));
        Poll();
        return controller->deviceMacroText.utf8_string();
    };
    // The C locale's date and time at 0 and 3600 s, in UTC and five hours west.
#ifdef _WIN32
    const char *utc0 = "01/01/70 00:00:00", *est0 = "12/31/69 19:00:00";
    const char *utc1 = "01/01/70 01:00:00", *est1 = "12/31/69 20:00:00";
#else
    const char *utc0 = "Thu Jan  1 00:00:00 1970", *est0 = "Wed Dec 31 19:00:00 1969";
    const char *utc1 = "Thu Jan  1 01:00:00 1970", *est1 = "Wed Dec 31 20:00:00 1969";
#endif
    // The time zone tells a text made anew from one that was kept.
    EXPECT_EQ(replyIn("UTC0"), std::string("Device Macro:\n2400 Bytes\n") + utc0);
    EXPECT_EQ(replyIn("EST5"), std::string("Device Macro:\n2400 Bytes\n") + utc0) << "the same macro";
    fields.macroWords = 1000;
    EXPECT_EQ(replyIn("EST5"), std::string("Device Macro:\n2000 Bytes\n") + est0) << "another size";
    fields.macroTime = 3600;
    EXPECT_EQ(replyIn("UTC0"), std::string("Device Macro:\n2000 Bytes\n") + utc1) << "another time";
    controller->deviceMacroText.clear();
    EXPECT_EQ(replyIn("EST5"), std::string("Device Macro:\n2000 Bytes\n") + est1) << "asked afresh";
}

TEST_F(StatusPollTest, OfTwoStatusRepliesInOneCallTheLaterRemains) {
    StatusFields first;
    first.registers[3] = 111;
    first.floats[5] = 1.5f;
    first.macroWords = 10;
    first.flags = 0x07;
    StatusFields later;
    later.registers[3] = 222;
    later.floats[5] = -2.5f;
    later.macroWords = 20;
    later.flags = 0x04;
    Deliver(StatusReplyDatagram(first));
    Deliver(StatusReplyDatagram(later));
    Poll();
    EXPECT_EQ(controller->debugRegisters[3], 222);
    EXPECT_EQ(controller->debugFloats[5], -2.5f);
    EXPECT_TRUE(controller->deviceMacroText.StartsWith("Device Macro:\n40 Bytes\n"));
    EXPECT_FALSE(controller->macroRunning);
    EXPECT_TRUE(controller->macroEnabled);
}

TEST_F(StatusPollTest, ShortStatusReplyChangesNothingButCountsAsLife) {
    StatusFields fields;
    fields.registers[0] = 42;
    fields.floats[0] = 0.25f;
    fields.macroWords = 100;
    fields.flags = 0x05;
    Deliver(StatusReplyDatagram(fields));
    Poll(1 + 50);  // the reply, then silence until the controller counts as gone
    ASSERT_FALSE(controller->online);
    const wxString textBefore = controller->deviceMacroText;

    Bytes shortReply = StatusReplyDatagram(StatusFields{});
    shortReply.resize(78);  // one byte short of the flags
    Deliver(shortReply);
    Poll();
    EXPECT_TRUE(controller->online);
    EXPECT_EQ(controller->debugRegisters[0], 42);
    EXPECT_EQ(controller->debugFloats[0], 0.25f);
    EXPECT_EQ(controller->deviceMacroText, textBefore);
    EXPECT_TRUE(controller->macroRunning);
    EXPECT_TRUE(controller->macroEnabled);
}

struct DeviceTextCase {
    const char* name;
    Bytes datagram;
    wxString shown;
};

TEST_F(StatusPollTest, DeviceTextShowsWhatArrivedUpToTheFirstZeroByte) {
    const std::string full(290, 'x');  // fills the 300-byte receive buffer exactly
    const DeviceTextCase cases[] = {
        {"plain", DeviceTextDatagram(6, "Hello\n"), "Hello\n"},
        {"zero byte inside", DeviceTextDatagram(7, std::string("ab\0cdef", 7)), "ab"},
        {"shorter than the datagram", DeviceTextDatagram(3, "abcdef"), "abc"},
        {"length past the datagram", DeviceTextDatagram(200, "tail"), "tail"},
        {"length past the buffer", DeviceTextDatagram(65535, full), wxString(full)},
        {"empty", DeviceTextDatagram(0, "ignored"), ""},
        {"no length field", Message(DeviceText, 0, 9), ""},
    };
    for (const DeviceTextCase& textCase : cases) {
        SCOPED_TRACE(textCase.name);
        window.output.clear();
        Deliver(textCase.datagram);
        Poll();
        EXPECT_EQ(window.output, textCase.shown);
        EXPECT_TRUE(controller->online);
    }
}

TEST_F(StatusPollTest, DeviceTextInAnotherEncodingStillShows) {
    ScopedCharacterLocale utf8("C.UTF-8");
    if (!utf8.Applied()) GTEST_SKIP() << "no C.UTF-8 locale here";
    const wxString degrees = wxString::FromUTF8("25 \xC2\xB0" "C\n");
    Deliver(DeviceTextDatagram(7, "25 \xC2\xB0" "C\n"));  // the current encoding
    Deliver(DeviceTextDatagram(6, "25 \xB0" "C\n"));      // Latin-1, not valid UTF-8
    Poll();
    EXPECT_EQ(window.output, degrees + degrees);
}

TEST_F(StatusPollTest, EachStartRefusalShowsOneErrorBox) {
    Deliver(Message(StartMacro | NackFlag));
    Deliver(Message(StopMacro | NackFlag));   // refusals of stop and autorun go unreported
    Deliver(Message(SetAutorun | NackFlag, 0, 32));
    Deliver(Message(StartMacro | AckFlag));
    Deliver(Message(StartMacro | NackFlag));
    const Outcome polled = PollControllerStatus(*controller, *controller, true);
    EXPECT_EQ(polled.kind, OutcomeKind::Refused);
    EXPECT_EQ(polled.text, "Error Starting Program.");
    ASSERT_EQ(window.messages.size(), 2u);
    for (const RecordedMessage& message : window.messages) {
        EXPECT_EQ(message.text, "Error Starting Program.");
        EXPECT_EQ(message.caption, "");
        EXPECT_EQ(message.style, wxOK | wxICON_ERROR);
        EXPECT_TRUE(message.parented);
    }
    EXPECT_TRUE(PollControllerStatus(*controller, *controller, true).Done());
    EXPECT_EQ(window.messages.size(), 2u) << "a refusal is shown once";
}

TEST_F(StatusPollTest, ThePollThatFindsTheControllerGoneSaysNoResponseOnce) {
    Deliver(StatusReplyDatagram(StatusFields{}));
    std::vector<OutcomeKind> kinds;
    for (int poll = 0; poll < 52; ++poll) kinds.push_back(PollControllerStatus(*controller, *controller, false).kind);
    std::vector<OutcomeKind> expected(52, OutcomeKind::Done);
    expected[50] = OutcomeKind::NoResponse;  // the reply's poll and 49 silent ones pass; the fiftieth silent one finds it gone
    EXPECT_EQ(kinds, expected);
    EXPECT_TRUE(window.messages.empty()) << "going silent shows no box";
}

TEST_F(StatusPollTest, OnlineUntilTheFiftiethSilentPollAndBackWithAnyDatagram) {
    Poll(120);
    EXPECT_FALSE(controller->online) << "a controller that never sent anything is not online";

    Deliver(Message(StopMacro | AckFlag));
    Poll();
    EXPECT_TRUE(controller->online);
    Poll(49);
    EXPECT_TRUE(controller->online);
    Poll();
    EXPECT_FALSE(controller->online);
    Poll(10);
    EXPECT_FALSE(controller->online);

    Deliver(Message(0xABCD));  // any message of the controller's is a sign of life
    Poll();
    EXPECT_TRUE(controller->online);
    Poll(49);
    EXPECT_TRUE(controller->online);
}

TEST_F(StatusPollTest, OversizeDatagramEndsTheDrainingForThatCall) {
    StatusFields fields;
    fields.flags = 0x04;
    Deliver(Message(DeviceText, 0, 301));
    Deliver(StatusReplyDatagram(fields));
    Poll();
    EXPECT_FALSE(controller->macroEnabled);
    EXPECT_FALSE(controller->online);
    Poll();
    EXPECT_TRUE(controller->macroEnabled);
    EXPECT_TRUE(controller->online);
}

TEST_F(StatusPollTest, EachCallSendsOneStatusQuery) {
    Poll(3);
    const std::vector<Bytes> queries = peer.Drain();
    ASSERT_EQ(queries.size(), 3u);
    for (const Bytes& query : queries) EXPECT_EQ(query, Message(StatusQuery));
}

TEST_F(StatusPollTest, NoQueryWithoutAConnectedController) {
    // The controller object lives on, but nothing is connected any more.
    std::unique_ptr<Zarvo> detached = std::move(currentController);
    detached->PollStatus();
    EXPECT_TRUE(peer.Drain().empty());
    currentController = std::move(detached);
}

}  // namespace
