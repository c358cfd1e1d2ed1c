#pragma once
// Every wait of the link is a time, never a count of attempts, and hands the
// front-end the time while it lasts (WindowSeam::KeepAlive).

#include <cstdint>
#include <vector>

#include "platform/udp_socket.h"
#include "seam/window_seam.h"

// A point in time on the high-resolution counter.
class Deadline {
public:
    static Deadline After(unsigned milliseconds);
    bool Passed() const;
    // What is left, in microseconds; 0 once passed.
    long RemainingMicroseconds() const;

private:
    std::uint64_t at_ = 0;
};

// Blocks until the socket has a datagram or the deadline passes; true for a
// datagram. Returns the moment one lands. The window is kept alive meanwhile.
bool WaitForDatagram(const platform::UdpSocket& socket, const Deadline& deadline, WindowSeam& window);

// The same for several sockets: true when any of them has a datagram.
bool WaitForAnyDatagram(const std::vector<const platform::UdpSocket*>& sockets, const Deadline& deadline,
                         WindowSeam& window);

// A pause that paces the controller: lasts at least the given time, the
// window kept alive meanwhile.
void Pause(unsigned milliseconds, WindowSeam& window);
