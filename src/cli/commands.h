#pragma once
// The commands of zarvo. Each reports its results and failures and returns
// its exit code.

#include "cli/command_context.h"

ExitCode RunList(CommandContext& context);
ExitCode RunStatus(CommandContext& context);
ExitCode RunProgramControl(CommandContext& context);  // run, stop, autorun
ExitCode RunBuild(CommandContext& context);
ExitCode RunSetup(CommandContext& context);  // the toolchain kit into the data folder
ExitCode RunTransfer(CommandContext& context);        // download, verify
ExitCode RunUpload(CommandContext& context);
ExitCode RunMonitor(CommandContext& context);
ExitCode RunWatch(CommandContext& context);
ExitCode RunTest(CommandContext& context);
ExitCode RunCompletion(CommandContext& context);  // bash, zsh, fish
