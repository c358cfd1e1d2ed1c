#pragma once
// What a command-line program needs of its terminal: whether an output goes
// to one, and a Ctrl-C that ends a long-running command cleanly.

#ifndef _WIN32
#include <csignal>
#endif

namespace platform {

bool StandardErrorIsTerminal();
bool StandardOutputIsTerminal();

// Lets the terminal of standard error and output take cursor movements and
// colours (the Windows console needs to be asked); false when it cannot.
bool EnableTerminalEscapes();

// How many rows the terminal of standard error shows now (it may be resized
// between two calls); 24, as most terminals start, when it cannot tell.
int TerminalRows();

// From now on Ctrl-C (and, on POSIX, SIGTERM) only raises a flag that
// InterruptRequested reports, so that a watching command can end cleanly.
void CatchInterrupt();
bool InterruptRequested();

// The same for a part of a program: when it ends, Ctrl-C and SIGTERM are
// handled as they were before it (a flag raised stays raised).
class InterruptCatch {
public:
    InterruptCatch();
    ~InterruptCatch();
    InterruptCatch(const InterruptCatch&) = delete;
    InterruptCatch& operator=(const InterruptCatch&) = delete;

private:
#ifndef _WIN32
    struct sigaction previousInterrupt_;
    struct sigaction previousTermination_;
#endif
};

}  // namespace platform
