#include "support/manual_page.h"

#include <algorithm>
#include <regex>

#include "support/file_contents.h"

namespace {

// The page without its backslashes: it writes a minus as "\-" so that it prints as one.
std::string PageText(const std::string& program) {
    std::string page = ReadFileContents(std::string(ZARVO_SOURCE_DIR "/resources/man/") + program + ".1");
    page.erase(std::remove(page.begin(), page.end(), '\\'), page.end());
    return page;
}

// The text of the section of that title, up to the next.
std::string Section(const std::string& page, const std::string& title) {
    const std::size_t start = page.find(".SH " + title + "\n");
    if (start == std::string::npos) return {};
    const std::size_t end = page.find("\n.SH ", start + 1);
    return page.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

const std::regex optionName(R"(--[a-z][a-z-]*)");

}  // namespace

std::vector<std::string> OptionsMissingFromManualPage(const std::string& helpText, const std::string& program) {
    const std::string page = PageText(program);

    std::vector<std::string> missing;
    const std::regex option(R"((^|[\s,])(--?[a-z][a-z-]*))");
    for (auto it = std::sregex_iterator(helpText.begin(), helpText.end(), option); it != std::sregex_iterator(); ++it) {
        const std::string name = (*it)[2];
        if (page.find(name) == std::string::npos) missing.push_back(name);
    }
    return missing;
}

std::map<std::string, std::set<std::string>> SynopsisOptions(const std::string& program) {
    const std::string synopsis = Section(PageText(program), "SYNOPSIS");
    std::map<std::string, std::set<std::string>> options;
    const std::regex commandLine(program + R"(\s+([a-z]+))");
    for (std::size_t start = 0; start < synopsis.size();) {
        std::size_t end = synopsis.find("\n.br\n", start);
        if (end == std::string::npos) end = synopsis.size();
        const std::string entry = synopsis.substr(start, end - start);
        start = end + 1;
        std::smatch command;
        if (!std::regex_search(entry, command, commandLine)) continue;
        std::set<std::string>& named = options[command[1]];
        for (auto it = std::sregex_iterator(entry.begin(), entry.end(), optionName); it != std::sregex_iterator(); ++it)
            named.insert(it->str());
    }
    return options;
}

std::set<std::string> OptionEntries(const std::string& program) {
    const std::string section = Section(PageText(program), "OPTIONS");
    std::set<std::string> entries;
    const std::regex entry(R"(\.TP\n\.BI? (--[a-z][a-z-]*))");
    for (auto it = std::sregex_iterator(section.begin(), section.end(), entry); it != std::sregex_iterator(); ++it)
        entries.insert((*it)[1]);
    return entries;
}
