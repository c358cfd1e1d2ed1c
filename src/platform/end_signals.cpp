#include "platform/end_signals.h"

#ifndef _WIN32
#include <semaphore.h>

#include <atomic>
#include <csignal>
#include <thread>

#include <wx/app.h>
#endif

namespace platform {

#ifdef _WIN32

void HandleEndSignals(void (*)()) {}

#else

namespace {

std::atomic<void (*)()> endHandler{nullptr};
sem_t endSignalled;

// All that a signal handler may do: count the signal for the waiting thread.
void OnEndSignal(int) { sem_post(&endSignalled); }

// Asleep until a signal comes, then hands it to the main loop as a posted
// call. The loop itself watches nothing for the signals: the toolkit's pipe
// for them was one more source that each of its passes looked at.
void HandOverEndSignals() {
    for (;;) {
        while (sem_wait(&endSignalled) != 0) {
        }
        if (wxAppConsole* const app = wxTheApp) app->CallAfter([] { endHandler.load()(); });
    }
}

}  // namespace

void HandleEndSignals(void (*handler)()) {
    endHandler = handler;
    static const bool handled = [] {
        sem_init(&endSignalled, 0, 0);
        std::thread(HandOverEndSignals).detach();
        struct sigaction action {};
        action.sa_handler = OnEndSignal;
        action.sa_flags = SA_RESTART;
        sigemptyset(&action.sa_mask);
        for (const int signal : {SIGINT, SIGTERM}) sigaction(signal, &action, nullptr);
        return true;
    }();
    static_cast<void>(handled);
}

#endif

}  // namespace platform
