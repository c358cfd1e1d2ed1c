#pragma once
// A loopback address for a simulator that one process starts for itself, so
// that it answers that process alone while other simulators run beside it.

#include <string>

namespace platform {

// Dotted text. On POSIX an address of 127.128.0.0/9 made from the process's
// id, which no other running process has; on Windows 127.0.0.1.
std::string OwnLoopbackAddress();

}  // namespace platform
