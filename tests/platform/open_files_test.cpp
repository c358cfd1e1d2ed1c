// The process's limit of open files: a fleet holds a socket for every
// controller in work, more than the usual soft limit of 1024.
#include <gtest/gtest.h>

#include <vector>

#include "platform/open_files.h"
#include "platform/socket_library.h"
#include "platform/udp_socket.h"

#ifndef _WIN32
#include <sys/resource.h>
#endif

namespace {

constexpr std::size_t FleetSockets = 1200;

// How many sockets could be opened, up to wanted, all held at once.
std::size_t OpenSockets(std::size_t wanted) {
    platform::StartSocketLibrary();
    std::vector<platform::UdpSocket> sockets(wanted);
    std::size_t opened = 0;
    while (opened < wanted && sockets[opened].Create()) ++opened;
    return opened;
}

}  // namespace

#ifndef _WIN32
TEST(OpenFiles, TheSoftLimitRisesToTheHardOneAndEverySocketOfALargeFleetOpens) {
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
    if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < FleetSockets + 100)
        GTEST_SKIP() << "the hard limit holds no fleet of " << FleetSockets;
    // The usual soft limit of a login: too few for the fleet.
    rlimit low = limit;
    low.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
    EXPECT_LT(OpenSockets(FleetSockets), FleetSockets);

    const std::size_t raised = platform::RaiseOpenFilesLimit();
    rlimit now{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &now), 0);
    EXPECT_EQ(now.rlim_cur, limit.rlim_max);
    EXPECT_GE(raised, FleetSockets);
    EXPECT_EQ(OpenSockets(FleetSockets), FleetSockets);
}
#else
TEST(OpenFiles, EverySocketOfALargeFleetOpens) {
    EXPECT_GE(platform::RaiseOpenFilesLimit(), FleetSockets);
    EXPECT_EQ(OpenSockets(FleetSockets), FleetSockets);
}
#endif
