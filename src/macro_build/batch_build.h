#pragma once
// Running the build script through the command interpreter, and collecting
// what it wrote.

#include <cstddef>
#include <functional>
#include <string>

#include "seam/outcome.h"

// At most this much of "build.log" reaches the build pane.
constexpr std::size_t MaxBuildLogBytes = 100000;

// The result of a build the user cancelled: no exit code of its own.
constexpr int BuildCancelled = -2;
// The result of a build without its files or its tools: nothing ran.
constexpr int BuildNotPrepared = -1;

// Shown the log as it grows (the whole buildLog so far), before the script
// starts and then about every 20 ms while it runs; false cancels the build.
using BuildWatch = std::function<bool(const std::string& buildLog)>;

// A build that could not run, for a reason told in its log: BuildFailed
// with BuildNotPrepared for its exit code.
Outcome UnpreparedBuild();
// A build the user cancelled.
Outcome CancelledBuild();

// What a build came to as the number the window has always known it by: 0
// when the image is ready, BuildCancelled, otherwise the outcome's build
// exit code (BuildNotPrepared for one whose files could not be written).
int BuildResultOf(const Outcome& built);

// Writes the build files ("build.bat" and the linker script) for one build:
// Done once they are written, otherwise why not (a file error after its
// box, or UnpreparedBuild after saying why in buildLog).
using BuildPreparation = std::function<Outcome(std::string& buildLog)>;

// Has prepare write the build files, runs "build.bat" with its error output
// in "build.log", and appends the error lines and the log to buildLog.
// A build folder without a toolchain first gets the kit (toolchain_kit.h).
// Done when every step succeeded; prepare's outcome, with BuildNotPrepared
// for its build exit code, when no script was written; UnpreparedBuild when no toolchain is there; BuildCancelled when
// the watch asked for it (the interpreter and every program it started are
// ended first); otherwise BuildFailed with the interpreter's exit code or
// the system's error code for a failed start.
Outcome RunBatchBuild(std::string& buildLog, const BuildPreparation& prepare, const BuildWatch& watch = {});
