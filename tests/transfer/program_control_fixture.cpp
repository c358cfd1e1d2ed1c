#include "program_control_fixture.h"

#include <cstring>

#include "controller/connect_controller.h"
#include "link/byte_order.h"
#include "link/protocol.h"

void ProgramControlFixture::SetUp() {
    ASSERT_TRUE(ConnectController(window, "127.0.0.1", "127.0.0.1").Done());
    controller = currentController.get();
}

void ProgramControlFixture::TearDown() { currentController.reset(); }

void ProgramControlFixture::Deliver(const Bytes& datagram) {
    peer.SendTo(datagram, "127.0.0.1", controller->deviceSocket->handle.LocalPort());
}

void ProgramControlFixture::Poll(int times) {
    for (int i = 0; i < times; ++i) controller->PollStatus();
}

Bytes StatusReplyDatagram(const StatusFields& fields) {
    Bytes reply = Message(StatusQuery | AckFlag, 0, 79);
    for (int k = 0; k < 8; ++k) {
        PutU32(&reply[8 + 4 * k], static_cast<std::uint32_t>(fields.registers[k]));
        std::uint32_t bits;
        std::memcpy(&bits, &fields.floats[k], sizeof bits);
        PutU32(&reply[40 + 4 * k], bits);
    }
    PutU32(&reply[72], fields.macroTime);
    PutU16(&reply[76], fields.macroWords);
    reply[78] = fields.flags;
    return reply;
}
