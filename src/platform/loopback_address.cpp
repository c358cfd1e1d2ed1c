#include "platform/loopback_address.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace platform {

#ifdef _WIN32

// Wine binds a socket on any other loopback address to 0.0.0.0 and answers
// from 127.0.0.1, so a reply would not come from the address it was sent to.
std::string OwnLoopbackAddress() { return "127.0.0.1"; }

#else

std::string OwnLoopbackAddress() {
    // 128 x 256 x 254 addresses hold every process id Linux hands out (at most
    // 2^22); the last byte is never 0 or 255, which read as network and broadcast.
    unsigned long id = static_cast<unsigned long>(getpid());
    const unsigned long last = 1 + id % 254;
    id /= 254;
    const unsigned long third = id % 256;
    id /= 256;
    const unsigned long second = 128 + id % 128;
    return "127." + std::to_string(second) + "." + std::to_string(third) + "." + std::to_string(last);
}

#endif

}  // namespace platform
