#pragma once
// One IPv4 UDP socket, closed when the object goes. Addresses are 32-bit
// values in network byte order, as the socket interface keeps them.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace platform {

#ifdef _WIN32
using NativeSocket = std::uintptr_t;
#else
using NativeSocket = int;
#endif

class UdpSocket {
public:
    UdpSocket() = default;
    ~UdpSocket();
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;
    UdpSocket(UdpSocket&& other) noexcept;
    UdpSocket& operator=(UdpSocket&& other) noexcept;

    // Creates the socket; false when the system refuses one.
    bool Create();
    // Binds to the address and port (0: the system picks the port).
    bool Bind(std::uint32_t address, std::uint16_t port);
    // Allows sends to a broadcast address (SO_BROADCAST).
    bool EnableBroadcast();
    // Asks for a receive queue of the size (SO_RCVBUF); the system may give
    // less (on Linux, at most net.core.rmem_max).
    bool SetReceiveBuffer(int bytes);
    // The receive queue the system granted, in its own bytes (Linux reports
    // twice what was asked, counting its bookkeeping); 0 when unknown.
    int ReceiveBuffer() const;
    // How many datagrams the system dropped so far because the receive queue
    // was full; nothing where it does not count them (Windows, or a Linux
    // before 4.6): there only a further listening tells of a loss.
    std::optional<std::uint32_t> DroppedDatagrams() const;
    // Allows another socket to bind the same address and port (for tests and
    // simulators that listen for broadcasts next to a unicast listener).
    bool EnableAddressReuse();
    void Close();
    bool IsValid() const;

    // Sends one datagram; the number of bytes sent, or -1.
    long SendTo(const void* data, std::size_t length, std::uint32_t address, std::uint16_t port) const;
    // True when a datagram can be read within the time-out.
    bool WaitReadable(long microseconds) const;
    // Reads one datagram into the buffer without blocking. Returns its length;
    // 0 when nothing was waiting; -1 on an error or when the datagram was longer
    // than the buffer (it is consumed all the same). The sender is stored when asked.
    long Receive(void* buffer, std::size_t capacity, std::uint32_t* senderAddress = nullptr,
                 std::uint16_t* senderPort = nullptr) const;
    // The locally bound port, in host byte order; 0 when unknown.
    std::uint16_t LocalPort() const;

private:
    friend bool WaitAnyReadable(const std::vector<const UdpSocket*>& sockets, long microseconds);

    NativeSocket handle_ = InvalidHandle();
    static NativeSocket InvalidHandle();
};

// True when any of the sockets can be read within the time-out; closed
// sockets are left out.
bool WaitAnyReadable(const std::vector<const UdpSocket*>& sockets, long microseconds);

}  // namespace platform
