// A throw-away loader build folder with the stand-in toolchain installed,
// driven through the same tool lines as the loader's build.bat.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "processor_definitions.h"
#include "support/temporary_folder.h"

enum class BuildStep { CompileMacro, CompileStartup, CompileCompanion, Link, ToHex, ToImage };

struct ToolRun {
    int exitCode;
    std::string errors;  // what the tools wrote to standard error
};

struct BuildOutcome {
    int exitCode;
    std::optional<BuildStep> failedStep;
    std::string log;  // build.log: standard error of every step
};

class ToolchainSandbox {
public:
    ToolchainSandbox();
    ToolchainSandbox(const ToolchainSandbox&) = delete;
    ToolchainSandbox& operator=(const ToolchainSandbox&) = delete;

    static std::filesystem::path KitFolder();

    // Runs install.sh with the given PATH; the loader's folders by default.
    ToolRun Install(const std::string& searchPath);
    ToolRun Install();
    // Copies one installation made once per test run: much faster, for
    // tests about building rather than installing.
    ToolRun InstallShared();
    void WriteProcessorDefinitions(const MemoryWindows& windows) const;
    void WriteMacro(const std::string& macroName, const std::string& source) const;
    BuildOutcome Build(const std::string& macroName) const;

    // Runs one installed tool from the build folder with the given arguments.
    ToolRun RunTool(const std::string& tool, const std::vector<std::string>& arguments) const;

    std::filesystem::path ObjectFile(const std::string& macroName, const std::string& extension) const;

private:
    TemporaryFolder temporary_{"zarvo-toolchain"};

public:
    const std::filesystem::path root;
    const std::filesystem::path buildFolder;    // the loader's "<user data>\Zarvo"
    const std::filesystem::path includeFolder;  // "<working directory>\pic32"
    const std::filesystem::path macroFolder;
};
