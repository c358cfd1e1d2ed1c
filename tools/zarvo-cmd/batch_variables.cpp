#include "batch_variables.h"

#include <cstring>

#include "batch_text.h"

namespace zarvo_cmd {

BatchVariables BatchVariables::FromEnvironment(const char* const* environment) {
    BatchVariables variables;
    for (const char* const* entry = environment; entry && *entry; ++entry) {
        const char* equals = std::strchr(*entry, '=');
        if (!equals || equals == *entry) continue;
        const std::string name(*entry, equals);
        if (!variables.Get(name)) variables.Set(name, equals + 1);
    }
    return variables;
}

std::optional<std::string> BatchVariables::Get(const std::string& name) const {
    const auto found = variables_.find(ToUpper(name));
    if (found == variables_.end()) return std::nullopt;
    return found->second.value;
}

void BatchVariables::Set(const std::string& name, const std::string& value) {
    const std::string key = ToUpper(name);
    if (value.empty()) {
        variables_.erase(key);
        return;
    }
    auto found = variables_.find(key);
    if (found == variables_.end())
        variables_.emplace(key, Variable{name, value});
    else
        found->second.value = value;
}

std::vector<std::string> BatchVariables::SearchPath() const {
    std::vector<std::string> folders;
    const std::string path = ToForwardSlashes(Get("PATH").value_or(""));
    std::string folder;
    for (const char c : path + ";") {
        if (c == ';' || c == ':') {
            if (!folder.empty()) folders.push_back(folder);
            folder.clear();
        } else {
            folder += c;
        }
    }
    return folders;
}

std::vector<std::string> BatchVariables::ToEnvironment() const {
    std::vector<std::string> entries;
    for (const auto& [key, variable] : variables_) {
        if (key == "PATH") {
            std::string joined;
            for (const std::string& folder : SearchPath()) joined += (joined.empty() ? "" : ":") + folder;
            entries.push_back("PATH=" + joined);
        } else {
            entries.push_back(variable.name + "=" + variable.value);
        }
    }
    return entries;
}

}  // namespace zarvo_cmd
