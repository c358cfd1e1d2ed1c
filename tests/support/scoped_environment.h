#pragma once
// Sets or removes one environment variable for the life of the object and
// puts the old value back afterwards.

#include <optional>
#include <string>

class ScopedEnvironment {
public:
    // An empty optional removes the variable.
    ScopedEnvironment(std::string name, const std::optional<std::string>& value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const std::string name_;
    std::optional<std::string> previous_;
};
