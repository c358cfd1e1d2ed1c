#include "platform/open_files.h"

#include <limits>

#ifndef _WIN32
#include <sys/resource.h>
#endif

namespace platform {

#ifdef _WIN32

// A process's sockets are not counted against any limit of its own there.
std::size_t RaiseOpenFilesLimit() { return std::numeric_limits<std::size_t>::max(); }

#else

std::size_t RaiseOpenFilesLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return 0;
    if (limit.rlim_cur < limit.rlim_max) {
        rlimit raised = limit;
        raised.rlim_cur = limit.rlim_max;
        if (setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
    }
    if (limit.rlim_cur == RLIM_INFINITY) return std::numeric_limits<std::size_t>::max();
    return static_cast<std::size_t>(limit.rlim_cur);
}

#endif

}  // namespace platform
