#include "support/scoped_environment.h"

#include <cstdlib>

#include "platform/environment.h"

namespace {

void Put(const std::string& name, const std::optional<std::string>& value) {
    if (value) {
        platform::SetEnvironmentValue(name, *value);
        return;
    }
#ifdef _WIN32
    _putenv_s(name.c_str(), "");  // an empty value removes the variable
#else
    unsetenv(name.c_str());
#endif
}

}  // namespace

ScopedEnvironment::ScopedEnvironment(std::string name, const std::optional<std::string>& value)
    : name_(std::move(name)) {
    previous_ = platform::EnvironmentValue(name_);
    Put(name_, value);
}

ScopedEnvironment::~ScopedEnvironment() { Put(name_, previous_); }
