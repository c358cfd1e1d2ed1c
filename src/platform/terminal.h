#pragma once
// What a command-line program needs of its terminal: whether an output goes
// to one, and a Ctrl-C that ends a long-running command cleanly.

namespace platform {

bool StandardErrorIsTerminal();
bool StandardOutputIsTerminal();

// Lets the terminal of standard error and output take cursor movements and
// colours (the Windows console needs to be asked); false when it cannot.
bool EnableTerminalEscapes();

// From now on Ctrl-C (and, on POSIX, SIGTERM) only raises a flag that
// InterruptRequested reports, so that a watching command can end cleanly.
void CatchInterrupt();
bool InterruptRequested();

}  // namespace platform
