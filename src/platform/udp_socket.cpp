#include "platform/udp_socket.h"

#include <utility>

#ifdef _WIN32
#include <winsock2.h>
#include <mswsock.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#ifdef __linux__
#include <linux/sock_diag.h>
#endif
#include <unistd.h>

#include <cerrno>
#endif

namespace platform {

namespace {

sockaddr_in MakeAddress(std::uint32_t address, std::uint16_t port) {
    sockaddr_in socketAddress{};
    socketAddress.sin_family = AF_INET;
    socketAddress.sin_port = htons(port);
    socketAddress.sin_addr.s_addr = address;
    return socketAddress;
}

}  // namespace

#ifdef _WIN32
NativeSocket UdpSocket::InvalidHandle() { return static_cast<NativeSocket>(INVALID_SOCKET); }
#else
NativeSocket UdpSocket::InvalidHandle() { return -1; }
#endif

UdpSocket::~UdpSocket() { Close(); }

UdpSocket::UdpSocket(UdpSocket&& other) noexcept
    : handle_(std::exchange(other.handle_, InvalidHandle())) {}

UdpSocket& UdpSocket::operator=(UdpSocket&& other) noexcept {
    if (this != &other) {
        Close();
        handle_ = std::exchange(other.handle_, InvalidHandle());
    }
    return *this;
}

bool UdpSocket::Create() {
    Close();
    // A program this one starts (a build, the simulator) gets none of its
    // controllers' sockets: the socket is made so, not marked after, as
    // another session's thread may start a program in between.
#ifdef _WIN32
    // Overlapped, as socket() makes them.
    handle_ = static_cast<NativeSocket>(WSASocketW(AF_INET, SOCK_DGRAM, IPPROTO_UDP, nullptr, 0,
                                                   WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT));
    if (!IsValid()) return false;
    // Windows turns an ICMP "port unreachable" for an earlier send into an
    // error on the next receive, which would cost the next real datagram.
    BOOL report = FALSE;
    DWORD returned = 0;
    WSAIoctl(handle_, SIO_UDP_CONNRESET, &report, sizeof report, nullptr, 0, &returned, nullptr, nullptr);
#else
    handle_ = static_cast<NativeSocket>(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP));
    if (!IsValid()) return false;
#endif
    return true;
}

bool UdpSocket::Bind(std::uint32_t address, std::uint16_t port) {
    const sockaddr_in local = MakeAddress(address, port);
    return IsValid() && bind(handle_, reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0;
}

bool UdpSocket::EnableBroadcast() {
    int on = 1;
    return IsValid() &&
           setsockopt(handle_, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&on), sizeof on) == 0;
}

bool UdpSocket::SetReceiveBuffer(int bytes) {
    return IsValid() &&
           setsockopt(handle_, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&bytes), sizeof bytes) == 0;
}

int UdpSocket::ReceiveBuffer() const {
    int bytes = 0;
#ifdef _WIN32
    int length = sizeof bytes;
#else
    socklen_t length = sizeof bytes;
#endif
    if (!IsValid() || getsockopt(handle_, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<char*>(&bytes), &length) != 0)
        return 0;
    return bytes;
}

std::optional<std::uint32_t> UdpSocket::DroppedDatagrams() const {
#if defined(__linux__) && defined(SO_MEMINFO)
    // The same counter SO_RXQ_OVFL hands out with each datagram, but read at
    // any moment: a drop after the last datagram read is counted too.
    std::uint32_t memory[SK_MEMINFO_VARS] = {};
    socklen_t length = sizeof memory;
    if (IsValid() && getsockopt(handle_, SOL_SOCKET, SO_MEMINFO, memory, &length) == 0 &&
        length > SK_MEMINFO_DROPS * sizeof memory[0])
        return memory[SK_MEMINFO_DROPS];
#endif
    return std::nullopt;
}

bool UdpSocket::EnableAddressReuse() {
    int on = 1;
    return IsValid() &&
           setsockopt(handle_, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&on), sizeof on) == 0;
}

void UdpSocket::Close() {
    if (!IsValid()) return;
#ifdef _WIN32
    closesocket(handle_);
#else
    close(handle_);
#endif
    handle_ = InvalidHandle();
}

bool UdpSocket::IsValid() const { return handle_ != InvalidHandle(); }

long UdpSocket::SendTo(const void* data, std::size_t length, std::uint32_t address,
                       std::uint16_t port) const {
    if (!IsValid()) return -1;
    const sockaddr_in remote = MakeAddress(address, port);
    return static_cast<long>(sendto(handle_, static_cast<const char*>(data), static_cast<int>(length), 0,
                                    reinterpret_cast<const sockaddr*>(&remote), sizeof remote));
}

bool UdpSocket::WaitReadable(long microseconds) const { return WaitAnyReadable({this}, microseconds); }

bool WaitAnyReadable(const std::vector<const UdpSocket*>& sockets, long microseconds) {
    // Unlike select, poll takes sockets of any number: select's set holds 64
    // sockets on Windows (the rest go unheard) and no descriptor past 1023 on POSIX.
#ifdef _WIN32
    std::vector<WSAPOLLFD> watched;
    for (const UdpSocket* socket : sockets)
        if (socket->IsValid()) watched.push_back({static_cast<SOCKET>(socket->handle_), POLLRDNORM, 0});
    if (watched.empty()) return false;
    // Rounded up: a wait never ends before its time.
    const int milliseconds = static_cast<int>((microseconds + 999) / 1000);
    return WSAPoll(watched.data(), static_cast<ULONG>(watched.size()), milliseconds) > 0;
#else
    std::vector<pollfd> watched;
    for (const UdpSocket* socket : sockets)
        if (socket->IsValid()) watched.push_back({socket->handle_, POLLIN, 0});
    if (watched.empty()) return false;
    timespec timeout{};
    timeout.tv_sec = microseconds / 1000000;
    timeout.tv_nsec = (microseconds % 1000000) * 1000;
    return ppoll(watched.data(), watched.size(), &timeout, nullptr) > 0;
#endif
}

long UdpSocket::Receive(void* buffer, std::size_t capacity, std::uint32_t* senderAddress,
                        std::uint16_t* senderPort) const {
    if (!IsValid()) return -1;
    sockaddr_in remote{};
#ifdef _WIN32
    int remoteLength = sizeof remote;
    u_long waiting = 0;
    if (ioctlsocket(handle_, FIONREAD, &waiting) != 0 || waiting == 0) return 0;
    // Windows reports an oversize datagram as WSAEMSGSIZE and discards the rest.
    const int received = recvfrom(handle_, static_cast<char*>(buffer), static_cast<int>(capacity), 0,
                                  reinterpret_cast<sockaddr*>(&remote), &remoteLength);
    if (received < 0) return WSAGetLastError() == WSAEWOULDBLOCK ? 0 : -1;
#else
    socklen_t remoteLength = sizeof remote;
    // MSG_TRUNC makes Linux report the datagram's real length, so a datagram
    // cut to the buffer is recognised and counts as nothing.
    const ssize_t received = recvfrom(handle_, buffer, capacity, MSG_TRUNC | MSG_DONTWAIT,
                                      reinterpret_cast<sockaddr*>(&remote), &remoteLength);
    if (received < 0) return (errno == EAGAIN || errno == EWOULDBLOCK) ? 0 : -1;
#endif
    if (static_cast<std::size_t>(received) > capacity) return -1;
    if (senderAddress) *senderAddress = remote.sin_addr.s_addr;
    if (senderPort) *senderPort = ntohs(remote.sin_port);
    return static_cast<long>(received);
}

std::uint16_t UdpSocket::LocalPort() const {
    sockaddr_in local{};
#ifdef _WIN32
    int length = sizeof local;
#else
    socklen_t length = sizeof local;
#endif
    if (!IsValid() || getsockname(handle_, reinterpret_cast<sockaddr*>(&local), &length) != 0) return 0;
    return ntohs(local.sin_port);
}

}  // namespace platform
