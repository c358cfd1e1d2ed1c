#include "support/manual_page.h"

#include <algorithm>
#include <regex>

#include "support/file_contents.h"

std::vector<std::string> OptionsMissingFromManualPage(const std::string& helpText, const std::string& program) {
    // The page writes a minus as "\-" so that it prints as one.
    std::string page = ReadFileContents(std::string(ZARVO_SOURCE_DIR "/resources/man/") + program + ".1");
    page.erase(std::remove(page.begin(), page.end(), '\\'), page.end());

    std::vector<std::string> missing;
    const std::regex option(R"((^|[\s,])(--?[a-z][a-z-]*))");
    for (auto it = std::sregex_iterator(helpText.begin(), helpText.end(), option); it != std::sregex_iterator(); ++it) {
        const std::string name = (*it)[2];
        if (page.find(name) == std::string::npos) missing.push_back(name);
    }
    return missing;
}
