#pragma once
// What every command works with: its options, where its output goes, and
// the core's window on the terminal.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "link/wait.h"

#include "cli/cli_options.h"
#include "cli/controller_link.h"
#include "cli/reporter.h"
#include "cli/terminal_window.h"
#include "controller/operation_record.h"
#include "platform/terminal.h"

struct CommandContext {
    const CliOptions& options;
    Reporter& reporter;
    TerminalWindow& window;
    // How the controllers' transfers go and what their builds are made from, by the options.
    TransferOptions transfer;
    BuildInputs build;
    // Replies the scan of --all lost: its controllers may not all have been served.
    std::size_t scanLostReplies = 0;
    // With --report: the record of the operation under way, appended when it ends.
    std::optional<OperationRecord> record = std::nullopt;
};

// How the controllers' transfers go by the options: --attempts, and with
// --verbose each request's round trip as a note of the reporter.
TransferOptions TransferOptionsOf(const CliOptions& options, Reporter& reporter);

// Resolves the operand, connects to the controller and waits for its first
// status reply; nothing after reporting why not into failure.
std::optional<DeviceTarget> ConnectAnswering(CommandContext& context, const std::string& operand, Failure& failure);

// From now on Ctrl-C and SIGTERM end the command at the core's next wait:
// the failure "interrupted" followed by what note says of what the command
// leaves behind, then the exit with ExitCode::Interrupted. Before it ends,
// cleanUp runs (when given).
void EndOnInterrupt(CommandContext& context, std::function<std::string()> note,
                    std::function<void()> cleanUp = {});

// The same for a part of a command: once the object ends, an interruption
// is caught and handled as it was before it.
class InterruptEnding {
public:
    InterruptEnding(CommandContext& context, std::function<std::string()> note, std::function<void()> cleanUp = {});
    ~InterruptEnding() { context_.window.onInterrupt = std::move(before_); }
    InterruptEnding(const InterruptEnding&) = delete;
    InterruptEnding& operator=(const InterruptEnding&) = delete;

private:
    CommandContext& context_;
    std::function<void()> before_;
    platform::InterruptCatch catch_;
};

// How long a watching command goes on: until Ctrl-C, or the --for time.
class WatchTime {
public:
    // Ctrl-C no longer ends the program from now on, only the watch.
    explicit WatchTime(std::optional<double> seconds);
    bool Going() const;

private:
    std::optional<double> seconds_;
    Deadline end_;
};
