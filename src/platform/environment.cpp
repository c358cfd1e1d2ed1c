#include "platform/environment.h"

#include <cstdlib>

#ifdef _WIN32
#include <cwchar>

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

std::optional<std::string> EnvironmentValue(const std::string& name) {
#ifdef _WIN32
    const wchar_t* value = _wgetenv(Widened(name).c_str());
    if (value == nullptr) return std::nullopt;
    return Narrowed(value, static_cast<int>(wcslen(value)));
#else
    const char* value = std::getenv(name.c_str());
    if (value == nullptr) return std::nullopt;
    return std::string(value);
#endif
}

}  // namespace platform
