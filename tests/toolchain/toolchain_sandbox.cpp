#include "toolchain_sandbox.h"

#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "support/child_process.h"
#include "support/file_contents.h"

namespace fs = std::filesystem;

namespace {

// The tool lines of build.bat after the command interpreter has turned its
// backslashes into slashes; the script's variables are shell variables here.
const std::pair<BuildStep, const char*> kBuildLines[] = {
    {BuildStep::CompileMacro,
     "pic32-gcc.exe -mprocessor=32MX675F512L -I \"$currentDirectory\" -I \"$appDataPath\" -x c -c "
     "\"$macroPath/$macroName.c\" -o\"$appDataPath/obj/$macroName.o\" -MMD -MF\"$appDataPath/obj/$macroName.d\" "
     "-D__DEBUG -g -G 0 -O1 -fno-forward-propagate"},
    {BuildStep::CompileStartup,
     "pic32-gcc.exe -mprocessor=32MX675F512L -I \"$currentDirectory\" -c -MMD -MF\"$appDataPath/obj/startup.d\" "
     "-D__DEBUG \"startup.S\" -o\"$appDataPath/obj/startup.o\" -Wa,--defsym=__DEBUG=1"},
    {BuildStep::CompileCompanion,
     "pic32-gcc.exe -mprocessor=32MX675F512L -I \"$currentDirectory\" -I \"$appDataPath\" -x c -c "
     "\"$appDataPath/CMacro.c\" -o\"$appDataPath/obj/CMacro.o\" -MMD -MF\"$appDataPath/obj/CMacro.d\" "
     "-D__DEBUG -g -G 0 -O1 -fno-forward-propagate"},
    {BuildStep::Link,
     "pic32-gcc.exe -mprocessor=32MX675F512L -I \"$currentDirectory\" \"$appDataPath/obj/$macroName.o\" "
     "\"$appDataPath/obj/startup.o\" \"$appDataPath/obj/CMacro.o\" -o\"$appDataPath/obj/$macroName.elf\" "
     "-nostdlib -mno-float \"libm.a\" -G 0 -Wl,--script=\"$appDataPath/elf32pic32mx.x.ld\","
     "--defsym=__MPLAB_BUILD=1,--defsym=__MPLAB_DEBUG=1,-Map=\"$appDataPath/CMacro.map\""},
    {BuildStep::ToHex, "pic32-bin2hex.exe \"obj/$macroName.elf\""},
    {BuildStep::ToImage, "hex2bin -e hnc \"obj/$macroName.hex\""},
};

std::string SystemSearchPath() {
    const char* path = std::getenv("PATH");
    return path != nullptr ? path : "/usr/bin:/bin";
}

ToolRun RunLogged(const ChildProcess& child) {
    fs::remove(child.errorLog);
    const int exitCode = RunChildProcess(child);
    return {exitCode, fs::exists(child.errorLog) ? ReadFileContents(child.errorLog) : std::string()};
}

}  // namespace

ToolchainSandbox::ToolchainSandbox()
    : root(temporary_.Path()),
      // Spaces in the folders, as in real user profiles and macro names.
      buildFolder(root / "App Data" / "Zarvo"),
      includeFolder(root / "Loader" / "pic32"),
      macroFolder(root / "My Macros") {
    fs::create_directories(macroFolder);
}

fs::path ToolchainSandbox::KitFolder() { return fs::path(ZARVO_SOURCE_DIR) / "tools" / "pic32-toolchain"; }

ToolRun ToolchainSandbox::Install(const std::string& searchPath) {
    return RunLogged({{"/bin/sh", (KitFolder() / "install.sh").string(), buildFolder.string(), includeFolder.string()},
                      {"PATH=" + searchPath},
                      root,
                      root / "install.log"});
}

ToolRun ToolchainSandbox::Install() { return Install(SystemSearchPath()); }

ToolRun ToolchainSandbox::InstallShared() {
    static ToolchainSandbox shared;
    static const ToolRun sharedRun = shared.Install();
    if (sharedRun.exitCode != 0) return sharedRun;
    fs::create_directories(buildFolder.parent_path());
    fs::create_directories(includeFolder.parent_path());
    fs::copy(shared.buildFolder, buildFolder, fs::copy_options::recursive);
    fs::copy(shared.includeFolder, includeFolder, fs::copy_options::recursive);
    return sharedRun;
}

void ToolchainSandbox::WriteProcessorDefinitions(const MemoryWindows& windows) const {
    WriteFileContents(buildFolder / "pic32procdefs.ld", ProcessorDefinitionsText(windows));
}

void ToolchainSandbox::WriteMacro(const std::string& macroName, const std::string& source) const {
    WriteFileContents(macroFolder / (macroName + ".c"), source);
}

BuildOutcome ToolchainSandbox::Build(const std::string& macroName) const {
    const fs::path log = buildFolder / "build.log";
    fs::remove(log);
    fs::remove_all(buildFolder / "obj");
    fs::create_directory(buildFolder / "obj");
    // build.bat sets the search path to the build folder alone.
    const std::vector<std::string> environment = {
        "macroPath=" + macroFolder.string(), "macroName=" + macroName, "appDataPath=" + buildFolder.string(),
        "currentDirectory=" + includeFolder.string(), "PATH=" + buildFolder.string()};
    for (const auto& [step, line] : kBuildLines) {
        const int exitCode = RunShellLine(line, environment, buildFolder, log);
        if (exitCode != 0) return {exitCode, step, ReadFileContents(log)};
    }
    return {0, std::nullopt, fs::exists(log) ? ReadFileContents(log) : std::string()};
}

ToolRun ToolchainSandbox::RunTool(const std::string& tool, const std::vector<std::string>& arguments) const {
    std::vector<std::string> command = {(buildFolder / tool).string()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return RunLogged({command, {"PATH=" + buildFolder.string()}, buildFolder, root / "tool.log"});
}

fs::path ToolchainSandbox::ObjectFile(const std::string& macroName, const std::string& extension) const {
    return buildFolder / "obj" / (macroName + "." + extension);
}
