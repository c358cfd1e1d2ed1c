#pragma once
// The interpreter's environment: variables with case-insensitive names, as
// on Windows, started from the process environment and handed to every
// program the script runs.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zarvo_cmd {

class BatchVariables {
public:
    // Copies "name=value" entries; the first of two names that differ only in
    // case wins.
    static BatchVariables FromEnvironment(const char* const* environment);

    std::optional<std::string> Get(const std::string& name) const;
    // An empty value removes the variable, as SET name= does.
    void Set(const std::string& name, const std::string& value);

    // The folders of the path variable, split at ';' (and ':', the POSIX
    // separator of an inherited PATH), with '/' separators.
    std::vector<std::string> SearchPath() const;
    // "name=value" entries for a program's environment. The path variable
    // goes out as PATH in POSIX form, whatever case the script wrote.
    std::vector<std::string> ToEnvironment() const;

private:
    struct Variable {
        std::string name;  // as first written
        std::string value;
    };
    std::map<std::string, Variable> variables_;  // keyed by the upper-cased name
};

}  // namespace zarvo_cmd
