#include "batch_script.h"

#include <fstream>
#include <iterator>

#include "batch_expansion.h"
#include "batch_statement.h"
#include "batch_text.h"

namespace zarvo_cmd {

bool LoadBatchScript(const std::string& path, BatchScript& script) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) return false;
    const std::size_t slash = path.rfind('/');
    script.name = slash == std::string::npos ? path : path.substr(slash + 1);
    script.lines.clear();
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        script.lines.push_back(line);
        start = end + 1;
    }
    return true;
}

bool CheckBatchScript(const BatchScript& script, std::string& error) {
    const VariableLookup neutral = [](const std::string&) { return std::string("0"); };
    for (std::size_t i = 0; i < script.lines.size(); ++i) {
        if (LabelOf(script.lines[i])) continue;
        std::string expanded, problem;
        Statement statement;
        if (!ExpandVariables(script.lines[i], neutral, expanded, problem) ||
            !ParseStatement(expanded, statement, problem)) {
            error = "line " + std::to_string(i + 1) + ": " + problem;
            return false;
        }
    }
    return true;
}

std::optional<std::size_t> FindLabel(const BatchScript& script, const std::string& label, std::size_t from) {
    const std::size_t count = script.lines.size();
    for (std::size_t step = 0; step < count; ++step) {
        const std::size_t index = (from + step) % count;
        const std::optional<std::string> declared = LabelOf(script.lines[index]);
        if (declared && EqualsIgnoringCase(*declared, label)) return index;
    }
    return std::nullopt;
}

}  // namespace zarvo_cmd
