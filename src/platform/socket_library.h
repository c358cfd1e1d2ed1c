#pragma once
// Starts the system's socket library where one must be started (Windows
// Sockets 2.2); elsewhere there is nothing to start.

namespace platform {

void StartSocketLibrary();

}  // namespace platform
