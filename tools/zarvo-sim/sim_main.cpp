// zarvo-sim: a Zarvo controller on UDP port 62095, for tests, demos and
// engineers without hardware at hand.
#include <csignal>
#include <cstdio>
#include <thread>

#include "platform/socket_library.h"
#include "sim_site.h"

namespace {

SimSite* runningServer = nullptr;

void StopOnSignal(int) {
    if (runningServer) runningServer->RequestStop();
}

// Reads standard input to its end, then stops the server. The thread is left
// to the end of the program, which may come while it still reads.
void StopWhenInputEnds() {
    std::thread([] {
        char ignored[256];
        while (std::fread(ignored, 1, sizeof ignored, stdin) > 0) {
        }
        runningServer->RequestStop();
    }).detach();
}

}  // namespace

int main(int argc, char** argv) {
    SimOptions options;
    bool help = false;
    std::string error;
    if (!ParseSimOptions(argc, argv, options, help, error)) {
        std::fprintf(stderr, "zarvo-sim: %s\n\n%s", error.c_str(), SimUsage().c_str());
        return 2;
    }
    if (help) {
        std::fputs(SimUsage().c_str(), stdout);
        return 0;
    }
    platform::StartSocketLibrary();
    SimSite server(options);
    if (!server.Bind(error)) {
        std::fprintf(stderr, "zarvo-sim: %s\n", error.c_str());
        return 1;
    }
    runningServer = &server;
    std::signal(SIGINT, StopOnSignal);
    std::signal(SIGTERM, StopOnSignal);
    if (options.endWithInput) StopWhenInputEnds();
    if (options.controllers == 1)
        std::fprintf(stderr, "zarvo-sim: listening on %s:62095\n", options.bindAddress.c_str());
    else
        std::fprintf(stderr, "zarvo-sim: %u controllers listening on %s to %s:62095\n", options.controllers,
                     options.bindAddress.c_str(),
                     SiteControllerOptions(options, options.controllers - 1).bindAddress.c_str());
    server.Serve();
    return 0;
}
