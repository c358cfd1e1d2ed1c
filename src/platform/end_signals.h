#pragma once
// The system asking a window program to end: on POSIX, Ctrl-C in the
// terminal that started it, or SIGTERM. A thread of its own waits for the
// signal and posts it to the toolkit's main loop, so the handler runs as any
// posted call does, never inside the signal itself. On Windows such a program has no console to press Ctrl-C
// in, and the toolkit already turns the system's requests to end (WM_CLOSE,
// the end of the session) into a close of the window.

namespace platform {

// From now on SIGINT and SIGTERM call handler from the main loop, once the
// handler running there has returned; a later call replaces the handler.
void HandleEndSignals(void (*handler)());

}  // namespace platform
