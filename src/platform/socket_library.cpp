#include "platform/socket_library.h"

#ifdef _WIN32
#include <winsock2.h>
#endif

namespace platform {

void StartSocketLibrary() {
#ifdef _WIN32
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);  // a failure shows up at the first socket call
#endif
}

}  // namespace platform
