#include "platform/environment.h"

#include <cstdlib>

#ifdef _WIN32
#include "platform/executable_path.h"
#endif

namespace platform {

bool SetEnvironmentValue(const std::string& name, const std::string& value) {
#ifdef _WIN32
    // The wide environment is the one the wide calls and child processes read.
    return _wputenv_s(Widened(name).c_str(), Widened(value).c_str()) == 0;
#else
    return setenv(name.c_str(), value.c_str(), 1) == 0;
#endif
}

}  // namespace platform
