#pragma once
// The loader's own command-line options. They are read before the toolkit
// starts, so --help and --version answer without a display.

#include <optional>
#include <string>
#include <vector>

struct LoaderOptions {
    enum class Action { Run, ShowHelp, ShowVersion, Refuse };
    Action action = Action::Run;
    std::optional<std::string> dataFolder;  // --data-dir
    std::string error;                      // why the command line was refused
};

// arguments: the command line without the program's name.
LoaderOptions ParseLoaderOptions(const std::vector<std::string>& arguments);

std::string LoaderHelpText();
std::string LoaderVersionText();
