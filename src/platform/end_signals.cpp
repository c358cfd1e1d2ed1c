#include "platform/end_signals.h"

#ifndef _WIN32
#include <csignal>

#include <wx/app.h>
#endif

namespace platform {

#ifdef _WIN32

void HandleEndSignals(void (*)()) {}

#else

namespace {

void (*endHandler)() = nullptr;

void OnEndSignal(int) { endHandler(); }

}  // namespace

void HandleEndSignals(void (*handler)()) {
    endHandler = handler;
    for (const int signal : {SIGINT, SIGTERM}) wxTheApp->SetSignalHandler(signal, OnEndSignal);
}

#endif

}  // namespace platform
