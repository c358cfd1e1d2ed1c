#pragma once
// Ctrl-C in the terminal that started the program, or SIGTERM, closes the
// main window as its close box does: work under way runs to its end (a build
// is cancelled), then the program ends. The device list, which only asks for
// a choice, is closed as its close box closes it; any other dialog open at
// that moment waits for its answer, and the window closes once the last one
// is answered.

void CloseMainFrameOnEndSignals();
