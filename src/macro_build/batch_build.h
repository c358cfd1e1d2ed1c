#pragma once
// Running the build script through the command interpreter, and collecting
// what it wrote.

#include <cstddef>
#include <functional>
#include <string>

// At most this much of "build.log" reaches the build pane.
constexpr std::size_t MaxBuildLogBytes = 100000;

// The result of a build the user cancelled: no exit code of its own.
constexpr int BuildCancelled = -2;
// The result of a build without its files or its tools: nothing ran.
constexpr int BuildNotPrepared = -1;

// Shown the log as it grows (the whole buildLog so far), before the script
// starts and then about every 20 ms while it runs; false cancels the build.
using BuildWatch = std::function<bool(const std::string& buildLog)>;

// Writes the build files ("build.bat" and the linker script) for one build;
// false when they could not be written, after saying why (in buildLog or in
// a message box).
using BuildPreparation = std::function<bool(std::string& buildLog)>;

// Has prepare write the build files, runs "build.bat" with its error output
// in "build.log", and appends the error lines and the log to buildLog.
// A build folder without a toolchain first gets the kit (toolchain_kit.h).
// Returns 0 when every step succeeded, BuildNotPrepared when no script was
// written or no toolchain is there, BuildCancelled when the watch asked for
// it (the interpreter and every program it started are ended first),
// otherwise the interpreter's exit code or the system's error code for a
// failed start.
int RunBatchBuild(std::string& buildLog, const BuildPreparation& prepare, const BuildWatch& watch = {});
