#pragma once
// A connected controller on loopback with a real peer socket playing the
// controller on port 62095, and a recording window for what it shows.

#include <gtest/gtest.h>

#include "controller/zarvo.h"
#include "support/peer_socket.h"
#include "support/recording_window.h"

class ProgramControlFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Puts the datagram on the controller's socket, as the controller would.
    void Deliver(const Bytes& datagram);
    // Polls the given number of times.
    void Poll(int times = 1);

    RecordingWindow window;
    PeerSocket peer{"127.0.0.1"};
    Zarvo* controller = nullptr;
};

struct StatusFields {
    std::int32_t registers[8] = {};
    float floats[8] = {};
    std::uint32_t macroTime = 0;
    std::uint16_t macroWords = 0;
    std::uint8_t flags = 0;
};

// A status reply as the controller sends it, 79 bytes.
Bytes StatusReplyDatagram(const StatusFields& fields);
